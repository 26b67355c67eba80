/*
 * Turns UTF-8 text into placed glyphs, or just into a size. Both entry points decode to code
 * points, drop carriage returns and share breakLines, so they wrap alike at the same pixel size
 * and width. Layout then cuts lines that don't fit, finds the top of the block from the alignment,
 * and walks each line with a pen that adds kerning and advances. The y axis points up, so later
 * lines have lower baselines.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Malformed input never fails; it leaves U+FFFD in the output. For the bytes C3 A9, the lead byte
// gives 3 and the next adds its low six bits: 3 << 6 | 0x29 is 0xE9.
std::u32string decodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t cp = 0xFFFD;
    size_t n = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c >> 5) == 0x6) {
      n = 2;
      cp = c & 0x1F;
    } else if ((c >> 4) == 0xE) {
      n = 3;
      cp = c & 0x0F;
    } else if ((c >> 3) == 0x1E) {
      n = 4;
      cp = c & 0x07;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // A sequence cut off by the end of the string becomes a single U+FFFD, and decoding stops.
    if (i + n > s.size()) {
      out.push_back(0xFFFD);
      break;
    }
    bool ok = true;
    for (size_t k = 1; k < n; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc >> 6) != 0x2) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Only the lead byte is skipped, so the byte that broke the sequence is decoded on its own:
      // E2 41 42 gives U+FFFD, A, B.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += n;
  }
  return out;
}

namespace {

// A half-open range of code points, with its width in pixels not counting trailing spaces.
struct Line {
  size_t begin = 0, end = 0;
  float width = 0;
};

bool isSpace(char32_t c) { return c == U' ' || c == U'\t'; }

// A prev of 0 marks the start of a line, where there is nothing to kern against.
float advanceOf(Font& f, char32_t prev, char32_t c, int px) {
  float a = f.advance(c, px);
  if (prev) a += f.kerning(prev, c, px);
  return a;
}

// Width of [b, e) without its trailing spaces.
float widthOf(Font& f, const std::u32string& s, size_t b, size_t e, int px) {
  while (e > b && isSpace(s[e - 1])) --e;
  float x = 0;
  char32_t prev = 0;
  for (size_t i = b; i < e; ++i) {
    x += advanceOf(f, prev, s[i], px);
    prev = s[i];
  }
  return x;
}

// Splits at newlines, then fills each line greedily; a negative maxWidth leaves out the wrapping.
// The result is never empty: an empty string gives one empty line, and so does the end of a text
// that closes with a newline. Callers rely on this when they take size() - 1.
std::vector<Line> breakLines(Font& f, const std::u32string& s, int px, float maxWidth) {
  std::vector<Line> lines;
  size_t para = 0;
  while (para <= s.size()) {
    size_t paraEnd = s.find(U'\n', para);
    if (paraEnd == std::u32string::npos) paraEnd = s.size();
    size_t lineStart = para;
    if (maxWidth >= 0) {
      size_t i = lineStart;
      float x = 0;
      char32_t prev = 0;
      size_t lastBreak = std::u32string::npos;
      while (i < paraEnd) {
        char32_t c = s[i];
        float adv = advanceOf(f, prev, c, px);
        // Spaces never start a new line; they may hang past the edge, and widthOf leaves them out
        // at the end of a line.
        if (isSpace(c)) {
          x += adv;
          lastBreak = i + 1;
        } else if (x + adv > maxWidth && i > lineStart) {
          // Cuts after the last space, or inside the word if the line has none. With 10-pixel
          // characters and a limit of 45, "aa bb" overflows at the second b, is cut at 3, and the
          // first line is 20 wide. Scanning then restarts at the cut, so the first b is measured
          // again.
          size_t cut = (lastBreak != std::u32string::npos && lastBreak > lineStart) ? lastBreak : i;
          lines.push_back({lineStart, cut, widthOf(f, s, lineStart, cut, px)});
          lineStart = cut;
          i = cut;
          x = 0;
          prev = 0;
          lastBreak = std::u32string::npos;
          continue;
        } else {
          x += adv;
        }
        prev = c;
        ++i;
      }
    }
    lines.push_back({lineStart, paraEnd, widthOf(f, s, lineStart, paraEnd, px)});
    if (paraEnd == s.size()) break;
    para = paraEnd + 1;
  }
  return lines;
}

}  // namespace

TextLayout layoutText(Font& font, std::string_view utf8, const TextSettings& st) {
  TextLayout out;
  const int px = std::max(1, st.pixelSize);
  std::u32string s = decodeUtf8(utf8);
  s.erase(std::remove(s.begin(), s.end(), U'\r'), s.end());
  // A negative rectangle width is raised to 0, as it would otherwise switch wrapping off.
  std::vector<Line> lines = breakLines(font, s, px, st.wrap ? std::max(0.0f, st.rect.w) : -1.0f);

  Font::Metrics m = font.metrics(px);
  const float glyphBox = m.ascent - m.descent;
  const float lineH = m.lineHeight() * std::max(0.0f, st.lineSpacing);
  if (st.truncate && lines.size() > 1) {
    size_t fit = 1;
    // The first line needs glyphBox and each further one lineH: with 20, 24 and a height of 70,
    // floor(50 / 24) + 1 keeps 3 lines. The small addition saves a line that fits exactly from
    // rounding error. One line stays even if the rectangle is too short.
    if (lineH > 0) fit = static_cast<size_t>(std::max(0.0f, std::floor((st.rect.h - glyphBox) / lineH + 1e-4f))) + 1;
    fit = std::clamp<size_t>(fit, 1, lines.size());
    lines.resize(fit);
  }
  const float blockH = static_cast<float>(lines.size() - 1) * lineH + glyphBox;

  int row = static_cast<int>(st.alignment) / 3;  // 0 upper, 1 middle, 2 lower
  int col = static_cast<int>(st.alignment) % 3;  // 0 left, 1 centre, 2 right
  // The rectangle's y is its bottom edge. For y 0, height 100 and a block of 40, the top is 100,
  // 70 or 40 for upper, middle and lower.
  float top = row == 0 ? st.rect.y + st.rect.h : row == 1 ? st.rect.y + st.rect.h * 0.5f + blockH * 0.5f : st.rect.y + blockH;

  float widest = 0;
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& ln = lines[li];
    float baseline = top - m.ascent - static_cast<float>(li) * lineH;
    float x = col == 0 ? st.rect.x : col == 1 ? st.rect.x + (st.rect.w - ln.width) * 0.5f : st.rect.x + st.rect.w - ln.width;
    out.lineStarts.push_back(x);
    char32_t prev = 0;
    for (size_t i = ln.begin; i < ln.end; ++i) {
      char32_t c = s[i];
      if (prev) x += font.kerning(prev, c, px);
      const Font::Glyph& g = font.glyph(c, px);
      // A glyph without an atlas page gets no quad, yet its advance below still moves the pen.
      if (g.page >= 0) {
        LaidGlyph lg;
        lg.codepoint = c;
        lg.page = g.page;
        lg.p0 = Vec2(x + static_cast<float>(g.x0), baseline + static_cast<float>(g.y0));
        lg.p1 = lg.p0 + Vec2(static_cast<float>(g.w), static_cast<float>(g.h));
        lg.uv0 = g.uv0;
        lg.uv1 = g.uv1;
        lg.line = static_cast<int>(li);
        out.glyphs.push_back(lg);
      }
      x += g.advance;
      prev = c;
    }
    out.lineWidths.push_back(ln.width);
    out.baselines.push_back(baseline);
    widest = std::max(widest, ln.width);
  }
  out.extent = Vec2(widest, blockH);
  // Read after the glyph lookups, so it is the atlas state once they are all done.
  out.atlasGeneration = font.generation();
  return out;
}

// Doesn't cut lines to a height, and passes wrapWidth on unclamped, so a negative one means no
// wrapping. The height follows the same sum as blockH in layoutText.
Vec2 measureText(Font& font, std::string_view utf8, int pixelSize, float wrapWidth, float lineSpacing) {
  const int px = std::max(1, pixelSize);
  std::u32string s = decodeUtf8(utf8);
  s.erase(std::remove(s.begin(), s.end(), U'\r'), s.end());
  std::vector<Line> lines = breakLines(font, s, px, wrapWidth);
  Font::Metrics m = font.metrics(px);
  float widest = 0;
  for (auto& l : lines) widest = std::max(widest, l.width);
  float h = static_cast<float>(lines.size() - 1) * m.lineHeight() * std::max(0.0f, lineSpacing) + (m.ascent - m.descent);
  return Vec2(widest, h);
}

}  // namespace engine
