// tessora-tool render-glyphs [--font FAMILY] [--size PX] [--color C] TEXT...: renders each text in an
// installed font and prints it as a one-bit bitmap face (JSON list in the source format), cut to its ink.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "FaceJson.h"
#include "SideFileJson.h"
#include "SourceJson.h"
#include "ToolCommands.h"
#include "faces/DIB_TileTopper.h"
#include "platform/DrawContext.h"
#include "platform/System.h"

namespace {
constexpr uint32_t kWhite = 0xFFFFFF;
// Pixels darker than this (sum of the three channels) count as ink; the rest as background.
constexpr int kInkThreshold = 3 * 128;

int Usage() {
  std::fprintf(stderr, "usage: tessora-tool render-glyphs [--font FAMILY] [--size PX] [--color C] TEXT...\n");
  return 2;
}

bool IsInk(plat::Color c) {
  if (c == 0xFFFFFFFFu) return false;
  return static_cast<int>((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF)) < kInkThreshold;
}

// The text as a message shows it: a long one cut after its first few characters.
std::string Shown(const std::string& text) {
  if (text.size() <= 40) return "'" + text + "'";
  size_t end = 40;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return "'" + text.substr(0, end) + "...' (" + std::to_string(text.size()) + " bytes)";
}

// The widest and tallest bitmap a face record holds (its sizes are 16-bit).
constexpr int32_t kMaxBitmapSide = 32767;

// The room left on every side of a text's canvas for glyphs that reach beyond the measured extent.
int CanvasMargin(const plat::FontSpec& font) { return font.height + 4; }

// The canvas a text is drawn on: its measured extent with room all round for glyphs that reach beyond
// it. False when the text cannot be measured or its bitmap could not be stored in a face, so that
// nothing is allocated for it.
bool CanvasFor(const std::string& text, const plat::FontSpec& font, plat::Size* canvas, std::string* why) {
  std::unique_ptr<plat::DrawContext> probe = plat::CreateMemoryContext(1, 1);
  if (probe != nullptr) probe->SelectFont(font);
  plat::Size extent;
  if (probe == nullptr || !probe->TextExtent(text.c_str(), -1, &extent)) {
    *why = "cannot be measured in this font";
    return false;
  }
  const int64_t margin = CanvasMargin(font);
  const int64_t width = static_cast<int64_t>(extent.width) + 2 * margin;
  const int64_t height = static_cast<int64_t>(std::max(extent.height, font.height)) + 2 * margin;
  if (width > kMaxBitmapSide || height > kMaxBitmapSide) {
    *why = "would make a bitmap larger than the " + std::to_string(kMaxBitmapSide) +
           " pixels a side that a face can hold; use a smaller size or a shorter text";
    return false;
  }
  canvas->width = static_cast<int32_t>(width);
  canvas->height = static_cast<int32_t>(height);
  return true;
}

// The text drawn black on white and cut to the smallest box around its ink with one pixel of margin;
// null with *why set when it leaves no ink.
std::unique_ptr<DIB_TileTopper> Render(const std::string& text, const plat::FontSpec& font, uint32_t color,
                                       plat::Size canvas, std::string* why) {
  const int32_t width = canvas.width, side = canvas.height;
  std::unique_ptr<plat::DrawContext> dc = plat::CreateMemoryContext(width, side);
  if (dc == nullptr) {
    *why = "no memory to draw it";
    return nullptr;
  }
  dc->SelectFont(font);
  dc->SetTextColor(0x000000);
  dc->SetBackgroundOpaque(false);
  const int32_t margin = CanvasMargin(font);
  plat::Rect rect{margin, margin, width, side};
  dc->DrawText(text.c_str(), -1, &rect,
               plat::kTextLeft | plat::kTextSingleLine | plat::kTextNoPrefix | plat::kTextNoClip);
  int32_t left = width, top = side, right = -1, bottom = -1;
  for (int32_t y = 0; y < side; ++y)
    for (int32_t x = 0; x < width; ++x)
      if (IsInk(dc->GetPixel(x, y))) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  if (right < 0) {
    *why = "draws nothing in this font";
    return nullptr;
  }
  --left, --top, ++right, ++bottom;
  auto face = std::make_unique<DIB_TileTopper>();
  if (face->CreateBlank(right - left + 1, bottom - top + 1, kWhite, color) != 0) {
    *why = "no memory for the bitmap";
    return nullptr;
  }
  for (int32_t y = top; y <= bottom; ++y)
    for (int32_t x = left; x <= right; ++x)
      if (IsInk(dc->GetPixel(x, y))) face->PutPixel(x - left, y - top, color);
  return face;
}

int RunRenderGlyphs(const std::vector<std::string>& args) {
  plat::FontSpec font;
  font.height = 32;
  uint32_t color = 0x000000;
  size_t i = 0;
  for (; i + 1 < args.size() && args[i].rfind("--", 0) == 0; i += 2) {
    int32_t value = 0;
    if (args[i] == "--font") {
      font.face = args[i + 1];
    } else if (args[i] == "--size" && sidefile::ParseInt32(args[i + 1], &value) && value >= 4 &&
               value <= 400) {
      font.height = value;
    } else if (args[i] == "--color" && sidefile::ParseInt32(args[i + 1], &value) && value >= 0) {
      color = static_cast<uint32_t>(value);
    } else {
      return Usage();
    }
  }
  if (i >= args.size()) return Usage();
  // Rendering needs no screen.
  StartOffscreenPlatform();
  // Every text is measured first: one that no face could hold is refused before anything is drawn.
  std::vector<plat::Size> canvases;
  for (size_t t = i; t < args.size(); ++t) {
    std::string why;
    canvases.emplace_back();
    if (!CanvasFor(args[t], font, &canvases.back(), &why)) {
      std::fprintf(stderr, "tessora-tool render-glyphs: %s %s\n", Shown(args[t]).c_str(), why.c_str());
      return 2;
    }
  }
  nlohmann::ordered_json faces = nlohmann::ordered_json::array();
  for (size_t t = 0; i < args.size(); ++i, ++t) {
    std::string why;
    std::unique_ptr<DIB_TileTopper> face = Render(args[i], font, color, canvases[t], &why);
    if (face == nullptr) {
      std::fprintf(stderr, "tessora-tool render-glyphs: %s %s\n", Shown(args[i]).c_str(), why.c_str());
      return 1;
    }
    faces.push_back(FaceToJson(*face));
  }
  std::fputs(source::Format(faces).c_str(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

ToolCommand renderGlyphsCommand("render-glyphs", "[--font FAMILY] [--size PX] [--color C] TEXT...",
                                "print texts rendered in an installed font as bitmap faces (source JSON)",
                                &RunRenderGlyphs);
}  // namespace
