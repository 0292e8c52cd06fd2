#include "tileset/TileSet.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "base/BinaryIO.h"
#include "faces/Stroke_TileTopper.h"
#include "faces/Text_TileTopper.h"

namespace {
constexpr int32_t kMaxStoredCount = 32767;
// Bytes read at a time when the source cannot tell its size, so that a damaged length never makes
// one huge allocation up front.
constexpr size_t kAboutChunk = 64 * 1024;

// The result comes from malloc, as does that of ReadAboutText, so aboutText_ can be released with
// free whichever of them made it.
char* CopyText(const char* text, size_t length) {
  char* copy = static_cast<char*>(std::malloc(length + 1));
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, text, length);
  copy[length] = '\0';
  return copy;
}

// Reads exactly `length` bytes of about text into a new NUL-terminated buffer. Returns 0, 1 (no memory)
// or 2 (the source holds fewer bytes; nothing is allocated when it can tell so beforehand).
int ReadAboutText(plat::ByteSource& file, size_t length, char** out) {
  size_t remaining = file.Remaining();
  if (remaining != SIZE_MAX && length > remaining) return 2;
  // With a known size the whole buffer is allocated at once, as the length has been checked
  // against it. Otherwise it starts with at most one chunk and grows only as bytes really arrive.
  size_t capacity = remaining != SIZE_MAX ? length : (length < kAboutChunk ? length : kAboutChunk);
  char* text = static_cast<char*>(std::malloc(capacity + 2));
  if (text == nullptr) return 1;
  size_t got = 0;
  while (got < length) {
    if (got == capacity) {
      // Doubling stops at the wanted length: for 200000 bytes the capacity goes 65536, 131072,
      // 200000.
      size_t grown = capacity * 2 < length ? capacity * 2 : length;
      char* bigger = static_cast<char*>(std::realloc(text, grown + 2));
      if (bigger == nullptr) {
        std::free(text);
        return 1;
      }
      text = bigger;
      capacity = grown;
    }
    size_t n = file.Read(text + got, capacity - got);
    // A read may return less than asked and the loop goes on; only a read of nothing means the
    // text is cut short.
    if (n == 0) {
      std::free(text);
      return 2;
    }
    got += n;
  }
  text[length] = '\0';
  *out = text;
  return 0;
}
}  // namespace

TileSet::TileSet() : aboutText_(CopyText("", 0)) {}

TileSet::~TileSet() {
  // The groups must go here in the body, while arena_ still exists: members are destroyed
  // afterwards, and DestroyGroup asks the arena about each group.
  for (int32_t i = groups_.Count() - 1; i >= 0; --i) DestroyGroup(groups_.At(i));
  std::free(aboutText_);
  groups_.Clear();
}

int TileSet::ReadFrom(plat::ByteSource& file) {
  int16_t marker;
  if (!bio::ReadI16(file, &marker)) return kReadError;
  int32_t groupCount = marker;
  if (marker >= 0) {
    if (aboutText_ == nullptr) {
      aboutText_ = CopyText("", 0);
      if (aboutText_ == nullptr) return kReadNoMemory;
    }
  } else {
    int16_t ignored16;
    int32_t ignored32, reserved, aboutLength;
    if (!bio::ReadI16(file, &ignored16)) return kReadError;
    if (!bio::ReadI32(file, &flags_)) return kReadError;
    if (!bio::ReadI32(file, &ignored32) || !bio::ReadI32(file, &reserved)) return kReadError;
    if (reserved != 0) return kReadBadFormat;
    if (!bio::ReadI32(file, &aboutLength)) return kReadError;
    if (aboutLength < 0) return kReadError;
    char* about = nullptr;
    int status = ReadAboutText(file, static_cast<size_t>(aboutLength), &about);
    if (status != 0) return status;
    std::free(aboutText_);
    aboutText_ = about;
    int16_t count;
    if (!bio::ReadI16(file, &count)) return kReadError;
    groupCount = count;
  }
  for (int32_t g = 0; g < groupCount; ++g) {
    MatchGroup* group = arena_.Make<MatchGroup>(2, &arena_);
    if (group == nullptr) return kReadNoMemory;
    if (group->SideCount() != 2) {
      DestroyGroup(group);
      return kReadNoMemory;
    }
    int status = group->ReadFrom(file);
    if (status != 0) {
      DestroyGroup(group);
      return status;
    }
    if (groups_.Append(group) != 0) {
      DestroyGroup(group);
      return kReadNoMemory;
    }
  }
  // The bits that announce the blocks after the groups describe the file, not the TileSet. Each block
  // follows the ones before it, so a reader that knows only the earlier ones stops where it always did.
  const int32_t blocks = flags_;
  flags_ &= ~(kFlagSoundNames | kFlagSymbolTexts | kFlagAcceptedAnswers);
  if ((blocks & kFlagSoundNames) != 0) {
    int status = ReadSoundNames(file);
    if (status != 0) return status;
  }
  if ((blocks & kFlagSymbolTexts) != 0) {
    int status = ReadSymbolTexts(file);
    if (status != 0) return status;
  }
  if ((blocks & kFlagAcceptedAnswers) != 0) return ReadAcceptedAnswers(file);
  return 0;
}

