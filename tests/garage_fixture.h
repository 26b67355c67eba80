#pragma once
// The game's own garage scene ("Garage", in the tabbed or the single-screen layout) on a fresh
// profile, headless on a 1280x720 screen with the UI event system, so tests press the pages'
// buttons by name as a player would; rewarded videos complete at once.
#include <string>

#include "content_fixture.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/device.h"
#include "engine/ui/automation.h"
#include "engine/ui/event_system.h"
#include "game/core/sound_manager.h"
#include "game/profile/car_manager.h"
#include "game/profile/map_manager.h"
#include "game/profile/player_manager.h"
#include "game/profile/typed_prefs.h"
#include "game/screens/garage/cars_view_presenter.h"
#include "game/screens/garage/garage_layout.h"
#include "game/screens/garage/map_view_presenter.h"
#include "game/screens/garage/message_window.h"
#include "platform/desktop.h"
#include "platform/desktop_ad_network.h"

namespace garage_test {

using engine::Object;
namespace ui = engine::ui;

class GarageTest : public content_test::ContentTest {
 protected:
  void SetUp() override {
    engine::Device::setScreenSize(1280, 720);
    platform::resetDesktop();
    platform::DesktopAdNetwork::instance().setVideoSeconds(0);
    ContentTest::SetUp();
    platform::attachDesktop(*world);
    events = std::make_unique<engine::EventSystem>(*world);
  }
  void TearDown() override {
    events.reset();
    ContentTest::TearDown();
    game::GarageLayoutChoice::Override(std::nullopt);
    platform::resetDesktop();
  }

  // Loads the garage and lets its start-up run; the tabbed garage opens on its car page.
  void openGarage(game::GarageLayout layout = game::GarageLayout::Tabbed) {
    game::GarageLayoutChoice::Override(layout);
    world->loadScene("Garage");
    frames(3);
    if (layout == game::GarageLayout::Tabbed) tap("_btnGarage");
    frames(30);
  }

  void tap(const std::string& name) {
    ASSERT_EQ(ui::click(*world, name), "") << name;
    frames(1);
  }
  // The player closes the interstitial that the play button asks for.
  void closeInterstitial() {
    if (platform::DesktopAdNetwork::instance().isShowingInterstitialAd()) tap("btnCloseInterstitial");
  }
  std::string lastSound() {
    auto* src = game::SoundManager::Instance ? game::SoundManager::Instance->btnAudioSource : nullptr;
    return src && src->clip() ? src->clip()->name() : "";
  }
  std::string lastToast() { return game::MessageWindow::Instance ? game::MessageWindow::Instance->LastToast() : ""; }
  bool offerShown() { return game::MessageWindow::Instance && game::MessageWindow::Instance->OfferShowing(); }

  game::PlayerManager& profile() { return *game::PlayerManager::Instance; }
  game::CarManager& cars() { return *game::CarManager::Instance; }
  game::MapManager& maps() { return *game::MapManager::Instance; }
  game::Car& carRec(int id) { return *cars().cars[static_cast<size_t>(id)]; }
  game::Map& map(int id) { return *maps().mapList[static_cast<size_t>(id)]; }
  game::CarsViewPresenter* page() { return game::CarsViewPresenter::Instance; }
  game::MapViewPresenter* mapPage() { return game::MapViewPresenter::Instance; }
  // Quits and starts the game again on the same profile file (committed, closed, reopened).
  void restartGame() {
    game::TypedPrefs::Flush();
    events.reset();
    world.reset();
    game::GameContext::DestroyServices();
    store.reset();
    store = std::make_unique<engine::KeyValueStore>(dir / "profile.db");
    engine::KeyValueStore::setCurrent(store.get());
    world = std::make_unique<engine::World>();
    world->addSystem(&inputFrame);
    game::content::registerScenes(*world);
    world->loadScene("Start");
    events = std::make_unique<engine::EventSystem>(*world);
  }
  // Sets the balance to exactly n coins.
  void coins(int n) { profile().AddCoins(n - profile().Coins()); }

  std::unique_ptr<engine::EventSystem> events;
};

}  // namespace garage_test
