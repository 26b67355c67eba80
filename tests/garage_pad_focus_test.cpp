// The garage's menus with a game pad alone (and the arrow keys): the focus's order on the home
// page, A pressing what has the focus, B going back, dialogs taking the focus on their obvious
// button and handing it back, and the focus ring following it.
#include <memory>

#include "engine/ui/focus_navigator.h"
#include "engine/ui/rect_transform.h"
#include "game/screens/garage/share_view_presenter.h"
#include "game/ui/focus_ring.h"
#include "garage_shell_fixture.h"
#include "platform/overlay_keys.h"

namespace garage_shell_test {
namespace {

using engine::Input;
using engine::PadButton;

class PadFocusTest : public GarageShellTest {
 protected:
  void SetUp() override {
    GarageShellTest::SetUp();
    // In the game's order: the focus, then the event system (a press of the focus lands in the
    // same frame), then the phone's overlays taking the key presses (the focus may be on an
    // overlay's button).
    events.reset();
    focus = std::make_unique<engine::FocusNavigator>(*world);
    events = std::make_unique<engine::EventSystem>(*world);
    platform::OverlayKeys::instance().detach(*world);
    platform::OverlayKeys::instance().attach(*world);
    ring = game::FocusRing::Of(*world);
    Input::setPadConnected(true);
    frame();
  }
  void TearDown() override {
    focus.reset();
    Input::reset();
    GarageShellTest::TearDown();
  }
  // A pad button pressed and let go.
  void pad(PadButton b) {
    Input::setPadButton(b, true);
    frame();
    Input::setPadButton(b, false);
    frame();
  }
  std::string focused() const {
    engine::Selectable* s = focus->focused();
    return s ? s->object().name() : "(none)";
  }

