// Hit-testing and the routing of pointer events to widgets.
#include "tests/ui_fixture.h"

namespace uitest {
namespace {

class EventsTest : public UiTest {
 protected:
  // A button with a click counter.
  Button* button(Object* parent, const std::string& name, Vec2 pos, Vec2 size, int* clicks) {
    Button* b = ui::makeButton(parent, name, ui::Place::at(Vec2(0), pos, size), name);
    b->onClick.addListener([clicks] { ++*clicks; });
    return b;
  }
};

TEST_F(EventsTest, TheTopmostWidgetTakesTheClick) {
  Canvas* c = canvas();
  int under = 0, over = 0;
  button(&c->object(), "under", Vec2(100, 100), Vec2(200, 100), &under);
  button(&c->object(), "over", Vec2(150, 120), Vec2(200, 100), &over);  // later sibling: drawn on top
  mouseClick(Vec2(200, 150));  // inside both
  EXPECT_EQ(over, 1);
  EXPECT_EQ(under, 0);
  mouseClick(Vec2(120, 110));  // only the lower one
  EXPECT_EQ(under, 1);
  EXPECT_EQ(over, 1);
  mouseClick(Vec2(700, 500));  // empty screen
  EXPECT_EQ(under + over, 2);
}

TEST_F(EventsTest, CanvasSortOrderBeatsCreationOrder) {
  Canvas* front = canvas("Front", 5);
  Canvas* back = canvas("Back", 0);
  int f = 0, b = 0;
  button(&front->object(), "f", Vec2(100, 100), Vec2(100, 100), &f);
  button(&back->object(), "b", Vec2(100, 100), Vec2(100, 100), &b);
  mouseClick(Vec2(150, 150));
  EXPECT_EQ(f, 1);
  EXPECT_EQ(b, 0);
  front->setSortOrder(-1);
  mouseClick(Vec2(150, 150));
  EXPECT_EQ(b, 1);
}

TEST_F(EventsTest, CanvasGroupThatDoesNotBlockLetsTouchesThrough) {
  Canvas* c = canvas();
  int under = 0, over = 0;
  button(&c->object(), "under", Vec2(100, 100), Vec2(200, 200), &under);
  RectTransform* panel = ui::makeNode(&c->object(), "panel", ui::Place::fill());
  auto* group = panel->object().add<CanvasGroup>();
  button(&panel->object(), "over", Vec2(100, 100), Vec2(200, 200), &over);

  mouseClick(Vec2(150, 150));
  EXPECT_EQ(over, 1);
  group->setBlocksRaycasts(false);
  mouseClick(Vec2(150, 150));
  EXPECT_EQ(over, 1);
  EXPECT_EQ(under, 1);
  // Not interactable but blocking: the touch stops at the panel's button, which ignores it.
  group->setBlocksRaycasts(true);
  group->setInteractable(false);
  mouseClick(Vec2(150, 150));
  EXPECT_EQ(over, 1);
  EXPECT_EQ(under, 1);
  // Nested groups: an inner group cannot undo the outer one unless it ignores its parents.
  auto* inner = panel->object().find("over")->add<CanvasGroup>();
  inner->setInteractable(true);
  mouseClick(Vec2(150, 150));
  EXPECT_EQ(over, 1);
  inner->setIgnoreParentGroups(true);
  mouseClick(Vec2(150, 150));
  EXPECT_EQ(over, 2);
}

TEST_F(EventsTest, ADisabledButtonNeitherClicksNorLetsTheClickFallThrough) {
  Canvas* c = canvas();
  int under = 0, over = 0;
  button(&c->object(), "under", Vec2(100, 100), Vec2(200, 200), &under);
  Button* b = button(&c->object(), "over", Vec2(100, 100), Vec2(200, 200), &over);
  b->setInteractable(false);
  mouseClick(Vec2(150, 150));
  EXPECT_EQ(over, 0);
  EXPECT_EQ(under, 0);
  EXPECT_EQ(b->currentState(), Selectable::State::Disabled);
  b->setInteractable(true);
  mouseClick(Vec2(150, 150));
  EXPECT_EQ(over, 1);
  // A hidden button is gone for touches: the one below gets them.
  b->object().setActive(false);
  mouseClick(Vec2(150, 150));
  EXPECT_EQ(under, 1);
}

TEST_F(EventsTest, PressAndReleaseMustBothBeOnTheButton) {
  Canvas* c = canvas();
  int clicks = 0;
  Button* b = button(&c->object(), "b", Vec2(100, 100), Vec2(100, 100), &clicks);
  events->setDragThreshold(1000);  // moving is not dragging here
  mouseDown(Vec2(150, 150));
  EXPECT_EQ(b->currentState(), Selectable::State::Pressed);
  mouseTo(Vec2(400, 400));
  mouseUp(Vec2(400, 400));  // released elsewhere
  EXPECT_EQ(clicks, 0);
  mouseDown(Vec2(400, 400));  // pressed elsewhere, released on it
  mouseUp(Vec2(150, 150));
  EXPECT_EQ(clicks, 0);
  // A press and release between two frames still clicks.
  Input::setMousePosition(Vec2(150, 150));
  Input::setMouseButton(0, true);
  Input::setMouseButton(0, false);
  frame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventsTest, EnterAndExitReachTheWidgetAndItsParents) {
  Canvas* c = canvas();
  Image* panel = ui::makeImage(&c->object(), "panel", ui::Place::at(Vec2(0), Vec2(100, 100), Vec2(300, 300)));
  Image* inner = ui::makeImage(&panel->object(), "inner", ui::Place::at(Vec2(0), Vec2(10, 10), Vec2(50, 50)));
  auto* rp = panel->object().add<Recorder>();
  auto* ri = inner->object().add<Recorder>();
  mouseTo(Vec2(300, 300));  // over the panel only
  mouseTo(Vec2(130, 130));  // over the inner image, still inside the panel
  mouseTo(Vec2(800, 600));  // off both
  EXPECT_EQ(rp->log, (std::vector<std::string>{"enter", "exit"}));
  EXPECT_EQ(ri->log, (std::vector<std::string>{"enter", "exit"}));
}

TEST_F(EventsTest, DraggingAScrollViewCancelsTheClickOfTheButtonPressed) {
  Canvas* c = canvas();
  ScrollRect* view = ui::makeScrollView(&c->object(), "list", ui::Place::at(Vec2(0), Vec2(100, 100), Vec2(300, 300)),
                                        Vec2(0, 900), false);
  view->setInertia(false);
  int clicks = 0;
  Button* b = ui::makeButton(&view->content()->object(), "row", ui::Place{Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1), Vec2(0), Vec2(0, 80)}, "row");
  b->onClick.addListener([&] { ++clicks; });
  auto* rec = b->object().add<Recorder>();

