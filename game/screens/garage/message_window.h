#pragma once
// The garage's message window, with two faces: the toast (a short text that hides itself a
// few seconds after the last one was asked for) and the free-coins offer (a pop-up whose
// button plays a rewarded video for 3000 coins, and a cancel button). Any screen shows a toast
// through Instance; while no garage is loaded Instance is null and toasts are dropped.
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/core/game_context.h"

namespace game {

class MessageWindow : public engine::Component {
 public:
  // The window initialised last; cleared when it goes with its scene.
  static inline MessageWindow* Instance = nullptr;

  // The window's root, shown and hidden (the component's own object stays active, so the
  // window is found and cleared with its scene even if it never showed).
  engine::Object* window = nullptr;
  float wait = 2;                              // seconds a toast stays
  IGetCoinsUpdate* iGetCoinsUpdate = nullptr;  // refreshed after a free-coins reward from the offer
  engine::Object* tanchang = nullptr;          // the offer window
  engine::Text* txtMessageTanKuang = nullptr;  // its text
  engine::Button* btnFree = nullptr;           // watch a video for free coins
  engine::Button* btnCanel = nullptr;          // close the offer
  engine::Object* tusi = nullptr;              // the toast
  engine::Text* txtMessageTuSi = nullptr;      // its text

  // Makes this window Instance, hides it and binds its two buttons. The top bar calls it once
  // per garage scene.
  void Init();
  // Shows a toast (replacing the offer if it shows); the window hides `wait` seconds after
  // the last toast.
  void ShowMessageTusi(const std::string& mes);
  // Opens the free-coins offer with the screen to refresh after the reward; a given action
  // runs at once.
  void ShowMessageTangKuang(const std::function<void()>& action, IGetCoinsUpdate* listener);
  // Hides the offer and the window.
  void Hide();

  bool ToastShowing() const;
  bool OfferShowing() const;
  // The text of the last toast.
  std::string LastToast() const;

  void onDestroy() override;

 private:
  void SetWindowShown(bool shown);
  void FreeCoins();
  engine::Routine ShowTusi(float seconds);
  engine::RoutineId hideTimer = 0;
};

}  // namespace game
