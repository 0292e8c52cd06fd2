/*
 * Checks the factory that reads a type code and then the matching face, and the behaviour of a
 * plain TileTopper, which is what a derived face inherits where it does not override. The factory
 * has three ways to return null: silently for a missing or zero code, with error 2 for an unknown
 * code, and with error 3 when the record behind a known code cannot be read. A MessageLog gathers
 * the message boxes raised meanwhile, which tells these apart.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "faces/MessageLog.h"
#include "faces/RecordBytes.h"
#include "faces/TileTopper.h"

namespace {
const char* const kError2 = "TileTopper::WithTypeCodeReadFrom...() error 2";
const char* const kError3 = "TileTopper::WithTypeCodeReadFrom...() error 3";

// The messages are compared as a whole list, so an empty one demands silence.
struct FactoryCase {
  const char* name;
  RecordBytes bytes;
  uint16_t typeCode;  // 0: no face expected
  std::vector<std::string> messages;
};

// A zero code ends the read even with a valid text record behind it. The bytes 0x64 0x6D spell
// "dm", which is not the known "md", hence error 2.
TEST(TileTopperFactory, ReadsEachKindOrReportsWhyNot) {
  const std::vector<FactoryCase> cases = {
      {"text", RecordBytes().TextFace("ka"), kTypeCodeText, {}},
      {"stroke", RecordBytes().StrokeFace(1, 2, 3, {{4, 0}}), kTypeCodeStroke, {}},
      {"bitmap", RecordBytes().DibFace(8, 1, {0x80, 0, 0, 0}), kTypeCodeDib, {}},
      {"empty source", RecordBytes(), 0, {}},
      {"half a type code", RecordBytes().U8('x'), 0, {}},
      {"type code 0", RecordBytes().I16(0).Append(RecordBytes().TextFace("ka")), 0, {}},
      {"swapped letters of md", RecordBytes().U8(0x64).U8(0x6D), 0, {kError2}},
      {"unknown zz", RecordBytes().Code("zz").I32(0), 0, {kError2}},
      {"ends after the type code", RecordBytes().Code("sm"), 0, {kError3}},
      {"text cut inside", RecordBytes().Code("xs").I32(0).I32(0).U8(1).Raw("ka"), 0, {kError3}},
      {"bitmap reserved field 1",
       RecordBytes().Code("md").I16(8).I16(1).I16(1).I16(1).I16(0).I32(0).I32(0).I32(0),
       0,
       {kError3}},
  };
  for (const FactoryCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Created before the factory runs, and anew for each case, so that no message is missed or
    // carried over.
    MessageLog log;
    plat::MemorySource source(c.bytes.Bytes());
    std::unique_ptr<TileTopper> face(TileTopper::WithTypeCodeReadFrom(source));
    if (c.typeCode == 0) {
      EXPECT_EQ(face, nullptr);
    } else {
      ASSERT_NE(face, nullptr);
      EXPECT_EQ(face->TypeCode(), c.typeCode);
      EXPECT_EQ(source.Remaining(), 0u) << "the whole record is read";
    }
    EXPECT_EQ(log.Texts(), c.messages);
  }
}

TEST(TileTopperFactory, MessageBoxHasEmptyTitleOkButtonAndNoOwner) {
  MessageLog log;
  RecordBytes bytes = RecordBytes().Code("zz");
  plat::MemorySource source(bytes.Bytes());
  EXPECT_EQ(TileTopper::WithTypeCodeReadFrom(source), nullptr);
  ASSERT_EQ(log.boxes.size(), 1u);
  EXPECT_EQ(log.boxes[0].caption, "");
  // An empty caption alone would not show whether the default was asked for, so the flag is
  // checked as well.
  EXPECT_FALSE(log.boxes[0].defaultCaption);
  EXPECT_EQ(log.boxes[0].flags, plat::kBoxOk);
  EXPECT_EQ(log.boxes[0].owner, plat::kNoWindow);
}

// The size starts at 7 by 9 to show that GetSize leaves it alone. The null contexts are accepted
// because the base draws nothing. A plain face does not even equal itself in SameContent and
// Alike.
TEST(TileTopperBase, DefaultOperations) {
  TileTopper face;
  plat::Size size{7, 9};
  EXPECT_EQ(face.GetSize(nullptr, &size), 5);
  EXPECT_EQ(size.width, 7);
  EXPECT_EQ(size.height, 9);
  EXPECT_EQ(face.Draw(nullptr, plat::Rect{}), 2);
  EXPECT_EQ(face.DrawAnimated(nullptr, plat::Rect{}), 0);
  plat::MemorySink sink;
  EXPECT_EQ(face.WriteTo(sink), 2);
  plat::MemorySource source(nullptr, 0);
  EXPECT_EQ(face.ReadFrom(source), 2);
  EXPECT_EQ(face.TypeCode(), 0);
  EXPECT_EQ(face.Clear(), 4);
  EXPECT_EQ(face.Scale(2.0), 0);
  EXPECT_EQ(face.SameContent(&face), 0);
  EXPECT_EQ(face.Alike(&face), 0);
  EXPECT_EQ(face.ElementCount(), 1);
  EXPECT_EQ(face.PlaySound(), 2);
  EXPECT_EQ(face.Reserved1(), 0);
  EXPECT_EQ(face.Reserved2(1, 2), -2.0);
  std::unique_ptr<TileTopper> copy(face.SmartCopy());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->PartnerCount(), 0);
}

// Adding the same face twice gives two entries, at 0 and 1. Positions outside that range yield
// null instead of failing.
TEST(TileTopperBase, PartnersAreKeptByIdentityWithoutDuplicateCheck) {
  TileTopper face, a, b;
  EXPECT_EQ(face.AddPartner(&a), 0);
  EXPECT_EQ(face.AddPartner(&a), 0);
  EXPECT_EQ(face.PartnerCount(), 2);
  EXPECT_EQ(face.HasPartner(&a), 1);
  EXPECT_EQ(face.HasPartner(&b), 0);
  EXPECT_EQ(face.PartnerAt(1), &a);
  EXPECT_EQ(face.PartnerAt(2), nullptr);
  EXPECT_EQ(face.PartnerAt(-1), nullptr);
}

// The failure is armed only after four partners are in, because the fifth is the one that makes
// the list grow. The setting belongs to the list type, not to one list, and this single growth
// uses it up.
TEST(TileTopperBase, AddPartnerReportsFullListAndKeepsIt) {
  TileTopper face, a, b;
  for (int i = 0; i < 4; ++i) ASSERT_EQ(face.AddPartner(&a), 0);
  PtrVector<TileTopper>::FailNextGrowths(1);
  EXPECT_EQ(face.AddPartner(&b), 1);
  EXPECT_EQ(face.PartnerCount(), 4);
  EXPECT_EQ(face.HasPartner(&b), 0);
}
}  // namespace
