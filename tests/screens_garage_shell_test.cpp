// The title menu and the garage's shell, pressed as a player would: the title and its one
// load of the garage, quitting through the confirmation, the top bar's pages, counters and
// free coins, the message window's timing, the daily sign-in panel, the lucky wheel, the
// settings window and the keys (Escape and Enter) over all of them.
#include <sqlite3.h>

#include <cmath>
#include <filesystem>

#include "engine/render/render_scale.h"
#include "engine/store/kv_store.h"
#include "game/core/game_mgr.h"
#include "game/profile/car_manager.h"
#include "game/profile/render_scale_setting.h"
#include "game/profile/set_manager.h"
#include "game/profile/sign.h"
#include "game/screens/garage/bonus.h"
#include "game/screens/garage/car_top_ui.h"
#include "game/screens/garage/gargae_main_view.h"
#include "game/screens/garage/menu_view_presenter.h"
#include "game/screens/garage/message_window.h"
#include "game/screens/garage/popularize_view_presenter.h"
#include "game/screens/garage/set_view_presenter.h"
#include "game/screens/garage/share_view_presenter.h"
#include "game/screens/garage/sign_panel.h"
#include "game/screens/garage/top_panel_manager.h"
#include "game/services/game_manager.h"
#include "game/ui/panel_animations.h"
#include "garage_shell_fixture.h"
#include "platform/desktop_host.h"

