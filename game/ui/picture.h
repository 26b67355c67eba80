#pragma once
// Pictures drawn in code for the screens (dials, needles, badges, arrows, pedals, the steering
// wheel, countdown digits): a small painter over an RGBA buffer with anti-aliased shapes and
// text stamped from the shipped font, turned into an engine texture and a sprite.
//
// Coordinates are pixels with the origin at the bottom-left, y up (as textures and screens);
// angles are degrees counter-clockwise from +x. Shapes are composited "over" what is there.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace game {

class Picture {
 public:
  Picture(int width, int height);

  int width() const { return w_; }
  int height() const { return h_; }
  engine::Vec2 centre() const { return engine::Vec2(w_ * 0.5f, h_ * 0.5f); }

  void clear(const engine::Vec4& color);
  void circle(engine::Vec2 c, float r, const engine::Vec4& color);
  void ring(engine::Vec2 c, float rOuter, float rInner, const engine::Vec4& color);
  // The part of a ring between two angles (from < to, counter-clockwise).
  void arc(engine::Vec2 c, float rOuter, float rInner, float fromDeg, float toDeg, const engine::Vec4& color);
  // A rectangle (x, y of its lower-left corner) with rounded corners.
  void roundedRect(float x, float y, float w, float h, float radius, const engine::Vec4& color);
  // A straight stroke with round ends.
  void line(engine::Vec2 a, engine::Vec2 b, float width, const engine::Vec4& color);
  // A filled polygon (any simple outline, either winding).
  void polygon(const std::vector<engine::Vec2>& points, const engine::Vec4& color);
  // A vertical gradient laid over what is drawn: each pixel's colour times lerp(bottom, top).
  void shade(const engine::Vec4& bottom, const engine::Vec4& top);
  // Text centred on a point, at a pixel size, from the shipped font (nothing when it is missing).
  void text(const std::string& utf8, engine::Vec2 centre, int pixelSize, const engine::Vec4& color, bool bold = true);

  std::shared_ptr<engine::Texture> texture() const;
  std::shared_ptr<engine::Sprite> sprite(engine::Vec4 border = engine::Vec4(0)) const;

  // Whether pictures are painted at all. A headless run shows nothing: its pictures come out
  // at their sizes, blank, without the painting (most of a headless race's start-up).
  static void setPainting(bool painting) { painting_ = painting; }
  static bool painting() { return painting_; }

 private:
  // Composites colour at a coverage 0..1 onto one pixel.
  void blend(int x, int y, const engine::Vec4& color, float coverage);
  // Runs cover(p) (a coverage 0..1 at a pixel centre) over a box of pixels.
  template <class F>
  void fill(float x0, float y0, float x1, float y1, const engine::Vec4& color, F&& cover);

  int w_, h_;
  std::vector<engine::Vec4> px_;  // empty while pictures are not painted
  static inline bool painting_ = true;
};

}  // namespace game
