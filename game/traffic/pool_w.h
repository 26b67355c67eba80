#pragma once
// The traffic pool: two cars of every traffic template made at race start, handed out to the
// spawn points and taken back when a car has been passed or hit. At most aiNum on the road.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/prefab.h"

namespace game {

class CarAI;

class PoolW : public engine::Component {
 public:
  static PoolW* Instance;

  std::vector<CarAI*> caraiActive;
  std::vector<CarAI*> caraiNoActive;
  int aiNum = 0;

  void Init(const std::vector<engine::Prefab>& ais, int aiNum);
  // A random waiting car, now active; null when none waits.
  CarAI* GetAICar();
  void HideAICar(engine::Object* go);

  void awake() override;
  void onDestroy() override;
};

}  // namespace game