namespace garage_shell_test {
namespace {

using game::TopPanelManager;

TopPanelManager* top() { return TopPanelManager::Instance; }

// The coin balance as the profile file holds it now, read through a connection of its own: what
// a game killed at this moment would start with.
int committedCoinsIn(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  int coins = -1;
  if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'STR_COINS'", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      coins = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return coins;
}
game::MessageWindow* message() { return game::MessageWindow::Instance; }
game::Bonus* wheel() { return game::Bonus::Instance; }

// ---------------------------------------------------------------- the title

TEST_F(GarageShellTest, TheGameOpensOnTheTitleAndPlayLoadsTheGarageOnce) {
  EXPECT_EQ(world->activeScene(), "Start");
  EXPECT_TRUE(visible("btnPlay"));
  EXPECT_EQ(analytics("GameStart"), 1);
  EXPECT_EQ(game::GameYm::gameState, game::GameStateYm::MENU);

  // A run left while paused does not leave the title frozen.
  engine::Time::setScale(0);
  world->loadScene("Start");
  frame();
  EXPECT_EQ(engine::Time::scale(), 1);

  // The press as the button passes it on (the garage may replace the title within the frame).
  auto* menu = game::MenuViewPresenter::Instance;
  menu->btnPlay->press();
  EXPECT_TRUE(visible("LoadingCover"));
  EXPECT_FALSE(visible("btnPlay"));
  auto load = menu->operation;
  ASSERT_TRUE(load);
  menu->OnBtnPlayClick();
  EXPECT_EQ(menu->operation, load) << "one load";
  for (int i = 0; i < 120 && world->activeScene() != "Garage"; ++i) frame();
  ASSERT_EQ(world->activeScene(), "Garage");
  frame(2);
  EXPECT_TRUE(visible("_btnSign")) << "the garage opens on its home page";
  EXPECT_TRUE(game::PanelIn(top()->panels[0]));
  EXPECT_FALSE(game::PanelIn(top()->panels[1]));
}

TEST_F(GarageShellTest, QuittingAsksFirstThenCommitsTheProfileAndEnds) {
  key(engine::Key::Escape);
  EXPECT_TRUE(visible("ShareView"));
  EXPECT_EQ(text("ShareView/ShareCard/Title"), "QUIT");
  EXPECT_TRUE(visible("btnYes") && visible("btnNo"));
  EXPECT_EQ(analytics("ExitGame"), 1);
  EXPECT_TRUE(ads().isShowingInterstitialAd()) << "the exit shows a full-screen advert first";

  tap("btnCloseInterstitial");  // the exit's full-screen advert, closed by the player
  key(engine::Key::Escape);
  EXPECT_FALSE(visible("ShareView")) << "Escape closes the question";
  EXPECT_FALSE(world->quitRequested());

  tap("btnMore");
  EXPECT_EQ(text("ShareView/ShareCard/Title"), "MORE");
  EXPECT_FALSE(visible("btnYes") || visible("btnNo")) << "the more-games face has no yes or no";
  tap("btnClose");
  EXPECT_FALSE(visible("ShareView"));

  // Something written but not yet committed is committed by quitting.
  store->setInt("probe", 7);
  tap("btnExit");
  tap("btnCloseInterstitial");
  tap("btnNo");
  EXPECT_FALSE(world->quitRequested());
  tap("btnExit");
  tap("btnCloseInterstitial");
  key(engine::Key::Return);  // the question's obvious button: quit
  EXPECT_TRUE(world->quitRequested());
  engine::KeyValueStore reader(dir / "profile.db");
  EXPECT_EQ(reader.getInt("probe"), 7);
}

// ---------------------------------------------------------------- the top bar

TEST_F(GarageShellTest, TheTabsSlideBetweenThePagesAndMoveTheHighlight) {
  toGarage();
  auto label = [&](int tab) { return top()->buttons[tab]->child(0)->get<engine::Graphic>()->color(); };
  EXPECT_EQ(label(0), TopPanelManager::kTabOn);
  EXPECT_EQ(label(1), TopPanelManager::kTabOff);

  tap("TopBar/_btnGarage");
  EXPECT_TRUE(game::PanelIn(top()->panels[1]));
  EXPECT_FALSE(game::PanelIn(top()->panels[0]));
  EXPECT_EQ(label(1), TopPanelManager::kTabOn);
  EXPECT_FALSE(top()->buttons[0]->child(1)->get<engine::Graphic>()->enabled());
  seconds(0.5);
  EXPECT_FALSE(visible("_btnSign")) << "the home page is gone once it has slid out";
  auto* group = top()->panels[1]->get<engine::CanvasGroup>();
  EXPECT_EQ(group->alpha(), 1);

  // The same tab again: no page animation.
  auto* anim = top()->panels[1]->get<engine::Animator>();
  const float t = anim->stateTime();
  tap("TopBar/_btnGarage");
  EXPECT_EQ(anim->stateTime(), t) << "Panel In was not started again";

  tap("_btnPlay");
  EXPECT_TRUE(game::PanelIn(top()->panels[0]));
  seconds(0.5);
  EXPECT_TRUE(visible("_btnSign"));
  EXPECT_FALSE(visible("CarTopUI")) << "the sub-tab bar goes with the car page";
}

TEST_F(GarageShellTest, FreeCoinsFromThePlusButtonRefreshTheCounterWithTheBurst) {
  toGarage();
  seconds(1.5);
  const int before = coins();
  EXPECT_EQ(text("_textcoin"), std::to_string(before));
  tap("_btnMm");
  EXPECT_TRUE(message()->OfferShowing());
  tap("btnFree");
  EXPECT_EQ(coins(), before + 3000);
  EXPECT_EQ(text("_textcoin"), std::to_string(before + 3000));
  EXPECT_TRUE(top()->goldCoinsPF->activeSelf()) << "the coin burst";
  seconds(1.2);
  EXPECT_FALSE(top()->goldCoinsPF->activeSelf()) << "the burst hides itself";

  // Without a video ready the offer stays until it is closed.
  ads().setFill(platform::AdFill::None);
  tap("_btnMm");
  tap("btnFree");
  EXPECT_EQ(coins(), before + 3000);
  EXPECT_TRUE(message()->OfferShowing());
  tap("btnCanel");
  EXPECT_FALSE(message()->OfferShowing());
}

// The host's own network played the video and its reward message pays: the player is told as
// for any video, and the offer that asked for it goes.
TEST_F(GarageShellTest, AHostRewardForTheOffersVideoShowsTheToastInTheOffersPlace) {
  toGarage();
  ads().setFill(platform::AdFill::Fail);
  tap("_btnMm");
  tap("btnFree");
  const int before = coins();
  platform::DesktopHost::instance().sendMessage("AdmobReward");
  frame();
  EXPECT_EQ(coins(), before + 3000);
  EXPECT_FALSE(message()->OfferShowing());
  EXPECT_TRUE(message()->ToastShowing());
  EXPECT_EQ(message()->LastToast(), "+3000");
}

TEST_F(GarageShellTest, TheCountersRollUpAndComeBackToTheBalanceAfterSpendingElsewhere) {
  setCoins(2500);
  toGarage();
  EXPECT_EQ(text("_textcoin"), "0") << "the counter starts from what the layout shows";
  seconds(0.5);
  const long halfway = std::stol(text("_textcoin"));
  EXPECT_GT(halfway, 0);
  EXPECT_LT(halfway, 2500);
  seconds(1);
  EXPECT_EQ(text("_textcoin"), "2500");

  // A page that keeps its own coin text spends; the top bar follows without being told.
  ASSERT_TRUE(game::PlayerManager::Instance->GetCoins(1000));
  frame();
  EXPECT_EQ(text("_textcoin"), "1500");
  // A roll asked for below what is shown writes the balance at once.
  top()->_textcoin->setText("9999");
  top()->UpdateCoinsWithAni(1);
  EXPECT_EQ(text("_textcoin"), "1500");
}

// Coins spent (a spin of the lucky wheel) or earned while the opening roll is under way: the
// counter lands on the balance as it is, never on the one the roll set out for.
TEST_F(GarageShellTest, ACounterRollingWhenTheBalanceMovesLandsOnTheNewBalance) {
  struct Case {
    const char* name;
    int change;
  };
  for (Case c : {Case{"spent", -2000}, Case{"earned", 3000}}) {
    SCOPED_TRACE(c.name);
    setCoins(2500);
    toGarage();
    seconds(0.5);
    ASSERT_LT(std::stol(text("_textcoin")), 2500) << "mid-roll";
    if (c.change < 0)
      ASSERT_TRUE(game::PlayerManager::Instance->GetCoins(-c.change));
    else
      game::PlayerManager::Instance->AddCoins(c.change);
    const long balance = 2500 + c.change;
    long highest = 0;
    for (int i = 0; i < 90; ++i) {
      frame();
      highest = std::max(highest, std::stol(text("_textcoin")));
    }
    EXPECT_LE(highest, balance) << "the counter never passed the balance";
    EXPECT_EQ(text("_textcoin"), std::to_string(balance));
    world->loadScene("Start");
    frame();
  }
}

TEST_F(GarageShellTest, TheBackButtonLeavesTheGarageForTheTitle) {
  toGarage();
  top()->_btnBack->press();  // as the button passes it on (the title may replace the garage within the frame)
  EXPECT_TRUE(top()->operation);
  for (int i = 0; i < 120 && world->activeScene() != "Start"; ++i) frame();
  EXPECT_EQ(world->activeScene(), "Start");
  frame();
  EXPECT_TRUE(visible("btnPlay"));
  EXPECT_EQ(message(), nullptr) << "toasts asked for now are dropped, not sent to a gone window";
}

// ---------------------------------------------------------------- the message window

TEST_F(GarageShellTest, ATaostHidesTwoSecondsAfterTheLastOneAndReplacesTheOffer) {
  toGarage();
  message()->ShowMessageTangKuang(nullptr, top());
  message()->ShowMessageTusi("first");
  EXPECT_FALSE(message()->OfferShowing()) << "a toast closes the offer";
  seconds(1);
  message()->ShowMessageTusi("second");
  EXPECT_EQ(text("txtMessageTuSi"), "second");
  seconds(1.5);
  EXPECT_TRUE(message()->ToastShowing()) << "2.5 s after the first, 1.5 s after the second";
  seconds(0.6);
  EXPECT_FALSE(message()->ToastShowing());
  EXPECT_FALSE(visible("tusi"));
}

// ---------------------------------------------------------------- the daily sign-in

class SignTest : public GarageShellTest {
 protected:
  void SetUp() override {
    engine::Device::setLocalNow(engine::DateTime{2025, 6, 9, 10, 0, 0});
    GarageShellTest::SetUp();
  }
  game::SignPanel* panel() { return game::Sign::Insetace->get<game::SignPanel>(); }
  int marks(bool claimed) {
    int n = 0;
    for (int i = 0; i < 7; ++i) n += (claimed ? panel()->Geteds[i] : panel()->Locked[i])->object().activeSelf() ? 1 : 0;
    return n;
  }
};

TEST_F(SignTest, TheFirstClaimGivesFiveKeysAndTheCountersRollToTheNewBalance) {
  toGarage();
  EXPECT_FALSE(panel()->Shown()) << "with the game alone the panel waits for its button";
  seconds(1.5);
  const int keysBefore = keys();
  tap("_btnSign");
  EXPECT_TRUE(panel()->Shown());
  EXPECT_TRUE(panel()->ClaimButtonShown());
  EXPECT_EQ(marks(true), 0);
  EXPECT_EQ(marks(false), 6) << "day 1 is open, the other six locked";
  seconds(0.1);
  EXPECT_NEAR(std::abs(engine::deltaAngle(0, panel()->Geteds[6]->object().parent()->localEulerAngles().y)), 90, 1)
      << "the last card still waits to turn in";
  seconds(1.5);
  EXPECT_NEAR(engine::deltaAngle(0, panel()->Geteds[6]->object().parent()->localEulerAngles().y), 0, 0.5f);

  tap("btnSign");
  EXPECT_EQ(keys(), keysBefore + 5);
  EXPECT_EQ(text("txtMessageTuSi"), "+ 5 Keys");
  EXPECT_FALSE(panel()->Shown());
  EXPECT_EQ(store->getInt("SIGNNUM"), 1);
  EXPECT_EQ(text("_textTickets"), std::to_string(keysBefore)) << "the roll waits a second";
  seconds(2.2);
  EXPECT_EQ(text("_textTickets"), std::to_string(keysBefore + 5));

  // The same day: the card is claimed and the button stays away.
  tap("_btnSign");
  EXPECT_EQ(marks(true), 1);
  EXPECT_EQ(marks(false), 6);
  EXPECT_FALSE(panel()->ClaimButtonShown());
  seconds(3);
  EXPECT_FALSE(panel()->ClaimButtonShown());
  key(engine::Key::Escape);
  EXPECT_FALSE(panel()->Shown());
}

TEST_F(SignTest, TheSeventhClaimUnlocksTheCarAndLeavesNoButton) {
  store->setInt("SIGNNUM", 6);
  store->setInt("Day_STR", 7);
  store->setInt("Month_STR", 6);
  store->setInt("Year_STR", 2025);
  auto* car = game::CarManager::Instance->cars[game::Sign::RewardCarId].get();
  ASSERT_TRUE(car->Locked());
  toGarage();
  tap("_btnSign");
  ASSERT_TRUE(panel()->ClaimButtonShown()) << "a day has passed";
  tap("btnSign");
  EXPECT_FALSE(car->Locked());
  EXPECT_EQ(text("txtMessageTuSi"), "Log_in_7_days_to_get_Voriza");
  engine::Device::setLocalNow(engine::DateTime{2025, 6, 12, 10, 0, 0});
  tap("_btnSign");
  EXPECT_EQ(marks(true), 7);
  EXPECT_EQ(marks(false), 0);
  seconds(3);
  EXPECT_FALSE(panel()->ClaimButtonShown());
}

TEST_F(SignTest, TheGarageOpensThePanelByItselfOnlyWhenTheFirstRunKeySaysSo) {
  store->setInt(game::GargaeMainView::kFirstFirst, 0);
  toGarage();
  EXPECT_TRUE(panel()->Shown());
}

// ---------------------------------------------------------------- the lucky wheel

TEST_F(GarageShellTest, ASpinCostsTwoThousandLocksTheButtonsAndPaysThePrizeUnderThePointer) {
  setCoins(2000);
  toGarage();
  seconds(1.5);  // the top bar's opening roll-up of the counters is over
  tap("_btnWheel");
  seconds(0.4);
  ASSERT_TRUE(wheel()->Shown());
  EXPECT_TRUE(visible("btnFreeChance")) << "a video is ready";
  engine::Object* disc = wheel()->imgBonus[0]->object().parent();
  tap("btnStart");
  // The price and the prize commit together as the spin starts (a game killed mid-spin keeps
  // both); the top bar shows the price paid and leaves the prize out until the disc stops.
  const int committed = committedCoinsIn(dir / "profile.db");
  const int held = coins();
  EXPECT_EQ(committed, held);
  EXPECT_EQ(text("_textcoin"), "0") << "paid at once";
  EXPECT_FALSE(wheel()->IsOK());
  EXPECT_FALSE(wheel()->btnStart->interactable());
  EXPECT_FALSE(wheel()->btnFreeChance->interactable());
  EXPECT_GE(wheel()->LastSeconds(), 8);
  EXPECT_LE(wheel()->LastSeconds(), 11);
  EXPECT_GE(wheel()->LastPeak(), 1200);
  EXPECT_LT(wheel()->LastPeak(), 1600);
  seconds(1);
  const float early = disc->localEulerAngles().z;
  seconds(0.1);
  EXPECT_NE(disc->localEulerAngles().z, early) << "the disc visibly turns";
  wheel()->OnBtnStartClick();
  EXPECT_EQ(coins(), held) << "a press during the spin is ignored";
  EXPECT_EQ(text("_textcoin"), "0");

  // Closing the panel only hides it: the spin runs on and pays.
  tap("BonusCard/btnClose");
  double spun = 1.1;
  while (!wheel()->IsOK() && spun < 13) {
    seconds(0.5);
    spun += 0.5;
  }
  ASSERT_TRUE(wheel()->IsOK());
  EXPECT_GE(spun, 8);
  const int id = wheel()->CheckAngle();
  const auto& prize = game::Bonus::Prizes()[static_cast<size_t>(id)];
  EXPECT_EQ(held, prize.coins) << "the prize committed at the start is the one under the pointer";
  EXPECT_EQ(coins(), prize.coins);
  EXPECT_EQ(game::PlayerManager::Instance->Tickets(), 10 + prize.keys);
  EXPECT_EQ(text("txtMessageTuSi"), game::Bonus::PrizeToast(id));
  seconds(2.5);
  EXPECT_EQ(text("_textcoin"), std::to_string(prize.coins)) << "the counter rolls up to the prize";
  EXPECT_TRUE(wheel()->btnStart->interactable());
  const float rest = disc->localEulerAngles().z;
  seconds(0.5);
  EXPECT_EQ(disc->localEulerAngles().z, rest) << "at rest";
}

TEST_F(GarageShellTest, ASpinOneCoinShortIsRefused) {
  setCoins(1999);
  toGarage();
  tap("_btnWheel");
  seconds(0.4);
  tap("btnStart");
  EXPECT_TRUE(wheel()->IsOK());
  EXPECT_EQ(coins(), 1999);
  EXPECT_EQ(text("txtMessageTuSi"), "NOT_Enough_Diamond");
  key(engine::Key::Escape);
  seconds(0.4);
  EXPECT_FALSE(wheel()->Shown());
}

TEST_F(GarageShellTest, TheWheelsPrizeIsThePictureNearestThePointerTheLowerIdOnATie) {
  toGarage();
  game::Bonus* b = wheel();
  // Turn the disc so the pointer looks exactly between prizes 2 and 3.
  engine::Object* disc = b->imgBonus[0]->object().parent();
  disc->setLocalEulerAngles(engine::Vec3(0, 0, 90 + 22.5f));
  EXPECT_EQ(b->CheckAngle(), 2);
  disc->setLocalEulerAngles(engine::Vec3(0, 0, 90 + 30));
  EXPECT_EQ(b->CheckAngle(), 3);
  disc->setLocalEulerAngles(engine::Vec3(0, 0, 0));
  EXPECT_EQ(b->CheckAngle(), 0);
}

// ---------------------------------------------------------------- settings and promotion

TEST_F(GarageShellTest, SettingsShowTheStoredChoicesAndEveryToggleIsStored) {
  game::SetManager::Instance->ControlType(2);
  game::SetManager::Instance->CameraType(3);
  toGarage();
  tap("_btnSetting");
  auto* set = game::SetViewPresenter::Instance;
  EXPECT_TRUE(set->Shown());
  EXPECT_EQ(set->dropControl->value(), 2);
  EXPECT_EQ(set->dropCamera->value(), 3);
  EXPECT_TRUE(visible("SetView/imgSet/btnSound/On"));
  tap("btnSound");
  EXPECT_TRUE(game::SetManager::Instance->SoundMute());
  EXPECT_TRUE(visible("btnSound/Off"));
  tap("btnSound");
  EXPECT_FALSE(game::SetManager::Instance->SoundMute());
  EXPECT_TRUE(visible("btnSound/On"));
  tap("btnMirrors");
  EXPECT_FALSE(game::SetManager::Instance->UseMirrors());
  EXPECT_EQ(store->getString(game::Set::STR_MIRRORS), "false");

  tap("dropControl");
  EXPECT_TRUE(set->dropControl->isExpanded());
  key(engine::Key::Escape);
  EXPECT_FALSE(set->dropControl->isExpanded()) << "Escape closes the list first";
  EXPECT_TRUE(set->Shown());
  tap("dropControl");
  tap("dropControl/Dropdown List/Viewport/Content/Item 1");
  EXPECT_EQ(game::SetManager::Instance->ControlType(), 1);

  tap("btnEixt");
  EXPECT_TRUE(game::ShareViewPresenter::Instance->QuitShown()) << "never quits directly";
  EXPECT_FALSE(world->quitRequested());
  key(engine::Key::Escape);  // the exit's advert in front
  key(engine::Key::Escape);  // the question
  EXPECT_TRUE(set->Shown());
  key(engine::Key::Escape);
  EXPECT_FALSE(set->Shown());
}

// The resolution list: what is chosen is stored and drawn at once; automatic leaves the
// renderer's own choice; a stored value reads as the nearest entry of the list.
TEST_F(GarageShellTest, TheResolutionChoiceIsStoredAndAppliedAtOnce) {
  struct Case {
    int item;      // tapped in the list
    int stored;    // "STR_RENDER_SCALE" afterwards
    float scale;   // RenderScale::current(), the automatic scale being 1
  };
  const Case cases[] = {{3, 75, 0.75f}, {0, 0, 1.0f}, {1, 100, 1.0f}, {4, 60, 0.6f}};
  engine::RenderScale::setAutomatic(1.0f);
  toGarage();
  tap("_btnSetting");
  auto* set = game::SetViewPresenter::Instance;
  EXPECT_EQ(set->dropScale->value(), 0) << "automatic on a fresh profile";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    tap("dropScale");
    tap("dropScale/Dropdown List/Viewport/Content/Item " + std::to_string(c.item));
    EXPECT_EQ(store->getInt(game::RenderScaleSetting::STR_RENDER_SCALE), c.stored);
    EXPECT_FLOAT_EQ(engine::RenderScale::current(), c.scale);
  }
  struct Stored {
    int value;  // a value found in the store
    int item;   // the entry shown for it
  };
  const Stored stored[] = {{80, 2}, {70, 3}, {20, 4}, {130, 1}, {-5, 0}};
  for (const Stored& c : stored) {
    SCOPED_TRACE(c.value);
    store->setInt(game::RenderScaleSetting::STR_RENDER_SCALE, c.value);
    EXPECT_EQ(game::RenderScaleSetting::Index(), c.item);
  }
  engine::RenderScale::choose(std::nullopt);
}

// Dynamic resolution: unset, the switch shows the GL's automatic answer; a tap stores the
// other answer and applies it at once; a damaged stored value reads as unset.
TEST_F(GarageShellTest, TheDynamicResolutionSwitchShowsWhatIsInForceAndStoresTheOther) {
  struct Case {
    bool automatic;  // the GL's answer (on for a software rasteriser)
    const char* shownFirst;
    const char* stored;  // "STR_DYNAMIC_RESOLUTION" after a tap
    const char* shownAfter;
  };
  const Case cases[] = {{true, "On", "false", "Off"}, {false, "Off", "true", "On"}};
  toGarage();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.automatic);
    engine::RenderScale::chooseDynamic(std::nullopt);
    store->deleteKey(game::RenderScaleSetting::STR_DYNAMIC_RESOLUTION);
    engine::RenderScale::setDynamicAutomatic(c.automatic);
    tap("_btnSetting");
    EXPECT_TRUE(visible(std::string("btnDynamicResolution/") + c.shownFirst));
    tap("btnDynamicResolution");
    EXPECT_EQ(store->getString(game::RenderScaleSetting::STR_DYNAMIC_RESOLUTION), c.stored);
    EXPECT_EQ(engine::RenderScale::dynamic(), !c.automatic);
    EXPECT_TRUE(visible(std::string("btnDynamicResolution/") + c.shownAfter));
    game::SetViewPresenter::Instance->HidePanel();
  }
  const std::pair<const char*, std::optional<bool>> stored[] = {
      {"true", true}, {"false", false}, {"True", std::nullopt}, {"1", std::nullopt}};
  for (const auto& [text, reads] : stored) {
    SCOPED_TRACE(text);
    store->setString(game::RenderScaleSetting::STR_DYNAMIC_RESOLUTION, text);
    EXPECT_EQ(game::RenderScaleSetting::StoredDynamic(), reads);
  }
  engine::RenderScale::chooseDynamic(std::nullopt);
  engine::RenderScale::setDynamicAutomatic(false);
}

