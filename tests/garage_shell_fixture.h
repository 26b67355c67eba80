#pragma once
// The game booted on its real scenes ("Start" opening on the title menu) on a fresh profile,
// headless on a 1280x720 screen with the UI event system and the desktop stand-ins, so tests
// press the title's and the garage's widgets as a player would; rewarded videos complete at once.
#include <string>

#include "booted_game_fixture.h"
#include "engine/core/device.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/automation.h"
#include "engine/ui/event_system.h"
#include "game/content/scenes.h"
#include "game/profile/player_manager.h"
#include "platform/desktop.h"
#include "platform/desktop_ad_network.h"
#include "platform/desktop_analytics.h"

namespace garage_shell_test {

using engine::Object;
namespace ui = engine::ui;

class GarageShellTest : public BootedGameTest {
 protected:
  void SetUp() override {
    engine::Device::setScreenSize(1280, 720);
    platform::resetDesktop();
    ads().setVideoSeconds(0);
    bootGame(game::content::registerScenes, "Start");
    platform::attachDesktop(*world);
    events = std::make_unique<engine::EventSystem>(*world);
    frame();
  }
  void TearDown() override {
    events.reset();
    engine::Device::setLocalNow(std::nullopt);
    BootedGameTest::TearDown();
    platform::resetDesktop();
  }

  void frame(int n = 1) {
    for (int i = 0; i < n; ++i) world->frame(1.0 / 60);
  }
  void seconds(double s) { frame(static_cast<int>(s * 60.0 + 0.5)); }

  // A player's tap on a widget (by name or path): it lands during the next frame.
  void tap(const std::string& name) {
    ASSERT_EQ(ui::click(*world, name), "") << name;
    frame();
  }
  // A key going down and up again.
  void key(engine::Key k) {
    engine::Input::setKey(k, true);
    frame();
    engine::Input::setKey(k, false);
    frame();
  }
  int analytics(const std::string& name) { return platform::DesktopAnalytics::instance().count(name); }
  static platform::DesktopAdNetwork& ads() { return platform::DesktopAdNetwork::instance(); }
  int coins() const { return game::PlayerManager::Instance->Coins(); }
  int keys() const { return game::PlayerManager::Instance->Tickets(); }
  void setCoins(int n) { game::PlayerManager::Instance->AddCoins(n - coins()); }

  // From the title to the garage's home page.
  void toGarage() {
    tap("btnPlay");
    for (int i = 0; i < 120 && world->activeScene() != "Garage"; ++i) frame();
    ASSERT_EQ(world->activeScene(), "Garage");
    frame(2);  // the top bar's start routine
  }

  std::unique_ptr<engine::EventSystem> events;
};

}  // namespace garage_shell_test
