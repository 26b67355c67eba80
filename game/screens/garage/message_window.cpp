/*
 * Drives one window whose two faces share its root and its hide timer. Init publishes the window
 * through Instance and Toast::presenter, so toasts asked for elsewhere arrive in ShowMessageTusi,
 * which shows the text and starts the timer. Opening the offer cancels that timer, and the free
 * button passes the remembered listener on to the rewarded video.
 */
#include "game/screens/garage/message_window.h"

#include "engine/core/object.h"
#include "game/services/toast.h"

namespace game {

void MessageWindow::SetWindowShown(bool shown) {
  if (window) window->setActive(shown);
}

void MessageWindow::Init() {
  Instance = this;
  // The game's short messages (rewards, sign-in) show here while the garage is loaded.
  Toast::presenter = [](const std::string& text) {
    if (Instance) Instance->ShowMessageTusi(text);
  };
  SetWindowShown(false);
  if (btnCanel) btnCanel->onClick.addListener([this] { Hide(); });
  if (btnFree) btnFree->onClick.addListener([this] { FreeCoins(); });
}

void MessageWindow::ShowMessageTusi(const std::string& mes) {
  SetWindowShown(true);
  if (tusi) tusi->setActive(true);
  if (tanchang) tanchang->setActive(false);
  if (txtMessageTuSi) txtMessageTuSi->setText(mes);
  // Each toast restarts the hide timer: the window goes `wait` seconds after the last one.
  if (hideTimer) stopRoutine(hideTimer);
  hideTimer = startRoutine(ShowTusi(wait));
}

engine::Routine MessageWindow::ShowTusi(float seconds) {
  co_await engine::waitSeconds(seconds);
  // The id is cleared as the routine ends, so the next toast does not try to stop a finished one.
  hideTimer = 0;
  SetWindowShown(false);
}

void MessageWindow::ShowMessageTangKuang(const std::function<void()>& action, IGetCoinsUpdate* listener) {
  iGetCoinsUpdate = listener;
  SetWindowShown(true);
  // A timer left from a toast would otherwise close the offer while the player reads it.
  if (hideTimer) stopRoutine(hideTimer);
  hideTimer = 0;
  if (tusi) tusi->setActive(false);
  if (tanchang) tanchang->setActive(true);
  if (action) action();
}

void MessageWindow::Hide() {
  if (tanchang) tanchang->setActive(false);
  SetWindowShown(false);
}

// The timer hides just the window and leaves tusi active, so the window has to be checked too.
bool MessageWindow::ToastShowing() const { return window && window->activeInHierarchy() && tusi && tusi->activeSelf(); }
bool MessageWindow::OfferShowing() const {
  return window && window->activeInHierarchy() && tanchang && tanchang->activeSelf();
}
std::string MessageWindow::LastToast() const { return txtMessageTuSi ? txtMessageTuSi->text() : std::string(); }

void MessageWindow::FreeCoins() {
  if (GameContext::gameContext) GameContext::gameContext->WatchVedio(AdGetType::GetCoinInGrage, nullptr, iGetCoinsUpdate);
}

void MessageWindow::onDestroy() {
  // A newer window may have taken Instance already; clearing the hook then would silence its
  // toasts.
  if (Instance != this) return;
  Instance = nullptr;
  Toast::presenter = nullptr;
}

}  // namespace game
