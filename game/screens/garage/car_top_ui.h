#pragma once
// The sub-tab bar of the garage's car page: car, map and mode. The map and mode tabs refuse
// while the current car is locked; a mode can only be chosen once the map list was passed.
// The bar's root carries a transparency group, invisible until the car page opens.
#include <vector>

#include "engine/ui/selectable.h"
#include "game/ui/panel_base.h"

namespace game {

class CarTopUI : public PanelBase<CarTopUI> {
 public:
  static constexpr const char* kUnlockFirst = "Error,Please unlock the current vehicle";

  std::vector<engine::Object*> buttons;  // 0 car, 1 map, 2 mode: child 0 the highlight, child 1 the icon
  std::vector<engine::Object*> panels;
  int currentPanelIndex = 0;
  engine::Object* currentPanel = nullptr;
  engine::Button* _btnGarage = nullptr;
  engine::Button* _btnMap = nullptr;
  engine::Button* _btnModel = nullptr;

  // Only the car tab highlighted.
  void init();
  // Highlights sub-tab k alone.
  void Highlight(int k);
  int Highlighted() const;

  void OnBtnGarageClick();
  void OnBtnMapClick();
  void OnBtnModelClick();

  void awake() override;
  void start() override;
};

}  // namespace game
