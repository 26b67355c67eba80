#pragma once
// A game booted on a fresh profile in a temporary folder, headless, with the frame's input
// started each frame; torn down completely after each test (services, achievement flags,
// tips, time scale, input, the profile's folder), so every test starts from a first install.
#include <gtest/gtest.h>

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
#include "test_support/booted_game.h"

class BootedGameTest : public ::testing::Test, protected test_support::BootedGame {
 protected:
  BootedGameTest() : BootedGame("highway-game-" + testName()) {}

  // `addScenes` registers the scenes; `bootScene` (the one with the boot object) is loaded.
  // The profile is then past its first race and first-time tips are off: tests that want
  // them turn them on.
  void bootGame(const std::function<void(engine::World&)>& addScenes, const std::string& bootScene) {
    ASSERT_TRUE(boot(addScenes, bootScene)) << bootError();
  }

  // A widget is on screen: it and all above it are active.
  bool visible(const std::string& name) {
    engine::Object* o = engine::ui::findWidget(*world, name);
    return o && o->activeInHierarchy();
  }
  // A widget's text, or "<none>" when there is no such widget or it shows no text.
  std::string text(const std::string& name) { return engine::ui::textOf(*world, name).value_or("<none>"); }

  void TearDown() override { shutDown(); }

 private:
  static std::string testName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info ? info->name() : "";
  }
};
