#pragma once
// The game-over screen: the crash plays on for two seconds, then the run's coins are credited
// and a continue is offered; declining shows the results.
#include <memory>

#include "engine/core/component.h"
#include "game/race/over_args.h"

namespace game {

class OverViewPresenter : public engine::Component {
 public:
  static OverViewPresenter* Instance;
  engine::Object* UIGameObject = nullptr;

  void ShowPanel(const OverArgs& args);
  void HidePanel();
  const OverArgs* Shown() const { return overArgs.get(); }
  // The shown record's coins have been credited.
  bool Credited() const { return credited; }
  // Every record handed over so far (a continued run can end more than once).
  int timesShown = 0;

  void awake() override;
  void onDestroy() override;
  void update() override;

 private:
  std::unique_ptr<OverArgs> overArgs;
  float timer = 0;
  bool credited = false;
};

}  // namespace game
