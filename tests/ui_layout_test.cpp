// Canvas scaling and rectangle layout.
#include <cmath>

#include "tests/ui_fixture.h"

namespace uitest {
namespace {

struct ScaleCase {
  Vec2 screen, reference;
  float match, expected;
};

TEST(CanvasScalerMatch, BlendsWidthAndHeightOnALogScale) {
  const ScaleCase cases[] = {
      {{1280, 720}, {1280, 720}, 0.0f, 1.0f},
      {{1280, 720}, {1280, 720}, 1.0f, 1.0f},
      {{2560, 1440}, {1280, 720}, 0.3f, 2.0f},        // same aspect: any match
      {{1280, 960}, {1280, 720}, 0.0f, 1.0f},         // fit the width
      {{1280, 960}, {1280, 720}, 1.0f, 960.0f / 720}, // fit the height
      {{1280, 960}, {1280, 720}, 0.5f, std::sqrt(960.0f / 720)},
      {{2400, 1080}, {1280, 720}, 0.5f, std::sqrt(1.875f * 1.5f)},
      {{2400, 1080}, {1280, 720}, 0.25f, std::exp2(0.75f * std::log2(1.875f) + 0.25f * std::log2(1.5f))},
      {{720, 1280}, {1280, 720}, 0.5f, 1.0f},         // portrait: 0.5625 and 1.78 cancel out
      {{854, 480}, {1280, 720}, 1.0f, 480.0f / 720},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(CanvasScaler::matchScale(c.screen, c.reference, c.match), c.expected, 1e-4f)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }
}

TEST(CanvasScalerMatch, ExpandAndShrinkPickTheSmallerAndLargerRatio) {
  CanvasScaler s;
  s.setReferenceResolution(Vec2(1280, 720));
  s.setScreenMatchMode(CanvasScaler::ScreenMatch::Expand);
  EXPECT_FLOAT_EQ(s.scaleFor(Vec2(2400, 1080)), 1.5f);
  s.setScreenMatchMode(CanvasScaler::ScreenMatch::Shrink);
  EXPECT_FLOAT_EQ(s.scaleFor(Vec2(2400, 1080)), 1.875f);
  s.setMode(CanvasScaler::Mode::ConstantPixelSize);
  s.setScaleFactor(2);
  EXPECT_FLOAT_EQ(s.scaleFor(Vec2(2400, 1080)), 2.0f);
}

class LayoutTest : public UiTest {};

TEST_F(LayoutTest, CanvasCoversTheScreenInCanvasUnits) {
  Device::setScreenSize(1920, 1080);
  Canvas* c = canvas();  // reference 1280x720, match 0.5: scale 1.5
  EXPECT_NEAR(c->effectiveScale(), 1.5f, 1e-5f);
  Vec2 size = c->rectTransform()->size();
  EXPECT_NEAR(size.x, 1280, 1e-3);
  EXPECT_NEAR(size.y, 720, 1e-3);
  UiRect sr = c->rectTransform()->screenRect();
  EXPECT_NEAR(sr.x, 0, 1e-3);
  EXPECT_NEAR(sr.w, 1920, 1e-3);
  EXPECT_NEAR(sr.h, 1080, 1e-3);
}

TEST_F(LayoutTest, AnchorsPivotAndStretch) {
  Canvas* c = canvas();
  Object* root = &c->object();
  // A 200x100 box hung from the top-right corner, 10 in from each edge.
  RectTransform* corner = ui::makeNode(root, "corner", ui::Place::at(Vec2(1, 1), Vec2(-10, -10), Vec2(200, 100)));
  UiRect r = corner->screenRect();
  EXPECT_NEAR(r.x, 1280 - 210, 1e-3);
  EXPECT_NEAR(r.y, 720 - 110, 1e-3);
  EXPECT_NEAR(r.w, 200, 1e-3);
  // A bar stretched across the bottom with 20 insets left and right, 50 high.
  RectTransform* bar = ui::makeNode(root, "bar", ui::Place{Vec2(0, 0), Vec2(1, 0), Vec2(0.5f, 0), Vec2(0, 5), Vec2(-40, 50)});
  r = bar->screenRect();
  EXPECT_NEAR(r.x, 20, 1e-3);
  EXPECT_NEAR(r.w, 1240, 1e-3);
  EXPECT_NEAR(r.y, 5, 1e-3);
  EXPECT_NEAR(r.h, 50, 1e-3);
  EXPECT_NEAR(bar->offsetMin().x, 20, 1e-3);
  EXPECT_NEAR(bar->offsetMax().x, -20, 1e-3);
  // A child filling the bar follows it.
  RectTransform* fill = ui::makeNode(&bar->object(), "fill", ui::Place::fill(Vec4(5)));
  r = fill->screenRect();
  EXPECT_NEAR(r.x, 25, 1e-3);
  EXPECT_NEAR(r.w, 1230, 1e-3);
  EXPECT_NEAR(r.h, 40, 1e-3);
}

TEST_F(LayoutTest, StretchedWidgetsFollowAScreenResize) {
  Canvas* c = canvas();
  RectTransform* full = ui::makeNode(&c->object(), "full", ui::Place::fill(Vec4(10)));
  RectTransform* topRight = ui::makeNode(&c->object(), "tr", ui::Place::at(Vec2(1, 1), Vec2(0), Vec2(50)));
  EXPECT_NEAR(full->screenRect().w, 1260, 1e-3);
  Device::setScreenSize(2560, 1440);  // scale 2: the canvas stays 1280x720 units
  frame();
  EXPECT_NEAR(full->screenRect().w, 2520, 1e-2);
  EXPECT_NEAR(topRight->screenRect().x + topRight->screenRect().w, 2560, 1e-2);
  Device::setScreenSize(2560, 720);  // wider: scale sqrt(2), the canvas widens
  frame();
  float s = std::sqrt(2.0f);
  EXPECT_NEAR(c->rectTransform()->size().x, 2560 / s, 1e-2);
  EXPECT_NEAR(topRight->screenRect().x + topRight->screenRect().w, 2560, 1e-2);
  EXPECT_NEAR(topRight->screenRect().w, 50 * s, 1e-2);
}

TEST_F(LayoutTest, MovingTheObjectMovesTheAnchoredPositionAndSurvivesRelayout) {
  Canvas* c = canvas();
  RectTransform* rt = ui::makeNode(&c->object(), "badge", ui::Place::at(Vec2(0, 1), Vec2(100, -100), Vec2(80, 40)));
  Vec3 p = rt->object().position();
  EXPECT_NEAR(p.x, 100, 1e-3);
  EXPECT_NEAR(p.y, 620, 1e-3);
  // Code moves the badge in world space (screen pixels)...
  rt->object().setPosition(Vec3(300, 500, 0));
  EXPECT_NEAR(rt->anchoredPosition().x, 300, 1e-3);
  EXPECT_NEAR(rt->anchoredPosition().y, -220, 1e-3);
  // ...and a later relayout (a new size elsewhere) keeps it where it was put.
  rt->setSizeDelta(Vec2(90, 40));
  frame();
  EXPECT_NEAR(rt->object().position().x, 300, 1e-3);
  EXPECT_NEAR(rt->object().position().y, 500, 1e-3);
  // A taller screen moves the top-anchored badge with the top edge.
  Device::setScreenSize(1280, 960);
  frame();
  float s = CanvasScaler::matchScale(Vec2(1280, 960), Vec2(1280, 720), 0.5f);
  EXPECT_NEAR(rt->object().position().y, 960 - 220 * s, 1e-2);
}

TEST_F(LayoutTest, RotationAndScaleComeFromTheObject) {
  Canvas* c = canvas();
  RectTransform* rt = ui::makeNode(&c->object(), "needle", ui::Place::centre(Vec2(0), Vec2(100, 20)));
  rt->object().setLocalEulerAngles(Vec3(0, 0, 90));
  auto corners = rt->worldCorners();
  // Rotated a quarter turn about its centre: now 20 wide and 100 high.
  UiRect r = rt->screenRect();
  EXPECT_NEAR(r.w, 20, 1e-3);
  EXPECT_NEAR(r.h, 100, 1e-3);
  Vec2 centre = Vec2(corners[0] + corners[2]) * 0.5f;
  EXPECT_NEAR(centre.x, 640, 1e-3);
  EXPECT_NEAR(centre.y, 360, 1e-3);
  EXPECT_TRUE(rt->containsScreenPoint(Vec2(640, 400)));
  EXPECT_FALSE(rt->containsScreenPoint(Vec2(680, 360)));
  rt->object().setLocalEulerAngles(Vec3(0));
  rt->object().setLocalScale(Vec3(2, 1, 1));
  EXPECT_NEAR(rt->screenRect().w, 200, 1e-3);
  EXPECT_NEAR(rt->size().x, 100, 1e-3);  // the rectangle itself is unscaled
}

TEST_F(LayoutTest, ReparentingKeepsAnchoredValuesOrWorldPlacement) {
  Canvas* c = canvas();
  RectTransform* a = ui::makeNode(&c->object(), "a", ui::Place::at(Vec2(0, 0), Vec2(0), Vec2(400, 400)));
  RectTransform* b = ui::makeNode(&c->object(), "b", ui::Place::at(Vec2(1, 1), Vec2(0), Vec2(400, 400)));
  RectTransform* w = ui::makeNode(&a->object(), "w", ui::Place::at(Vec2(0.5f), Vec2(10, 0), Vec2(20)));
  EXPECT_NEAR(w->screenCenter().x, 210, 1e-3);
  // Local values kept: it hangs in b the way it hung in a.
  w->object().setParent(&b->object(), false);
  EXPECT_NEAR(w->screenCenter().x, 880 + 210, 1e-3);
  // World placement kept: it stays where it is on screen.
  w->object().setParent(&a->object(), true);
  frame();
  EXPECT_NEAR(w->screenCenter().x, 1090, 1e-3);
}

TEST_F(LayoutTest, CanvasRectIsInCanvasUnitsFromTheLowerLeft) {
  Device::setScreenSize(2560, 1440);
  Canvas* c = canvas();
  RectTransform* rt = ui::makeNode(&c->object(), "w", ui::Place::at(Vec2(0), Vec2(100, 50), Vec2(30, 20)));
  UiRect cr = rt->canvasRect();
  EXPECT_NEAR(cr.x, 100, 1e-3);
  EXPECT_NEAR(cr.y, 50, 1e-3);
  EXPECT_NEAR(cr.w, 30, 1e-3);
  UiRect sr = rt->screenRect();
  EXPECT_NEAR(sr.x, 200, 1e-3);
  EXPECT_NEAR(sr.w, 60, 1e-3);
}

}  // namespace
}  // namespace uitest
