#include "faces/Stroke_TileTopper.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/BinaryIO.h"
#include "base/Arena.h"
#include "base/Utilities.h"
#include "platform/System.h"

namespace {
constexpr int32_t kMaxStoredCount = 32767;
// What the scratch memory for stroke records keeps between faces; a larger face gives it back.
constexpr size_t kKeptScratch = 256 * 1024;

// A stored step component keeps its sign and its low 8 bits: 0 .. 255, or -256 .. -1 when negative.
int32_t ReduceComponent(int16_t v) {
  const auto sign = static_cast<uint32_t>(static_cast<int32_t>(v) >> 15);  // all ones when negative
  return static_cast<int32_t>((static_cast<uint32_t>(v) & 0xFFu) | (sign << 8));
}

int32_t ScaleValue(int32_t v, double factor) {
  double scaled = std::trunc(static_cast<double>(v) * factor);
  if (!(scaled >= INT32_MIN)) return INT32_MIN;  // also NaN
  if (scaled > INT32_MAX) return INT32_MAX;
  return static_cast<int32_t>(scaled);
}

// Bytes of a stroke record before its steps: start x, start y, colour, step count.
constexpr size_t kStrokeHead = 10;

// Finds the `count` stroke records that come next in the source and counts their steps. Where the
// source holds them all in memory they are parsed in place and passed over; else they are read into
// `scratch`. Null when the source ends first (or memory runs out).
const uint8_t* GatherStrokeRecords(plat::ByteSource& file, int32_t count, std::vector<uint8_t>* scratch,
                                   size_t* steps) {
  size_t held = 0;
  const uint8_t* bytes = file.Held(&held);
  size_t at = 0;
  size_t total = 0;
  int32_t i = 0;
  for (; i < count; ++i) {
    if (held - at < kStrokeHead) break;
    const int32_t n = bio::I16At(bytes + at + 8);
    const size_t stepBytes = n > 0 ? static_cast<size_t>(n) * 4 : 0;
    if (held - at - kStrokeHead < stepBytes) break;
    at += kStrokeHead + stepBytes;
    total += stepBytes / 4;
  }
  *steps = total;
  if (i == count) {
    file.Skip(at);
    return bytes;
  }
  // Not all in memory: read record by record. A step count larger than what is left can only end in
  // a short read, so it is refused before anything is allocated for it.
  total = 0;
  try {
    scratch->clear();
    for (i = 0; i < count; ++i) {
      const size_t first = scratch->size();
      scratch->resize(first + kStrokeHead);
      if (file.Read(scratch->data() + first, kStrokeHead) != kStrokeHead) return nullptr;
      const int32_t n = bio::I16At(scratch->data() + first + 8);
      if (n <= 0) continue;
      const size_t stepBytes = static_cast<size_t>(n) * 4;
      const size_t remaining = file.Remaining();
      if (remaining != SIZE_MAX && stepBytes > remaining) return nullptr;
      scratch->resize(first + kStrokeHead + stepBytes);
      if (file.Read(scratch->data() + first + kStrokeHead, stepBytes) != stepBytes) return nullptr;
      total += static_cast<size_t>(n);
    }
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  *steps = total;
  return scratch->data();
}

#if defined(__SSE2__)
// Converts the steps four at a time while at least four are left, adding them to *x and *y; returns
// how many it converted. Each 16-bit component becomes its low 8 bits with its sign (as
// ReduceComponent), widened to 32 bits.
int32_t ConvertStepsByFour(const uint8_t* in, int32_t n, Stroke::Step* out, int32_t* x, int32_t* y) {
  if (n < 4) return 0;
  const __m128i lowBytes = _mm_set1_epi16(0x00FF);
  __m128i sums = _mm_setzero_si128();  // dx, dy, dx, dy
  int32_t k = 0;
  for (; k + 4 <= n; k += 4) {
    const __m128i stored = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * k));
    const __m128i sign = _mm_srai_epi16(stored, 15);
    const __m128i reduced = _mm_or_si128(_mm_and_si128(stored, lowBytes), _mm_slli_epi16(sign, 8));
    const __m128i widenedSign = _mm_srai_epi16(reduced, 15);
    const __m128i first = _mm_unpacklo_epi16(reduced, widenedSign);   // steps k and k + 1
    const __m128i second = _mm_unpackhi_epi16(reduced, widenedSign);  // steps k + 2 and k + 3
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), first);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k + 2), second);
    sums = _mm_add_epi32(sums, _mm_add_epi32(first, second));
  }
  int32_t lanes[4];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), sums);
  *x += lanes[0] + lanes[2];
  *y += lanes[1] + lanes[3];
  return k;
}
#else
int32_t ConvertStepsByFour(const uint8_t*, int32_t, Stroke::Step*, int32_t*, int32_t*) { return 0; }
#endif

