// Text layout: alignment, wrapping, line breaks, truncation, and glyphs drawn at their real
// pixel size.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/assets/assets.h"
#include "engine/ui/font.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"
#include "test_support/temp_folder.h"
#include "tests/ui_fixture.h"

namespace uitest {
namespace {

std::shared_ptr<Font> font() {
  auto f = Font::defaultFont();
  EXPECT_TRUE(f) << "the shipped font did not load";
  return f;
}

// The letters of each line, spaces dropped (spaces are not drawn).
std::vector<std::string> lineLetters(const TextLayout& l) {
  std::vector<std::string> out(static_cast<size_t>(l.lineCount()));
  for (auto& g : l.glyphs) out[static_cast<size_t>(g.line)] += static_cast<char>(g.codepoint);
  return out;
}

TEST(TextLayout, NineAlignmentsPlaceTheLineInTheBox) {
  auto f = font();
  ASSERT_TRUE(f);
  const UiRect box{10, 20, 400, 200};
  const int px = 20;
  Font::Metrics m = f->metrics(px);
  float w = measureText(*f, "Hello", px).x;
  float blockH = m.ascent - m.descent;
  struct Case {
    TextAnchor a;
    float x, baseline;
  };
  const float left = 10, centre = 10 + (400 - w) / 2, right = 410 - w;
  const float upper = 220 - m.ascent, middle = 120 + blockH / 2 - m.ascent, lower = 20 + blockH - m.ascent;
  const Case cases[] = {
      {TextAnchor::UpperLeft, left, upper},     {TextAnchor::UpperCenter, centre, upper},
      {TextAnchor::UpperRight, right, upper},   {TextAnchor::MiddleLeft, left, middle},
      {TextAnchor::MiddleCenter, centre, middle}, {TextAnchor::MiddleRight, right, middle},
      {TextAnchor::LowerLeft, left, lower},     {TextAnchor::LowerCenter, centre, lower},
      {TextAnchor::LowerRight, right, lower},
  };
  for (const Case& c : cases) {
    TextSettings st;
    st.pixelSize = px;
    st.rect = box;
    st.alignment = c.a;
    TextLayout l = layoutText(*f, "Hello", st);
    ASSERT_EQ(l.lineCount(), 1);
    EXPECT_NEAR(l.lineStarts[0], c.x, 1e-3) << static_cast<int>(c.a);
    EXPECT_NEAR(l.baselines[0], c.baseline, 1e-3) << static_cast<int>(c.a);
    EXPECT_EQ(l.glyphs.size(), 5u);
  }
  // Lower alignment keeps the descenders inside the box.
  TextSettings st;
  st.pixelSize = px;
  st.rect = box;
  st.alignment = TextAnchor::LowerLeft;
  TextLayout l = layoutText(*f, "gjpqy", st);
  for (auto& g : l.glyphs) EXPECT_GE(g.p0.y, box.y - 1.0f);
}

TEST(TextLayout, WrapsAtSpacesAndBreaksLongWordsByLetter) {
  auto f = font();
  ASSERT_TRUE(f);
  const std::string text = "the quick brown fox jumps over the lazy dog";
  TextSettings st;
  st.pixelSize = 20;
  st.rect = {0, 0, 150, 1000};
  TextLayout l = layoutText(*f, text, st);
  ASSERT_GT(l.lineCount(), 2);
  for (float w : l.lineWidths) EXPECT_LE(w, 150.0f);
  // Every line holds whole words, in order.
  std::istringstream words(text);
  std::vector<std::string> ws{std::istream_iterator<std::string>(words), {}};
  size_t wi = 0;
  for (const std::string& line : lineLetters(l)) {
    std::string joined;
    while (wi < ws.size() && joined.size() < line.size()) joined += ws[wi++];
    EXPECT_EQ(joined, line);
  }
  EXPECT_EQ(wi, ws.size());
  // Lines go down by the line height.
  float lh = f->metrics(20).lineHeight();
  for (int i = 1; i < l.lineCount(); ++i) EXPECT_NEAR(l.baselines[i - 1] - l.baselines[i], lh, 1e-3);

  // A word wider than the box is split between letters; nothing is lost.
  st.rect = {0, 0, 60, 1000};
  TextLayout longWord = layoutText(*f, "Supercalifragilistic", st);
  EXPECT_GT(longWord.lineCount(), 2);
  for (float w : longWord.lineWidths) EXPECT_LE(w, 60.0f);
  std::string all;
  for (auto& s : lineLetters(longWord)) all += s;
  EXPECT_EQ(all, "Supercalifragilistic");

  // Without wrapping the line runs out of the box.
  st.wrap = false;
  TextLayout one = layoutText(*f, text, st);
  EXPECT_EQ(one.lineCount(), 1);
  EXPECT_GT(one.lineWidths[0], 150.0f);
}

TEST(TextLayout, LineBreaksSpacingAndTruncation) {
  auto f = font();
  ASSERT_TRUE(f);
  TextSettings st;
  st.pixelSize = 20;
  st.rect = {0, 0, 300, 300};
  TextLayout l = layoutText(*f, "one\ntwo\n\nfour", st);
  EXPECT_EQ(l.lineCount(), 4);  // the empty line counts
  EXPECT_EQ(lineLetters(l), (std::vector<std::string>{"one", "two", "", "four"}));
  float lh = f->metrics(20).lineHeight();
  EXPECT_NEAR(l.baselines[0] - l.baselines[3], 3 * lh, 1e-3);
  st.lineSpacing = 1.5f;
  TextLayout spaced = layoutText(*f, "one\ntwo", st);
  EXPECT_NEAR(spaced.baselines[0] - spaced.baselines[1], 1.5f * lh, 1e-3);

  // Truncation keeps the lines that fit, and always one.
  Font::Metrics m = f->metrics(20);
  st.lineSpacing = 1;
  st.truncate = true;
  st.rect = {0, 0, 300, (m.ascent - m.descent) + lh + 1};  // room for two lines
  EXPECT_EQ(layoutText(*f, "1\n2\n3\n4\n5", st).lineCount(), 2);
  st.rect.h = 3;
  EXPECT_EQ(layoutText(*f, "1\n2\n3", st).lineCount(), 1);
  st.truncate = false;
  EXPECT_EQ(layoutText(*f, "1\n2\n3\n4\n5", st).lineCount(), 5);
}

TEST(TextLayout, DecodesUtf8AndReplacesBadBytes) {
  EXPECT_EQ(decodeUtf8("a\xC3\xA9\xE2\x82\xAC"), (std::u32string{U'a', U'\u00E9', U'\u20AC'}));
  EXPECT_EQ(decodeUtf8("a\xFF" "b"), (std::u32string{U'a', 0xFFFD, U'b'}));
  EXPECT_EQ(decodeUtf8("\xE2\x82"), (std::u32string{0xFFFD}));
}

class TextWidgetTest : public UiTest {
 protected:
  // The glyph quads of one text drawn alone.
  std::vector<UiVertex> drawnGlyph(Text* t) {
    UiOverlay overlay(world);
    DrawList2D dl;
    overlay.build(dl);
    std::vector<UiVertex> quad;
    for (auto& cmd : dl.cmds)
      if (cmd.alphaTexture && cmd.indexCount >= 6) {
        uint32_t base = dl.indices[cmd.firstIndex];
        for (uint32_t i = 0; i < 4; ++i) quad.push_back(dl.vertices[base + i]);
        break;
      }
    (void)t;
    return quad;
  }
};

TEST_F(TextWidgetTest, GlyphsAreRasterisedAtTheirScreenSize) {
  Canvas* c = canvas();
  Text* t = ui::makeText(&c->object(), "label", ui::Place::centre(Vec2(0), Vec2(200, 60)), "H", 20);
  auto q1 = drawnGlyph(t);
  ASSERT_EQ(q1.size(), 4u);
  float h1 = q1[2].pos.y - q1[0].pos.y;
  EXPECT_EQ(t->pixelSize(), 20);

  Device::setScreenSize(2560, 1440);  // canvas scale 2
  frame();
  auto q2 = drawnGlyph(t);
  ASSERT_EQ(q2.size(), 4u);
  float h2 = q2[2].pos.y - q2[0].pos.y;
  EXPECT_EQ(t->pixelSize(), 40);
  EXPECT_NEAR(h2, 2 * h1, 1.5f);  // twice as tall...
  // ...and drawn from a bitmap of that many texels on whole pixels: one texel a pixel.
  for (auto* q : {&q1, &q2}) {
    const auto& v = *q;
    float texH = (v[2].uv.y - v[0].uv.y) * Font::kPageSize;
    float texW = (v[2].uv.x - v[0].uv.x) * Font::kPageSize;
    EXPECT_NEAR(v[2].pos.y - v[0].pos.y, texH, 1e-3);
    EXPECT_NEAR(v[2].pos.x - v[0].pos.x, texW, 1e-3);
    EXPECT_EQ(v[0].pos.x, std::round(v[0].pos.x));
    EXPECT_EQ(v[0].pos.y, std::round(v[0].pos.y));
  }
  // The cap height of DejaVu Sans is about 0.73 em.
  EXPECT_NEAR(h1, 0.73f * 20, 1.5f);
}

TEST_F(TextWidgetTest, WidgetScaleAndOutlineAndAlpha) {
  Canvas* c = canvas();
  Text* t = ui::makeText(&c->object(), "score", ui::Place::centre(Vec2(0), Vec2(300, 60)), "123", 20);
  t->object().setLocalScale(Vec3(1.5f));
  EXPECT_EQ(t->pixelSize(), 30);
  UiOverlay overlay(world);
  DrawList2D plain;
  overlay.build(plain);
  t->setOutline(Vec4(0, 0, 0, 1), Vec2(2, -2));
  DrawList2D outlined;
  overlay.build(outlined);
  EXPECT_EQ(outlined.vertices.size(), plain.vertices.size() * 5);  // four outline copies under it
  // The outline comes first and the text itself last, in the text's colour.
  EXPECT_EQ(outlined.vertices.front().color, Vec4(0, 0, 0, 1));
  EXPECT_EQ(outlined.vertices.back().color, Vec4(1));
  // A transparency group fades both.
  c->object().add<CanvasGroup>()->setAlpha(0.5f);
  DrawList2D faded;
  overlay.build(faded);
  EXPECT_FLOAT_EQ(faded.vertices.front().color.a, 0.5f);
  EXPECT_FLOAT_EQ(faded.vertices.back().color.a, 0.5f);
}

// A font file is mapped rather than read; the glyphs drawn from it are the same as from the
// file's bytes in memory, and what is not a font loads as none either way.
TEST(FontFile, MappedFontDrawsTheSameGlyphsAsOneReadIntoMemory) {
  const auto file = engine::Assets::root() / "fonts" / "DejaVuSans-Bold.ttf";
  std::ifstream in(file, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto mapped = Font::fromFile(file);
  auto read = Font::fromMemory(bytes);
  ASSERT_TRUE(mapped && read);
  for (uint32_t cp : {uint32_t('H'), uint32_t('g'), uint32_t('7'), 0xE9u}) {
    const Font::Glyph a = mapped->glyph(cp, 31), b = read->glyph(cp, 31);
    ASSERT_EQ(a.w, b.w) << cp;
    ASSERT_EQ(a.h, b.h) << cp;
    EXPECT_EQ(a.advance, b.advance) << cp;
    EXPECT_EQ(mapped->kerning('A', cp, 31), read->kerning('A', cp, 31)) << cp;
  }
  // The same glyphs in the same order: the atlases match byte for byte.
  ASSERT_EQ(mapped->pageCount(), 1);
  ASSERT_EQ(read->pageCount(), 1);
  EXPECT_EQ(mapped->page(0)->coverage(), read->page(0)->coverage());

  test_support::TempFolder dir("highway-font-files");
  std::ofstream(dir / "empty.ttf").close();
  std::ofstream(dir / "text.ttf") << "not a font, only some text that is long enough to be read as tables";
  for (const char* name : {"missing.ttf", "empty.ttf", "text.ttf"}) EXPECT_FALSE(Font::fromFile(dir / name)) << name;
  EXPECT_FALSE(Font::fromFile(dir)) << "a folder";
}

TEST_F(TextWidgetTest, PreferredSizeMatchesTheMeasuredText) {
  Canvas* c = canvas();
  Text* t = ui::makeText(&c->object(), "t", ui::Place::centre(Vec2(0), Vec2(100, 60)), "wide enough to wrap twice", 20);
  Vec2 one = t->preferredSize();
  EXPECT_GT(one.x, 100);
  EXPECT_GT(t->preferredHeight(), one.y * 1.5f);  // wrapped to 100 wide it takes several lines
}

}  // namespace
}  // namespace uitest
