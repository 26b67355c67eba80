#pragma once
// What the traffic reads of the race scene it drives in, without knowing the race: whether
// this map's traffic drives with its lights on, and the player's car of the run under way. The
// race scene's anchor implements it and is `current` for as long as it exists; outside a race
// scene there is none (no lights, nobody to chase).
namespace game {

class PlayerCar;

class TrafficScene {
 public:
  static inline TrafficScene* current = nullptr;

  // Traffic cars show their lights on this map.
  virtual bool CarLightsOn() const = 0;
  // The player's car of the run under way; null before the run has made it.
  virtual PlayerCar* RunPlayerCar() const = 0;

 protected:
  ~TrafficScene() = default;
};

}  // namespace game
