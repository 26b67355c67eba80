#pragma once
// The garage's settings window: sound and rear-view mirrors on or off, the driving control,
// the camera position, the resolution of the 3D picture and whether it drops while the frames
// are too slow (every change stored at once), and a quit button that goes through the quit
// confirmation.
#include "engine/ui/dropdown.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "game/ui/panel_base.h"

namespace game {

class SetViewPresenter : public PanelBase<SetViewPresenter> {
 public:
  engine::Button* btnSound = nullptr;
  engine::Button* btnMirrors = nullptr;
  engine::Button* btnGhost = nullptr;
  engine::Button* btnClose = nullptr;
  engine::Button* btnEixt = nullptr;
  engine::Image* imgSet = nullptr;  // the window body
  engine::Image* imgonsound = nullptr;
  engine::Image* imgoffsound = nullptr;
  engine::Image* imgonmirrors = nullptr;
  engine::Image* imgonghost = nullptr;
  engine::Image* imgoffghost = nullptr;
  engine::Image* imgoffmirrors = nullptr;
  engine::Button* btnDynamic = nullptr;  // dynamic resolution on or off
  engine::Image* imgondynamic = nullptr;
  engine::Image* imgoffdynamic = nullptr;
  engine::Dropdown* dropControl = nullptr;  // 0 tilt, 1 buttons, 2 steering wheel
  engine::Dropdown* dropCamera = nullptr;   // the run's camera anchors, in order
  engine::Dropdown* dropScale = nullptr;    // RenderScaleSetting's choices, in order

  // Opens the window showing the stored settings.
  void ShowSeting();
  void ShowSetWindow();
  void HidePanel();
  bool Shown() const { return IsShown(); }

  void OnBtnSoundClick();
  void OnBtnMirrorsClick();
  void OnBtnGhostClick();
  void OnBtnDynamicClick();
  void DropControlChange(int i);
  void DropCameraChange(int i);
  void DropScaleChange(int i);
  void OnBtnEixtClick();

  void awake() override;

 private:
  void ShowStates();
};

}  // namespace game
