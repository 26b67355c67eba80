#pragma once
// The garage's car page, "CAR SELECTION": the current car on its showroom stand, browsed,
// unlocked, upgraded and repainted (the rules are CarPage's), with the go-on button to the map
// page. The top bar's garage tab and the sub-tab bar's car tab open it.
#include "game/screens/garage/car_page.h"
#include "game/ui/panel_base.h"

namespace game {

class CarsViewPresenter : public PanelBase<CarsViewPresenter>, public CarPage {
 public:
  engine::Text* _texttip = nullptr;  // the page title; its transparency group is the sub-tab bar's

  // Opens the page in its browsing state.
  void ShowPanel();
  void HidePanel() { SetShown(false); }
  // The leave-colour-mode steps: the car's own paint back, browsing panels, the sub-tab bar
  // shown with the car tab highlighted. Every way out of colour mode ends here.
  void LeaveColorMode();

  // Handlers that differ from the single-screen garage's.
  void ShowColor();
  void OnBtnBackClick();
  void OnBtnNextClick();

  void awake() override;
  void update() override;

 protected:
  engine::Component& Self() override { return *this; }
  IGetCoinsUpdate* CoinsListener() override;
  void AfterColorBought() override { LeaveColorMode(); }

 private:
  bool subTabsPending = false;  // the sub-tab bar was not awake yet when the page opened
};

}  // namespace game
