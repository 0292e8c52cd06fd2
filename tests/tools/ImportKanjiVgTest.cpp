#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ImportKanjiVg.h"
#include "faces/Stroke_TileTopper.h"

namespace {
// The strokes of hiragana "a" and katakana "a" as KanjiVG stores them.
// Stroke data: KanjiVG, (c) Ulrich Apel, CC BY-SA 3.0.
const char kHiraganaA[] =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="109" height="109" viewBox="0 0 109 109">
<g id="kvg:StrokePaths_03042" style="fill:none;stroke:#000000;stroke-width:3;">
<g id="kvg:03042" kvg:element="&#x3042;">
	<path id="kvg:03042-s1" d="M31.01,33c0.88,0.88,2.75,1.82,5.25,1.75c8.62-0.25,20-2.12,29.5-4.25c1.51-0.34,4.62-0.88,6.62-0.5"/>
	<path id="kvg:03042-s2" d="M49.76,17.62c0.88,1,1.82,3.26,1.38,5.25c-3.75,16.75-6.25,38.13-5.13,53.63c0.41,5.7,1.88,10.88,3.38,13.62"/>
	<path id="kvg:03042-s3" d="M65.63,44.12c0.75,1.12,1.16,4.39,0.5,6.12c-4.62,12.26-11.24,23.76-25.37,35.76c-6.86,5.83-15.88,3.75-16.25-8.38c-0.34-10.87,13.38-23.12,32.38-26.74c12.42-2.37,27,1.38,30.5,12.75c4.05,13.18-3.76,26.37-20.88,30.49"/>
</g></g>
<g id="kvg:StrokeNumbers_03042" style="font-size:8;fill:#808080">
	<text transform="matrix(1 0 0 1 22.51 35)">1</text>
</g>
</svg>)svg";
const char kKatakanaA[] =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="109" height="109" viewBox="0 0 109 109">
<g id="kvg:StrokePaths_030a2"><g id="kvg:030a2">
	<path id="kvg:030a2-s1" d="M23.5,26.25c2.41,1.56,3.98,1.44,8.51,0.75c11.4-1.75,37.77-5.5,48.28-6.78c5.23-0.64,7.99,2.06,2.62,6.04c-6.75,5-13.12,9.5-23.25,16"/>
	<path id="kvg:030a2-s2" d="M53.12,41.12c0.79,1.5,1.02,3.24,0.58,5.28c-4.04,18.48-9.92,31.85-19.92,45.48"/>
</g></g></svg>)svg";

struct Ends {
  int startX, startY, endX, endY;
};

std::unique_ptr<Stroke_TileTopper> Import(const char* svg, int size) {
  std::vector<std::string> paths;
  double box = 0;
  std::string error;
  EXPECT_TRUE(kanjivg::ReadStrokePaths(svg, &paths, &box, &error)) << error;
  EXPECT_EQ(box, 109.0);
  kanjivg::Options options;
  options.size = size;
  options.styleKey = 7;
  options.color = 0x0000FF;
  std::unique_ptr<Stroke_TileTopper> face(kanjivg::FaceFromPaths(paths, box, options, &error));
  EXPECT_NE(face, nullptr) << error;
  return face;
}

void ExpectStrokes(const Stroke_TileTopper& face, const std::vector<Ends>& expected, const char* what) {
  const PtrVector<Stroke>& strokes = face.Strokes();
  ASSERT_EQ(strokes.Count(), static_cast<int32_t>(expected.size())) << what;
  for (int32_t i = 0; i < strokes.Count(); ++i) {
    const Stroke& s = *strokes.At(i);
    const Ends& e = expected[static_cast<size_t>(i)];
    EXPECT_EQ(s.startX, e.startX) << what << " stroke " << i + 1;
    EXPECT_EQ(s.startY, e.startY) << what << " stroke " << i + 1;
    EXPECT_EQ(s.endX, e.endX) << what << " stroke " << i + 1;
    EXPECT_EQ(s.endY, e.endY) << what << " stroke " << i + 1;
    // The stored steps themselves lead from the start to the end, and each is short enough to store.
    int x = s.startX, y = s.startY;
    for (int32_t k = 0; k < s.StepCount(); ++k) {
      x += s.StepAt(k).dx;
      y += s.StepAt(k).dy;
      EXPECT_LE(std::abs(s.StepAt(k).dx), 255);
      EXPECT_LE(std::abs(s.StepAt(k).dy), 255);
    }
    EXPECT_EQ(x, e.endX) << what << " stroke " << i + 1;
    EXPECT_EQ(y, e.endY) << what << " stroke " << i + 1;
    EXPECT_EQ(s.color, 0x0000FFu);
  }
}

