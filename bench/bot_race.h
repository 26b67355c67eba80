#pragma once
// A booted game on a throwaway profile with the bot at the wheel of a One-mode race on a map,
// going on through its crashes (the rewarded video takes no time): the race the autopilot and
// replay benchmarks drive. The race scene is loaded; its countdown is the caller's to run.
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "game/content/scenes.h"
#include "game/core/game_mgr.h"
#include "game/profile/map_manager.h"
#include "game/race/autopilot/autopilot.h"
#include "game/race/game_controller.h"
#include "platform/desktop_ad_network.h"
#include "test_support/booted_game.h"

namespace bench_support {

struct BotRace : test_support::BootedGame {
  engine::Object* driver = nullptr;  // the bot's object (kept across scene loads)
  bool loaded = false;               // the game booted and the race scene is loading

  BotRace(const std::string& label, int map) : BootedGame(label) {
    engine::log::setQuiet(true);
    engine::Random::seed(5);
    if (!boot(game::content::registerScenes, "Start")) return;
    platform::DesktopAdNetwork::instance().setVideoSeconds(0);
    auto* maps = game::MapManager::Instance;
    maps->currentMap = maps->mapList[static_cast<size_t>(map)].get();
    maps->currentMap->type = game::ModeType::One;
    driver = world->create("Autopilot");
    world->dontDestroyOnLoad(driver);
    auto* bot = driver->add<game::Autopilot>();
    bot->seed = 5;
    bot->afterCrash = game::Autopilot::AfterCrash::Continue;
    world->loadScene("Play" + std::to_string(map));
    loaded = true;
  }
  game::GameController* rules() const { return game::GameMgr::Instance ? game::GameMgr::Instance->GameController : nullptr; }
};

}  // namespace bench_support
