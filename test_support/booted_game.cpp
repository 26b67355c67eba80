/*
 * Boots the game on a profile store and a fresh world, and later undoes that along with the static
 * state a run can leave behind. boot() puts the store and input in place before the scenes load,
 * and shutDown() takes things down with the world first and the store last.
 */
#include "test_support/booted_game.h"

#include "engine/assets/assets.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "game/core/game_context.h"
#include "game/profile/player.h"
#include "game/profile/player_manager.h"
#include "game/screens/race/pause_view_presenter.h"
#include "platform/desktop_ad_network.h"

namespace test_support {

bool BootedGame::boot(const std::function<void(engine::World&)>& addScenes, const std::string& bootScene) {
  store = std::make_unique<engine::KeyValueStore>(dir / "profile.db");
  engine::KeyValueStore::setCurrent(store.get());
  engine::Assets::setRoot("assets");
  engine::Input::reset();
  world = std::make_unique<engine::World>();
  if (framesInput) world->addSystem(&inputFrame);
  addScenes(*world);
  world->loadScene(bootScene);
  // The store and world stay set on this failure, so shutDown() still has work to do.
  if (!game::GameContext::gameContext) return false;
  game::PlayerManager::Instance->PlayGameNum(2);
  game::PauseViewPresenter::showTips = false;
  return true;
}

const std::string& BootedGame::bootError() { return game::GameContext::bootError; }

void BootedGame::shutDown() {
  // Makes a repeated call, or one without a boot, do nothing.
  if (!store && !world) return;
  world.reset();
  platform::DesktopAdNetwork::instance().reset();
  game::GameContext::DestroyServices();
  for (auto& tier : game::Player::AchievementTiers()) *tier.flag = false;
  game::PauseViewPresenter::showTips = true;
  engine::Time::setScale(1);
  engine::Input::reset();
  // The current pointer is cleared before the store it refers to is destroyed.
  engine::KeyValueStore::setCurrent(nullptr);
  store.reset();
}

}  // namespace test_support
