// Images, button looks, toggles, drop-downs, scroll bars and views, and what the overlay draws.
#include <cmath>

#include "engine/core/time.h"
#include "engine/ui/gui.h"
#include "game/ui/picture.h"
#include "tests/ui_fixture.h"

namespace uitest {
namespace {

class WidgetsTest : public UiTest {
 protected:
  DrawList2D draw() {
    UiOverlay overlay(world);
    DrawList2D dl;
    overlay.build(dl);
    return dl;
  }
  static float area(const DrawList2D& dl) {
    float a = 0;
    for (size_t i = 0; i + 2 < dl.indices.size(); i += 3) {
      Vec2 p0 = dl.vertices[dl.indices[i]].pos, p1 = dl.vertices[dl.indices[i + 1]].pos, p2 = dl.vertices[dl.indices[i + 2]].pos;
      a += 0.5f * std::fabs((p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y));
    }
    return a;
  }
};

TEST_F(WidgetsTest, FilledImagesCoverTheirShare) {
  Canvas* c = canvas();
  Image* img = ui::makeImage(&c->object(), "bar", ui::Place::at(Vec2(0), Vec2(100, 100), Vec2(200, 100)));
  img->setType(Image::Type::Filled);
  struct Case {
    Image::FillMethod method;
    int origin;
    float fill;
  };
  const Case cases[] = {
      {Image::FillMethod::Horizontal, Image::Left, 0.25f}, {Image::FillMethod::Horizontal, Image::Right, 0.6f},
      {Image::FillMethod::Vertical, Image::Bottom, 0.5f},  {Image::FillMethod::Vertical, Image::Top, 1.0f},
      {Image::FillMethod::Radial360, Image::RadialTop, 0.25f}, {Image::FillMethod::Radial360, Image::RadialBottom, 0.5f},
      {Image::FillMethod::Radial360, Image::RadialLeft, 0.875f}, {Image::FillMethod::Radial360, Image::RadialRight, 1.0f},
  };
  for (const Case& k : cases) {
    img->setFillMethod(k.method);
    img->setFillOrigin(k.origin);
    img->setFillAmount(k.fill);
    EXPECT_NEAR(area(draw()), 200 * 100 * k.fill, 1.0f) << static_cast<int>(k.method) << " " << k.origin << " " << k.fill;
  }
  // Horizontal from the right: the drawn part hugs the right edge.
  img->setFillMethod(Image::FillMethod::Horizontal);
  img->setFillOrigin(Image::Right);
  img->setFillAmount(0.25f);
  DrawList2D dl = draw();
  float minX = 1e9f;
  for (auto& v : dl.vertices) minX = std::min(minX, v.pos.x);
  EXPECT_NEAR(minX, 250, 1e-3);
  // Radial from the top, clockwise, a quarter: the upper-right quarter only.
  img->setFillMethod(Image::FillMethod::Radial360);
  img->setFillOrigin(Image::RadialTop);
  for (auto& v : draw().vertices) {
    EXPECT_GE(v.pos.x, 200 - 1e-3);
    EXPECT_GE(v.pos.y, 150 - 1e-3);
  }
  img->setFillClockwise(false);
  for (auto& v : draw().vertices) EXPECT_LE(v.pos.x, 200 + 1e-3);
  // Fill is clamped, and nothing is drawn when empty.
  img->setFillAmount(-3);
  EXPECT_EQ(img->fillAmount(), 0);
  EXPECT_TRUE(draw().vertices.empty());
  img->setFillAmount(7);
  EXPECT_EQ(img->fillAmount(), 1);
}

TEST_F(WidgetsTest, PicturesNativeSizeSlicesAndAspect) {
  Canvas* c = canvas();
  auto tex = std::make_shared<Texture>(64, 32);
  Image* img = ui::makeImage(&c->object(), "pic", ui::Place::at(Vec2(0), Vec2(0), Vec2(10, 10)));
  img->setSprite(Sprite::fromTexture(tex, UiRect{0, 0, 64, 32}, Vec4(8)));
  img->setNativeSize();
  EXPECT_EQ(img->rectTransform()->size(), Vec2(64, 32));

  // Sliced to 300x100: nine pieces, the corners stay 8 pixels.
  img->rectTransform()->setSizeDelta(Vec2(300, 100));
  img->setType(Image::Type::Sliced);
  DrawList2D dl = draw();
  ASSERT_EQ(dl.vertices.size(), 9u * 4u);
  EXPECT_EQ(dl.cmds.size(), 1u);
  EXPECT_EQ(dl.cmds[0].texture, tex.get());
  const UiVertex* corner = &dl.vertices[0];
  EXPECT_NEAR(corner[2].pos.x - corner[0].pos.x, 8, 1e-3);
  EXPECT_NEAR(corner[2].uv.x, 8.0f / 64, 1e-5);
  img->setFillCenter(false);
  EXPECT_EQ(draw().vertices.size(), 8u * 4u);

  // Keeping the aspect fits 2:1 inside 300x100 as 200x100, centred.
  img->setType(Image::Type::Simple);
  img->setPreserveAspect(true);
  img->rectTransform()->setPivot(Vec2(0.5f));
  dl = draw();
  ASSERT_EQ(dl.vertices.size(), 4u);
  EXPECT_NEAR(dl.vertices[1].pos.x - dl.vertices[0].pos.x, 200, 1e-3);
  EXPECT_NEAR(dl.vertices[2].pos.y - dl.vertices[1].pos.y, 100, 1e-3);
}

// A simple picture draws only the parts of its texture that show: every screen pixel left out
// would have sampled nothing but wholly transparent texels, and the parts keep the picture's
// mapping of texture to screen. A shape no longer true to the picture is not used.
TEST_F(WidgetsTest, SimplePicturesDrawOnlyWhereTheyShow) {
  auto disc = [](bool mipmaps) {
    auto t = std::make_shared<Texture>(64, 64);
    t->mipmaps = mipmaps;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        const float dx = static_cast<float>(x) + 0.5f - 32, dy = static_cast<float>(y) + 0.5f - 32;
        t->setPixel(x, y, Color32{255, 255, 255, static_cast<uint8_t>(dx * dx + dy * dy < 20 * 20 ? 255 : 0)});
      }
    t->setPixel(7, 55, Color32{255, 255, 255, 1});  // a faint speck far from the disc, in a corner of its square
    return t;
  };
  Canvas* c = canvas();
  const Vec2 origin(100, 100), size(128, 128);  // the 64-texel picture at twice its size
  Image* img = ui::makeImage(&c->object(), "pic", ui::Place::at(Vec2(0), origin, size));
  auto tex = disc(false);
  img->setSprite(Sprite::fromTexture(tex));
  DrawList2D dl = draw();
  ASSERT_GT(dl.vertices.size(), 4u);
  EXPECT_EQ(dl.cmds.size(), 1u);
  EXPECT_LT(area(dl), 0.75f * size.x * size.y);
  for (const UiVertex& v : dl.vertices) {
    const Vec2 expected = (v.pos - origin) / size;
    EXPECT_NEAR(v.uv.x, expected.x, 1e-5);
    EXPECT_NEAR(v.uv.y, expected.y, 1e-5);
  }
  auto covered = [&](Vec2 p) {
    for (size_t q = 0; q + 3 < dl.vertices.size(); q += 4) {
      const Vec2 lo = dl.vertices[q].pos, hi = dl.vertices[q + 2].pos;
      if (p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y) return true;
    }
    return false;
  };
  int leftOut = 0;
  for (int py = 0; py < 128; ++py)
    for (int px = 0; px < 128; ++px) {
      const Vec2 p = origin + Vec2(static_cast<float>(px) + 0.5f, static_cast<float>(py) + 0.5f);
      if (covered(p)) continue;
      ++leftOut;
      // The texels a bilinear read at this pixel reaches.
      const Vec2 t = (p - origin) / size * 64.0f - 0.5f;
      const int tx = static_cast<int>(std::floor(t.x)), ty = static_cast<int>(std::floor(t.y));
      for (int y = ty; y <= ty + 1; ++y)
        for (int x = tx; x <= tx + 1; ++x) EXPECT_EQ(tex->pixel(x, y).a, 0) << "pixel " << px << "," << py;
    }
  EXPECT_GT(leftOut, 0);

