/*
 * Supplies the default answers for faces that do not override an operation, the matching between
 * faces, and the factory that turns a record into a face. The factory reads the type code, makes
 * the matching kind on the heap or in an arena, and lets that face read the rest itself. It also
 * records where the face lies, which Destroy later relies on to end it the right way.
 */
#include "faces/TileTopper.h"

#include <new>

#include "base/BinaryIO.h"
#include "faces/DIB_TileTopper.h"
#include "faces/Stroke_TileTopper.h"
#include "faces/Text_TileTopper.h"
#include "platform/Dialog.h"
#include "base/Arena.h"

TileTopper::~TileTopper() { partners_.Clear(); }

void TileTopper::Destroy(TileTopper* face) {
  if (face != nullptr && face->InArena()) {
    // The virtual destructor runs the derived class's cleanup, but the memory stays with the
    // arena.
    face->~TileTopper();
  } else {
    delete face;
  }
}

TileTopper* TileTopper::SmartCopy() const { return new (std::nothrow) TileTopper(); }

int TileTopper::Measure(plat::DrawContext*, int32_t*, int32_t*, int32_t*, int32_t*) { return 5; }

int TileTopper::GetSize(plat::DrawContext* dc, plat::Size* size) {
  // Measuring goes into locals, so *size is untouched when the status is not 0.
  int32_t height = 0, width = 0, height2 = 0, width2 = 0;
  int status = Measure(dc, &height, &width, &height2, &width2);
  if (status != 0) return status;
  size->width = width;
  size->height = height;
  return 0;
}

int TileTopper::Draw(plat::DrawContext*, const plat::Rect&) { return 2; }

int TileTopper::AddPartner(TileTopper* face) { return partners_.Append(face); }

// Explicit partners are tried first, then the group link, then the content classes; the null check
// must come before the links, which read the other face.
int TileTopper::HasPartner(const TileTopper* face) const {
  if (partners_.Contains(face)) return 1;
  if (face == nullptr) return 0;
  // Both faces must stand in the same group on different sides, so sides 0 and 1 match while 0 and
  // 0 do not.
  if (linkedGroup_ != nullptr && linkedGroup_ == face->linkedGroup_ && linkedSide_ != face->linkedSide_)
    return 1;
  // The class link is tested in both directions, so setting it on one of the two faces is enough
  // for either to find the other.
  if (matchedClass_ != nullptr && matchedClass_ == face->contentClass_) return 1;
  return face->matchedClass_ != nullptr && face->matchedClass_ == contentClass_ ? 1 : 0;
}

TileTopper* TileTopper::PartnerAt(int32_t index) const { return partners_.At(index); }

int TileTopper::Reserved1() { return 0; }

double TileTopper::Reserved2(int32_t, int32_t) { return -2.0; }

int TileTopper::WriteTo(plat::ByteSink&) const { return 2; }

int TileTopper::ReadFrom(plat::ByteSource&) { return 2; }

uint16_t TileTopper::TypeCode() const { return 0; }

int TileTopper::Clear() { return 4; }

int TileTopper::Scale(double) { return 0; }

int TileTopper::DrawAnimated(plat::DrawContext*, const plat::Rect&) { return 0; }

int TileTopper::SameContent(const TileTopper*) const { return 0; }

int TileTopper::Alike(const TileTopper*) const { return 0; }

int32_t TileTopper::ElementCount() const { return 1; }

int TileTopper::PlaySound() { return 2; }

namespace {
void ShowFactoryError(const char* text) { plat::ShowMessageBox(plat::kNoWindow, text, "", plat::kBoxOk); }

// A new face of type T, in the arena when there is one.
template <typename T>
T* MakeFace(Arena* arena) {
  return arena != nullptr ? arena->Make<T>() : new (std::nothrow) T();
}
}  // namespace

TileTopper* TileTopper::WithTypeCodeReadFrom(plat::ByteSource& file) {
  return WithTypeCodeReadFrom(file, nullptr);
}

TileTopper* TileTopper::WithTypeCodeReadFrom(plat::ByteSource& file, Arena* arena) {
  uint16_t code = 0;
  // A source that ends before a whole code gives null without a message, so a caller can read
  // records until none is left.
  if (!bio::ReadU16(file, &code)) return nullptr;
  TileTopper* face = nullptr;
  int status = 0;
  switch (code) {
    case kTypeCodeDib:
      face = MakeFace<DIB_TileTopper>(arena);
      if (face != nullptr) status = face->ReadFrom(file);
      break;
    case kTypeCodeStroke: {
      // The pointer keeps its own type because ReadInto is not among the base class's operations.
      auto* stroke = MakeFace<Stroke_TileTopper>(arena);
      if (stroke != nullptr) status = stroke->ReadInto(file, arena);
      face = stroke;
      break;
    }
    case kTypeCodeText: {
      auto* text = MakeFace<Text_TileTopper>(arena);
      if (text != nullptr) status = text->ReadInto(file, arena);
      face = text;
      break;
    }
    case 0:
      return nullptr;
    default:
      ShowFactoryError("TileTopper::WithTypeCodeReadFrom...() error 2");
      return nullptr;
  }
  // A face that could not be made ends here silently, with status still 0 and nothing read after
  // the code.
  if (face == nullptr) return nullptr;
  // This must be set before Destroy can run below, or a face in an arena would be handed to
  // delete.
  face->inArena_ = arena != nullptr;
  if (status != 0) {
    ShowFactoryError("TileTopper::WithTypeCodeReadFrom...() error 3");
    Destroy(face);
    return nullptr;
  }
  return face;
}