namespace {
// After the groups a TileSet may name the sounds of its stroke faces, when its flags say so: the
// marker, a count, then for each the face's flat index and the name's length and bytes. Readers that
// know no such block stop before it, as they always have at the groups' end.
constexpr int32_t kSoundNamesMarker = 0x53444E53;  // "SNDS"
constexpr int32_t kLongestSoundName = 100;

// A sound is a file of the play folder: its name reaches no other folder.
bool IsSoundName(const std::string& name) {
  // Only 1 to 100 letters, digits, underscores and hyphens pass: "drum_2" does, while "a/b" and
  // "drum.wav" do not, as separators and dots are refused.
  if (name.empty() || name.size() > static_cast<size_t>(kLongestSoundName)) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
      return false;
  return true;
}
}  // namespace

int TileSet::ReadSoundNames(plat::ByteSource& file) {
  int32_t marker;
  if (!bio::ReadI32(file, &marker) || marker != kSoundNamesMarker) return kReadError;
  // Every face by its flat index, looked up once.
  std::vector<TileTopper*> faces;
  // This order must match the one in WriteSoundNames, since the file identifies a face by nothing
  // but its position. With groups of 6 and 4 faces, index 7 is the second face of the second
  // group.
  for (int32_t g = 0; g < groups_.Count(); ++g)
    for (int32_t i = 0; i < groups_.At(g)->FaceCount(); ++i) faces.push_back(groups_.At(g)->FaceAt(i));
  int32_t count;
  // At most one entry per face can be needed, so a larger count is taken as damage before any
  // entry is read.
  if (!bio::ReadI32(file, &count) || count < 0 || static_cast<size_t>(count) > faces.size()) return kReadError;
  for (int32_t i = 0; i < count; ++i) {
    int32_t index;
    int16_t length;
    if (!bio::ReadI32(file, &index) || !bio::ReadI16(file, &length)) return kReadError;
    if (length <= 0 || length > kLongestSoundName) return kReadError;
    std::string name(static_cast<size_t>(length), '\0');
    if (file.Read(&name[0], name.size()) != name.size() || !IsSoundName(name)) return kReadError;
    TileTopper* face = index >= 0 && static_cast<size_t>(index) < faces.size() ? faces[static_cast<size_t>(index)] : nullptr;
    // The type code must be checked before the cast below, which does no check of its own. An
    // index outside the list ends up here too, as a null face.
    if (face == nullptr || face->TypeCode() != kTypeCodeStroke) return kReadError;
    static_cast<Stroke_TileTopper*>(face)->SetSoundName(name);
  }
  return 0;
}

bool TileSet::NamesSounds() const {
  for (int32_t g = 0; g < groups_.Count(); ++g) {
    const MatchGroup* group = groups_.At(g);
    for (int32_t i = 0; group != nullptr && i < group->FaceCount(); ++i) {
      const TileTopper* face = group->FaceAt(i);
      if (face != nullptr && face->TypeCode() == kTypeCodeStroke &&
          !static_cast<const Stroke_TileTopper*>(face)->SoundName().empty())
        return true;
    }
  }
  return false;
}