  // A tap on the row clicks it.
  mouseClick(Vec2(250, 360));
  EXPECT_EQ(clicks, 1);
  // A press that moves past the drag threshold scrolls instead.
  mouseDown(Vec2(250, 360));
  mouseTo(Vec2(250, 365));  // within the threshold: still a press
  EXPECT_FALSE(view->isDragging());
  mouseTo(Vec2(250, 420));
  EXPECT_TRUE(view->isDragging());
  EXPECT_EQ(b->currentState() == Selectable::State::Pressed, false);
  mouseUp(Vec2(250, 420));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(rec->count("up"), 2);  // once for the tap, once when the drag took over
  EXPECT_NEAR(view->content()->anchoredPosition().y, 60, 1e-3);
}

TEST_F(EventsTest, TwoFingersPressTwoButtonsAtOnce) {
  Canvas* c = canvas();
  Image* left = ui::makeImage(&c->object(), "left", ui::Place::at(Vec2(0), Vec2(50, 50), Vec2(150, 150)));
  Image* right = ui::makeImage(&c->object(), "right", ui::Place::at(Vec2(1, 0), Vec2(-50, 50), Vec2(150, 150)));
  bool leftHeld = false, rightHeld = false;
  auto hold = [](Object& o, bool& flag) {
    auto* t = EventTrigger::get(o);
    t->add(EventType::PointerDown, [&flag](const PointerEvent&) { flag = true; });
    t->add(EventType::PointerUp, [&flag](const PointerEvent&) { flag = false; });
  };
  hold(left->object(), leftHeld);
  hold(right->object(), rightHeld);

  Input::setTouch(1, Vec2(100, 100), TouchPhase::Began);
  frame();
  Input::setTouch(2, Vec2(1150, 100), TouchPhase::Began);
  frame();
  EXPECT_TRUE(leftHeld);
  EXPECT_TRUE(rightHeld);
  EXPECT_TRUE(events->isPointerDown(1));
  EXPECT_EQ(events->pressedObject(2), &right->object());
  frame(3);  // fingers resting
  EXPECT_TRUE(leftHeld && rightHeld);
  Input::setTouch(1, Vec2(100, 100), TouchPhase::Ended);
  frame();
  EXPECT_FALSE(leftHeld);
  EXPECT_TRUE(rightHeld);
  Input::setTouch(2, Vec2(1150, 100), TouchPhase::Ended);
  frame();
  EXPECT_FALSE(rightHeld);
}

TEST_F(EventsTest, ATapShorterThanAFrameStillClicks) {
  Canvas* c = canvas();
  int clicks = 0;
  button(&c->object(), "b", Vec2(100, 100), Vec2(100, 100), &clicks);
  Input::setTouch(3, Vec2(150, 150), TouchPhase::Began);
  Input::setTouch(3, Vec2(150, 150), TouchPhase::Ended);
  frame();
  EXPECT_EQ(clicks, 1);
  // A cancelled touch releases without clicking.
  Input::setTouch(4, Vec2(150, 150), TouchPhase::Began);
  frame();
  Input::setTouch(4, Vec2(150, 150), TouchPhase::Canceled);
  frame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventsTest, EventTriggerGetsPressDragAndReleaseWithPositions) {
  Canvas* c = canvas();
  Image* wheel = ui::makeImage(&c->object(), "wheel", ui::Place::at(Vec2(0), Vec2(100, 100), Vec2(200, 200)));
  std::vector<std::string> got;
  std::vector<Vec2> where;
  auto* t = EventTrigger::get(wheel->object());
  EXPECT_EQ(EventTrigger::get(wheel->object()), t);  // one trigger per object
  for (EventType type : {EventType::PointerDown, EventType::Drag, EventType::PointerUp})
    t->add(type, [&, type](const PointerEvent& e) {
      got.push_back(eventTypeName(type));
      where.push_back(e.position);
    });
  Input::setTouch(0, Vec2(200, 200), TouchPhase::Began);
  frame();
  Input::setTouch(0, Vec2(260, 200), TouchPhase::Moved);
  frame();
  Input::setTouch(0, Vec2(500, 200), TouchPhase::Moved);  // outside: the drag goes on
  frame();
  Input::setTouch(0, Vec2(500, 200), TouchPhase::Ended);
  frame();
  EXPECT_EQ(got, (std::vector<std::string>{"PointerDown", "Drag", "Drag", "PointerUp"}));
  EXPECT_EQ(where[1], Vec2(260, 200));
  EXPECT_EQ(where[2], Vec2(500, 200));
}

TEST_F(EventsTest, MasksClipTouchesToTheViewport) {
  Canvas* c = canvas();
  RectTransform* viewport = ui::makeNode(&c->object(), "viewport", ui::Place::at(Vec2(0), Vec2(100, 100), Vec2(200, 200)));
  viewport->object().add<RectMask2D>();
  int inside = 0;
  // Reaches out of the viewport on the right.
  button(&viewport->object(), "wide", Vec2(0, 0), Vec2(400, 100), &inside);
  mouseClick(Vec2(150, 150));
  EXPECT_EQ(inside, 1);
  mouseClick(Vec2(400, 150));  // on the button but clipped away
  EXPECT_EQ(inside, 1);
  EXPECT_EQ(events->raycast(Vec2(400, 150)), nullptr);
}

TEST_F(EventsTest, PressingSelectsAndPressingEmptyScreenDeselects) {
  Canvas* c = canvas();
  int clicks = 0;
  Button* a = button(&c->object(), "a", Vec2(100, 100), Vec2(100, 100), &clicks);
  Button* b = button(&c->object(), "b", Vec2(300, 100), Vec2(100, 100), &clicks);
  std::vector<std::string> sel;
  auto* t = EventTrigger::get(a->object());
  t->add(EventType::Select, [&](const PointerEvent& e) {
    sel.push_back("select");
    EXPECT_EQ(e.pointerId, kNoPointer);
  });
  t->add(EventType::Deselect, [&](const PointerEvent&) { sel.push_back("deselect"); });
  int updates = 0;
  t->add(EventType::UpdateSelected, [&](const PointerEvent&) { ++updates; });
  mouseClick(Vec2(150, 150));
  EXPECT_EQ(events->selected(), &a->object());
  EXPECT_EQ(a->currentState(), Selectable::State::Selected);
  EXPECT_GE(updates, 1);
  mouseClick(Vec2(350, 150));
  EXPECT_EQ(events->selected(), &b->object());
  mouseClick(Vec2(150, 150));
  mouseClick(Vec2(900, 600));  // nothing there
  EXPECT_EQ(events->selected(), nullptr);
  EXPECT_EQ(sel, (std::vector<std::string>{"select", "deselect", "select", "deselect"}));
}

TEST_F(EventsTest, RotatedWidgetsAreHitWhereTheyAreDrawn) {
  Canvas* c = canvas();
  int clicks = 0;
  Button* b = button(&c->object(), "needle", Vec2(540, 350), Vec2(200, 20), &clicks);
  // Turn it upright about its own centre.
  b->rectTransform()->setPivot(Vec2(0.5f));
  b->rectTransform()->setAnchoredPosition(Vec2(640, 360));
  b->object().setLocalEulerAngles(Vec3(0, 0, 90));
  mouseClick(Vec2(720, 360));  // where it lay before turning
  EXPECT_EQ(clicks, 0);
  mouseClick(Vec2(640, 440));
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventsTest, HandlersOnAllComponentsOfTheTakingObjectRun) {
  Canvas* c = canvas();
  int clicks = 0;
  Button* b = button(&c->object(), "btnThrottle", Vec2(100, 100), Vec2(100, 100), &clicks);
  auto* r1 = b->object().add<Recorder>();
  // A label under the button is not a touch target of its own: the button takes the touch.
  mouseClick(Vec2(150, 150));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(r1->count("down"), 1);
  EXPECT_EQ(r1->count("up"), 1);
  EXPECT_EQ(r1->count("click"), 1);
  // A disabled component is skipped; the others still run.
  r1->setEnabled(false);
  mouseClick(Vec2(150, 150));
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(r1->count("click"), 1);
}

}  // namespace
}  // namespace uitest
