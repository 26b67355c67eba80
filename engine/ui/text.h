#pragma once
// A text widget: a string drawn in the widget's rectangle with a TrueType font, a size in
// canvas units, a colour, one of nine alignments, wrapping, line spacing and an optional
// outline. Glyphs are rasterised at the size they appear on screen (font size × canvas scale
// × the widget's own scale), so the text is sharp at any window size.
#include <memory>
#include <string>

#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

namespace engine {

class Text : public Graphic {
 public:
  enum class Style { Normal, Bold };
  enum class HorizontalOverflow { Wrap, Overflow };
  enum class VerticalOverflow { Truncate, Overflow };

  const std::string& text() const { return text_; }
  void setText(std::string t) { text_ = std::move(t); }

  // The shipped font of the style unless a font is set.
  std::shared_ptr<Font> font() const;
  void setFont(std::shared_ptr<Font> f) { font_ = std::move(f); }
  Style fontStyle() const { return style_; }
  void setFontStyle(Style s) { style_ = s; }
  int fontSize() const { return fontSize_; }
  void setFontSize(int s) { fontSize_ = std::max(1, s); }
  TextAnchor alignment() const { return alignment_; }
  void setAlignment(TextAnchor a) { alignment_ = a; }
  HorizontalOverflow horizontalOverflow() const { return hOverflow_; }
  void setHorizontalOverflow(HorizontalOverflow o) { hOverflow_ = o; }
  VerticalOverflow verticalOverflow() const { return vOverflow_; }
  void setVerticalOverflow(VerticalOverflow o) { vOverflow_ = o; }
  float lineSpacing() const { return lineSpacing_; }
  void setLineSpacing(float s) { lineSpacing_ = s; }

  // An outline drawn as four offset copies under the text (distance in canvas units).
  bool outline() const { return outline_; }
  void setOutline(bool on) { outline_ = on; }
  void setOutline(const Vec4& color, Vec2 distance = Vec2(1, -1)) {
    outline_ = true;
    outlineColor_ = color;
    outlineDistance_ = distance;
  }
  const Vec4& outlineColor() const { return outlineColor_; }
  Vec2 outlineDistance() const { return outlineDistance_; }

  // Screen pixels a canvas unit of this widget covers, and the pixel size glyphs are drawn at.
  float pixelScale() const;
  int pixelSize() const;
  // The laid-out glyphs as last drawn (pixels relative to the widget's pivot).
  const TextLayout& layout();

  void populate(DrawList2D& out, const ui::Context& ctx) override;
  // Unwrapped extent in canvas units.
  Vec2 preferredSize() const override;
  // Height in canvas units when wrapped to the widget's width.
  float preferredHeight() const;
  const char* typeName() const override { return "Text"; }

 private:
  void refreshLayout(Font& f, float k, int px, const UiRect& r);

  std::string text_;
  std::shared_ptr<Font> font_;
  Style style_ = Style::Normal;
  int fontSize_ = 14;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  HorizontalOverflow hOverflow_ = HorizontalOverflow::Wrap;
  VerticalOverflow vOverflow_ = VerticalOverflow::Truncate;
  float lineSpacing_ = 1.0f;
  bool outline_ = false;
  Vec4 outlineColor_{0, 0, 0, 0.5f};
  Vec2 outlineDistance_{1, -1};

  // Layout cache.
  struct Key {
    std::string text;
    const Font* font = nullptr;
    uint64_t atlasGeneration = 0;
    int px = 0;
    UiRect rect;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true, truncate = true;
    float lineSpacing = 1;
    bool operator==(const Key& o) const {
      return text == o.text && font == o.font && atlasGeneration == o.atlasGeneration && px == o.px && rect.x == o.rect.x &&
             rect.y == o.rect.y && rect.w == o.rect.w && rect.h == o.rect.h && alignment == o.alignment && wrap == o.wrap &&
             truncate == o.truncate && lineSpacing == o.lineSpacing;
    }
  };
  Key key_;
  bool hasLayout_ = false;
  TextLayout layout_;
};

}  // namespace engine
