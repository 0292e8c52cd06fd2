#pragma once

#include <cstdint>
#include <string>

#include "faces/Stroke.h"
#include "faces/TileTopper.h"

class Arena;

// A line drawing face (type code "sm") made of strokes, drawn at once or stroke by stroke with pauses.
class Stroke_TileTopper final : public TileTopper {
 public:
  static constexpr int kReadFailed = 2;  // every ReadFrom failure
  // Pauses of the animated drawing, in milliseconds.
  static constexpr uint32_t kFirstStrokeWait = 100;
  static constexpr uint32_t kNextStrokeWait = 300;
  static constexpr uint32_t kStepWait = 50;
  // The longest one face's animation waits in all: a face whose pauses would add up to more (tens of
  // thousands of strokes or steps) has each pause shortened in proportion. Real characters wait far
  // less (every shipped kana under 3 s, a kanji of fifteen strokes about 7 s) and keep their pauses.
  static constexpr uint32_t kLongestAnimation = 10000;

  Stroke_TileTopper() = default;  // no strokes, height 20, width 20, styleKey 0
  ~Stroke_TileTopper() override;

  TileTopper* SmartCopy() const override;
  int Measure(plat::DrawContext* dc, int32_t* height, int32_t* width, int32_t* height2,
              int32_t* width2) override;
  int Draw(plat::DrawContext* dc, const plat::Rect& rect) override;  // 0
  int WriteTo(plat::ByteSink& file) const override;                  // 0, or 2 on a short write
  int ReadFrom(plat::ByteSource& file) override;                     // 0, or 2
  // ReadFrom, with the strokes and their steps placed in `arena`, which must outlive the face (null:
  // in a block of the face's own).
  int ReadInto(plat::ByteSource& file, Arena* arena);
  uint16_t TypeCode() const override { return kTypeCodeStroke; }
  int Clear() override;  // destroys the strokes; 0, or 1 when a missing stroke is met
  int Scale(double factor) override;
  // Draws stroke by stroke, waiting through Delay (at most kLongestAnimation in all); 0.
  int DrawAnimated(plat::DrawContext* dc, const plat::Rect& rect) override;
  int Alike(const TileTopper* other) const override;  // same kind and styleKey
  int32_t ElementCount() const override;              // 1 + per stroke (steps + 1)
  // Plays the sound the face names (a file name without ".wav", looked for as a text face's is); 2
  // when it names none, 1 when the sound cannot be played, else 0.
  int PlaySound() override;

  virtual PtrVector<Stroke>& Strokes();
  const PtrVector<Stroke>& Strokes() const { return strokes_; }
  // Appends a stroke the face then owns; 0, or 1 when the list cannot grow (the stroke is not taken).
  int AddStroke(Stroke* stroke);

  int32_t StyleKey() const { return styleKey_; }
  int32_t Height() const { return height_; }
  int32_t Width() const { return width_; }
  void SetStyleKey(int32_t key) { styleKey_ = key; }
  // The sound the face speaks when it is clicked in a TileSet that speaks ("" for none). The face
  // record does not hold it: the TileSet keeps the names of its faces' sounds after its groups.
  const std::string& SoundName() const { return soundName_; }
  void SetSoundName(const std::string& name) { soundName_ = name; }
  // The symbol the face draws, as text (あ, きゃ, 日, a word): what the learning record knows the
  // symbol by in every TileSet that deals it ("" when the TileSet does not say). Like the sound names,
  // the TileSet keeps these texts after its groups.
  const std::string& SymbolText() const { return symbolText_; }
  void SetSymbolText(const std::string& text) { symbolText_ = text; }
  void SetSize(int32_t height, int32_t width) {
    height_ = height;
    width_ = width;
  }

 private:
  void DestroyStrokes();
  // Strokes read from a file live in one block with their steps; those added later are allocated apart.
  bool InBlock(const Stroke* stroke) const;
  void FreeBlock();
  plat::Point Origin(const plat::Rect& rect) const;
  class Pacer;
  // The sum of the animation's pauses as asked for, before any shortening.
  uint64_t PlannedWait() const;
  // Draws one stroke; with a pacer, pausing as the animation does.
  void DrawStroke(plat::DrawContext* dc, const Stroke& stroke, plat::Point origin, Pacer* pacer) const;

  PtrVector<Stroke> strokes_;
  std::string symbolText_;
  void* block_ = nullptr;  // blockStrokes_ strokes, the list's entries for them, then all their steps
  int32_t blockStrokes_ = 0;
  bool blockInArena_ = false;  // the block is an arena's: its strokes are destroyed, the memory kept
  int32_t styleKey_ = 0;
  int32_t height_ = 20;
  int32_t width_ = 20;
  std::string soundName_;
};
