#pragma once
// The driving controls over the cockpit: hold buttons for steering, throttle, brake and nitro,
// click buttons for horn, camera and pause, and the nitro fuel bar.
#include <string>

#include "engine/core/component.h"

namespace game {

class GameViewPresenter : public engine::Component {
 public:
  static GameViewPresenter* Instance;
  engine::Object* UIGameObject = nullptr;

  void ShowPanel();
  void HidePanel();
  // The fuel bar shows f × 0.1 (10 seconds of fuel fill it).
  void UpdateImgFull(float f);
  void UseFull(bool flag);
  // Routes a hold button's press or release by its object's name.
  void OnHold(const std::string& buttonName, bool state);
  void OnHorn();
  void OnCamera();
  void OnPause();

  float FuelFill() const { return fuelFill; }
  bool Shown() const;

  void awake() override;
  void onDestroy() override;

 private:
  float fuelFill = 0;
};

}  // namespace game