TEST_F(GarageShellTest, ThePromotionShowsOnTheFirstThreeRequestsOfARunOnly) {
  toGarage();
  auto* promo = game::PopularizeViewPresenter::Instance;
  for (int i = 0; i < 3; ++i) {
    promo->ShowPanel();
    EXPECT_TRUE(promo->Shown()) << i;
    tap("PopularizeView/PromoCard/btnClose");
    EXPECT_FALSE(promo->Shown());
  }
  promo->ShowPanel();
  EXPECT_FALSE(promo->Shown());
}

// ---------------------------------------------------------------- the car page's sub-tabs

TEST_F(GarageShellTest, TheMapAndModeTabsRefuseALockedCarAndAModeNeedsTheMapListFirst) {
  toGarage();
  tap("TopBar/_btnGarage");
  seconds(0.5);
  auto* sub = game::CarTopUI::Instance;
  EXPECT_EQ(sub->Highlighted(), 0);
  tap("btnNextCar");
  tap("btnNextCar");
  ASSERT_TRUE(game::CarManager::Instance->currentCar->Locked());
  tap("_btnMap");
  EXPECT_EQ(text("txtMessageTuSi"), game::CarTopUI::kUnlockFirst);
  EXPECT_EQ(sub->Highlighted(), 0);
  EXPECT_FALSE(visible("imgScene"));
  tap("_btnModel");
  EXPECT_FALSE(visible("imgScene"));

  tap("btnPreCar");
  tap("btnPreCar");
  ASSERT_FALSE(game::CarManager::Instance->currentCar->Locked());
  tap("_btnModel");
  EXPECT_TRUE(visible("imgScene")) << "the mode tab from the car page opens the map list";
  EXPECT_EQ(sub->Highlighted(), 1);
  tap("_btnModel");
  EXPECT_TRUE(visible("imgType"));
  EXPECT_EQ(sub->Highlighted(), 2);
  tap("CarTopUI/_btnGarage");
  EXPECT_FALSE(visible("imgType"));
  EXPECT_EQ(sub->Highlighted(), 0);
}

