// The screens' base: the one instance per screen class, button bindings, the hold-button
// listener, the component helper and the canvas match by aspect; and the screens' numbers.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "engine/ui/automation.h"
#include "game/ui/event_trigger_listener.h"
#include "game/ui/help.h"
#include "game/ui/number_format.h"
#include "game/ui/panel_base.h"
#include "ui_fixture.h"

namespace {

using engine::Object;
using engine::Vec2;
namespace ui = engine::ui;

// Two empty classes are enough: the base is a template over the screen class, so ScreenA and
// ScreenB each get their own Instance.
class ScreenA : public game::PanelBase<ScreenA> {};
class ScreenB : public game::PanelBase<ScreenB> {};

// Fixture for the panel tests; the buttons it makes hang under the canvas object, which is where
// the ui helpers' clicks and presses reach them by name.
class PanelTest : public uitest::UiTest {
 protected:
  PanelTest() { root = &canvas()->object(); }
  // The name is passed twice, first as the object name that clicks look up and again as the last
  // argument. Two buttons in one test need different names, and different places if they are not
  // to overlap at 120 by 60.
  engine::Button* button(const char* name, Vec2 at = Vec2(0)) {
    return ui::makeButton(root, name, ui::Place::centre(at, Vec2(120, 60)), name);
  }
  Object* root;
};

TEST_F(PanelTest, InstanceIsTheLatestScreenOfItsClassAndIsClearedWithIt) {
  Object* first = world.create("first");
  ScreenA* a1 = first->add<ScreenA>();
  EXPECT_EQ(ScreenA::Instance, a1);
  Object* second = world.create("second");
  ScreenA* a2 = second->add<ScreenA>();
  // The second object carries a screen of both classes, so destroying that one object later has to
  // clear both instances.
  ScreenB* b = second->add<ScreenB>();
  EXPECT_EQ(ScreenA::Instance, a2) << "the second screen of the class replaces the first";
  EXPECT_EQ(ScreenB::Instance, b) << "each class has its own";
  // The older screen goes first on purpose. Its teardown must compare Instance with itself before
  // clearing, because an unconditional reset would lose a2, which is still alive. Instance is read
  // after a frame has run.
  world.destroy(first);
  frame();
  EXPECT_EQ(ScreenA::Instance, a2) << "destroying an older screen leaves the newer one";
  world.destroy(second);
  frame();
  EXPECT_EQ(ScreenA::Instance, nullptr) << "a screen of an unloaded scene is never reached";
  EXPECT_EQ(ScreenB::Instance, nullptr);
}

TEST_F(PanelTest, BindingsCallInOrderWithTheirArgumentsOnEachClick) {
  engine::Button* btn = button("btnGo");
  Object* target = world.create("target");
  std::vector<std::string> calls;
  using P = game::PanelBase<ScreenA>;
  // Each RegisterBtn adds a handler to those already bound instead of replacing them, so this one
  // button collects six calls of different shapes, run in the order of binding.
  P::RegisterBtn(btn, game::RegisterNull([&] { calls.push_back("null"); }));
  P::RegisterBtn(btn, game::RegisterName([&](const std::string& n) { calls.push_back("name " + n); }));
  int num = 3;
  P::RegisterBtn(btn, game::RegisterNum([&](int32_t n) { calls.push_back("num " + std::to_string(n)); }), num);
  num = 9;  // the number is the one given at binding
  P::RegisterBtn(btn, game::RegisterBool([&](bool b) { calls.push_back(b ? "true" : "false"); }), true);
  // The object handler receives the target given at binding, not the object of the button that was
  // clicked.
  P::RegisterBtn(btn, game::RegisterGameObj([&](Object* go) { calls.push_back("go " + go->name()); }), target);
  P::RegisterBtn(btn, game::RegisterButton([&](engine::Button* b) { calls.push_back(b == btn ? "self" : "other"); }));
  // Binding to a null button must be a harmless no-op; "never" is missing from the expected list
  // below.
  P::RegisterBtn(nullptr, game::RegisterNull([&] { calls.push_back("never"); }));

  btn->object().setName("btnRenamed");  // the name is read at click time
  ASSERT_EQ(ui::click(world, "btnRenamed"), "");
  frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"null", "name btnRenamed", "num 3", "true", "go target", "self"}));
}

TEST_F(PanelTest, ListenerSlotsGetTheirObjectAndAnEmptySlotDoesNothing) {
  engine::Button* btn = button("btnHold");
  // The first Get adds the listener and later calls return that same one. The general component
  // helper must find it too, and the count of one shows that no lookup added a duplicate.
  auto* l = game::EventTriggerListener::Get(&btn->object());
  EXPECT_EQ(game::EventTriggerListener::Get(&btn->object()), l) << "Get finds the listener it added";
  EXPECT_EQ(game::Help::GetOrCreateComponent<game::EventTriggerListener>(&btn->object()), l);
  EXPECT_EQ(btn->object().getAll<game::EventTriggerListener>().size(), 1u);

  std::vector<std::string> log;
  // A slot holds one callback, unlike a button binding, so assigning again discards the earlier
  // function.
  l->onDown = [&](Object* go) { log.push_back("first down " + go->name()); };
  l->onDown = [&](Object* go) { log.push_back("down " + go->name()); };  // replaces the first
  l->onUp = [&](Object* go) { log.push_back("up " + go->name()); };
  ASSERT_EQ(ui::press(world, "btnHold"), "");
  frame();
  ASSERT_EQ(ui::release(world, "btnHold"), "");
  frame();
  // onClick, onEnter, onExit were never set: the click, entry and exit pass silently.
  EXPECT_EQ(log, (std::vector<std::string>{"down btnHold", "up btnHold"}));
}