// Makes `count` strokes at `strokes` from the records at `records`, their steps at `steps`, and their
// list entries at `entries`. A stroke's end point is summed as its steps are converted.
void BuildStrokes(const uint8_t* records, int32_t count, Stroke* strokes, Stroke** entries,
                  Stroke::Step* steps) {
  for (int32_t i = 0; i < count; ++i) {
    const int32_t startX = bio::I16At(records);
    const int32_t startY = bio::I16At(records + 2);
    const int32_t stored = bio::I16At(records + 8);
    const int32_t n = stored > 0 ? stored : 0;
    const uint8_t* in = records + kStrokeHead;
    // No overflow: at most 32767 steps of at most 256 from a 16-bit start.
    int32_t x = startX, y = startY;
    const int32_t done = ConvertStepsByFour(in, n, steps, &x, &y);
    for (int32_t k = done; k < n; ++k) {
      const int32_t dx = ReduceComponent(bio::I16At(in + 4 * k));
      const int32_t dy = ReduceComponent(bio::I16At(in + 4 * k + 2));
      steps[k] = Stroke::Step{dx, dy};
      x += dx;
      y += dy;
    }
    const bool empty = startX == -1 && startY == -1;
    entries[i] = new (strokes + i)
        Stroke(startX, startY, empty ? -1 : x, empty ? -1 : y, bio::U32At(records + 4), steps, n);
    steps += n;
    records = in + 4 * static_cast<size_t>(n);
  }
}

bool WriteStroke(plat::ByteSink& file, const Stroke& stroke) {
  if (stroke.StepCount() > kMaxStoredCount) return false;
  bool ok = bio::WriteI16(file, stroke.startX) && bio::WriteI16(file, stroke.startY) &&
            bio::WriteU32(file, stroke.color) && bio::WriteI16(file, stroke.StepCount());
  for (int32_t i = 0; ok && i < stroke.StepCount(); ++i)
    ok = bio::WriteI16(file, stroke.StepAt(i).dx) && bio::WriteI16(file, stroke.StepAt(i).dy);
  return ok;
}
}  // namespace

Stroke_TileTopper::~Stroke_TileTopper() { DestroyStrokes(); }

bool Stroke_TileTopper::InBlock(const Stroke* stroke) const {
  const auto first = reinterpret_cast<uintptr_t>(block_);
  const auto at = reinterpret_cast<uintptr_t>(stroke);
  return block_ != nullptr && at >= first && at < first + sizeof(Stroke) * static_cast<size_t>(blockStrokes_);
}

void Stroke_TileTopper::FreeBlock() {
  Stroke* strokes = static_cast<Stroke*>(block_);
  for (int32_t i = 0; i < blockStrokes_; ++i) strokes[i].~Stroke();
  if (!blockInArena_) ::operator delete(block_);
  block_ = nullptr;
  blockStrokes_ = 0;
  blockInArena_ = false;
}

void Stroke_TileTopper::DestroyStrokes() {
  for (int32_t i = strokes_.Count() - 1; i >= 0; --i)
    if (!InBlock(strokes_.At(i))) delete strokes_.At(i);
  strokes_.Clear();
  FreeBlock();
}

PtrVector<Stroke>& Stroke_TileTopper::Strokes() { return strokes_; }

int Stroke_TileTopper::AddStroke(Stroke* stroke) {
  if (stroke == nullptr) return 1;
  return strokes_.Append(stroke);
}

int Stroke_TileTopper::PlaySound() {
  if (soundName_.empty()) return 2;
  return plat::PlaySoundAsync(soundName_.c_str()) ? 0 : 1;
}

TileTopper* Stroke_TileTopper::SmartCopy() const {
  Stroke_TileTopper* copy = new (std::nothrow) Stroke_TileTopper();
  if (copy == nullptr) return nullptr;
  copy->styleKey_ = styleKey_;
  copy->height_ = height_;
  copy->width_ = width_;
  copy->soundName_ = soundName_;
  copy->symbolText_ = symbolText_;
  for (int32_t i = 0; i < strokes_.Count(); ++i) {
    const Stroke* from = strokes_.At(i);
    Stroke* to = new (std::nothrow) Stroke();
    if (to == nullptr) break;
    to->startX = from->startX;
    to->startY = from->startY;
    to->endX = from->endX;
    to->endY = from->endY;
    to->color = from->color;
    bool complete = true;
    for (int32_t k = 0; k < from->StepCount() && complete; ++k)
      complete = to->AppendStep(from->StepAt(k).dx, from->StepAt(k).dy) == 0;
    // A stroke whose steps ran out of memory is kept with the steps copied so far, and copying ends.
    if (copy->Strokes().Append(to) != 0) {
      delete to;
      break;
    }
    if (!complete) break;
  }
  return copy;
}

