/*
 * Queues text labels during a frame and turns them into quads for the 2D draw list. Gui::label
 * stamps each label with the current frame number, Gui::take hands over the queue, and Gui::draw
 * adds a background quad and one quad per glyph. Text layouts are kept in a cache shared by all
 * draws and aged by a count of draw calls, not frames.
 */
#include "engine/ui/gui.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/time.h"
#include "engine/ui/font.h"

namespace engine {

namespace {
std::vector<Gui::Label>& pending() {
  static std::vector<Gui::Label> p;
  return p;
}

// Layouts kept from one frame to the next, so a label that stays the same is not laid out again.
struct CachedLayout {
  TextLayout layout;
  uint64_t frameUsed = 0;
};
std::unordered_map<std::string, CachedLayout>& cache() {
  static std::unordered_map<std::string, CachedLayout> c;
  return c;
}
uint64_t g_drawCount = 0;
}  // namespace

void Gui::label(const UiRect& rect, std::string_view text, const GuiStyle& style) {
  pending().push_back({rect, std::string(text), style, Time::frameCount()});
}

std::vector<Gui::Label> Gui::take() {
  std::vector<Label> out;
  // The swap leaves the queue empty, so a label made after this call waits for the next take.
  out.swap(pending());
  const uint64_t now = Time::frameCount();
  out.erase(std::remove_if(out.begin(), out.end(), [&](const Label& l) { return l.frame != now; }), out.end());
  return out;
}

void Gui::draw(const std::vector<Label>& labels, DrawList2D& out) {
  ++g_drawCount;
  for (const Label& l : labels) {
    if (l.style.background.a > 0) {
      UiVertex bl{{l.rect.x, l.rect.y}, {0, 0}, l.style.background}, br{{l.rect.x + l.rect.w, l.rect.y}, {1, 0}, l.style.background},
          tr{{l.rect.x + l.rect.w, l.rect.y + l.rect.h}, {1, 1}, l.style.background},
          tl{{l.rect.x, l.rect.y + l.rect.h}, {0, 1}, l.style.background};
      out.addQuad(bl, br, tr, tl, nullptr, UiRect{});
    }
    if (l.text.empty() || l.style.color.a <= 0) continue;
    auto font = Font::defaultFont(l.style.bold);
    if (!font) continue;
    TextSettings st;
    st.pixelSize = std::max(1, l.style.fontSize);
    st.rect = l.rect;
    st.alignment = l.style.alignment;
    st.wrap = l.style.wordWrap;
    st.truncate = false;
    // The key holds what the layout depends on. Colour is left out because it is applied to the
    // vertices, so a label that only fades keeps its layout.
    std::string key = l.text;
    key += '\x1f';
    key += std::to_string(st.pixelSize) + ',' + std::to_string(l.rect.x) + ',' + std::to_string(l.rect.y) + ',' +
           std::to_string(l.rect.w) + ',' + std::to_string(l.rect.h) + ',' + std::to_string(static_cast<int>(st.alignment)) +
           (st.wrap ? "w" : "n") + (l.style.bold ? "b" : "r");
    auto& entry = cache()[key];
    // g_drawCount is at least 1 here, so frameUsed 0 marks an entry just created.
    if (entry.frameUsed == 0 || entry.layout.atlasGeneration != font->generation()) entry.layout = layoutText(*font, l.text, st);
    entry.frameUsed = g_drawCount;
    for (const LaidGlyph& g : entry.layout.glyphs) {
      Vec2 o = glm::round(g.p0), s = g.p1 - g.p0;
      const Vec4& c = l.style.color;
      UiVertex bl{o, g.uv0, c}, br{o + Vec2(s.x, 0), Vec2(g.uv1.x, g.uv0.y), c}, tr{o + s, g.uv1, c},
          tl{o + Vec2(0, s.y), Vec2(g.uv0.x, g.uv1.y), c};
      out.addQuad(bl, br, tr, tl, font->page(g.page), UiRect{}, true);
    }
  }
  // Forget layouts not used for a while.
  auto& c = cache();
  // A layout last used in draw 10 survives draw 130 (120 is not over the limit) and goes in draw
  // 131.
  for (auto it = c.begin(); it != c.end();)
    if (g_drawCount - it->second.frameUsed > 120)
      it = c.erase(it);
    else
      ++it;
}

}  // namespace engine