TEST(CanvasMatchTest, BelowTheThresholdFitsTheWidthFromItTheHeight) {
  struct Case {
    float w, h, threshold, match;
  };
  for (Case c : {Case{1708, 960, game::kAspect854x480, 1}, Case{854, 480, game::kAspect854x480, 1},
                 Case{1280, 720, game::kAspect854x480, 0}, Case{1280, 720, game::kAspect16x9, 1},
                 Case{1024, 768, game::kAspect16x9, 0}, Case{2400, 1080, game::kAspect854x480, 1}})
    EXPECT_EQ(game::AspectMatchValue(c.w, c.h, c.threshold), c.match) << c.w << "x" << c.h;
}

TEST_F(PanelTest, MatchSetsTheScalerOfTheScreensParent) {
  Object* screen = world.create("Screen", root);
  // The screen size has to be set before the call, which works out the match from it, stores it in
  // the scaler found above the screen and returns it.
  engine::Device::setScreenSize(1708, 960);
  EXPECT_EQ(game::MatchCanvasAspect(*screen, game::kAspect854x480), 1);
  EXPECT_EQ(root->get<engine::CanvasScaler>()->matchWidthOrHeight(), 1);
  engine::Device::setScreenSize(1280, 720);
  EXPECT_EQ(game::MatchCanvasAspect(*screen, game::kAspect854x480), 0);
  EXPECT_EQ(root->get<engine::CanvasScaler>()->matchWidthOrHeight(), 0);
  // An object without a parent has no scaler to set; -1 tells this apart from the real results 0
  // and 1.
  EXPECT_EQ(game::MatchCanvasAspect(*world.create("loose"), game::kAspect854x480), -1) << "no scaler above";
}

TEST(NumberFormatTest, FixedDecimalsAndDigitsRoundHalvesAwayFromZero) {
  struct Case {
    float v;
    int decimals;
    const char* fixed;
  };
  // 7.25 to one decimal is a tie and gives 7.3, and -2.25 gives -2.3, away from zero on both
  // sides. -0.04 rounds to zero and must lose its minus sign.
  for (Case c : {Case{7.25f, 1, "7.3"}, Case{12.345f, 1, "12.3"}, Case{1.234f, 2, "1.23"}, Case{2.675f, 2, "2.68"},
                 Case{0, 1, "0.0"}, Case{-0.04f, 1, "0.0"}, Case{-2.25f, 1, "-2.3"}, Case{3, 2, "3.00"}})
    EXPECT_EQ(game::Fixed(c.v, c.decimals), c.fixed) << c.v;
  struct D {
    float v;
    const char* digits;
  };
  // The second argument is a minimum width: 5.4 becomes 5 and is padded to "05", while 99.6 rounds
  // to 100 and keeps its three digits.
  for (D d : {D{0, "00"}, D{5.4f, "05"}, D{74.5f, "75"}, D{75, "75"}, D{200, "200"}, D{99.6f, "100"}})
    EXPECT_EQ(game::Digits(d.v, 2), d.digits) << d.v;
}

// The read-outs round the float's shortest decimal ("2.675" rounds up although the float is
// a hair below it); a sweep of speeds and distances, halves among them, against that rule.
TEST(NumberFormatTest, RoundingMatchesTheShortestDecimalAcrossTheRange) {
  // Works the rule out independently of the game's code. For 2.675f at two decimals: the shortest
  // text "2.675", times 100 is 267.5, rounded to 268, printed as "2.68".
  auto reference = [](float v, int decimals) {
    char buf[64];
    // to_chars writes no terminator, so one byte is held back for it.
    auto end = std::to_chars(buf, buf + sizeof buf - 1, v).ptr;
    *end = '\0';
    long double exact = std::strtold(buf, nullptr);
    long double scaled = exact * std::pow(10.0L, decimals);
    // Scaling can leave a tiny error that pushes a tie off its half. Printing 15 significant
    // digits and reading them back restores the exact .5 before rounding.
    std::snprintf(buf, sizeof buf, "%.15Lg", scaled);
    long double r = std::round(std::strtold(buf, nullptr));
    // A negative value that rounds to zero gives -0, which would print with a sign; it is replaced
    // by plain zero.
    std::snprintf(buf, sizeof buf, "%.*Lf", decimals, (r == 0 ? 0.0L : r) / std::pow(10.0L, decimals));
    return std::string(buf);
  };
  // The sweep covers -100 to 100 in the first series and -274 to 274 in the second. ASSERT stops
  // at the first mismatch instead of reporting thousands.
  for (int i = -20000; i <= 20000; ++i) {
    const float halves = static_cast<float>(i) * 0.005f;  // every hundredth and half-hundredth
    const float odd = static_cast<float>(i) * 0.0137f;
    for (float v : {halves, odd}) {
      ASSERT_EQ(game::Fixed(v, 2), reference(v, 2)) << v;
      ASSERT_EQ(game::Fixed(v, 1), reference(v, 1)) << v;
    }
  }
}

}  // namespace