int Stroke_TileTopper::Measure(plat::DrawContext*, int32_t* height, int32_t* width, int32_t* height2,
                               int32_t* width2) {
  *height = height_;
  *width = width_;
  *height2 = height_;
  *width2 = width_;
  return 0;
}

plat::Point Stroke_TileTopper::Origin(const plat::Rect& rect) const {
  plat::Point origin;
  origin.x = rect.Width() > width_ ? rect.left + (rect.Width() - width_) / 2 : rect.left;
  origin.y = rect.Height() > height_ ? rect.top + (rect.Height() - height_) / 2 : rect.top;
  return origin;
}

namespace {
// The running sum of |dx| + |dy| after which the animation pauses: a sixth of the stroke's path,
// limited to 1 .. 8.
int64_t PauseThreshold(const Stroke& stroke) {
  int64_t threshold = stroke.PathLength() / 6;
  if (threshold < 1) threshold = 1;
  if (threshold > 8) threshold = 8;
  return threshold;
}

// Whether the animation pauses after this step, keeping the running sum in *run.
bool PausesAfter(const Stroke::Step& step, int64_t threshold, int64_t* run) {
  *run += std::llabs(static_cast<int64_t>(step.dx)) + std::llabs(static_cast<int64_t>(step.dy));
  if (*run <= threshold) return false;
  *run = 0;
  return true;
}
}  // namespace

// The animation's waits: as asked when they add up to at most the longest animation, else each
// shortened in the same proportion, so that the whole face still takes at most that long. Shortened
// waits are gathered until they make a visible pause, so that the steps between are drawn together.
class Stroke_TileTopper::Pacer {
 public:
  Pacer(uint64_t planned, uint64_t longest) : planned_(planned), longest_(longest) {}
  void Wait(uint32_t ms) {
    if (planned_ <= longest_) {
      Delay(ms);
      return;
    }
    constexpr uint64_t kGathered = 20;
    owed_ += static_cast<uint64_t>(ms) * longest_;
    if (owed_ < kGathered * planned_) return;
    const uint64_t now = owed_ / planned_;
    owed_ -= now * planned_;
    Delay(static_cast<uint32_t>(now));
  }

 private:
  uint64_t planned_;
  uint64_t longest_;
  uint64_t owed_ = 0;  // in units of 1 / planned_ milliseconds
};

uint64_t Stroke_TileTopper::PlannedWait() const {
  uint64_t total = 0;
  for (int32_t i = 0; i < strokes_.Count(); ++i) {
    const Stroke* stroke = strokes_.At(i);
    if (stroke == nullptr) break;
    total += i == 0 ? kFirstStrokeWait : kNextStrokeWait;
    if (stroke->IsEmpty()) continue;
    const int64_t threshold = PauseThreshold(*stroke);
    int64_t run = 0;
    for (int32_t k = 0; k < stroke->StepCount(); ++k)
      if (PausesAfter(stroke->StepAt(k), threshold, &run)) total += kStepWait;
  }
  return total;
}

void Stroke_TileTopper::DrawStroke(plat::DrawContext* dc, const Stroke& stroke, plat::Point origin,
                                   Pacer* pacer) const {
  if (stroke.IsEmpty()) return;
  const int64_t threshold = PauseThreshold(stroke);
  int32_t x = origin.x + stroke.startX;
  int32_t y = origin.y + stroke.startY;
  dc->MoveTo(x, y);
  int64_t run = 0;
  for (int32_t i = 0; i < stroke.StepCount(); ++i) {
    const Stroke::Step& step = stroke.StepAt(i);
    x += step.dx;
    y += step.dy;
    dc->LineTo(x, y);
    if (pacer != nullptr && PausesAfter(step, threshold, &run)) pacer->Wait(kStepWait);
  }
  dc->SetPixel(x, y, stroke.color);
}

int Stroke_TileTopper::Draw(plat::DrawContext* dc, const plat::Rect& rect) {
  plat::Point origin = Origin(rect);
  for (int32_t i = 0; i < strokes_.Count(); ++i) {
    const Stroke* stroke = strokes_.At(i);
    if (stroke == nullptr) break;
    DrawStroke(dc, *stroke, origin, nullptr);
  }
  return 0;
}

int Stroke_TileTopper::DrawAnimated(plat::DrawContext* dc, const plat::Rect& rect) {
  plat::Point origin = Origin(rect);
  Pacer pacer(PlannedWait(), kLongestAnimation);
  for (int32_t i = 0; i < strokes_.Count(); ++i) {
    const Stroke* stroke = strokes_.At(i);
    if (stroke == nullptr) break;
    pacer.Wait(i == 0 ? kFirstStrokeWait : kNextStrokeWait);
    DrawStroke(dc, *stroke, origin, &pacer);
  }
  return 0;
}