// Works in two passes because the count precedes the entries in the file. The condition for
// counting a face is the one NamesSounds uses, so the block is written exactly when WriteTo has
// set its flag.
int TileSet::WriteSoundNames(plat::ByteSink& file) const {
  std::vector<const TileTopper*> all;
  for (int32_t g = 0; g < groups_.Count(); ++g)
    for (int32_t i = 0; i < groups_.At(g)->FaceCount(); ++i) all.push_back(groups_.At(g)->FaceAt(i));
  const int32_t faces = static_cast<int32_t>(all.size());
  int32_t count = 0;
  for (int32_t i = 0; i < faces; ++i) {
    const TileTopper* face = all[static_cast<size_t>(i)];
    if (face != nullptr && face->TypeCode() == kTypeCodeStroke &&
        !static_cast<const Stroke_TileTopper*>(face)->SoundName().empty())
      ++count;
  }
  if (count == 0) return 0;
  if (!bio::WriteI32(file, kSoundNamesMarker) || !bio::WriteI32(file, count)) return kWriteFailed;
  for (int32_t i = 0; i < faces; ++i) {
    const TileTopper* face = all[static_cast<size_t>(i)];
    if (face == nullptr || face->TypeCode() != kTypeCodeStroke) continue;
    const std::string& name = static_cast<const Stroke_TileTopper*>(face)->SoundName();
    if (name.empty()) continue;
    // Applying the reader's rule here refuses a name that ReadSoundNames would reject, rather than
    // saving a file that cannot be loaded.
    if (!IsSoundName(name)) return kWriteFailed;
    if (!bio::WriteI32(file, i) || !bio::WriteI16(file, static_cast<int32_t>(name.size())) ||
        !bio::WriteBytes(file, name.data(), name.size()))
      return kWriteFailed;
  }
  return 0;
}

