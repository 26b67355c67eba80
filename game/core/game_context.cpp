#include "game/core/game_context.h"

#include <utility>

#include "engine/core/device.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/store/kv_store.h"
#include "game/core/boot_services.h"
#include "game/core/race_session.h"
#include "game/core/sound_manager.h"
#include "game/profile/game_data_get.h"
#include "game/profile/player.h"
#include "game/profile/player_manager.h"
#include "game/services/ads_manager.h"
#include "game/services/consent_admob.h"
#include "game/services/game_interface.h"
#include "game/services/game_manager.h"
#include "game/services/game_settings.h"
#include "game/services/service_objects.h"
#include "game/services/toast.h"
#include "platform/analytics.h"

namespace game {

GameContext* GameContext::gameContext = nullptr;
std::function<void()> GameContext::OnRewardAdsCompleteAction;

std::string GameContext::bootError;

std::optional<std::string> GameContext::CheckData(int carTemplateCount) {
  BootServices::get().BuildSheets();
  if (auto err = GameDataGet::Instance->CheckSheets(carTemplateCount)) return err->Message();
  return std::nullopt;
}

void GameContext::CreateServices(int carTemplateCount) {
  BootServices::get().Build(carTemplateCount);
  Player::achievementReporter = GameManager::unlockAchievement;
}

void GameContext::DestroyServices() {
  GameInterface::SetInterface(nullptr);
  BootServices::get().Reset();
  Player::achievementReporter = nullptr;
  OnRewardAdsCompleteAction = nullptr;
  ConsentAdmob::adMobEUConsent.reset();
  gameContext = nullptr;
  bootError.clear();
}

void GameContext::awake() {
  // The sheets are checked before anything is written: a bad sheet stops the game with the
  // stored profile untouched.
  if (!gameContext) {
    if (auto problem = CheckData(static_cast<int>(prefabs.size()))) {
      bootError = *problem;
      engine::log::error(bootError);
      world().requestQuit();
      return;
    }
  }
  const GameSettings& settings = GameSettings::get();
  // 1-3: analytics and the profile name, on every visit to the first scene.
  platform::Analytics::current().start(settings.analyticsAppKey, settings.analyticsChannel);
  auto& store = engine::prefs();
  if (!store.hasKey("UmName"))
    store.setString("UmName", engine::Device::name() + std::to_string(engine::Random::range(1, 9999)));
  platform::Analytics::current().profileSignIn(store.getString("UmName"));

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
  // 11: the sound service on this same object (it needs the settings and the asset cache).
  if (auto* sound = get<SoundManager>()) sound->Init();
  // The platform services' components (adverts, host messages, game services), each on an
  // object of its own that survives scene changes.
  BuildServiceObjects(world());
  // 12: the engine log is quiet from here on.
  engine::log::setDebugEnabled(false);
}

void GameContext::WatchVedio(AdGetType agt, std::function<void()> action, IGetCoinsUpdate* listener) {
  adGetType = agt;
  if (action) OnRewardAdsCompleteAction = std::move(action);
  if (agt == AdGetType::GetCoinInGrage && listener) {
    getCoinsUpdate = listener;
    auto* screen = dynamic_cast<engine::Component*>(listener);
    trackedListener = screen ? listener : nullptr;
    trackedListenerLife = screen ? screen->lifeToken() : std::weak_ptr<void>();
  }
  // The rewarded video (no video ready: nothing happens and the reward stays pending).
  AdsManager::GetFreeCoins();
}

void GameContext::GrantPendingReward(bool report) {
  switch (adGetType) {
    case AdGetType::GetLifeInGame:
      if (report) platform::Analytics::track("GetLife");
      if (RaceSession* race = RaceSession::current) race->ContinueRun();
      break;
    case AdGetType::GetCoinInGrage:
      if (report) platform::Analytics::track("AddCoins");
      if (PlayerManager::Instance) PlayerManager::Instance->AddCoins(kFreeCoins);
      // However the reward came, the player is told, and the offer that asked for it goes.
      Toast::Show("+" + std::to_string(kFreeCoins));
      break;
    default:
      break;  // cars and maps: the callback counts the video
  }
  adGetType = AdGetType::None;
  IGetCoinsUpdate* listener = std::exchange(getCoinsUpdate, nullptr);
  const bool gone = listener && listener == trackedListener && trackedListenerLife.expired();
  trackedListener = nullptr;
  if (listener && !gone) listener->UpdateCoins(true);
  if (auto action = std::exchange(OnRewardAdsCompleteAction, nullptr)) action();
}

void GameContext::onDestroy() {
  if (gameContext == this) gameContext = nullptr;
}

}  // namespace game
