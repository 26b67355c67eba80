#include "game/core/game_context.h"

#include "engine/core/device.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/store/kv_store.h"
#include "game/core/game_manager.h"
#include "game/core/game_mgr.h"
#include "game/core/game_settings.h"
#include "game/core/res_manager.h"
#include "platform/analytics.h"

namespace game {

GameContext* GameContext::gameContext = nullptr;
std::function<void()> GameContext::OnRewardAdsCompleteAction;

void GameContext::CreateServices(int carTemplateCount) {
  (void)carTemplateCount;
  // The order is binding: later constructors read earlier services.
  new GameMgr();
  new ResManager();
}

void GameContext::awake() {
  const GameSettings& settings = GameSettings::get();
  // 1-3: analytics and the profile name, on every visit to the first scene.
  platform::Analytics::start(settings.analyticsAppKey, settings.analyticsChannel);
  auto& store = engine::prefs();
  if (!store.hasKey("UmName"))
    store.setString("UmName", engine::Device::name() + std::to_string(engine::Random::range(1, 9999)));
  platform::Analytics::profileSignIn(store.getString("UmName"));

  // 4: a boot object survived from an earlier visit: this copy goes.
  if (gameContext) {
    world().destroy(&object());
    return;
  }
  // 5-8
  if (deleteData) store.deleteAll();
  world().dontDestroyOnLoad(&object());
  engine::Device::setNeverSleep(true);
  gameContext = this;
  // 9: the host facade's start-up settings.
  GameManager::SetPackage(settings.packageName);
  GameManager::SetShowYmAd(false);
  GameManager::SetTestMode(false);
  // 10: the services.
  CreateServices(static_cast<int>(prefabs.size()));
  // 12: the engine log is quiet from here on.
  engine::log::setDebugEnabled(false);
}

void GameContext::onDestroy() {
  if (gameContext == this) gameContext = nullptr;
}

}  // namespace game
