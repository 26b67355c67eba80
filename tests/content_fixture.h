#pragma once
// A game booted the way the app boots it (the game's own scenes, the real car and traffic
// templates) on a fresh profile in a temporary folder, headless, stepped at 1/60 s; with
// helpers to start a race on a map and to find things in it.
#include <gtest/gtest.h>

#include "booted_game_fixture.h"
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/assets.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_frame.h"
#include "engine/store/kv_store.h"
#include "game/content/scenes.h"
#include "game/core/game_context.h"
#include "game/core/game_mgr.h"
#include "game/profile/car_manager.h"
#include "game/profile/map_manager.h"
#include "game/profile/player.h"
#include "game/profile/player_manager.h"
#include "game/race/game_controller.h"
#include "game/race/game_play.h"
#include "game/race/input_system.h"
#include "game/race/line_car_control.h"
#include "game/screens/race/pause_view_presenter.h"

namespace content_test {

using engine::Object;
using engine::Vec3;
using engine::World;

class ContentTest : public BootedGameTest {
 protected:
  void SetUp() override { bootGame(game::content::registerScenes, "Start"); }

  // Loads map's race scene in `mode` with car `car`, and steps its first frame.
  void race(int map, game::ModeType mode = game::ModeType::One, int car = 0) {
    auto* maps = game::MapManager::Instance;
    maps->currentMap = maps->mapList[static_cast<size_t>(map)].get();
    maps->currentMap->type = mode;
    auto* cars = game::CarManager::Instance;
    cars->currentCar = cars->cars[static_cast<size_t>(car)].get();
    world->loadScene("Play" + std::to_string(map));
    world->frame(1.0 / 60);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) world->frame(1.0 / 60);
  }
  // Steps until the run has started (the opening flight and the countdown are over).
  bool untilStarted(int maxFrames = 60 * 10) {
    for (int i = 0; i < maxFrames; ++i) {
      if (rules() && rules()->start) return true;
      world->frame(1.0 / 60);
    }
    return rules() && rules()->start;
  }

  game::GameController* rules() const { return game::GameMgr::Instance ? game::GameMgr::Instance->GameController : nullptr; }
  game::LineCarControl* car() const { return rules() ? rules()->lineCarControl : nullptr; }

  Object* named(const std::string& name) const {
    for (auto& o : world->objects())
      if (!o->destroyed() && o->name() == name) return o.get();
    return nullptr;
  }
};

}  // namespace content_test
