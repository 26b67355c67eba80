#include "game/screens/garage/message_window.h"

#include "engine/core/object.h"

namespace game {

void MessageWindow::Init() {
  Instance = this;
  object().setActive(false);
  if (btnCanel) btnCanel->onClick.addListener([this] { Hide(); });
  if (btnFree) btnFree->onClick.addListener([this] { FreeCoins(); });
}

void MessageWindow::ShowMessageTusi(const std::string& mes) {
  object().setActive(true);
  if (tusi) tusi->setActive(true);
  if (tanchang) tanchang->setActive(false);
  if (txtMessageTuSi) txtMessageTuSi->setText(mes);
  // Each toast restarts the hide timer: the window goes `wait` seconds after the last one.
  if (hideTimer) stopRoutine(hideTimer);
  hideTimer = startRoutine(ShowTusi(wait));
}

engine::Routine MessageWindow::ShowTusi(float seconds) {
  co_await engine::waitSeconds(seconds);
  hideTimer = 0;
  object().setActive(false);
}

void MessageWindow::ShowMessageTangKuang(const std::function<void()>& action, IGetCoinsUpdate* listener) {
  iGetCoinsUpdate = listener;
  object().setActive(true);
  if (hideTimer) stopRoutine(hideTimer);
  hideTimer = 0;
  if (tusi) tusi->setActive(false);
  if (tanchang) tanchang->setActive(true);
  if (action) action();
}

void MessageWindow::Hide() {
  if (tanchang) tanchang->setActive(false);
  object().setActive(false);
}

bool MessageWindow::ToastShowing() const { return object().activeInHierarchy() && tusi && tusi->activeSelf(); }
bool MessageWindow::OfferShowing() const {
  return object().activeInHierarchy() && tanchang && tanchang->activeSelf();
}
std::string MessageWindow::LastToast() const { return txtMessageTuSi ? txtMessageTuSi->text() : std::string(); }

void MessageWindow::FreeCoins() {
  if (GameContext::gameContext) GameContext::gameContext->WatchVedio(AdGetType::GetCoinInGrage, nullptr, iGetCoinsUpdate);
}

void MessageWindow::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

}  // namespace game