namespace {
// The symbol texts follow the sound names: the marker, a count, then for each stroke face that has one,
// in rising flat index, the index and the text's length and bytes. The accepted answers follow them:
// the marker, a count, then for each text face that has some, in rising flat index, the index, the
// number of answers and each answer's length and bytes.
constexpr int32_t kSymbolTextsMarker = 0x534D5953;     // "SYMS"
constexpr int32_t kAcceptedAnswersMarker = 0x57534E41;  // "ANSW"

// Whether text is well-formed UTF-8 of 1 to `longest` bytes without control characters (C0, DEL, C1)
// or the marks that reorder text for display (U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069), so
// that a name shown or compared never reorders or hides what stands around it.
bool IsPlainText(const std::string& text, size_t longest) {
  if (text.empty() || text.size() > longest) return false;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    uint32_t cp;
    size_t n;
    if (c < 0x80) {
      cp = c;
      n = 1;
    } else if (c >= 0xC2 && c <= 0xDF) {
      cp = c & 0x1F;
      n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      cp = c & 0x0F;
      n = 3;
    } else if (c >= 0xF0 && c <= 0xF4) {
      cp = c & 0x07;
      n = 4;
    } else {
      return false;
    }
    if (i + n > text.size()) return false;
    for (size_t k = 1; k < n; ++k) {
      const unsigned char d = static_cast<unsigned char>(text[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0x200E || cp == 0x200F || (cp >= 0x202A && cp <= 0x202E) ||
        (cp >= 0x2066 && cp <= 0x2069))
      return false;
    i += n;
  }
  return true;
}

// Reads an int16 length and that many bytes of plain text; false for anything else.
bool ReadPlainText(plat::ByteSource& file, int32_t longest, std::string* text) {
  int16_t length;
  if (!bio::ReadI16(file, &length) || length <= 0 || length > longest) return false;
  text->assign(static_cast<size_t>(length), '\0');
  return file.Read(&(*text)[0], text->size()) == text->size() && IsPlainText(*text, static_cast<size_t>(longest));
}

bool WritePlainText(plat::ByteSink& file, const std::string& text, int32_t longest) {
  return IsPlainText(text, static_cast<size_t>(longest)) && bio::WriteI16(file, static_cast<int32_t>(text.size())) &&
         bio::WriteBytes(file, text.data(), text.size());
}

template <typename Visit>
void ForEachFace(const PtrVector<MatchGroup>& groups, Visit visit) {
  int32_t index = 0;
  for (int32_t g = 0; g < groups.Count(); ++g) {
    const MatchGroup* group = groups.At(g);
    for (int32_t i = 0; group != nullptr && i < group->FaceCount(); ++i, ++index) visit(index, group->FaceAt(i));
  }
}

const Stroke_TileTopper* AsStroke(const TileTopper* face) {
  return face != nullptr && face->TypeCode() == kTypeCodeStroke ? static_cast<const Stroke_TileTopper*>(face) : nullptr;
}

const Text_TileTopper* AsText(const TileTopper* face) {
  return face != nullptr && face->TypeCode() == kTypeCodeText ? static_cast<const Text_TileTopper*>(face) : nullptr;
}

// Reads a block's marker and count, and gives every face by its flat index.
bool ReadBlockStart(plat::ByteSource& file, int32_t expected, const PtrVector<MatchGroup>& groups,
                    std::vector<TileTopper*>* faces, int32_t* count) {
  int32_t marker;
  if (!bio::ReadI32(file, &marker) || marker != expected) return false;
  ForEachFace(groups, [&](int32_t, TileTopper* face) { faces->push_back(face); });
  return bio::ReadI32(file, count) && *count >= 0 && static_cast<size_t>(*count) <= faces->size();
}

// The next entry's face: its index must rise, so that each face is named once.
TileTopper* ReadEntryFace(plat::ByteSource& file, const std::vector<TileTopper*>& faces, int32_t* previous) {
  int32_t index;
  if (!bio::ReadI32(file, &index) || index <= *previous || index < 0 || static_cast<size_t>(index) >= faces.size())
    return nullptr;
  *previous = index;
  return faces[static_cast<size_t>(index)];
}
}  // namespace

bool TileSet::HasSymbolTexts() const {
  bool any = false;
  ForEachFace(groups_, [&](int32_t, const TileTopper* face) {
    any = any || (AsStroke(face) != nullptr && !AsStroke(face)->SymbolText().empty());
  });
  return any;
}

bool TileSet::HasAcceptedAnswers() const {
  bool any = false;
  ForEachFace(groups_, [&](int32_t, const TileTopper* face) {
    any = any || (AsText(face) != nullptr && !AsText(face)->AcceptedAnswers().empty());
  });
  return any;
}

int TileSet::ReadSymbolTexts(plat::ByteSource& file) {
  std::vector<TileTopper*> faces;
  int32_t count, previous = -1;
  if (!ReadBlockStart(file, kSymbolTextsMarker, groups_, &faces, &count)) return kReadError;
  for (int32_t i = 0; i < count; ++i) {
    TileTopper* face = ReadEntryFace(file, faces, &previous);
    std::string text;
    if (AsStroke(face) == nullptr || !ReadPlainText(file, kMaxSymbolTextBytes, &text)) return kReadError;
    static_cast<Stroke_TileTopper*>(face)->SetSymbolText(text);
  }
  return 0;
}

int TileSet::WriteSymbolTexts(plat::ByteSink& file) const {
  int32_t count = 0;
  ForEachFace(groups_, [&](int32_t, const TileTopper* face) {
    if (AsStroke(face) != nullptr && !AsStroke(face)->SymbolText().empty()) ++count;
  });
  if (count == 0) return 0;
  bool ok = bio::WriteI32(file, kSymbolTextsMarker) && bio::WriteI32(file, count);
  ForEachFace(groups_, [&](int32_t index, const TileTopper* face) {
    const Stroke_TileTopper* stroke = AsStroke(face);
    if (!ok || stroke == nullptr || stroke->SymbolText().empty()) return;
    ok = bio::WriteI32(file, index) && WritePlainText(file, stroke->SymbolText(), kMaxSymbolTextBytes);
  });
  return ok ? 0 : kWriteFailed;
}

int TileSet::ReadAcceptedAnswers(plat::ByteSource& file) {
  std::vector<TileTopper*> faces;
  int32_t count, previous = -1;
  if (!ReadBlockStart(file, kAcceptedAnswersMarker, groups_, &faces, &count)) return kReadError;
  for (int32_t i = 0; i < count; ++i) {
    TileTopper* face = ReadEntryFace(file, faces, &previous);
    int16_t answers;
    if (AsText(face) == nullptr || !bio::ReadI16(file, &answers) || answers <= 0 || answers > kMaxAcceptedAnswers)
      return kReadError;
    std::vector<std::string> list(static_cast<size_t>(answers));
    for (std::string& answer : list)
      if (!ReadPlainText(file, kMaxAnswerBytes, &answer)) return kReadError;
    static_cast<Text_TileTopper*>(face)->SetAcceptedAnswers(std::move(list));
  }
  return 0;
}

int TileSet::WriteAcceptedAnswers(plat::ByteSink& file) const {
  int32_t count = 0;
  ForEachFace(groups_, [&](int32_t, const TileTopper* face) {
    if (AsText(face) != nullptr && !AsText(face)->AcceptedAnswers().empty()) ++count;
  });
  if (count == 0) return 0;
  bool ok = bio::WriteI32(file, kAcceptedAnswersMarker) && bio::WriteI32(file, count);
  ForEachFace(groups_, [&](int32_t index, const TileTopper* face) {
    const Text_TileTopper* text = AsText(face);
    if (!ok || text == nullptr || text->AcceptedAnswers().empty()) return;
    const std::vector<std::string>& answers = text->AcceptedAnswers();
    ok = answers.size() <= static_cast<size_t>(kMaxAcceptedAnswers) && bio::WriteI32(file, index) &&
         bio::WriteI16(file, static_cast<int32_t>(answers.size()));
    for (size_t k = 0; ok && k < answers.size(); ++k) ok = WritePlainText(file, answers[k], kMaxAnswerBytes);
  });
  return ok ? 0 : kWriteFailed;
}

// A group placed in the arena only has its destructor run, because its memory belongs to the
// arena; one allocated with new, as AppendGroup may have received, is deleted.
void TileSet::DestroyGroup(MatchGroup* group) {
  if (group != nullptr && arena_.Holds(group)) {
    group->~MatchGroup();
  } else {
    delete group;
  }
}

int TileSet::WriteTo(plat::ByteSink& file) const {
  const char* about = aboutText_ != nullptr ? aboutText_ : "";
  size_t aboutLength = std::strlen(about);
  if (groups_.Count() > kMaxStoredCount || aboutLength > INT32_MAX) return kWriteFailed;
  const int32_t flags = (flags_ & ~(kFlagSoundNames | kFlagSymbolTexts | kFlagAcceptedAnswers)) |
                        (NamesSounds() ? kFlagSoundNames : 0) | (HasSymbolTexts() ? kFlagSymbolTexts : 0) |
                        (HasAcceptedAnswers() ? kFlagAcceptedAnswers : 0);
  bool ok = bio::WriteI16(file, -1) && bio::WriteI16(file, 0) &&
            bio::WriteI32(file, flags) && bio::WriteI32(file, 0) &&
            bio::WriteI32(file, 0) && bio::WriteU32(file, static_cast<uint32_t>(aboutLength)) &&
            bio::WriteBytes(file, about, aboutLength) && bio::WriteI16(file, groups_.Count());
  if (!ok) return kWriteFailed;
  for (int32_t g = 0; g < groups_.Count(); ++g) {
    const MatchGroup* group = groups_.At(g);
    if (group == nullptr || group->WriteTo(file) != 0) return kWriteFailed;
  }
  if (WriteSoundNames(file) != 0 || WriteSymbolTexts(file) != 0) return kWriteFailed;
  return WriteAcceptedAnswers(file);
}

int32_t TileSet::FaceCount() const {
  int32_t count = 0;
  for (int32_t g = 0; g < groups_.Count(); ++g) {
    const MatchGroup* group = groups_.At(g);
    if (group != nullptr) count += group->FaceCount();
  }
  return count;
}

TileTopper* TileSet::FaceAt(int32_t index) const {
  if (index < 0) return nullptr;
  for (int32_t g = 0; g < groups_.Count(); ++g) {
    const MatchGroup* group = groups_.At(g);
    if (group == nullptr) continue;
    int32_t count = group->FaceCount();
    // The index is reduced by each group passed: with groups of 6 and 4 faces, 7 becomes 1 in the
    // second group, and 10 runs out of groups and gives null.
    if (index < count) return group->FaceAt(index);
    index -= count;
  }
  return nullptr;
}

int TileSet::SetAboutText(const char* text) {
  // The copy is made before the old text is freed, so the caller may pass the current about text,
  // and a failed allocation leaves it unchanged.
  char* copy = CopyText(text != nullptr ? text : "", text != nullptr ? std::strlen(text) : 0);
  if (copy == nullptr) return kNoMemory;
  std::free(aboutText_);
  aboutText_ = copy;
  return 0;
}

int TileSet::AppendGroup(MatchGroup* group) {
  if (group == nullptr) return kNoMemory;
  // On success the set will destroy the group; on failure it has not taken it, and the caller
  // still has to release it.
  return groups_.Append(group) == 0 ? 0 : kNoMemory;
}

int TileSet::HasStrokeFaces() const {
  // The flat index order, walked group by group rather than through FaceAt, which starts from the
  // first group every time.
  for (int32_t g = 0; g < groups_.Count(); ++g) {
    const MatchGroup* group = groups_.At(g);
    if (group == nullptr) continue;
    for (int32_t i = 0; i < group->FaceCount(); ++i) {
      const TileTopper* face = group->FaceAt(i);
      if (face != nullptr && face->TypeCode() == kTypeCodeStroke) return 1;
    }
  }
  return 0;
}

int32_t TileSet::RowCount() const {
  int32_t rows = 0;
  for (int32_t g = 0; g < groups_.Count(); ++g)
    if (groups_.At(g) != nullptr) rows += groups_.At(g)->RowCount();
  return rows;
}

TileTopper* TileSet::FaceOfRow(int32_t index, int32_t side) const {
  if (index < 0) return nullptr;
  for (int32_t g = 0; g < groups_.Count(); ++g) {
    const MatchGroup* group = groups_.At(g);
    // A missing group ends the search here, whereas FaceAt and RowCount step over one.
    if (group == nullptr) return nullptr;
    if (index < group->RowCount()) return group->FaceOfRow(index, side);
    index -= group->RowCount();
  }
  return nullptr;
}

// Deals the first `level` rows, counted across the groups. With groups of 3 and 5 rows, level 4
// deals all 3 rows of the first and 1 of the second; level 10 deals all 8 and reports too few rows
// with 2 left over. A negative level deals every row of every group, and level 0 deals none.
int TileSet::DealLevel(int32_t level, PtrVector<TileTopper>* faces, std::vector<int32_t>* unitGroups) const {
  int32_t rows = level;
  for (int32_t g = 0; g < groups_.Count(); ++g) {
    const MatchGroup* group = groups_.At(g);
    if (group == nullptr) return 0;
    // Remembered before dealing, so that only faces added by this group are credited to it, even
    // when the caller's list already held some.
    const int32_t before = faces->Count();
    // Notes the group of the pairs the group just dealt and passes its status on.
    auto noted = [&](int status) {
      // One entry is added per two faces dealt, also for those dealt before a failure; an unpaired
      // last face gets none.
      if (unitGroups != nullptr)
        for (int32_t k = before; k + 1 < faces->Count(); k += 2) unitGroups->push_back(g);
      return status;
    };
    if (rows >= 0) {
      int32_t n = group->RowCount();
      // The last group needed returns its own DealRows status, unlike the earlier ones, whose
      // failures all become kDealGroupFailed.
      if (rows <= n) return noted(group->DealRows(rows, faces));
      if (noted(group->DealRows(n, faces)) != 0) return kDealGroupFailed;
      // This is reached only when rows exceeds n, so the rest stays above zero and cannot turn
      // into the negative value that means all rows.
      rows -= n;
    } else if (noted(group->DealRows(-1, faces)) != 0) {
      return kDealGroupFailed;
    }
  }
  return rows > 0 ? kDealTooFewRows : 0;
}