TEST(ImportKanjiVg, StrokesKeepTheirOrderDirectionAndCurveEndPoints) {
  // End points summed by hand from each path's start and its relative curve ends, then scaled and
  // rounded: at 109 pixels the box's own units, at 64 pixels times 64 / 109.
  std::unique_ptr<Stroke_TileTopper> a109 = Import(kHiraganaA, 109);
  ExpectStrokes(*a109, {{31, 33, 72, 30}, {50, 18, 49, 90}, {66, 44, 67, 94}}, "a at 109");
  std::unique_ptr<Stroke_TileTopper> a64 = Import(kHiraganaA, 64);
  ExpectStrokes(*a64, {{18, 19, 42, 18}, {29, 10, 29, 53}, {39, 26, 39, 55}}, "a at 64");
  std::unique_ptr<Stroke_TileTopper> ka = Import(kKatakanaA, 109);
  ExpectStrokes(*ka, {{24, 26, 60, 42}, {53, 41, 34, 92}}, "katakana a at 109");
  EXPECT_EQ(a64->Width(), 64);
  EXPECT_EQ(a64->Height(), 64);
  EXPECT_EQ(a64->StyleKey(), 7);
}

TEST(ImportKanjiVg, CurvesAreFlattenedIntoManySmallSteps) {
  // The long third stroke of "a" loops; a few straight chords would not show its shape.
  std::unique_ptr<Stroke_TileTopper> a = Import(kHiraganaA, 64);
  const Stroke& loop = *a->Strokes().At(2);
  EXPECT_GE(loop.StepCount(), 20);
  for (int32_t k = 0; k < loop.StepCount(); ++k)
    EXPECT_LE(std::abs(loop.StepAt(k).dx) + std::abs(loop.StepAt(k).dy), 12) << "step " << k;
}

TEST(ImportKanjiVg, FilesWithoutStrokesOrWithBadPathsAreRefused) {
  std::vector<std::string> paths;
  double box = 0;
  std::string error;
  EXPECT_FALSE(
      kanjivg::ReadStrokePaths("<svg viewBox=\"0 0 109 109\"><text>1</text></svg>", &paths, &box, &error));
  EXPECT_FALSE(kanjivg::ReadStrokePaths("<svg><path id=\"x\"/></svg>", &paths, &box, &error));
  ASSERT_TRUE(kanjivg::ReadStrokePaths("<svg viewBox=\"0 0 200 100\"><path d=\"M1,1Q3,3 4,4\"/></svg>",
                                       &paths, &box, &error));
  EXPECT_EQ(box, 200.0);
  std::unique_ptr<Stroke_TileTopper> face(kanjivg::FaceFromPaths(paths, box, kanjivg::Options(), &error));
  EXPECT_EQ(face, nullptr);
  EXPECT_NE(error.find("stroke 1"), std::string::npos) << error;
}

