#pragma once
// The long-lived services the boot creates, owned in one place. They are built in their fixed
// order (later constructors read earlier services: the car and map rosters read the sheets as
// they are built) and end in the reverse order. Each registers itself as its class's static
// Instance, through which the game reaches it; the owner only decides how long they live. The
// game never ends them (they live until the program ends); a test, tool or benchmark that
// boots more than once in one process resets them between boots.
#include <memory>

namespace game {

class CarManager;
class GameDataGet;
class GameImpWj;
class GameMgr;
class MapManager;
class PlayerManager;
class ResManager;
class SetManager;

class BootServices {
 public:
  // The one owner. It is never destroyed, so nothing of the services runs after the engine's
  // devices have gone at exit.
  static BootServices& get();

  // The configuration sheets alone (the app checks them before the profile opens); kept when
  // they are there already.
  void BuildSheets();
  // The sheets (unless there), then the rest in their order, for that many car templates; the
  // reward receiver is installed as the host's GameInterface.
  void Build(int carTemplateCount);
  // Ends every service in the reverse order and leaves the owner empty. A service a test made
  // by hand and registered as its class's Instance is taken over first, so it ends here too.
  void Reset();

  BootServices();
  ~BootServices();
  BootServices(BootServices&&) noexcept;
  BootServices& operator=(BootServices&&) = delete;

 private:
  // In the boot order; members end in the reverse of it.
  std::unique_ptr<GameDataGet> gameData;
  std::unique_ptr<CarManager> cars;
  std::unique_ptr<PlayerManager> players;
  std::unique_ptr<SetManager> settings;
  std::unique_ptr<MapManager> maps;
  std::unique_ptr<GameMgr> race;
  std::unique_ptr<ResManager> assets;
  std::unique_ptr<GameImpWj> rewardReceiver;
};

}  // namespace game
