// The menu focus on plain widgets: what it may rest on, where a direction takes it, how a
// held direction repeats, and an obvious button taking it.
#include "engine/ui/focus_navigator.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

using Dir = FocusNavigator::Direction;

class FocusTest : public UiTest {
 protected:
  FocusTest() {
    Input::setPadConnected(true);
    root = &canvas()->object();
  }
  // Centred on a point of the screen.
  static ui::Place centredAt(Vec2 centre, Vec2 size) { return ui::Place{Vec2(0), Vec2(0), Vec2(0.5f), centre, size}; }
  Button* button(const std::string& name, Vec2 centre, Vec2 size = Vec2(100, 60), Object* parent = nullptr) {
    return ui::makeButton(parent ? parent : root, name, centredAt(centre, size), name);
  }
  void pad(PadButton b, int frames = 1) {
    Input::setPadButton(b, true);
    frame(frames);
    Input::setPadButton(b, false);
    frame();
  }
  std::string focused() const {
    Selectable* s = focus.focused();
    return s ? s->object().name() : "(none)";
  }

  FocusNavigator focus{world};
  Object* root = nullptr;
};

TEST_F(FocusTest, OnlyAWidgetATapCouldReachTakesTheFocus) {
  Button* plain = button("plain", Vec2(200, 600));
  Button* hidden = button("hidden", Vec2(400, 600));
  hidden->object().setActive(false);
  Button* off = button("off", Vec2(600, 600));
  off->setInteractable(false);
  Button* notItem = button("notItem", Vec2(800, 600));
  notItem->navigation().mode = Selectable::Navigation::Mode::None;
  Button* covered = button("covered", Vec2(200, 300));
  Button* outside = button("outside", Vec2(1400, 300));  // off the screen's right edge
  // A dimmer on a canvas above, over the lower half (the way a dialog covers its page).
  Object* dialog = &canvas("Dialog", 10)->object();
  ui::makeImage(dialog, "Dim", centredAt(Vec2(640, 180), Vec2(1280, 360)), Vec4(0, 0, 0, 0.5f));
  Button* onTop = button("onTop", Vec2(600, 300), Vec2(100, 60), dialog);
  frame();
  struct Case {
    Button* b;
    bool reachable;
  };
  const Case cases[] = {{plain, true},    {hidden, false},  {off, false}, {notItem, false},
                        {covered, false}, {outside, false}, {onTop, true}};
  for (const Case& c : cases) EXPECT_EQ(FocusNavigator::reachable(world, c.b), c.reachable) << c.b->object().name();
  // Down from the top row: past the covered button, to the dialog's.
  EXPECT_EQ(FocusNavigator::next(world, plain, Dir::Down), onTop);
}

TEST_F(FocusTest, NamedNeighboursComeFirstAndTheNearestInLineOtherwise) {
  // a   b   c          (a row)
  // e          g
  //     f        d     (f in line with d; g up and to its left: nearer, but more above than aside)
  Button* a = button("a", Vec2(200, 600));
  Button* b = button("b", Vec2(400, 600));
  Button* c = button("c", Vec2(600, 600));
  Button* e = button("e", Vec2(200, 450));
  Button* d = button("d", Vec2(560, 380));
  Button* f = button("f", Vec2(300, 380));
  button("g", Vec2(500, 450));
  frame();
  EXPECT_EQ(FocusNavigator::next(world, a, Dir::Right), b);
  EXPECT_EQ(FocusNavigator::next(world, a, Dir::Left), nullptr);
  EXPECT_EQ(FocusNavigator::next(world, a, Dir::Down), e) << "in line further away beats nearer aside";
  EXPECT_EQ(FocusNavigator::next(world, d, Dir::Left), f) << "left is what stands to the left, not what is above";
  a->navigation().mode = Selectable::Navigation::Mode::Explicit;
  a->navigation().right = c;
  EXPECT_EQ(FocusNavigator::next(world, a, Dir::Right), c) << "the page's own order";
  EXPECT_EQ(FocusNavigator::next(world, a, Dir::Down), e) << "unnamed ways: the nearest";
  c->object().setActive(false);
  EXPECT_EQ(FocusNavigator::next(world, a, Dir::Right), b) << "a named neighbour out of reach: the nearest";
}

TEST_F(FocusTest, SidewaysTheButtonBesideBeatsAWideRowAboveReachingOverBoth) {
  // [        wide row         ]      (a settings row, just above the window's two buttons)
  //   [ quit ]      [ done ]
  Button* row = button("row", Vec2(640, 572), Vec2(520, 64));
  Button* quit = button("quit", Vec2(500, 500), Vec2(250, 66));
  Button* done = button("done", Vec2(780, 500), Vec2(250, 66));
  frame();
  EXPECT_EQ(FocusNavigator::next(world, done, Dir::Left), quit);
  EXPECT_EQ(FocusNavigator::next(world, quit, Dir::Right), done);
  EXPECT_EQ(FocusNavigator::next(world, done, Dir::Up), row) << "up still reaches the row";
}

TEST_F(FocusTest, AHeldDirectionRepeatsUnlessItWasHeldBeforeTheMenuShowed) {
  std::vector<Button*> column;
  for (int i = 0; i < 8; ++i) column.push_back(button("b" + std::to_string(i), Vec2(200, 680 - 80.0f * i)));
  frame();
  pad(PadButton::DpadDown);  // shows the focus, on the first in reading order
  ASSERT_EQ(focused(), "b0");
  // Held for 0.6 s: one step at once, the next at 0.4 s, then one every 0.12 s.
  pad(PadButton::DpadDown, 36);
  EXPECT_EQ(focused(), "b3");

  // The stick leant with nothing on screen (steering), then a menu shows: the lean moves
  // nothing until it is let go and leant again.
  for (Button* b : column) b->object().setActive(false);
  Input::setPadAxis(PadAxis::LeftY, -1);
  frame(5);
  for (Button* b : column) b->object().setActive(true);
  frame(60);
  EXPECT_EQ(focused(), "b3") << "back where it was, and still";
  Input::setPadAxis(PadAxis::LeftY, 0);
  frame();
  Input::setPadAxis(PadAxis::LeftY, -0.8f);
  frame();
  EXPECT_EQ(focused(), "b4");
}

TEST_F(FocusTest, AnObviousButtonTakesTheFocusFromAStandInAndFromUnderItsCanvas) {
  Button* first = button("first", Vec2(200, 600));
  button("second", Vec2(400, 600));
  frame();
  pad(PadButton::DpadRight);
  ASSERT_EQ(focused(), "first") << "a stand-in: the first in reading order";
  pad(PadButton::DpadRight);
  ASSERT_EQ(focused(), "second") << "the player's choice";

  // A panel that covers nothing else, on a canvas above, with an obvious button.
  Object* panel = &canvas("Panel", 10)->object();
  Button* ok = button("ok", Vec2(640, 200), Vec2(100, 60), panel);
  ok->navigation().takesFocus = true;
  panel->setActive(false);
  frame();
  panel->setActive(true);
  frame(2);
  EXPECT_EQ(focused(), "ok");
  // A press: a tap at its centre.
  int clicks = 0;
  ok->onClick.addListener([&] { ++clicks; });
  pad(PadButton::A);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(Input::padButtonDown(PadButton::A)) << "the focus took the press";
  panel->setActive(false);
  frame(2);
  EXPECT_EQ(focused(), "second") << "the panel gone: back where the player was";
  EXPECT_NE(first, nullptr);
}

}  // namespace
}  // namespace uitest
