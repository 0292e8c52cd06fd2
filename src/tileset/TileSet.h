#pragma once

#include <cstdint>
#include <vector>

#include "faces/TileTopper.h"
#include "platform/ByteIO.h"
#include "tileset/MatchGroup.h"
#include "base/Arena.h"
#include "base/PtrVector.h"


// The in-memory form of one TileSet file: its match groups in file order, an about text and flags.
// It owns its groups (and through them every face), so it must outlive every Game dealt from it. What
// it reads lives in an arena of its own: the groups, their lists, the faces and what they hold.
class TileSet {
 public:
  // The flag bit that makes tiles speak their text when clicked.
  static constexpr int32_t kFlagSoundOnClick = 2;
  // The flag bit that pairs each group row by row: face k of side 0 matches face k of side 1 only,
  // and a group's rows are dealt onto one Screen. A group is then a family of look-alike pairs.
  static constexpr int32_t kFlagRowPairs = 4;
  // The flag bit of the file that says the names of the stroke faces' sounds follow the groups; the
  // reader takes it off the TileSet's flags once it has read them, and the writer sets it as needed.
  static constexpr int32_t kFlagSoundNames = 8;
  // The flag bits of the file that say the stroke faces' symbol texts, and then the text faces'
  // further accepted answers, follow (after the sound names); taken off and set as the sound names' bit.
  static constexpr int32_t kFlagSymbolTexts = 16;
  static constexpr int32_t kFlagAcceptedAnswers = 32;
  // The longest symbol text (a word), the most accepted answers of one face and the longest of them.
  static constexpr int32_t kMaxSymbolTextBytes = 255;
  static constexpr int32_t kMaxAcceptedAnswers = 64;
  static constexpr int32_t kMaxAnswerBytes = 124;

  // ReadFrom statuses.
  static constexpr int kReadNoMemory = 1;
  static constexpr int kReadError = 2;      // short read, a negative or oversized about text, a bad face
  static constexpr int kReadBadFormat = 4;  // reserved header field not 0, or a group's side count not 2
  // WriteTo statuses.
  static constexpr int kWriteFailed = 2;
  // SetAboutText / AppendGroup statuses.
  static constexpr int kNoMemory = 1;
  // LinkPartners statuses (LinkSides' own 4, 8 and 16 are passed on).
  static constexpr int kLinkNoGroupOrPair = 1;
  static constexpr int kLinkCrossMissing = 64;
  // DealLevel statuses (a partly dealt last group passes on DealRows' 1 or 32).
  static constexpr int kDealTooFewRows = 2;
  static constexpr int kDealGroupFailed = 8;

  TileSet();  // no groups, about text "", flags 0
  // Destroys the groups from the last to the first, then the about text.
  ~TileSet();
  TileSet(const TileSet&) = delete;
  TileSet& operator=(const TileSet&) = delete;

  // Reads a TileSet (short or extended form) from the start of the source; 0, 1, 2 or 4. After a
  // failure the TileSet keeps every group read completely before it, and the header read so far.
  int ReadFrom(plat::ByteSource& file);
  // Writes the extended form: marker -1, flags, reserved 0, about text, groups, then the names of the
  // stroke faces' sounds, their symbol texts and the text faces' accepted answers, each block only
  // when some face has one; 0 or 2 (also for a text or answer the reader would refuse).
  int WriteTo(plat::ByteSink& file) const;

  int32_t GroupCount() const { return groups_.Count(); }
  MatchGroup* GroupAt(int32_t index) const { return groups_.At(index); }
  int32_t FaceCount() const;
  // The rows of all groups: the highest level, since a level is a number of rows.
  int32_t RowCount() const;
  // Face `side` of the row at `index` counted over every group's rows from 0 (the last row of level
  // index + 1), or null.
  TileTopper* FaceOfRow(int32_t index, int32_t side) const;
  // Flat index over every group's flat indexes in order; null outside 0 .. FaceCount() - 1.
  TileTopper* FaceAt(int32_t index) const;
  const char* AboutText() const { return aboutText_; }
  // Keeps a copy of text; 0, or 1 when the copy cannot be made (the old text stays).
  int SetAboutText(const char* text);
  int32_t Flags() const { return flags_; }
  void SetFlags(int32_t flags) { flags_ = flags; }
  // Appends a group the TileSet then owns; 0, or 1 when the list cannot grow (the group is not taken).
  int AppendGroup(MatchGroup* group);

  // 1 when any face is a stroke face.
  int HasStrokeFaces() const;
  // Links each group's sides (row by row with kFlagRowPairs), and with crossGroups the faces equal to
  // another group's first pair (with kFlagRowPairs: to any of its rows' pairs);
  // may be called again without creating duplicates. 0, 1, 4, 8, 16 or 64. Takes time linear in the
  // faces (faces are grouped by content first), however many share one text.
  int LinkPartners(bool crossGroups);
  // Appends the faces of the first `level` rows (negative: every row) to `faces`, each to become one
  // Tile, group by group as MatchGroup::DealRows gives them. 0, 1, 2, 8 or 32.
  // With unitGroups, also the index of the group of each dealt pair of faces, in the same order.
  int DealLevel(int32_t level, PtrVector<TileTopper>* faces, std::vector<int32_t>* unitGroups = nullptr) const;
  // Whether a match speaks the faces' sounds (kFlagSoundOnClick).
  bool SpeaksOnClick() const { return (flags_ & kFlagSoundOnClick) != 0; }
  // Whether each group's rows are pairs of their own that belong together (kFlagRowPairs).
  bool PairsByRow() const { return (flags_ & kFlagRowPairs) != 0; }

 private:
  // The block of the stroke faces' sound names after the groups: read when the flags announce it (0,
  // or 2 for a missing or damaged block), written when a face names a sound (0 or 2).
  int ReadSoundNames(plat::ByteSource& file);
  int WriteSoundNames(plat::ByteSink& file) const;
  // Whether any stroke face names a sound.
  bool NamesSounds() const;
  // The blocks of the stroke faces' symbol texts and of the text faces' accepted answers, after the
  // sound names: read when the flags announce them (0, or 2 for a missing or damaged block), written
  // when a face has one (0 or 2).
  int ReadSymbolTexts(plat::ByteSource& file);
  int WriteSymbolTexts(plat::ByteSink& file) const;
  int ReadAcceptedAnswers(plat::ByteSource& file);
  int WriteAcceptedAnswers(plat::ByteSink& file) const;
  bool HasSymbolTexts() const;
  bool HasAcceptedAnswers() const;
  int LinkAcrossGroupsByContent();
  int LinkAcrossGroupsFaceByFace();
  // Destroys a group in place when it lives in the arena, else deletes it.
  void DestroyGroup(MatchGroup* group);

  Arena arena_;  // declared first, so that it outlives everything placed in it
  PtrVector<MatchGroup> groups_;
  char* aboutText_ = nullptr;
  int32_t flags_ = 0;
};
