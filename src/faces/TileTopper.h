#pragma once

#include <cstdint>

#include "platform/ByteIO.h"
#include "platform/DrawContext.h"
#include "platform/Geometry.h"
#include "base/PtrVector.h"

class Arena;

// Face type codes: two ASCII letters as one little-endian 16-bit integer.
constexpr uint16_t kTypeCodeDib = 25709;     // "md"
constexpr uint16_t kTypeCodeStroke = 28019;  // "sm"
constexpr uint16_t kTypeCodeText = 29560;    // "xs"

// The face shown on a tile. Every face keeps a partner list: the faces that match it (not owned,
// compared by identity). The virtual operations stand in their fixed slot order.
class TileTopper {
 public:
  TileTopper() = default;
  TileTopper(const TileTopper&) = delete;
  TileTopper& operator=(const TileTopper&) = delete;

  // Releases the partner list's storage (not the partners).
  virtual ~TileTopper();
  // A new face of the same kind and content with an empty partner list, or null.
  virtual TileTopper* SmartCopy() const;
  // 0: the four sizes are valid; negative: error; positive: no size to offer. Base: 5, nothing set.
  virtual int Measure(plat::DrawContext* dc, int32_t* height, int32_t* width, int32_t* height2,
                      int32_t* width2);
  // Measure, then width and height into *size on 0; else Measure's status.
  virtual int GetSize(plat::DrawContext* dc, plat::Size* size);
  // Draws inside rect (already filled by the caller); 0 on success. Base: 2.
  virtual int Draw(plat::DrawContext* dc, const plat::Rect& rect);
  // Appends the face (no duplicate check); 0, or 1 when the list cannot grow.
  virtual int AddPartner(TileTopper* face);
  // 1 when the face is in the partner list or matches through the TileSet's linking (see below).
  virtual int HasPartner(const TileTopper* face) const;
  // The partner at index, or null outside 0 .. count - 1.
  virtual TileTopper* PartnerAt(int32_t index) const;
  virtual int Reserved1();                         // 0
  virtual double Reserved2(int32_t a, int32_t b);  // -2.0
  // Writes the face's record (without the type code); 0, or 2 on a short write. Base: 2.
  virtual int WriteTo(plat::ByteSink& file) const;
  // Reads the face's record (after the type code); 0 or a failure status. Base: 2.
  virtual int ReadFrom(plat::ByteSource& file);
  virtual uint16_t TypeCode() const;  // 0
  virtual int Clear();                // 4
  virtual int Scale(double factor);   // 0, changes nothing
  // Draws stroke by stroke with pauses (Delay). Base: 0, draws nothing.
  virtual int DrawAnimated(plat::DrawContext* dc, const plat::Rect& rect);
  virtual int SameContent(const TileTopper* other) const;  // 0
  virtual int Alike(const TileTopper* other) const;        // 0
  virtual int32_t ElementCount() const;                    // 1
  virtual int PlaySound();                                 // 2

  int32_t PartnerCount() const { return partners_.Count(); }

  // Matching as the TileSet links it, without a list entry per matching pair (a crafted TileSet would
  // need billions): HasPartner also answers 1 for every face on the other side of the face's group,
  // and across groups through content classes (every text face with the same text has the same class,
  // named by one face of it). Partner lists keep only what AddPartner added.
  // The face stands on `side` of `group` (any unique address of the group).
  void LinkInGroup(const void* group, int32_t side) {
    linkedGroup_ = group;
    linkedSide_ = side;
  }
  // The face's content class, or null for a face that has no content to share (not a text face).
  void SetContentClass(const TileTopper* representative) { contentClass_ = representative; }
  const TileTopper* ContentClass() const { return contentClass_; }
  // The face matches every face of this content class (and they match it); null for none.
  void MatchContentClass(const TileTopper* representative) { matchedClass_ = representative; }

  // Reads one face record (type code, then the face's data) and returns a new face owned by the
  // caller, or null: silently at the end of the source or for type code 0; with the message
  // "TileTopper::WithTypeCodeReadFrom...() error 2" for an unknown code and
  // "TileTopper::WithTypeCodeReadFrom...() error 3" when the face's data fails to read.
  static TileTopper* WithTypeCodeReadFrom(plat::ByteSource& file);
  // The same, with the face and what it holds placed in `arena` (null: on the heap, as above). A face
  // in an arena is destroyed in place (`face->~TileTopper()`), never deleted, before the arena dies.
  static TileTopper* WithTypeCodeReadFrom(plat::ByteSource& file, Arena* arena);
  // True for a face made in an arena by WithTypeCodeReadFrom.
  bool InArena() const { return inArena_; }
  // Ends a face from either factory: destroyed in place when it lies in an arena, else deleted (null
  // does nothing).
  static void Destroy(TileTopper* face);

 private:
  PtrVector<TileTopper> partners_;
  const void* linkedGroup_ = nullptr;
  int32_t linkedSide_ = -1;
  bool inArena_ = false;
  const TileTopper* contentClass_ = nullptr;
  const TileTopper* matchedClass_ = nullptr;
};
