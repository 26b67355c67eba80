#pragma once
// A game booted on a fresh profile in a temporary folder, headless, with the frame's input
// started each frame; torn down completely after each test (services, achievement flags,
// tips, time scale, input), so every test starts from a first install.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/assets/assets.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_frame.h"
#include "engine/store/kv_store.h"
#include "engine/ui/automation.h"
#include "game/core/game_context.h"
#include "game/profile/player.h"
#include "game/profile/player_manager.h"
#include "game/screens/race/pause_view_presenter.h"

class BootedGameTest : public ::testing::Test {
 protected:
  std::filesystem::path dir;
  std::unique_ptr<engine::KeyValueStore> store;
  std::unique_ptr<engine::World> world;
  engine::InputFrame inputFrame;

  // `addScenes` registers the scenes; `bootScene` (the one with the boot object) is loaded.
  // The profile is then past its first race and first-time tips are off: tests that want
  // them turn them on.
  void bootGame(const std::function<void(engine::World&)>& addScenes, const std::string& bootScene) {
    dir = std::filesystem::temp_directory_path() /
          ("highway-game-" + std::to_string(getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    store = std::make_unique<engine::KeyValueStore>(dir / "profile.db");
    engine::KeyValueStore::setCurrent(store.get());
    engine::Assets::setRoot("assets");
    engine::Input::reset();
    world = std::make_unique<engine::World>();
    world->addSystem(&inputFrame);
    addScenes(*world);
    world->loadScene(bootScene);
    ASSERT_NE(game::GameContext::gameContext, nullptr) << game::GameContext::bootError;
    game::PlayerManager::Instance->PlayGameNum(2);
    game::PauseViewPresenter::showTips = false;
  }

  // A widget is on screen: it and all above it are active.
  bool visible(const std::string& name) {
    engine::Object* o = engine::ui::findWidget(*world, name);
    return o && o->activeInHierarchy();
  }
  // A widget's text, or "<none>" when there is no such widget or it shows no text.
  std::string text(const std::string& name) { return engine::ui::textOf(*world, name).value_or("<none>"); }

  void TearDown() override {
    world.reset();
    game::GameContext::DestroyServices();
    for (auto& tier : game::Player::AchievementTiers()) *tier.flag = false;
    game::PauseViewPresenter::showTips = true;
    engine::Time::setScale(1);
    engine::Input::reset();
    engine::KeyValueStore::setCurrent(nullptr);
    store.reset();
    std::filesystem::remove_all(dir);
  }
};