  std::unique_ptr<engine::FocusNavigator> focus;
  game::FocusRing* ring = nullptr;
};

TEST_F(PadFocusTest, TheDpadMovesTheFocusRoundTheHomePageInScreenOrder) {
  toGarage();
  frame(30);  // the page has slid in
  EXPECT_FALSE(focus->focusShown()) << "nothing shows before the pad is used";
  EXPECT_EQ(ring->Target(), nullptr);
  struct Step {
    PadButton press;
    const char* focused;
  };
  const Step steps[] = {
      {PadButton::DpadUp, "btnGoRace"},  // the first press shows the focus, on the page's obvious tile
      {PadButton::DpadUp, "_btnFreecoin"},    {PadButton::DpadUp, "_btnWheel"},
      {PadButton::DpadUp, "_btnGarage"},  // the top bar's tab above the column
      {PadButton::DpadLeft, "_btnPlay"},      {PadButton::DpadLeft, "_btnBack"},
      {PadButton::DpadLeft, "_btnBack"},  // nothing further that way: it stays
      {PadButton::DpadDown, "_btnSign"},      {PadButton::DpadDown, "_btnRank"},
      {PadButton::DpadRight, "_btnFreecoin"}, {PadButton::DpadDown, "btnGoRace"},
      {PadButton::DpadLeft, "_btnSetting"},   {PadButton::DpadDown, "_btnSetting"},
      {PadButton::DpadUp, "_btnRank"},
  };
  for (const Step& s : steps) {
    pad(s.press);
    EXPECT_EQ(focused(), s.focused) << "after " << engine::padButtonName(s.press);
  }
  // The arrow keys move it as the d-pad does.
  key(engine::Key::Right);
  EXPECT_EQ(focused(), "_btnFreecoin");
  // The ring is round the focused tile, clear of its edge.
  ASSERT_EQ(ring->Target(), &focus->focused()->object());
  const engine::UiRect tile = focus->focused()->rectTransform()->screenRect();
  const engine::UiRect line = ring->object().find("FocusRing/Line")->get<engine::RectTransform>()->screenRect();
  EXPECT_LT(line.x, tile.x);
  EXPECT_LT(line.y, tile.y);
  EXPECT_GT(line.x + line.w, tile.x + tile.w);
  EXPECT_GT(line.y + line.h, tile.y + tile.h);
  // A click: the player points now, and the focus hides until the pad is used again.
  Input::setMousePosition(engine::Vec2(640, 700));
  Input::setMouseButton(0, true);
  frame();
  Input::setMouseButton(0, false);
  frame();
  EXPECT_FALSE(focus->focusShown());
  EXPECT_EQ(ring->Target(), nullptr);
  // Back on the pad: the first press shows the focus on what was tapped last.
  tap("_btnPlay");
  pad(PadButton::DpadDown);
  EXPECT_EQ(focused(), "_btnPlay");
}

TEST_F(PadFocusTest, ADialogTakesTheFocusOnItsObviousButtonAndHandsItBackWhenItCloses) {
  toGarage();
  frame(30);
  pad(PadButton::DpadDown);  // shows the focus
  pad(PadButton::DpadLeft);
  ASSERT_EQ(focused(), "_btnSetting");
  pad(PadButton::A);
  frame(20);
  EXPECT_TRUE(visible("SetView")) << "A pressed the settings tile";
  EXPECT_EQ(focused(), "btnDone") << "the window's obvious button";
  pad(PadButton::DpadLeft);
  EXPECT_EQ(focused(), "btnEixt");
  pad(PadButton::DpadUp);
  EXPECT_EQ(focused(), "btnDynamicResolution") << "the focus stays inside the window: the page under it is covered";
  pad(PadButton::DpadUp);
  EXPECT_EQ(focused(), "dropScale");
  // A drop-down: A opens its list on the chosen option, the d-pad moves down it, A chooses and
  // the focus is back on the drop-down.
  auto* scale = focus->focused()->object().get<engine::Dropdown>();
  ASSERT_TRUE(scale);
  const int chosen = scale->value();
  pad(PadButton::A);
  ASSERT_TRUE(scale->isExpanded());
  EXPECT_EQ(focused(), "Item " + std::to_string(chosen));
  pad(PadButton::DpadDown);
  EXPECT_EQ(focused(), "Item " + std::to_string(chosen + 1));
  pad(PadButton::A);
  frame();
  EXPECT_FALSE(scale->isExpanded());
  EXPECT_EQ(scale->value(), chosen + 1);
  EXPECT_EQ(focused(), "dropScale");
  pad(PadButton::B);
  frame(20);
  EXPECT_FALSE(visible("SetView")) << "B closed it, as Escape does";
  EXPECT_EQ(focused(), "_btnSetting") << "back on the tile that opened it";
}

TEST_F(PadFocusTest, AAndBOnTheQuitQuestion) {
  toGarage();
  frame(30);
  pad(PadButton::DpadUp);
  pad(PadButton::B);  // the home page's back: ask to quit, after the exit's advert
  EXPECT_TRUE(ads().isShowingInterstitialAd());
  EXPECT_EQ(focused(), "btnCloseInterstitial") << "the advert's close button, its only one";
  pad(PadButton::A);
  ASSERT_TRUE(game::ShareViewPresenter::Instance->QuitShown());
  EXPECT_EQ(focused(), "btnYes") << "the question's obvious button, the one Enter presses";
  pad(PadButton::DpadLeft);
  EXPECT_EQ(focused(), "btnNo");
  pad(PadButton::A);
  EXPECT_FALSE(visible("ShareView")) << "A pressed STAY, where the focus is";
  EXPECT_FALSE(world->quitRequested());
  EXPECT_EQ(focused(), "btnGoRace");

  pad(PadButton::B);
  pad(PadButton::A);  // the advert closed
  ASSERT_TRUE(visible("ShareView"));
  pad(PadButton::B);
  EXPECT_FALSE(visible("ShareView")) << "B: the question closes";
  EXPECT_FALSE(world->quitRequested());

  // The keyboard too: with the focus shown, Enter presses the focused button, not the
  // question's obvious one.
  pad(PadButton::B);
  pad(PadButton::A);
  key(engine::Key::Left);
  ASSERT_EQ(focused(), "btnNo");
  key(engine::Key::Return);
  EXPECT_FALSE(visible("ShareView"));
  EXPECT_FALSE(world->quitRequested());
  pad(PadButton::B);
  pad(PadButton::A);
  EXPECT_EQ(focused(), "btnYes");
  pad(PadButton::A);  // QUIT has the focus
  EXPECT_TRUE(world->quitRequested());
}

}  // namespace
}  // namespace garage_shell_test