// ---------------------------------------------------------------- keys

TEST_F(GarageShellTest, EscapeClosesTheTopDialogGoesBackAPageAndOnTheHomePageAsksToQuit) {
  toGarage();
  tap("_btnSetting");
  top()->OnBtnMmClick();  // the offer over the settings
  key(engine::Key::Escape);
  EXPECT_FALSE(message()->OfferShowing());
  EXPECT_TRUE(game::SetViewPresenter::Instance->Shown()) << "one press, one dialog";
  key(engine::Key::Escape);
  EXPECT_FALSE(game::SetViewPresenter::Instance->Shown());

  tap("TopBar/_btnGarage");
  key(engine::Key::Escape);
  EXPECT_TRUE(game::PanelIn(top()->panels[0])) << "back from the car page to the home page";
  EXPECT_FALSE(game::ShareViewPresenter::Instance->Shown());
  seconds(0.5);
  key(engine::Key::Escape);
  EXPECT_TRUE(game::ShareViewPresenter::Instance->QuitShown());
  tap("btnCloseInterstitial");

  // Enter presses the open offer's obvious button.
  key(engine::Key::Escape);
  EXPECT_FALSE(game::ShareViewPresenter::Instance->Shown());
  tap("_btnMm");
  const int before = coins();
  key(engine::Key::Return);
  EXPECT_EQ(coins(), before + 3000);
}

}  // namespace
}  // namespace garage_shell_test
