#include "game/services/game_interface.h"

namespace game {

namespace {
std::unique_ptr<GameInterface>& owned() {
  static std::unique_ptr<GameInterface> p;
  return p;
}
}  // namespace

GameInterface* GameInterface::gameInterface = nullptr;

void GameInterface::SetInterface(std::unique_ptr<GameInterface> instance) {
  owned() = std::move(instance);
  gameInterface = owned().get();
}

}  // namespace game
