/*
 * Keeps the coin and key counters in step with PlayerManager and switches the garage's pages and
 * tabs. awake binds the buttons and sets up the message window; a frame after start, StartRoutine
 * begins the first counter rolls. From then on update runs Follow on both counters, so a balance
 * changed elsewhere reaches the text without a call here. Each counter has a Roll recording which
 * routine writes its text and until when, and a new write stops the old routine first. Balances
 * are read through ShownCoins and ShownTickets, which leave out what HoldBack set aside.
 */
#include "game/screens/garage/top_panel_manager.h"

#include <algorithm>
#include <charconv>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/graphic.h"
#include "game/core/sound_manager.h"
#include "game/profile/player_manager.h"
#include "game/screens/garage/car_top_ui.h"
#include "game/screens/garage/cars_view_presenter.h"
#include "game/screens/garage/gargae_main_view.h"
#include "game/screens/garage/map_view_presenter.h"
#include "game/screens/garage/message_window.h"
#include "game/services/sdk_game_services.h"
#include "game/ui/ui_animation.h"

namespace game {

namespace {
void play(const char* sound) {
  if (SoundManager::Instance) SoundManager::Instance->PlayAudio(sound);
}

// The whole number a counter text shows, if it shows one.
std::optional<long long> shownNumber(const engine::Text* t) {
  if (!t) return std::nullopt;
  const std::string& s = t->text();
  long long v = 0;
  // from_chars stops at the first character that can't belong to the number, so the stop must also
  // be the end of the text: "1250" gives 1250, while "12a", "1,250" and an empty text give
  // nothing.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

engine::Animator* animatorOf(engine::Object* o) { return o ? o->get<engine::Animator>() : nullptr; }
}  // namespace

void TopPanelManager::awake() {
  PanelBase::awake();
  // Normal speed, whatever scale was set before the garage loaded.
  engine::Time::setScale(1);
  RegisterBtn(_btnPlay, RegisterNull([this] { OnBtnPlayClick(); }));
  RegisterBtn(_btnGarage, RegisterNull([this] { OnBtnGarageClick(); }));
  RegisterBtn(_btnKkey, RegisterNull([this] { OnBtnBonusClick(); }));
  RegisterBtn(_btnMm, RegisterNull([this] { OnBtnMmClick(); }));
  RegisterBtn(_btnBack, RegisterNull([this] { OnBtnBackClick(); }));
  // Every tab goes grey first and tab 0 is lit below, which matches the starting value of
  // currentPanelIndex and currentButtonlIndex.
  for (size_t i = 0; i < buttons.size(); ++i) PaintTab(static_cast<int>(i), false);
  MatchCanvasAspect(object(), kAspect16x9);
  if (messageWindow) messageWindow->Init();
  PaintTab(0, true);
  SdkGameServices::ShowPlayerNameIn(_textPlayName);
}

void TopPanelManager::start() { startRoutine(StartRoutine()); }

engine::Routine TopPanelManager::StartRoutine() {
  co_await engine::nextFrame();
  // These calls give each Roll a real end time. Before them ends is the largest double, so Follow
  // finds the time not yet over and no routine to redirect, and leaves the text alone.
  UpdateTicWithAni(0.1f);
  UpdateCoinsWithAni(0.1f);
  if (currentPanelIndex >= 0 && currentPanelIndex < static_cast<int>(panels.size())) {
    currentPanel = panels[static_cast<size_t>(currentPanelIndex)];
    currentPanelAnimator = animatorOf(currentPanel);
  }
  // The showroom car is built even while the home page shows.
  if (CarsViewPresenter* cars = CarsViewPresenter::Instance) {
    cars->UpdateCoins(false);
    cars->ShowCurrCar();
  }
}

void TopPanelManager::onDestroy() {
  // A video still playing must not refresh a screen that is gone.
  if (GameContext::gameContext && GameContext::gameContext->getCoinsUpdate == this)
    GameContext::gameContext->getCoinsUpdate = nullptr;
  PanelBase::onDestroy();
}

void TopPanelManager::PaintTab(int i, bool highlighted) {
  // Indexes out of range and empty slots are ignored, so PanelAnim can pass currentButtonlIndex
  // without checking it.
  if (i < 0 || i >= static_cast<int>(buttons.size()) || !buttons[static_cast<size_t>(i)]) return;
  engine::Object* tab = buttons[static_cast<size_t>(i)];
  if (engine::Object* label = tab->child(0))
    if (auto* g = label->get<engine::Graphic>()) g->setColor(highlighted ? kTabOn : kTabOff);
  if (engine::Object* mark = tab->child(1))
    if (auto* g = mark->get<engine::Graphic>()) g->setEnabled(highlighted);
}

void TopPanelManager::PanelAnim(int newPanel) {
  if (newPanel == currentPanelIndex) return;
  if (newPanel < 0 || newPanel >= static_cast<int>(panels.size())) return;
  if (currentPanelIndex >= 0 && currentPanelIndex < static_cast<int>(panels.size()))
    currentPanel = panels[static_cast<size_t>(currentPanelIndex)];
  // The index moves on only after currentPanel is looked up; the other way round currentPanel
  // would be the new page, and that page would be told to fade out as well as in.
  currentPanelIndex = newPanel;
  nextPanel = panels[static_cast<size_t>(newPanel)];
  currentPanelAnimator = animatorOf(currentPanel);
  nextPanelAnimator = animatorOf(nextPanel);
  if (currentPanelAnimator) currentPanelAnimator->play(panelFadeOut);
  if (nextPanelAnimator) nextPanelAnimator->play(panelFadeIn);

  if (currentButtonlIndex >= 0 && currentButtonlIndex < static_cast<int>(buttons.size()))
    currentButton = buttons[static_cast<size_t>(currentButtonlIndex)];
  PaintTab(currentButtonlIndex, false);
  currentButtonlIndex = newPanel;
  // The tabs pair with the pages, so buttons must hold at least as many entries as panels:
  // newPanel was checked against panels only.
  nextButton = buttons[static_cast<size_t>(newPanel)];
  PaintTab(newPanel, true);
}

void TopPanelManager::UpdateCoins(bool showParticel) {
  UpdateCoints();
  // The car and map pages keep coin texts of their own; a reward refreshes them too.
  if (CarsViewPresenter::Instance) CarsViewPresenter::Instance->UpdateCoins(false);
  if (MapViewPresenter::Instance) MapViewPresenter::Instance->UpdateCoins(false);
  if (showParticel) {
    if (goldCoinsPF) goldCoinsPF->setActive(true);
    play(MusicName::FreeCoins);
  }
}

// A direct write and not a roll: Show stops a roll under way, which would otherwise go on writing
// its own numbers over this one.
void TopPanelManager::UpdateCoints() {
  if (PlayerManager::Instance) Show(_textcoin, ShownCoins(), coinRoll);
}

void TopPanelManager::UpdateTickets() {
  if (PlayerManager::Instance) Show(_textTickets, ShownTickets(), ticketRoll);
}

// The amounts replace the earlier ones and do not add to them, so HoldBack(0, 0) releases both. A
// negative amount counts as 0, which keeps the counters from showing more than the balance. No
// text is written here; update brings the counters in line.
void TopPanelManager::HoldBack(int coins, int tickets) {
  heldCoins = std::max(coins, 0);
  heldTickets = std::max(tickets, 0);
}

int TopPanelManager::ShownCoins() const {
  // 500 coins with 200 held back show as 300. If the balance drops below the held amount, the
  // counter stays at 0 and does not go negative.
  return PlayerManager::Instance ? std::max(PlayerManager::Instance->Coins() - heldCoins, 0) : 0;
}

int TopPanelManager::ShownTickets() const {
  return PlayerManager::Instance ? std::max(PlayerManager::Instance->Tickets() - heldTickets, 0) : 0;
}

void TopPanelManager::UpdateCoinsWithAni(float waitTime) {
  if (!PlayerManager::Instance) return;
  RollUp(_textcoin, ShownCoins(), waitTime, coinRoll);
}

void TopPanelManager::UpdateTicWithAni(float waitTime) {
  if (!PlayerManager::Instance) return;
  RollUp(_textTickets, ShownTickets(), waitTime, ticketRoll);
}

void TopPanelManager::RollUp(engine::Text* text, int balance, float waitTime, Roll& roll) {
  if (!text) return;
  // Stopped before the text is read, so the number found is the one the old roll had reached and
  // the new roll carries on from there without a jump.
  StopRoll(roll);
  std::optional<long long> shown = shownNumber(text);
  // A text that holds no number (a layout fault) or a balance below what is shown is written
  // at once: the counter only rolls upward.
  if (!shown || *shown > balance || !UIAnimation::Instance) {
    Show(text, balance, roll);
    return;
  }
  roll.routine =
      UIAnimation::Instance->TransFontNum(text, static_cast<float>(*shown), static_cast<float>(balance), 1, waitTime);
  roll.target = balance;
  // The wait, the one second of counting and 0.1 to spare, so the last number is written before
  // Follow starts correcting the text: begun at 10.0 with a wait of 1, the roll counts as over at
  // 12.1.
  roll.ends = engine::Time::time() + waitTime + 1.1;
}

void TopPanelManager::StopRoll(Roll& roll) {
  // The routine was started on UIAnimation and not on this component, so it has to be stopped
  // there.
  if (roll.routine && UIAnimation::Instance) UIAnimation::Instance->stopRoutine(roll.routine);
  roll.routine = 0;
}

void TopPanelManager::Show(engine::Text* text, int balance, Roll& roll) {
  StopRoll(roll);
  // Ending at the present time hands the counter back to Follow as soon as the clock moves on.
  roll.ends = engine::Time::time();
  if (text) text->setText(std::to_string(balance));
}

void TopPanelManager::Follow(engine::Text* text, int balance, Roll& roll) {
  if (!text) return;
  // Once the roll is over the text itself is compared, so a text changed by other code is
  // corrected too. During a roll the text differs from the balance on purpose, so only the roll's
  // target is compared.
  if (engine::Time::time() > roll.ends) {
    if (text->text() != std::to_string(balance)) Show(text, balance, roll);
  } else if (roll.routine && balance != roll.target) {
    // Spent or earned while the counter rolls: it lands on the balance as it is now, not on
    // the one the roll set out for.
    RollUp(text, balance, 0, roll);
  }
}

void TopPanelManager::update() {
  // Whatever spent or earned elsewhere (the car and map pages keep their own coin texts), the
  // counters come back to the balances.
  if (!PlayerManager::Instance) return;
  Follow(_textcoin, ShownCoins(), coinRoll);
  Follow(_textTickets, ShownTickets(), ticketRoll);
}

void TopPanelManager::ReportScores() { SdkGameServices::ReportScores(); }

void TopPanelManager::OnBtnPlayClick() {
  ReportScores();
  CarsViewPresenter* cars = CarsViewPresenter::Instance;
  if (cars && cars->InColorMode()) {
    // Painting: the page stays, the preview is undone.
    play(MusicName::error);
    if (!buttons.empty() && buttons[0] && UIAnimation::Instance) UIAnimation::Instance->Rotateeee(buttons[0]->child(0));
    cars->LeaveColorMode();
    return;
  }
  play(MusicName::ButtonClick);
  // Returns at once if the home page already shows, but the lines below still run and put away the
  // CarTopUI object and the map.
  PanelAnim(0);
  if (CarTopUI::Instance && CarTopUI::Instance->UIGameObject) CarTopUI::Instance->UIGameObject->setActive(false);
  if (MapViewPresenter::Instance) MapViewPresenter::Instance->HidePanel();
}

void TopPanelManager::OnBtnGarageClick() {
  ReportScores();
  play(MusicName::ButtonClick);
  PanelAnim(1);
  if (CarsViewPresenter::Instance) CarsViewPresenter::Instance->ShowPanel();
}

void TopPanelManager::OnBtnMmClick() {
  play(MusicName::NoUse);
  // Passes itself as the listener, so the reward from the offer's video can refresh the counters
  // and play the coin burst through UpdateCoins.
  if (MessageWindow::Instance) MessageWindow::Instance->ShowMessageTangKuang(nullptr, this);
}

void TopPanelManager::OnBtnBonusClick() {
  if (GargaeMainView::Instance) GargaeMainView::Instance->OnBtnBonusClick();
}

void TopPanelManager::OnBtnBackClick() {
  if (operation) return;  // already leaving
  play(MusicName::ButtonClick);
  if (CarsViewPresenter* cars = CarsViewPresenter::Instance) {
    cars->DestroyCar();
    if (cars->CarPos) cars->CarPos->setActive(false);
    cars->HidePanel();
    if (cars->ggo) cars->ggo->setActive(true);
  }
  startRoutine(AsyncLoading());
}

engine::Routine TopPanelManager::AsyncLoading() {
  // Kept in a member because OnBtnBackClick tests it to ignore further presses.
  operation = world().loadSceneAsync("Start");
  // The routine lasts at least two seconds even if the load is quicker, and longer if the load
  // needs it.
  co_await engine::waitSeconds(2);
  // The lambda gets its own shared_ptr, so the load it polls stays alive even if the member is
  // reset; a null load counts as finished and ends the wait.
  auto op = operation;
  co_await engine::waitUntil([op] { return !op || op->isDone(); });
}

}  // namespace game
