#pragma once
// What the UI hands the renderer each frame: textured, coloured triangles in screen pixels
// (origin at the bottom-left, y up), in drawing order, each batch with its texture and clip.
#include <cstdint>
#include <vector>

#include "engine/math/math.h"

namespace engine {

class Texture;

struct UiVertex {
  Vec2 pos;    // pixels
  Vec2 uv;     // 0..1, v up
  Vec4 color;  // multiplies the texture
};

struct UiRect {
  float x = 0, y = 0, w = -1, h = -1;  // w < 0: no clipping
};

struct UiDrawCmd {
  const Texture* texture = nullptr;  // null: plain colour
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  UiRect clip;
  bool alphaTexture = false;  // the texture's alpha is a glyph coverage mask (text)
};

struct DrawList2D {
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<UiDrawCmd> cmds;

  void clear() {
    vertices.clear();
    indices.clear();
    cmds.clear();
  }
  // Appends a quad (corners counter-clockwise from bottom-left), merging into the last batch
  // when texture and clip match.
  void addQuad(const UiVertex& bl, const UiVertex& br, const UiVertex& tr, const UiVertex& tl,
               const Texture* texture, const UiRect& clip, bool alphaTexture = false) {
    uint32_t base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), {bl, br, tr, tl});
    bool merge = !cmds.empty() && cmds.back().texture == texture && cmds.back().alphaTexture == alphaTexture &&
                 cmds.back().clip.x == clip.x && cmds.back().clip.y == clip.y && cmds.back().clip.w == clip.w &&
                 cmds.back().clip.h == clip.h;
    if (!merge) cmds.push_back({texture, static_cast<uint32_t>(indices.size()), 0, clip, alphaTexture});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    cmds.back().indexCount += 6;
  }
};

// Something that draws over the 3D picture each frame (the UI canvases, immediate-mode labels).
// The renderer asks every registered source, in registration order, after all cameras.
class OverlaySource {
 public:
  virtual ~OverlaySource() = default;
  virtual void buildOverlay(DrawList2D& out, int screenWidth, int screenHeight) = 0;
};

// The sources the renderer asks, in registration order. Adding a source twice keeps its first
// place; a source removes itself before it is freed. Headless, the list is kept and unused.
void addOverlaySource(OverlaySource* source);
void removeOverlaySource(OverlaySource* source);
const std::vector<OverlaySource*>& overlaySources();

}  // namespace engine
