#pragma once
// Widgets that draw: the Graphic base (colour, touch target flag) and Image (a colour or a
// picture, sliced into nine for frames, filled for bars and rings).
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// A picture for a widget: a texture, the part of it to show and the borders that stay
// unstretched when the picture is sliced.
struct Sprite {
  std::shared_ptr<Texture> texture;
  UiRect rect;     // pixels of the texture (origin bottom-left); w < 0: the whole texture
  Vec4 border{0};  // left, bottom, right, top, in pixels

  // Traces the picture's shape (traceShape) while the texture has its pixels.
  static std::shared_ptr<Sprite> fromTexture(std::shared_ptr<Texture> texture, UiRect rect = {}, Vec4 border = Vec4(0));
  UiRect pixelRect() const;
  Vec2 size() const;
  // Texture coordinates of the lower-left and upper-right corners.
  Vec2 uvMin() const;
  Vec2 uvMax() const;

  // Where the picture shows: rectangles in the picture's pixels (from its lower-left corner)
  // that cover every texel not wholly transparent, with a texel to spare for filtering. A
  // simple image draws only these and leaves the transparent rest out (a disc's corners, the
  // space round an icon), so nothing is blended there. Traced from the texture's pixels in
  // squares of kShapeCell; none for a texture with mipmaps (a far level reaches past the
  // spare texel), drawn into, or without pixels, nor when nothing would be left out.
  static constexpr int kShapeCell = 8;
  void traceShape();
  // The traced shape while it still describes the picture (the same rectangle of the same
  // version of the texture); null: draw the whole rectangle.
  const std::vector<UiRect>* shape() const;

 private:
  std::vector<UiRect> shape_;
  UiRect shapeRect_;
  uint64_t shapeVersion_ = 0;
  const Texture* shapeTexture_ = nullptr;
};

class Graphic : public Component {
 public:
  const Vec4& color() const { return color_; }
  void setColor(const Vec4& c) { color_ = c; }
  // Alpha of color() only.
  void setAlpha(float a) { color_.a = a; }
  // Touches stop at this widget (and reach its handlers) when set.
  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool r) { raycastTarget_ = r; }
  // A second colour the drawing multiplies in, owned by a button's state look; color() is
  // left alone so code can still read the colour it set.
  const Vec4& tint() const { return tint_; }
  void setTint(const Vec4& t) { tint_ = t; }

  RectTransform* rectTransform() const { return ui::rectOf(&object()); }
  // The colour drawn under a context: colour × tint × group alpha.
  Vec4 drawColor(const ui::Context& ctx) const;

  // Appends this widget's triangles (screen pixels) to a draw list.
  virtual void populate(DrawList2D& out, const ui::Context& ctx) = 0;
  // The screen point is over the widget (clipping is the caller's business).
  virtual bool hitTest(Vec2 screen) const { return rectTransform()->containsScreenPoint(screen); }
  // The size the content wants (a picture's pixels, a text's extent); 0 when it has no opinion.
  virtual Vec2 preferredSize() const { return Vec2(0); }
  virtual const char* typeName() const = 0;

  void awake() override { rectTransform(); }

 protected:
  // Appends a quad given by its four local corners (lower-left, lower-right, upper-right,
  // upper-left) and their texture coordinates.
  void emitQuad(DrawList2D& out, const Mat4& m, const Vec2 p[4], const Vec2 uv[4], const Vec4& color,
                const Texture* tex, const UiRect& clip, bool alphaTexture = false) const;

 private:
  Vec4 color_{1.0f};
  Vec4 tint_{1.0f};
  bool raycastTarget_ = true;
};

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // Fill origins: horizontal Left/Right, vertical Bottom/Top, radial Bottom/Right/Top/Left.
  enum FillOrigin { Left = 0, Right = 1, Bottom = 0, Top = 1, RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3 };

  const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
  void setSprite(std::shared_ptr<const Sprite> s) { sprite_ = std::move(s); }
  // Shown in place of sprite() while set (a button's pressed picture).
  const std::shared_ptr<const Sprite>& overrideSprite() const { return override_; }
  void setOverrideSprite(std::shared_ptr<const Sprite> s) { override_ = std::move(s); }
  const Sprite* activeSprite() const { return override_ ? override_.get() : sprite_.get(); }
  // The whole texture as the picture.
  void setTexture(std::shared_ptr<Texture> t);

  Type type() const { return type_; }
  void setType(Type t) { type_ = t; }
  FillMethod fillMethod() const { return fillMethod_; }
  void setFillMethod(FillMethod m) { fillMethod_ = m; }
  int fillOrigin() const { return fillOrigin_; }
  void setFillOrigin(int o) { fillOrigin_ = o; }
  bool fillClockwise() const { return fillClockwise_; }
  void setFillClockwise(bool c) { fillClockwise_ = c; }
  // 0..1; values outside are clamped.
  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float f) { fillAmount_ = clamp01(f); }
  bool fillCenter() const { return fillCenter_; }
  void setFillCenter(bool f) { fillCenter_ = f; }
  bool preserveAspect() const { return preserveAspect_; }
  void setPreserveAspect(bool p) { preserveAspect_ = p; }

  // Sizes the widget to its picture's pixels.
  void setNativeSize();

  void populate(DrawList2D& out, const ui::Context& ctx) override;
  Vec2 preferredSize() const override;
  const char* typeName() const override { return "Image"; }

 private:
  UiRect drawRect() const;
  void populateSimple(DrawList2D& out, const Mat4& m, const UiRect& r, const Vec4& c, const UiRect& clip);
  void populateSliced(DrawList2D& out, const Mat4& m, const UiRect& r, const Vec4& c, const UiRect& clip);
  void populateFilled(DrawList2D& out, const Mat4& m, const UiRect& r, const Vec4& c, const UiRect& clip);

  std::shared_ptr<const Sprite> sprite_, override_;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
  float fillAmount_ = 1.0f;
  bool fillCenter_ = true;
  bool preserveAspect_ = false;
};

}  // namespace engine
