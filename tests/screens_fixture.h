#pragma once
// The small race scene of the race tests with its real screens, on a 1280x720 screen with the
// UI event system, so tests press and click the widgets as a player would.
#include <string>

#include "engine/core/device.h"
#include "engine/core/scene.h"
#include "engine/ui/automation.h"
#include "engine/ui/event_system.h"
#include "platform/desktop.h"
#include "platform/desktop_ad_network.h"
#include "platform/desktop_analytics.h"
#include "platform/desktop_host.h"
#include "platform/desktop_sharing.h"
#include "race_fixture.h"

namespace screens_test {

using engine::Object;
using engine::Vec2;
using engine::Vec3;
namespace ui = engine::ui;

class ScreensTest : public race_test::RaceTest {
 protected:
  void SetUp() override {
    engine::Device::setScreenSize(1280, 720);
    platform::resetDesktop();
    // Videos run a second unless a test says otherwise.
    ads().setVideoSeconds(1);
    race_test::RaceTest::SetUp();
    platform::attachDesktop(*world);
    events = std::make_unique<engine::EventSystem>(*world);
    world->scenes().add("Garage", [](engine::World& w) { w.create("GarageStandIn"); });
  }
  void TearDown() override {
    events.reset();
    race_test::RaceTest::TearDown();
    platform::resetDesktop();
  }

  // A player's tap on a widget: it lands during the next frame.
  void tap(const std::string& name) {
    ASSERT_EQ(ui::click(*world, name), "") << name;
    frame();
  }
  void press(const std::string& name) {
    ASSERT_EQ(ui::press(*world, name), "") << name;
    frame();
  }
  void release(const std::string& name) {
    ASSERT_EQ(ui::release(*world, name), "") << name;
    frame();
  }
  // The pause button, and the player closing the interstitial that comes with every pause.
  void pauseRace() {
    tap("btnPause");
    if (ads().isShowingInterstitialAd()) tap("btnCloseInterstitial");
  }
  // The car runs into a slow traffic car too fast: the run is over.
  void crashIntoSlowCar() {
    Object* t = world->create("traffic");
    t->setTag("AI");
    t->add<game::CarAI>()->speed = 5;
    car()->speed = 30;
    engine::Collision hit;
    hit.object = t;
    car()->onCollisionEnter(hit);
  }
  // The crash and its two seconds: the crash box offers the continue.
  void crashAndWait() {
    crashIntoSlowCar();
    seconds(2.05);
  }
  int analytics(const std::string& name) { return platform::DesktopAnalytics::instance().count(name); }
  static platform::DesktopAdNetwork& ads() { return platform::DesktopAdNetwork::instance(); }

  game::GameViewPresenter* hud() { return game::GameViewPresenter::Instance; }
  game::PauseViewPresenter* pause() { return game::PauseViewPresenter::Instance; }
  game::OverViewPresenter* over() { return game::OverViewPresenter::Instance; }
  bool frozen() const { return engine::Time::scale() == 0; }

  std::unique_ptr<engine::EventSystem> events;
};

}  // namespace screens_test
