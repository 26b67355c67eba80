#include "game/core/boot_services.h"

#include <utility>

#include "game/core/game_imp_wj.h"
#include "game/core/game_mgr.h"
#include "game/core/res_manager.h"
#include "game/profile/car_manager.h"
#include "game/profile/game_data_get.h"
#include "game/profile/map_manager.h"
#include "game/profile/player_manager.h"
#include "game/profile/set_manager.h"
#include "game/services/game_interface.h"

namespace game {

namespace {
// The service registered as T::Instance is the one to end: one a test made by hand and
// registered over the owner's takes the owner's place (the owner's ends now).
template <class T>
void adopt(std::unique_ptr<T>& slot) {
  if (T::Instance && T::Instance != slot.get()) slot.reset(T::Instance);
}
}  // namespace

BootServices::BootServices() = default;
BootServices::~BootServices() = default;
BootServices::BootServices(BootServices&&) noexcept = default;

BootServices& BootServices::get() {
  static BootServices& owner = *new BootServices();
  return owner;
}

void BootServices::BuildSheets() {
  adopt(gameData);
  if (!gameData) gameData = std::make_unique<GameDataGet>();
}

void BootServices::Build(int carTemplateCount) {
  BuildSheets();
  cars = std::make_unique<CarManager>(carTemplateCount);
  players = std::make_unique<PlayerManager>();
  settings = std::make_unique<SetManager>();
  maps = std::make_unique<MapManager>();
  race = std::make_unique<GameMgr>();
  assets = std::make_unique<ResManager>();
  rewardReceiver = std::make_unique<GameImpWj>();
  GameInterface::SetInterface(rewardReceiver.get());
}

void BootServices::Reset() {
  if (GameInterface::gameInterface == rewardReceiver.get()) GameInterface::SetInterface(nullptr);
  adopt(gameData);
  adopt(cars);
  adopt(players);
  adopt(settings);
  adopt(maps);
  adopt(race);
  adopt(assets);
  // The services move to an owner that ends at once: its members end in the reverse of their
  // order. This one is left empty.
  BootServices ending(std::move(*this));
}

}  // namespace game
