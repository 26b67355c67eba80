// Finding, clicking, holding and reading widgets the way the script runner does.
#include <map>

#include "engine/ui/automation.h"
#include "engine/ui/ui_dump.h"
#include "tests/ui_fixture.h"

namespace uitest {
namespace {

// Builds a small pause screen and drives it through the automation calls, checking widget lookup,
// clicks, holds and dumps. The constructor sets up a visible page with two buttons plus a hidden
// twin of one of them, and its listeners write to resumed and held, which the tests read back.
// Click, press and release only take effect on the widgets once a frame has run, so each is
// followed by frame() before its result is checked. A refused call reports the reason in the
// string it returns.
class AutomationTest : public UiTest {
 protected:
  AutomationTest() {
    Canvas* c = canvas();
    pause = ui::makeNode(&c->object(), "Pause", ui::Place::fill());
    resume = ui::makeButton(&pause->object(), "btnResume", ui::Place::at(Vec2(0.5f), Vec2(0, 100), Vec2(200, 60)), "RESUME");
    resume->onClick.addListener([this] { ++resumed; });
    // A second object of the same name, hidden, elsewhere.
    RectTransform* other = ui::makeNode(&c->object(), "Other", ui::Place::fill());
    // Shares the name btnResume on purpose: a bare name is then ambiguous, and only the full path
    // leads to this one.
    ui::makeButton(&other->object(), "btnResume", ui::Place::centre(Vec2(0), Vec2(10)), "x");
    other->object().setActive(false);
    throttle = ui::makeButton(&pause->object(), "btnThrottleW", ui::Place::at(Vec2(1, 0), Vec2(-100, 100), Vec2(120, 120)), "GO");
    auto* t = EventTrigger::get(throttle->object());
    t->add(EventType::PointerDown, [this](const PointerEvent&) { held = true; });
    t->add(EventType::PointerUp, [this](const PointerEvent&) { held = false; });
    frame();
  }
  RectTransform* pause = nullptr;
  Button* resume = nullptr;
  Button* throttle = nullptr;
  // Starts at 0 for each test, since GoogleTest builds a new fixture object per test.
  int resumed = 0;
  bool held = false;
};

TEST_F(AutomationTest, FindsWidgetsByNameAndByPath) {
  EXPECT_EQ(ui::findWidget(world, "btnResume"), &resume->object());  // the shown one wins
  EXPECT_EQ(ui::findWidget(world, "Canvas/Pause/btnResume"), &resume->object());
  // A path may start partway down the tree; it need not begin at the canvas.
  EXPECT_EQ(ui::findWidget(world, "Pause/btnResume"), &resume->object());
  EXPECT_EQ(ui::findWidget(world, "Canvas/Other/btnResume")->parent()->name(), "Other");
  EXPECT_EQ(ui::findWidget(world, "Canvas/Pause/nothing"), nullptr);
  EXPECT_EQ(ui::findWidget(world, "nothing"), nullptr);
  EXPECT_EQ(ui::pathOf(&resume->object()), "Canvas/Pause/btnResume");
}

TEST_F(AutomationTest, ClickGoesThroughTheEventSystemOnTheNextFrame) {
  EXPECT_EQ(ui::click(world, "Canvas/Pause/btnResume"), "");
  // Still 0 because the click has only been queued as input; the event system delivers it in the
  // next frame.
  EXPECT_EQ(resumed, 0);
  frame();
  EXPECT_EQ(resumed, 1);
  // Errors name what went wrong.
  EXPECT_NE(ui::click(world, "btnMissing").find("no widget named \"btnMissing\""), std::string::npos);
  // Needs the full path, as the bare name would resolve to the shown button and be accepted.
  EXPECT_NE(ui::click(world, "Canvas/Other/btnResume").find("not shown"), std::string::npos);
  // A widget drawn over the button takes a player's touch, so the click is refused.
  Image* cover = ui::makeImage(&pause->object(), "cover", ui::Place::fill(), Vec4(0, 0, 0, 0.5f));
  std::string err = ui::click(world, "btnResume");
  EXPECT_NE(err.find("covered by \"Canvas/Pause/cover\""), std::string::npos) << err;
  cover->setRaycastTarget(false);
  EXPECT_EQ(ui::click(world, "btnResume/Text"), "");  // the label reaches its button
  frame();
  EXPECT_EQ(resumed, 2);
  // A disabled button is reached but does nothing, as for a player.
  resume->setInteractable(false);
  // Being disabled is no reason to refuse: the call succeeds, and the unchanged count below shows
  // that the button ignored it.
  EXPECT_EQ(ui::click(world, "btnResume"), "");
  frame();
  EXPECT_EQ(resumed, 2);
}

TEST_F(AutomationTest, PressHoldsUntilRelease) {
  EXPECT_EQ(ui::press(world, "btnThrottleW"), "");
  frame();
  EXPECT_TRUE(held);
  EXPECT_EQ(throttle->currentState(), Selectable::State::Pressed);
  // Half a second at 60 frames per second, with no further call needed to keep the button down.
  frame(30);
  EXPECT_TRUE(held);
  EXPECT_NE(ui::press(world, "btnThrottleW"), "");  // already held
  EXPECT_EQ(ui::release(world, "btnThrottleW"), "");
  frame();
  EXPECT_FALSE(held);
  EXPECT_NE(ui::release(world, "btnThrottleW").find("not pressed"), std::string::npos);
  // Two held at once, released one by one.
  bool resumeDown = false;
  // The listener refers to a local variable, so no press may reach this button after the test body
  // ends.
  EventTrigger::get(resume->object())->add(EventType::PointerDown, [&](const PointerEvent&) { resumeDown = true; });
  EXPECT_EQ(ui::press(world, "btnThrottleW"), "");
  // Both presses are made before a single frame, so each must keep a pointer of its own.
  EXPECT_EQ(ui::press(world, "btnResume"), "");
  frame();
  EXPECT_TRUE(held && resumeDown);
  EXPECT_EQ(ui::release(world, "btnResume"), "");
  frame();
  EXPECT_TRUE(held);
  EXPECT_EQ(resumed, 1);  // pressed and released on it: a click
  EXPECT_EQ(ui::release(world, "btnThrottleW"), "");
  frame();
  EXPECT_FALSE(held);
}

TEST_F(AutomationTest, ReadsTextsAndDumpsShownWidgets) {
  // The button's text comes from its child label, so naming either one gives the same string.
  EXPECT_EQ(ui::textOf(world, "btnResume"), std::optional<std::string>("RESUME"));
  EXPECT_EQ(ui::textOf(world, "Canvas/Pause/btnResume/Text"), std::optional<std::string>("RESUME"));
  EXPECT_EQ(ui::textOf(world, "nothing"), std::nullopt);
  Dropdown* d = ui::makeDropdown(&pause->object(), "dropCamera", ui::Place::at(Vec2(0, 1), Vec2(20, -20), Vec2(200, 40)),
                                 {"Near", "Far"});
  d->setValue(1);
  // No frame runs between these changes and the dump, so it has to read the widgets' present
  // state.
  resume->setInteractable(false);

  auto dump = ui::dumpUi(world);
  EXPECT_EQ(dump["screen"]["width"], 1280);
  std::map<std::string, nlohmann::ordered_json> byPath;
  // Keyed by path so that the checks don't depend on the order of widgets in the dump.
  for (auto& w : dump["widgets"]) byPath[w["path"].get<std::string>()] = w;
  // Stops the test here if the entry is missing, because operator[] would otherwise insert an
  // empty one.
  ASSERT_TRUE(byPath.count("Canvas/Pause/btnResume"));
  auto& r = byPath["Canvas/Pause/btnResume"];
  EXPECT_EQ(r["interactable"], false);
  EXPECT_EQ(r["state"], "disabled");
  EXPECT_EQ(r["kinds"], nlohmann::ordered_json::array({"Image", "Button"}));
  EXPECT_EQ(r["rect"]["w"], 200.0);
  // The button is centred at (640, 360 + 100) and measures 200 by 60, so its lower left corner is
  // at 640 - 100 = 540 and 460 - 30 = 430, with y counted upwards.
  EXPECT_EQ(r["rect"]["x"], 540.0);
  EXPECT_EQ(r["rect"]["y"], 430.0);
  EXPECT_EQ(byPath["Canvas/Pause/btnResume/Text"]["text"], "RESUME");
  auto& dd = byPath["Canvas/Pause/dropCamera"];
  EXPECT_EQ(dd["value"], 1);
  EXPECT_EQ(dd["options"], nlohmann::ordered_json::array({"Near", "Far"}));
  EXPECT_EQ(dd["expanded"], false);
  // The label follows the value: index 1 of the options is "Far".
  EXPECT_EQ(byPath["Canvas/Pause/dropCamera/Label"]["text"], "Far");
  // Hidden widgets are left out.
  EXPECT_FALSE(byPath.count("Canvas/Other/btnResume"));
}

}  // namespace
}  // namespace uitest