int Stroke_TileTopper::WriteTo(plat::ByteSink& file) const {
  // A count that does not fit its 16-bit field would write a record that reads back differently.
  if (strokes_.Count() > kMaxStoredCount) return 2;
  bool ok = bio::WriteU32(file, static_cast<uint32_t>(styleKey_)) && bio::WriteI16(file, height_) &&
            bio::WriteI16(file, width_) && bio::WriteI16(file, strokes_.Count());
  for (int32_t i = 0; ok && i < strokes_.Count(); ++i) {
    const Stroke* stroke = strokes_.At(i);
    ok = stroke != nullptr && WriteStroke(file, *stroke);
  }
  return ok ? 0 : 2;
}

int Stroke_TileTopper::ReadFrom(plat::ByteSource& file) { return ReadInto(file, nullptr); }

int Stroke_TileTopper::ReadInto(plat::ByteSource& file, Arena* arena) {
  DestroyStrokes();
  uint8_t head[8];
  if (file.Read(head, sizeof head) != sizeof head) return kReadFailed;
  styleKey_ = static_cast<int32_t>(bio::U32At(head));
  height_ = bio::I16At(head + 4);
  width_ = bio::I16At(head + 6);
  int16_t count;
  if (!bio::ReadI16(file, &count)) return kReadFailed;
  if (count <= 0) return 0;
  // The strokes, the list's entries for them and all their steps are made in one block: a face costs
  // one allocation however many strokes it has (none in an arena).
  static thread_local std::vector<uint8_t> scratch;
  // A face far larger than usual does not keep the scratch memory for the rest of the program.
  struct Trim {
    ~Trim() {
      if (scratch.capacity() > kKeptScratch) std::vector<uint8_t>().swap(scratch);
    }
  } trim;
  size_t stepCount = 0;
  const uint8_t* records = GatherStrokeRecords(file, count, &scratch, &stepCount);
  if (records == nullptr) return kReadFailed;
  const size_t strokeBytes = sizeof(Stroke) * static_cast<size_t>(count);
  const size_t entryBytes = sizeof(Stroke*) * static_cast<size_t>(count);
  const size_t bytes = strokeBytes + entryBytes + sizeof(Stroke::Step) * stepCount;
  block_ = arena != nullptr ? arena->Allocate(bytes, alignof(Stroke)) : ::operator new(bytes, std::nothrow);
  if (block_ == nullptr) return kReadFailed;
  blockInArena_ = arena != nullptr;
  blockStrokes_ = count;
  auto* at = static_cast<uint8_t*>(block_);
  auto** entries = reinterpret_cast<Stroke**>(at + strokeBytes);
  BuildStrokes(records, count, reinterpret_cast<Stroke*>(at), entries,
               reinterpret_cast<Stroke::Step*>(at + strokeBytes + entryBytes));
  strokes_.UseStorage(entries, count, count);
  return 0;
}

int Stroke_TileTopper::Clear() {
  int status = 0;
  for (int32_t i = 0; i < strokes_.Count(); ++i)
    if (strokes_.At(i) == nullptr) status = 1;
  DestroyStrokes();
  return status;
}

int Stroke_TileTopper::Scale(double factor) {
  height_ = ScaleValue(height_, factor);
  width_ = ScaleValue(width_, factor);
  for (int32_t i = 0; i < strokes_.Count(); ++i) {
    Stroke* stroke = strokes_.At(i);
    if (stroke == nullptr) continue;
    // The empty-stroke mark (-1, -1) is kept, so that scaling never turns it into a drawn stroke.
    if (!stroke->IsEmpty()) {
      stroke->startX = ScaleValue(stroke->startX, factor);
      stroke->startY = ScaleValue(stroke->startY, factor);
      stroke->endX = ScaleValue(stroke->endX, factor);
      stroke->endY = ScaleValue(stroke->endY, factor);
    }
    Stroke::Step* steps = stroke->Steps();
    for (int32_t k = 0; k < stroke->StepCount(); ++k) {
      steps[k].dx = ScaleValue(steps[k].dx, factor);
      steps[k].dy = ScaleValue(steps[k].dy, factor);
    }
  }
  return 0;
}

int Stroke_TileTopper::Alike(const TileTopper* other) const {
  if (other == nullptr || other->TypeCode() != TypeCode()) return 0;
  return static_cast<const Stroke_TileTopper*>(other)->styleKey_ == styleKey_ ? 1 : 0;
}

int32_t Stroke_TileTopper::ElementCount() const {
  int32_t count = 1;
  for (int32_t i = 0; i < strokes_.Count(); ++i) {
    const Stroke* stroke = strokes_.At(i);
    if (stroke == nullptr) return 0;
    count += stroke->StepCount() + 1;
  }
  return count;
}
