// The boot sequence, the asset cache and the small core utilities.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/device.h"
#include "engine/core/time.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/store/kv_store.h"
#include "game/content/car_templates.h"
#include "game/content/scenes.h"
#include "game/core/game_context.h"
#include "game/core/game_mgr.h"
#include "game/core/load_level_undestroy.h"
#include "game/core/res_manager.h"
#include "game/core/single.h"
#include "game/core/time_wj.h"
#include "game/profile/car_manager.h"
#include "game/profile/game_data_get.h"
#include "game/profile/map_manager.h"
#include "game/profile/player_manager.h"
#include "game/profile/set_manager.h"
#include "game/services/game_interface.h"
#include "game/services/game_manager.h"
#include "platform/desktop.h"
#include "platform/desktop_analytics.h"
#include "platform/desktop_sharing.h"
#include "test_support/temp_folder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Boots the game against a temporary store and checks what the boot registers, writes and keeps
// across scene changes. BootTest prepares the store, the desktop platform and a world with the
// game's scenes; most of its tests then load "Start" and read the outcome from the services'
// static Instance pointers, the store and the recorded analytics. Since that state is shared by
// the whole process, the fixture drops the world, then the services, then the store after each
// test. The asset cache, the frame clock, the kept object, Single and GameManager are tested
// without booting.
platform::DesktopAnalytics& analytics() { return platform::DesktopAnalytics::instance(); }

// A world with a fresh store and the game's scenes, torn down completely afterwards.
class BootTest : public ::testing::Test {
 protected:
  // Members are destroyed in reverse order, so the folder, declared first, outlives the store
  // whose database file lies in it.
  test_support::TempFolder dir{"highway-boot"};
  std::unique_ptr<KeyValueStore> store;
  std::unique_ptr<World> world;

  // The store has to be current before a scene boots, because the boot reads and writes the
  // profile through it. The device name set here becomes the start of the profile name.
  void SetUp() override {
    store = std::make_unique<KeyValueStore>(dir / "profile.db");
    KeyValueStore::setCurrent(store.get());
    platform::resetDesktop();
    Device::setName("pixel");
    newWorld();
  }
  // Acts as a restart of the app: the world and services go, while the store stays as it was. The
  // old world is reset first, since assigning over it would build the new one while the old still
  // lived.
  void newWorld() {
    world.reset();
    resetServices();
    world = std::make_unique<World>();
    game::content::registerScenes(*world);
  }
  // The store goes last, and only after it has stopped being the current one, so no global pointer
  // to a deleted store is left for the next test.
  void TearDown() override {
    world.reset();
    resetServices();
    KeyValueStore::setCurrent(nullptr);
    store.reset();
  }
  static void resetServices() { game::GameContext::DestroyServices(); }
};

TEST_F(BootTest, FirstStartNamesTheProfileOnceAndRegistersTheServices) {
  world->loadScene("Start");
  std::string name = store->getString("UmName");
  ASSERT_EQ(name.rfind("pixel", 0), 0u) << name;
  // The digits begin after the five letters of "pixel": "pixel4821" yields 4821.
  int number = std::stoi(name.substr(5));
  EXPECT_GE(number, 1);
  EXPECT_LE(number, 9998);
  EXPECT_EQ(analytics().profileName(), name);
  EXPECT_EQ(analytics().appKey().size(), 24u) << "the key comes from the settings file";
  ASSERT_NE(game::GameContext::gameContext, nullptr);
  ASSERT_NE(game::GameMgr::Instance, nullptr);
  EXPECT_EQ(game::GameMgr::Instance->aiNum, 12);
  EXPECT_EQ(game::GameMgr::Instance->garageName, "Garage");
  EXPECT_NE(game::ResManager::Instance, nullptr);
  EXPECT_EQ(game::GameYm::packageName, "com.Brannoc.QuorvelGame");
  EXPECT_FALSE(game::GameManager::bShowYmAd);
  EXPECT_TRUE(Device::neverSleep());

  // A later start keeps the same name.
  newWorld();
  world->loadScene("Start");
  EXPECT_EQ(store->getString("UmName"), name);
}

TEST_F(BootTest, ReturningToTheFirstSceneKeepsTheFirstBootObject) {
  world->loadScene("Start");
  game::GameContext* first = game::GameContext::gameContext;
  game::GameMgr* mgr = game::GameMgr::Instance;
  // A value set by hand tells a surviving service from one made anew at the same address.
  mgr->tgcount = 5;
  world->scenes().add("Garage", [](World& w) { w.create("garage"); });
  world->loadScene("Garage");
  EXPECT_EQ(game::GameContext::gameContext, first) << "the boot object survives scene changes";
  world->loadScene("Start");
  world->frame(1.0 / 60);
  EXPECT_EQ(game::GameContext::gameContext, first);
  EXPECT_EQ(game::GameMgr::Instance, mgr) << "no service is created twice";
  EXPECT_EQ(mgr->tgcount, 5);
  EXPECT_EQ(analytics().startCount(), 2) << "analytics start again on each visit";
  int bootObjects = 0;
  for (auto& o : world->objects())
    if (o->name() == "GameContext" && !o->destroyed()) ++bootObjects;
  EXPECT_EQ(bootObjects, 1);
}

