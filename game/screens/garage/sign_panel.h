#pragma once
// The daily sign-in panel of the garage: seven day cards that turn in one after the other,
// each marked claimed or locked, the claim button and a close button. The rules (what each
// claim gives, when a claim is possible, the stored count and date) are the Sign component's
// on the same object; this draws them and wires its widgets into Sign's hooks: the toast, the
// top bar's counters rolling up to the new balances, and the claim button shown at midnight.
#include <array>

#include "engine/core/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace game {

class Sign;

class SignPanel : public engine::Component {
 public:
  Sign* model = nullptr;           // the Sign on the same object (found when unset)
  engine::Object* root = nullptr;  // the panel, shown and hidden
  engine::Button* btnSign = nullptr;
  engine::Button* btnClose = nullptr;
  std::array<engine::Image*, 7> Geteds{};  // the claimed marks; the parent of each is its day card
  std::array<engine::Image*, 7> Locked{};  // the locked marks

  // Reads the stored claims, binds the buttons, hides the panel and computes canSign. The home
  // page calls it once as the garage starts.
  void Init();
  // Opens the panel: the cards turn in, the marks show, the claim button shows when a claim
  // is possible (or a poll shows it once the calendar day changes while the panel is open).
  void ShowSign();
  void OnBtnSignClick();
  void OnBtnCloseClick();

  bool canSign() const;
  bool Shown() const { return root && root->activeInHierarchy(); }
  bool ClaimButtonShown() const { return btnSign && btnSign->object().activeInHierarchy(); }

  void awake() override;

 private:
  void DrawMarks();
  void Hide();
  engine::RoutineId polling = 0;
  bool bound = false;
};

}  // namespace game