  // Whole quads: a mipmapped texture, one drawn on since, another part of the texture, and a
  // picture with nothing transparent.
  img->setSprite(Sprite::fromTexture(disc(true)));
  EXPECT_EQ(draw().vertices.size(), 4u);
  img->setSprite(Sprite::fromTexture(tex));
  tex->setPixel(0, 0, Color32{255, 255, 255, 255});
  EXPECT_EQ(draw().vertices.size(), 4u);
  auto part = std::make_shared<Sprite>(*Sprite::fromTexture(disc(false)));
  part->rect = UiRect{0, 0, 32, 32};
  img->setSprite(part);
  EXPECT_EQ(draw().vertices.size(), 4u);
  img->setSprite(Sprite::fromTexture(std::make_shared<Texture>(64, 64)));
  EXPECT_EQ(draw().vertices.size(), 4u);
}

TEST_F(WidgetsTest, DrawOrderGroupsAndClipping) {
  Canvas* top = canvas("Top", 10);
  Canvas* bottom = canvas("Bottom", 0);
  ui::makeImage(&top->object(), "t", ui::Place::centre(Vec2(0), Vec2(10)), Vec4(1, 0, 0, 1));
  RectTransform* view = ui::makeNode(&bottom->object(), "view", ui::Place::at(Vec2(0), Vec2(100, 100), Vec2(50, 50)));
  view->object().add<RectMask2D>();
  auto* group = view->object().add<CanvasGroup>();
  group->setAlpha(0.5f);
  Image* inner = ui::makeImage(&view->object(), "b", ui::Place::centre(Vec2(0), Vec2(10)), Vec4(0, 1, 0, 0.8f));
  DrawList2D dl = draw();
  ASSERT_EQ(dl.vertices.size(), 8u);
  // The lower canvas first, clipped to the mask and faded by the group.
  EXPECT_EQ(dl.vertices[0].color, Vec4(0, 1, 0, 0.4f));
  ASSERT_EQ(dl.cmds.size(), 2u);
  EXPECT_EQ(dl.cmds[0].clip.x, 100);
  EXPECT_EQ(dl.cmds[0].clip.w, 50);
  EXPECT_EQ(dl.vertices[4].color, Vec4(1, 0, 0, 1));
  EXPECT_LT(dl.cmds[1].clip.w, 0);
  // Entirely outside the mask: not drawn at all.
  inner->rectTransform()->setAnchoredPosition(Vec2(200, 0));
  EXPECT_EQ(draw().vertices.size(), 4u);
  // Invisible groups and hidden objects draw nothing.
  inner->rectTransform()->setAnchoredPosition(Vec2(0));
  group->setAlpha(0);
  EXPECT_EQ(draw().vertices.size(), 4u);
  top->object().setActive(false);
  EXPECT_TRUE(draw().vertices.empty());
}

TEST_F(WidgetsTest, ButtonLooksFollowHoverPressAndDisable) {
  Canvas* c = canvas();
  Button* b = ui::makeButton(&c->object(), "b", ui::Place::at(Vec2(0), Vec2(100, 100), Vec2(100, 100)), "b");
  auto& cols = b->colors();
  cols.fadeDuration = 0;
  Graphic* g = b->targetGraphic();
  mouseTo(Vec2(600, 600));
  EXPECT_EQ(g->tint(), cols.normal);
  mouseTo(Vec2(150, 150));
  frame();
  EXPECT_EQ(g->tint(), cols.highlighted);
  mouseDown(Vec2(150, 150));
  EXPECT_EQ(g->tint(), cols.pressed);
  mouseUp(Vec2(150, 150));
  b->setInteractable(false);
  frame();
  EXPECT_EQ(g->tint(), cols.disabled);
  // The colour set by code is untouched by the looks.
  EXPECT_EQ(g->color(), Vec4(0.22f, 0.24f, 0.3f, 1.0f));
  // With a fade, the look takes fadeDuration of real time, also while the game is paused.
  b->setInteractable(true);
  cols.fadeDuration = 0.1f;
  Time::setScale(0);
  frame();
  EXPECT_NE(g->tint(), cols.selected);
  frame(10);
  EXPECT_EQ(g->tint(), cols.selected);
  Time::setScale(1);
  // Picture swaps.
  auto pressedPic = Sprite::fromTexture(std::make_shared<Texture>(4, 4));
  b->setTransition(Selectable::Transition::SpriteSwap);
  b->spriteState().pressed = pressedPic;
  mouseDown(Vec2(150, 150));
  EXPECT_EQ(b->image()->overrideSprite(), pressedPic);
  mouseUp(Vec2(150, 150));
  EXPECT_EQ(b->image()->overrideSprite(), nullptr);
}

TEST_F(WidgetsTest, TogglesAndGroups) {
  Canvas* c = canvas();
  auto* group = c->object().add<ToggleGroup>();
  Toggle* a = ui::makeToggle(&c->object(), "a", ui::Place::at(Vec2(0), Vec2(100, 100), Vec2(200, 40)), "A", true);
  Toggle* b = ui::makeToggle(&c->object(), "b", ui::Place::at(Vec2(0), Vec2(100, 200), Vec2(200, 40)), "B");
  a->setGroup(group);
  b->setGroup(group);
  std::vector<bool> changes;
  b->onValueChanged.addListener([&](bool on) { changes.push_back(on); });
  mouseClick(Vec2(120, 220));
  EXPECT_TRUE(b->isOn());
  EXPECT_FALSE(a->isOn());
  EXPECT_FALSE(a->graphic()->enabled());  // the check mark shows only while on
  EXPECT_TRUE(b->graphic()->enabled());
  // The last one on stays on unless the group allows none.
  mouseClick(Vec2(120, 220));
  EXPECT_TRUE(b->isOn());
  group->setAllowSwitchOff(true);
  mouseClick(Vec2(120, 220));
  EXPECT_FALSE(b->isOn());
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(WidgetsTest, DropdownOpensOverEverythingAndChoosesAnOption) {
  Canvas* c = canvas();
  Dropdown* d = ui::makeDropdown(&c->object(), "dropControl", ui::Place::at(Vec2(0, 1), Vec2(100, -100), Vec2(240, 40)),
                                 {"Tilt", "Buttons", "Wheel"});
  // A canvas drawn above the drop-down's own.
  Canvas* hud = canvas("Hud", 100);
  int hudClicks = 0;
  ui::makeButton(&hud->object(), "cover", ui::Place::at(Vec2(0, 1), Vec2(100, -150), Vec2(240, 200)), "")
      ->onClick.addListener([&] { ++hudClicks; });
  std::vector<int> values;
  d->onValueChanged.addListener([&](int v) { values.push_back(v); });
  EXPECT_EQ(d->captionText()->text(), "Tilt");

  mouseClick(d->rectTransform()->screenCenter());
  ASSERT_TRUE(d->isExpanded());
  Object* item2 = d->listObject()->find("Viewport/Content/Item 2");
  ASSERT_NE(item2, nullptr);
  EXPECT_EQ(item2->find("Item Label")->get<Text>()->text(), "Wheel");
  // The list opens below the drop-down and above the higher canvas.
  Vec2 at = item2->get<RectTransform>()->screenCenter();
  EXPECT_LT(at.y, d->rectTransform()->screenRect().y);
  EXPECT_EQ(events->raycast(at), item2);
  mouseClick(at);
  frame();
  EXPECT_FALSE(d->isExpanded());
  EXPECT_EQ(d->value(), 2);
  EXPECT_EQ(d->captionText()->text(), "Wheel");
  EXPECT_EQ(values, (std::vector<int>{2}));
  EXPECT_EQ(hudClicks, 0);
  EXPECT_EQ(world.findByName("Blocker"), nullptr);

  // A tap outside the open list closes it and changes nothing.
  mouseClick(d->rectTransform()->screenCenter());
  ASSERT_TRUE(d->isExpanded());
  mouseClick(Vec2(1000, 100));
  frame();
  EXPECT_FALSE(d->isExpanded());
  EXPECT_EQ(d->value(), 2);
  EXPECT_EQ(hudClicks, 0);

  // Values set by code are kept within the options and notify only on a change.
  d->setValue(9);
  EXPECT_EQ(d->value(), 2);
  d->setValue(0);
  d->setValueWithoutNotify(1);
  EXPECT_EQ(values, (std::vector<int>{2, 0}));
  EXPECT_EQ(d->captionText()->text(), "Buttons");
}

TEST_F(WidgetsTest, DropdownNearTheBottomOpensUpward) {
  Canvas* c = canvas();
  Dropdown* d = ui::makeDropdown(&c->object(), "low", ui::Place::at(Vec2(0, 0), Vec2(100, 20), Vec2(240, 40)), {"a", "b", "c"});
  mouseClick(d->rectTransform()->screenCenter());
  ASSERT_TRUE(d->isExpanded());
  UiRect list = d->listObject()->get<RectTransform>()->screenRect();
  EXPECT_GE(list.y, d->rectTransform()->screenRect().y + 40 - 1e-3);
}

TEST_F(WidgetsTest, ScrollbarAndScrollViewMoveTogether) {
  Canvas* c = canvas();
  ScrollRect* view = ui::makeScrollView(&c->object(), "list", ui::Place::at(Vec2(0), Vec2(100, 100), Vec2(316, 300)), Vec2(0, 1200));
  Scrollbar* bar = view->verticalScrollbar();
  ASSERT_NE(bar, nullptr);
  frame();
  EXPECT_NEAR(bar->size(), 0.25f, 1e-3);
  EXPECT_NEAR(bar->value(), 1.0f, 1e-3);  // at the top
  EXPECT_NEAR(view->verticalNormalizedPosition(), 1.0f, 1e-3);
  // Moving the bar scrolls the content.
  bar->setValue(0);
  EXPECT_NEAR(view->content()->anchoredPosition().y, 900, 1e-2);
  bar->setValue(0.5f);
  EXPECT_NEAR(view->content()->anchoredPosition().y, 450, 1e-2);
  // Scrolling the content moves the bar.
  view->setVerticalNormalizedPosition(0.25f);
  frame();
  EXPECT_NEAR(bar->value(), 0.25f, 1e-3);
  // The handle sits where the value says: a quarter up the track, a quarter of it long.
  UiRect track = bar->handleRect()->object().parent()->get<RectTransform>()->screenRect();
  UiRect handle = bar->handleRect()->screenRect();
  EXPECT_NEAR(handle.h, track.h * 0.25f, 1e-2);
  EXPECT_NEAR(handle.y - track.y, 0.25f * track.h * 0.75f, 1e-2);
  // Values and steps.
  bar->setValue(3);
  EXPECT_EQ(bar->value(), 1);
  bar->setNumberOfSteps(5);
  bar->setValue(0.3f);
  EXPECT_FLOAT_EQ(bar->value(), 0.25f);
}

TEST_F(WidgetsTest, ScrollViewCoastsAndSpringsBack) {
  Canvas* c = canvas();
  ScrollRect* view = ui::makeScrollView(&c->object(), "list", ui::Place::at(Vec2(0), Vec2(100, 100), Vec2(316, 300)), Vec2(0, 1200));
  frame();
  // A fling: it keeps going after the finger lifts, slowing down.
  Input::setTouch(0, Vec2(200, 150), TouchPhase::Began);
  frame();
  for (int i = 1; i <= 5; ++i) {
    Input::setTouch(0, Vec2(200, 150 + 30 * i), TouchPhase::Moved);
    frame();
  }
  Input::setTouch(0, Vec2(200, 300), TouchPhase::Ended);
  frame();
  float afterLift = view->content()->anchoredPosition().y;
  float v0 = view->velocity().y;
  EXPECT_GT(v0, 100);
  frame(10);
  EXPECT_GT(view->content()->anchoredPosition().y, afterLift);
  EXPECT_LT(view->velocity().y, v0);
  frame(600);
  EXPECT_EQ(view->velocity().y, 0);
  // Pulled past the top edge it springs back.
  view->setVerticalNormalizedPosition(1);
  view->content()->setAnchoredPosition(Vec2(0, -80));
  frame(120);
  EXPECT_NEAR(view->content()->anchoredPosition().y, 0, 0.5f);
  // Clamped views never leave their range.
  view->setMovementType(ScrollRect::Movement::Clamped);
  view->content()->setAnchoredPosition(Vec2(0, 5000));
  frame();
  EXPECT_NEAR(view->content()->anchoredPosition().y, 900, 1e-2);
}

struct Overlayed : Component {
  int calls = 0;
  void onGui() override {
    ++calls;
    GuiStyle st;
    st.fontSize = 40;
    st.color = Vec4(1, 0, 0, 1);
    Gui::label(UiRect{0, 0, 1280, 720}, "LOG", st);
  }
};

TEST_F(WidgetsTest, ImmediateLabelsDrawOverCanvasesForOneFrame) {
  Canvas* c = canvas();
  ui::makeImage(&c->object(), "bg", ui::Place::fill());
  auto* o = world.create("logs")->add<Overlayed>();
  frame();
  // As the renderer does: the labels first, then the overlay.
  world.drawGui();
  DrawList2D dl = draw();
  EXPECT_EQ(o->calls, 1);
  ASSERT_GE(dl.cmds.size(), 2u);
  EXPECT_EQ(dl.cmds.front().texture, nullptr);  // the canvas's image first
  EXPECT_TRUE(dl.cmds.back().alphaTexture);     // the label on top
  EXPECT_EQ(dl.vertices.back().color, Vec4(1, 0, 0, 1));
  // Upper-left aligned in a full-screen box: at the top-left corner.
  EXPECT_LT(dl.vertices.back().pos.x, 100);
  EXPECT_GT(dl.vertices.back().pos.y, 650);
  EXPECT_EQ(draw().cmds.size(), 1u);  // a label lasts one drawing
  // Labels left from an earlier frame are not drawn late.
  world.drawGui();
  frame();
  EXPECT_EQ(draw().cmds.size(), 1u);
  // A build that runs the labels itself.
  UiOverlay self(world);
  self.runGui = true;
  DrawList2D own;
  self.build(own);
  EXPECT_EQ(o->calls, 3);
  EXPECT_TRUE(own.cmds.back().alphaTexture);
}

}  // namespace
}  // namespace uitest

// A headless run paints no pictures: they come out at their sizes, blank, and painting again
// (a window's run) paints them as before.
TEST(PictureTest, UnpaintedPicturesKeepTheirSizeAndPaintingComesBack) {
  auto centreAlpha = [](bool painting) {
    game::Picture::setPainting(painting);
    game::Picture p(40, 20);
    p.circle(p.centre(), 8, engine::Vec4(1, 0, 0, 1));
    auto t = p.texture();
    game::Picture::setPainting(true);
    EXPECT_EQ(t->width(), 40);
    EXPECT_EQ(t->height(), 20);
    return t->pixel(20, 10).a;
  };
  EXPECT_EQ(centreAlpha(false), 0);
  EXPECT_EQ(centreAlpha(true), 255);
}