TEST_F(BootTest, DeleteDataWipesTheStoreIncludingTheNewName) {
  store->setInt("STR_COINS", 99);
  world->scenes().add("Wipe", [](World& w) {
    Object* boot = w.create("GameContext");
    // The flag is set after add() has returned, so this works only if the boot reads it later than
    // its own construction.
    boot->add<game::GameContext>()->deleteData = true;
  });
  world->loadScene("Wipe");
  EXPECT_FALSE(store->hasKey("STR_COINS"));
  EXPECT_FALSE(store->hasKey("UmName")) << "written before the wipe, so lost until the next start";
}

TEST_F(BootTest, ServicesComeUpInTheirOrderWithTheProfile) {
  world->loadScene("Start");
  ASSERT_NE(game::GameDataGet::Instance, nullptr);
  ASSERT_NE(game::CarManager::Instance, nullptr);
  ASSERT_NE(game::PlayerManager::Instance, nullptr);
  ASSERT_NE(game::SetManager::Instance, nullptr);
  ASSERT_NE(game::MapManager::Instance, nullptr);
  EXPECT_EQ(game::PlayerManager::Instance->Coins(), 2500);
  EXPECT_TRUE(game::GameContext::bootError.empty());
}

// The app checks the sheets before the boot, which keeps that sheets service. The reset for
// tests ends every service, one a test made by hand over the boot's included, and the next
// boot starts afresh.
TEST_F(BootTest, TheResetEndsEveryServiceAndTheNextBootStartsAfresh) {
  auto registered = [] {
    return std::vector<const void*>{game::GameDataGet::Instance,   game::CarManager::Instance,
                                    game::PlayerManager::Instance, game::SetManager::Instance,
                                    game::MapManager::Instance,    game::GameMgr::Instance,
                                    game::ResManager::Instance,    game::GameInterface::gameInterface};
  };
  // CheckData returns a message only on a problem. It also leaves GameDataGet::Instance set, which
  // the boot must then adopt instead of replacing.
  ASSERT_FALSE(game::GameContext::CheckData(static_cast<int>(game::content::carTemplates().size())).has_value());
  const game::GameDataGet* checked = game::GameDataGet::Instance;
  world->loadScene("Start");
  EXPECT_EQ(game::GameDataGet::Instance, checked) << "the boot keeps the sheets the app checked";
  for (const void* service : registered()) EXPECT_NE(service, nullptr);
  // No pointer is kept, so ending this one is left to the reset, which must end the boot's own as
  // well.
  new game::PlayerManager();  // a test's own, registered over the boot's

  world.reset();
  resetServices();
  for (const void* service : registered()) EXPECT_EQ(service, nullptr);
  EXPECT_EQ(game::GameContext::gameContext, nullptr);

  // Neither 2500, the coins of a new profile, nor an old record could be mistaken for 40.
  store->setInt("STR_COINS", 40);
  world = std::make_unique<World>();
  game::content::registerScenes(*world);
  world->loadScene("Start");
  for (const void* service : registered()) EXPECT_NE(service, nullptr);
  EXPECT_EQ(game::PlayerManager::Instance->Coins(), 40) << "a new record, read from the store";
}

TEST_F(BootTest, ABadSheetStopsTheBootWithoutTouchingTheProfile) {
  fs::path assets = dir / "bad-assets";
  fs::create_directories(assets / "sheets");
  fs::copy(fs::path("assets") / "sheets" / "MapInfoConfigSheetSerializableSet.json", assets / "sheets");
  // This is well-formed JSON with a car record that holds nothing but its carid, so the boot has
  // to reject it for its content. The temporary stream closes at the end of the statement, which
  // puts the text on disk before the boot reads it.
  std::ofstream(assets / "sheets" / "CarInfoConfigSheetSerializableSet.json") << "{ \"CarInfoConfigs\": [ {\"carid\": 0 } ] }";
  store->setInt("STR_COINS", 1234);
  store->flush();
  Assets::setRoot(assets);
  world->loadScene("Start");
  // The asset root is global, so it is put back before the checks; otherwise later tests would
  // load the bad sheet.
  Assets::setRoot("assets");
  EXPECT_FALSE(game::GameContext::bootError.empty());
  EXPECT_NE(game::GameContext::bootError.find("CarInfoConfigSheetSerializableSet"), std::string::npos)
      << game::GameContext::bootError;
  EXPECT_TRUE(world->quitRequested());
  EXPECT_EQ(game::GameContext::gameContext, nullptr);
  EXPECT_FALSE(store->hasKey("UmName")) << "nothing written";
  EXPECT_EQ(store->getInt("STR_COINS"), 1234);
}

