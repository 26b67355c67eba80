#pragma once
// Placing the glyphs of a text inside a rectangle: line breaks, word wrapping, nine
// alignments, line spacing and vertical truncation. Everything is in pixels at the size the
// text is drawn (y up), so the result maps one atlas texel to one screen pixel.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/draw_list_2d.h"
#include "engine/ui/font.h"

namespace engine {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};

struct TextSettings {
  int pixelSize = 14;
  UiRect rect{0, 0, 0, 0};  // the box the text is laid out in
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;              // break lines wider than the box (at spaces; long words by letter)
  bool truncate = false;         // drop the lines that do not fit the box's height (one always stays)
  float lineSpacing = 1.0f;      // multiplies the font's line height
};

struct LaidGlyph {
  uint32_t codepoint = 0;
  int page = 0;
  Vec2 p0{0}, p1{0};  // pixel rectangle of the bitmap
  Vec2 uv0{0}, uv1{0};
  int line = 0;
};

struct TextLayout {
  std::vector<LaidGlyph> glyphs;  // drawable glyphs only (no spaces)
  std::vector<float> lineWidths;
  std::vector<float> baselines;   // y of each kept line's baseline
  std::vector<float> lineStarts;  // x where each kept line's pen starts
  Vec2 extent{0};                 // widest line, height of the block of lines
  uint64_t atlasGeneration = 0;
  int lineCount() const { return static_cast<int>(lineWidths.size()); }
};

// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string decodeUtf8(std::string_view s);

TextLayout layoutText(Font& font, std::string_view utf8, const TextSettings& settings);
// The size of a text laid out with no box (wrapWidth < 0: no wrapping).
Vec2 measureText(Font& font, std::string_view utf8, int pixelSize, float wrapWidth = -1.0f, float lineSpacing = 1.0f);

}  // namespace engine