// Only path elements are strokes: text that looks like one inside a comment, a CDATA section or an
// attribute value is not, and a damaged file is refused rather than read up to the damage.
TEST(ImportKanjiVg, OnlyPathElementsOfWellFormedXmlAreStrokes) {
  const char* const kept[] = {
      "<svg><!-- <path d=\"M9,9l1,1\"/> --><path d=\"M1,1l2,2\"/></svg>",
      "<svg><desc><![CDATA[<path d=\"M9,9l1,1\"/>]]></desc><path d=\"M1,1l2,2\"/></svg>",
      "<svg><g title='&lt;path d=\"M9,9l1,1\"/>'/><path d=\"M1,1l2,2\"/></svg>",
      "<svg>\n<path\n  d='M1,1l2,2'\n/></svg>",
  };
  for (const char* svg : kept) {
    std::vector<std::string> paths;
    double box = 0;
    std::string error;
    ASSERT_TRUE(kanjivg::ReadStrokePaths(svg, &paths, &box, &error)) << svg << ": " << error;
    EXPECT_EQ(paths, std::vector<std::string>{"M1,1l2,2"}) << svg;
  }
  for (const char* damaged : {"<svg><path d=\"M1,1l2,2\"/>", "<svg><path d=\"M1,1l2,2\"/></g></svg>",
                              "<svg><path d=\"M1,1l2,2\"/><path d=\"M1,1l2,2\"></svg>"}) {
    std::vector<std::string> paths;
    double box = 0;
    std::string error;
    EXPECT_FALSE(kanjivg::ReadStrokePaths(damaged, &paths, &box, &error)) << damaged;
    EXPECT_NE(error.find("XML"), std::string::npos) << error;
  }
}

TEST(ImportKanjiVg, CharactersNameTheirFilesByCodePoint) {
  std::vector<uint32_t> chars;
  ASSERT_TRUE(kanjivg::DecodeUtf8("\xE3\x81\x82\xE3\x82\xA2", &chars));
  ASSERT_EQ(chars.size(), 2u);
  EXPECT_EQ(kanjivg::FileName(chars[0]), "03042.svg");
  EXPECT_EQ(kanjivg::FileName(chars[1]), "030a2.svg");
  for (const char* bad : {"\xE3\x81", "\xC0\xAF", "\xED\xA0\x80", "\xFF"})
    EXPECT_FALSE(kanjivg::DecodeUtf8(bad, &chars)) << bad;
}
// A kana and the one after it in one face: strokes in writing order, both at one smaller scale, the
// second to the right of the first, all inside the face; one character alone is an ordinary face.
TEST(ImportKanjiVg, CombinedCharactersShareOneFaceAtOneScaleInWritingOrder) {
  std::vector<kanjivg::CharacterPaths> chars(2);
  std::string error;
  ASSERT_TRUE(kanjivg::ReadStrokePaths(kHiraganaA, &chars[0].paths, &chars[0].boxSize, &error));
  ASSERT_TRUE(kanjivg::ReadStrokePaths(kKatakanaA, &chars[1].paths, &chars[1].boxSize, &error));
  kanjivg::Options options;
  std::unique_ptr<Stroke_TileTopper> single[2] = {Import(kHiraganaA, 64), Import(kKatakanaA, 64)};
  std::unique_ptr<Stroke_TileTopper> both(kanjivg::FaceFromCharacters(chars, options, &error));
  ASSERT_NE(both, nullptr) << error;
  EXPECT_EQ(both->Width(), 64);
  EXPECT_EQ(both->Height(), 64);
  ASSERT_EQ(both->Strokes().Count(), 5);
  // Each stroke's run from start to end, against the same stroke of the kana's own face.
  double firstRatio = 0;
  for (int32_t i = 0; i < 5; ++i) {
    const Stroke& s = *both->Strokes().At(i);
    const Stroke& own = *single[i < 3 ? 0 : 1]->Strokes().At(i < 3 ? i : i - 3);
    const double ratio = std::hypot(s.endX - s.startX, s.endY - s.startY) /
                         std::hypot(own.endX - own.startX, own.endY - own.startY);
    if (i == 0) firstRatio = ratio;
    EXPECT_NEAR(ratio, firstRatio, 0.08) << "stroke " << i + 1;
    EXPECT_LT(ratio, 0.8) << "stroke " << i + 1;
    for (int x : {s.startX, s.endX, s.startY, s.endY}) {
      EXPECT_GE(x, 0);
      EXPECT_LT(x, 64);
    }
  }
  EXPECT_GT(both->Strokes().At(3)->startX, both->Strokes().At(0)->endX);
  chars.resize(1);
  std::unique_ptr<Stroke_TileTopper> alone(kanjivg::FaceFromCharacters(chars, options, &error));
  ASSERT_NE(alone, nullptr);
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(alone->Strokes().At(i)->endX, single[0]->Strokes().At(i)->endX);
}
}  // namespace