// The disk counter tells the story: the empty name costs nothing, the missing one 1 load however
// often it is asked for, and hello.txt brings it to 2. Unloading hello makes the next request load
// 3, and UnLoadAll forgets misses too, so the missing name is tried again as load 4.
TEST_F(BootTest, AssetCacheLoadsOnceAndRemembersMissingNames) {
  fs::path assets = dir / "assets";
  fs::create_directories(assets / "notes");
  std::ofstream(assets / "notes" / "hello.txt") << "hi";
  Assets::setRoot(assets);
  game::ResManager cache;
  EXPECT_EQ(cache.LoadPrefab(""), nullptr);
  EXPECT_EQ(cache.LoadPrefab("notes/missing"), nullptr);
  EXPECT_EQ(cache.LoadPrefab("notes/missing"), nullptr);
  EXPECT_EQ(cache.loadsFromDisk(), 1) << "a failed load is cached as missing";
  auto text = cache.LoadPrefabAs<TextAsset>("notes/hello");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), "hi");
  EXPECT_EQ(cache.LoadPrefab("notes/hello"), text);
  EXPECT_EQ(cache.loadsFromDisk(), 2);
  cache.UnLoadPrefab("notes/hello");
  cache.LoadPrefab("notes/hello");
  EXPECT_EQ(cache.loadsFromDisk(), 3);
  cache.UnLoadAll();
  cache.LoadPrefab("notes/missing");
  EXPECT_EQ(cache.loadsFromDisk(), 4);
  Assets::setRoot("assets");
}

TEST_F(BootTest, RealFrameTimeKeepsRunningWhileTheGameIsFrozen) {
  Object* o = world->create("clock");
  o->add<game::TimeWJ>();
  // A scale of 0 stops Time::delta() while the frames still last 0.05 s. The scale is global,
  // hence the return to 1 at the end.
  Time::setScale(0);
  world->frame(0.05);
  world->frame(0.05);
  EXPECT_NEAR(game::TimeWJ::DeltaTime, 0.05f, 1e-5);
  EXPECT_FLOAT_EQ(Time::delta(), 0.0f);
  Time::setScale(1);
}

TEST_F(BootTest, KeptObjectExistsOnceAcrossReloads) {
  world->scenes().add("WithKeeper", [](World& w) { w.create("keeper")->add<game::LoadLevelUnDestroy>(); });
  world->loadScene("WithKeeper");
  Object* kept = game::LoadLevelUnDestroy::Instance;
  ASSERT_NE(kept, nullptr);
  world->loadScene("WithKeeper");
  EXPECT_EQ(game::LoadLevelUnDestroy::Instance, kept);
  int keepers = 0;
  for (auto& o : world->objects())
    if (o->name() == "keeper" && !o->destroyed()) ++keepers;
  EXPECT_EQ(keepers, 1);
  // Instance has to be cleared by the destruction itself, as no frame runs before the next check.
  world->destroy(kept);
  EXPECT_EQ(game::LoadLevelUnDestroy::Instance, nullptr);
}

// The count is atomic so that it stays right even if several threads did construct a Counter at
// once.
struct Counter {
  static inline std::atomic<int> made{0};
  Counter() { ++made; }
};

TEST(SingleTest, OneInstanceEvenWhenFirstUsedFromManyThreads) {
  std::vector<std::thread> threads;
  std::vector<Counter*> seen(8);
  // The index is captured by value because the loop goes on changing it. Each thread writes its
  // own element of a vector sized beforehand, so no lock is needed, and the joins below make the
  // results readable here.
  for (int i = 0; i < 8; ++i) threads.emplace_back([&, i] { seen[static_cast<size_t>(i)] = game::Single<Counter>::Instance(); });
  for (auto& t : threads) t.join();
  EXPECT_EQ(Counter::made.load(), 1);
  for (auto* p : seen) EXPECT_EQ(p, seen[0]);
}

TEST(GameManagerTest, StepsRunInOrderAndTestModeSkipsOutwardCalls) {
  platform::resetDesktop();
  std::vector<std::string> order;
  // The action notes how many events exist when it runs, which proves that both were sent before
  // it.
  game::GameManager::GamePause([&] {
    order.push_back("action after " + std::to_string(analytics().events().size()) + " events");
  });
  ASSERT_EQ(analytics().events().size(), 2u);
  EXPECT_EQ(analytics().events()[0].name, "GamePause");
  EXPECT_EQ(analytics().events()[1].name, "SetGameState");
  EXPECT_EQ(analytics().events()[1].label, "PAUSE");
  EXPECT_EQ(order, (std::vector<std::string>{"action after 2 events"}));
  EXPECT_EQ(game::GameYm::gameState, game::GameStateYm::PAUSE);
  game::GameManager::GameOver(nullptr);
  EXPECT_EQ(game::GameYm::gameState, game::GameStateYm::GAMEOVER);
  // In test mode the analytics event is still recorded, but no page is opened. The mode is static
  // and is switched off again for later tests.
  game::GameManager::SetTestMode(true);
  game::GameManager::RateGame();
  EXPECT_EQ(analytics().events().back().name, "RateGame");
  EXPECT_TRUE(platform::DesktopSharing::instance().opened().empty());
  game::GameManager::SetTestMode(false);
}

}  // namespace
