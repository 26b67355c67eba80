#pragma once
// The share screen, with two faces: "MORE" (two more-games tiles and a close button) and
// "QUIT" (the quit confirmation: yes quits the game, no closes it). Quitting commits the
// profile and ends the program normally.
#include <string>

#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/ui/dialog_keys.h"
#include "game/ui/panel_base.h"

namespace game {

class ShareViewPresenter : public PanelBase<ShareViewPresenter> {
 public:
  std::string game1 = "com.";  // the store packages the two tiles open
  std::string game2 = "com.";
  engine::Object* _objMore = nullptr;
  engine::Object* _objQuit = nullptr;
  engine::Button* btnGame1 = nullptr;
  engine::Button* btnGame2 = nullptr;
  engine::Button* btnClose = nullptr;
  engine::Button* btnNo = nullptr;
  engine::Button* btnYes = nullptr;
  engine::Text* txtTitle = nullptr;

  // The "MORE" face (the callback of the more-games requests).
  void ShowPanelAndMore();
  // The "QUIT" face (the callback of the exit requests).
  void ShowPanel();
  void HidePanel();
  bool Shown() const { return IsShown(); }
  bool QuitShown() const { return IsShown() && _objQuit && _objQuit->activeSelf(); }
  // The screen's keys while it shows: Escape closes it; Enter quits on the quit face and
  // closes the more-games face.
  DialogKeys::Layer KeyLayer();

  void DownGame1();
  void DownGame2();
  // Quits: the banner goes, game services sign out, the profile is committed and the program
  // ends with code 0.
  void EixtGame();

  void awake() override;

 private:
  void HideYesNo();
  void ShowYesNo();
};

}  // namespace game
