// Privacy consent across starts of the game: the location check runs once per installation,
// players inside the European Economic Area are asked until they answer, and the answer
// reaches the host and stays.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/assets.h"
#include "engine/core/world.h"
#include "engine/store/kv_store.h"
#include "engine/ui/automation.h"
#include "engine/ui/event_system.h"
#include "game/content/scenes.h"
#include "game/core/game_context.h"
#include "game/services/consent_admob.h"
#include "game/services/consent_ui.h"
#include "game/services/logs.h"
#include "platform/desktop.h"
#include "platform/desktop_host.h"
#include "platform/desktop_sharing.h"
#include "test_support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Replays several starts of the game on one profile and checks what each start asks, stores and
// tells the host. The store and the desktop host live for the whole test, while start() throws
// away the world, the event system and the game's services and builds new ones. What a second
// start knows therefore comes from the store, and the host's call counts add up over the starts.
// Time moves when seconds() steps the world, so the host's delayed answer arrives at a predictable
// frame.
class ConsentTest : public ::testing::Test {
 protected:
  test_support::TempFolder dir{"highway-consent"};
  std::unique_ptr<engine::KeyValueStore> store;
  std::unique_ptr<engine::World> world;
  std::unique_ptr<engine::EventSystem> events;

  void SetUp() override {
    engine::Assets::setRoot("assets");
    store = std::make_unique<engine::KeyValueStore>(dir / "profile.db");
    engine::KeyValueStore::setCurrent(store.get());
    platform::resetDesktop();
    host().setPrivacyPolicyUrl("https://example.com/privacy");
  }
  // The world and services go first, while the store they were given is still current. The current
  // pointer is cleared before the store is freed, so it never dangles.
  void TearDown() override {
    stop();
    platform::resetDesktop();
    engine::KeyValueStore::setCurrent(nullptr);
    store.reset();
  }
  // The event system was built on the world, so it is released before it. On the first start both
  // pointers are empty and the resets do nothing.
  void stop() {
    events.reset();
    world.reset();
    game::GameContext::DestroyServices();
  }
  // A start of the game on the same profile, answered from where the device is.
  void start(bool inEea) {
    stop();
    game::LogsYm::logstr.clear();
    // The answer comes after 1.5 seconds of game time, set before the scene loads because the
    // check begins during loading.
    host().setConsentAnswer(inEea, 1.5);
    world = std::make_unique<engine::World>();
    events = std::make_unique<engine::EventSystem>(*world);
    platform::attachDesktop(*world);
    game::content::registerScenes(*world);
    world->loadScene("Start");
  }
  void seconds(double s) {
    // Adding 0.5 rounds to the nearest frame: 0.1 s gives 6 frames and 2.5 s gives 150.
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) world->frame(1.0 / 60);
  }
  bool dialogShown() {
    engine::Object* o = engine::ui::findWidget(*world, "ConsentDialog");
    return o && o->activeInHierarchy();
  }
  // The line ending is part of the search, so "Location In Eea" would not match the longer line
  // "Location In Eea NO Set".
  bool traced(const std::string& line) { return game::LogsYm::logstr.find(line + "\r\n") != std::string::npos; }
  static platform::DesktopHost& host() { return platform::DesktopHost::instance(); }
};

TEST_F(ConsentTest, OutsideTheAreaTheCheckRunsOnceAndNothingIsAsked) {
  start(false);
  EXPECT_EQ(host().count("checkConsentStatus"), 1);
  EXPECT_TRUE(traced("No Where"));
  seconds(1);
  EXPECT_FALSE(store->hasKey("isLocationInEeaStr")) << "still checking";
  // Three seconds have now passed in total, beyond the 1.5 second delay.
  seconds(2);
  EXPECT_EQ(store->getString("isLocationInEeaStr"), "false");
  EXPECT_TRUE(traced("bConsentUpdated:False"));
  EXPECT_TRUE(traced("bConsentUpdated:True"));
  EXPECT_FALSE(dialogShown());

  start(false);
  seconds(3);
  EXPECT_TRUE(traced("No Location In Eea"));
  EXPECT_EQ(host().count("checkConsentStatus"), 1) << "never checked again";
  EXPECT_FALSE(dialogShown());
}

TEST_F(ConsentTest, InsideTheAreaThePlayerIsAskedUntilTheyAnswer) {
  start(true);
  seconds(2.5);
  EXPECT_EQ(store->getString("isLocationInEeaStr"), "true");
  ASSERT_TRUE(dialogShown());
  EXPECT_FALSE(engine::ui::findWidget(*world, "btnConsentClose")->activeInHierarchy())
      << "the first question has no close button";

  // Closed without an answer (the close button shown by hand): asked again at the next start.
  game::ConsentUI::consentUI->ShowConsent(true, true);
  // An empty result means the press landed; otherwise click returns a text.
  ASSERT_EQ(engine::ui::click(*world, "btnConsentClose"), "");
  seconds(0.1);
  EXPECT_FALSE(dialogShown());
  start(true);
  // Six frames are far less than the 1.5 second delay, so a dialog here must come from the stored
  // location.
  seconds(0.1);
  EXPECT_TRUE(traced("Location In Eea NO Set"));
  EXPECT_TRUE(dialogShown()) << "asked at once: the location is known";
  EXPECT_EQ(host().count("checkConsentStatus"), 1);

  ASSERT_EQ(engine::ui::click(*world, "btnConsentAbout"), "");
  seconds(0.1);
  EXPECT_EQ(platform::DesktopSharing::instance().opened().back(), "https://example.com/privacy");
  ASSERT_EQ(engine::ui::click(*world, "btnConsentNo"), "");
  seconds(0.1);
  EXPECT_FALSE(dialogShown());
  EXPECT_EQ(store->getString("mShowNonPersonalizedAdRequestsStr"), "true");
  EXPECT_EQ(host().count("setConsentStatusNonP"), 1);
  EXPECT_EQ(host().adConsent(), platform::DesktopHost::AdConsent::NonPersonalised);

  start(true);
  // Long enough for a dialog that waited for the host's answer to appear as well.
  seconds(3);
  EXPECT_FALSE(dialogShown()) << "answered: never asked again";
  EXPECT_TRUE(game::ConsentAdmob::isShowNonPersonalizedAdRequests);
}

TEST_F(ConsentTest, StoredTextsOtherThanFalseReadAsTrue) {
  // Both values are written before the start that reads them. "FALSE" counts as true because the
  // comparison is with the exact lower-case text.
  store->setString("isLocationInEeaStr", "yes");
  store->setString("mShowNonPersonalizedAdRequestsStr", "FALSE");
  start(false);
  seconds(0.1);
  EXPECT_TRUE(game::ConsentAdmob::isLocationInEea) << "inside the area, whatever the host would say";
  EXPECT_TRUE(game::ConsentAdmob::isShowNonPersonalizedAdRequests);
  EXPECT_FALSE(dialogShown()) << "already answered";
  EXPECT_EQ(host().count("checkConsentStatus"), 0);
}

}  // namespace
