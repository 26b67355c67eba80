/*
 * Turns a press of the start button into one paid spin. OnBtnStartClick picks the speed and
 * length, integrates the speed curve into turnTable, tries the disc at its resting angle to learn
 * the prize, and settles coins and keys before anything moves. StartBounsRotate then replays that
 * same integral frame by frame and hands pendingId to GetAward, which unlocks the buttons and
 * reveals the win. isStart guards the whole span, so the order must stay: settle, hold back the
 * counters, start the routine, award.
 */
#include "game/screens/garage/bonus.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/store/kv_store.h"
#include "engine/ui/canvas.h"
#include "game/core/game_context.h"
#include "game/core/sound_manager.h"
#include "game/profile/player_manager.h"
#include "game/screens/garage/message_window.h"
#include "game/screens/garage/top_panel_manager.h"
#include "game/ui/panel_animations.h"

namespace game {

namespace {
void play(const char* sound) {
  if (SoundManager::Instance) SoundManager::Instance->PlayAudio(sound);
}
void toast(const std::string& text) {
  if (MessageWindow::Instance) MessageWindow::Instance->ShowMessageTusi(text);
}
}  // namespace

const std::array<Bonus::Prize, 8>& Bonus::Prizes() {
  static const std::array<Prize, 8> prizes{{
      {1500, 0, "+1500"},
      {0, 3, "+3"},
      {3000, 0, "+3000"},
      {4500, 0, "+4500"},
      {2000, 0, "+2000"},
      {3500, 0, "+3500"},
      {0, 15, "+15"},
      {5000, 0, "+5000"},
  }};
  return prizes;
}

std::string Bonus::PrizeToast(int id) {
  if (id < 0 || id >= 8) return "";
  const Prize& p = Prizes()[static_cast<size_t>(id)];
  return std::string(p.keys ? "Keys " : "Coins ") + p.amount;
}

void Bonus::awake() {
  // The start button's lock and the click handlers live on this component, so the panel is hidden
  // by transparency rather than by switching its object off.
  Instance = this;
  if (UiGameObject)
    if (auto* group = UiGameObject->get<engine::CanvasGroup>()) {
      group->setAlpha(0);
      group->setInteractable(false);
      group->setBlocksRaycasts(false);
    }
  if (btnStart) btnStart->onClick.addListener([this] { OnBtnStartClick(); });
  if (btnFreeChance) btnFreeChance->onClick.addListener([this] { FreeChance(); });
}

void Bonus::start() {
  if (btnClose) btnClose->onClick.addListener([this] { OnBonusBtnClose(); });
}

void Bonus::onDestroy() {
  // Clears the pointer just when it is still this object, so a newer wheel that has registered
  // itself is not wiped.
  if (Instance == this) Instance = nullptr;
}

bool Bonus::Shown() const { return UiGameObject && PanelIn(UiGameObject); }

void Bonus::OnBonusBtnClose() { PlayPanel(UiGameObject, kPanelOut); }

void Bonus::OnBtnStartClick() {
  if (isStart) return;
  PlayerManager* pm = PlayerManager::Instance;
  engine::Object* disc = imgBonus[0] ? imgBonus[0]->object().parent() : nullptr;
  if (!pm || pm->Coins() < kSpinPrice) {
    toast(kNotEnough);
    play(MusicName::error);
    return;
  }
  // The upper bound is left out for whole numbers, so the peak is 1200 to 1599 degrees a second.
  peak = engine::Random::range(1200, 1600);
  seconds = engine::Random::range(8, 12);
  // Sample the curve's integral once per spin (the curve is scene data and may change).
  constexpr int kSamples = 512;
  // 513 running sums by the trapezoid rule, with entry 0 left at zero. A curve fixed at 1 adds
  // 1/512 a step and ends at 1, so a peak of 1200 over 10 seconds turns the disc 12000 degrees,
  // which is 33 full turns and 120 degrees.
  turnTable.assign(kSamples + 1, 0.0f);
  for (int i = 1; i <= kSamples; ++i) {
    const float a = static_cast<float>(i - 1) / kSamples, b = static_cast<float>(i) / kSamples;
    turnTable[static_cast<size_t>(i)] =
        turnTable[static_cast<size_t>(i - 1)] + 0.5f * (ac.evaluate(a) + ac.evaluate(b)) / kSamples;
  }
  // Where the disc will rest decides the prize: look at it there, then put it back.
  startZ = disc ? disc->localEulerAngles().z : 0;
  // Without a disc the spin still goes ahead and pays prize 0, the 1500 coins.
  pendingId = 0;
  if (disc) {
    // CheckAngle reads the pictures' world positions, so the disc has to be turned for real. Both
    // moves happen without a wait between them.
    disc->setLocalEulerAngles(engine::Vec3(0, 0, startZ - TurnShare(1)));
    pendingId = CheckAngle();
    disc->setLocalEulerAngles(engine::Vec3(0, 0, startZ));
  }
  const Prize& prize = Prizes()[static_cast<size_t>(pendingId)];
  {
    engine::StoreTransaction spin;  // the price and the prize commit together
    // isStart is not set yet, so a refused payment leaves the buttons usable and no spin to undo.
    if (!pm->GetCoins(kSpinPrice)) return;
    if (prize.coins) pm->AddCoins(prize.coins);
    if (prize.keys) pm->AddTickets(prize.keys);
  }
  // Must come before StartBonus, whose counter refresh would otherwise give the prize away while
  // the disc turns.
  if (TopPanelManager::Instance) TopPanelManager::Instance->HoldBack(prize.coins, prize.keys);
  play(MusicName::ButtonClick);
  StartBonus();
}

// Interpolates between the two nearest samples. A share of 0.25 falls exactly on entry 128; a
// share of 1 gives x = 512, where i is held at 511 and f becomes 1, so the last entry is returned
// without reading past the end.
float Bonus::TurnShare(float share) const {
  if (turnTable.size() < 2) return 0;
  const float x = std::clamp(share, 0.0f, 1.0f) * static_cast<float>(turnTable.size() - 1);
  const size_t i = std::min(static_cast<size_t>(x), turnTable.size() - 2);
  const float f = x - static_cast<float>(i);
  const float unit = turnTable[i] + (turnTable[i + 1] - turnTable[i]) * f;
  return unit * static_cast<float>(peak) * static_cast<float>(seconds);
}

void Bonus::StartBonus() {
  isStart = true;
  SetButtonsInteractable(false);
  startRoutine(StartBounsRotate());
  if (TopPanelManager::Instance) TopPanelManager::Instance->UpdateCoints();
  play("lottery");
}

void Bonus::SetButtonsInteractable(bool on) {
  for (engine::Button* b : btnActives)
    if (b) b->setInteractable(on);
}

void Bonus::FreeChance() {
  if (isStart) return;
  if (GameContext::gameContext)
    GameContext::gameContext->WatchVedio(AdGetType::GetCoinInGrage, nullptr, TopPanelManager::Instance);
}

engine::Routine Bonus::StartBounsRotate() {
  float elapsed = 0;
  engine::Object* disc = imgBonus[0] ? imgBonus[0]->object().parent() : nullptr;
  co_await engine::nextFrame();
  while (true) {
    elapsed += engine::Time::delta();
    // Clockwise, as seen on the screen; the curve's share of the peak speed, integrated.
    if (disc) disc->setLocalEulerAngles(engine::Vec3(0, 0, startZ - TurnShare(elapsed / static_cast<float>(seconds))));
    // Tested after the disc is placed: the final step overshoots, TurnShare clamps it to 1, and
    // the disc lands on the very angle CheckAngle judged.
    if (elapsed > static_cast<float>(seconds)) break;
    co_await engine::nextFrame();
  }
  GetAward(pendingId);
}

int Bonus::CheckAngle() const {
  if (!check) return 0;
  const engine::Vec3 up = check->object().up();
  const engine::Vec3 from = check->object().position();
  int best = 0;
  float bestAngle = 1e9f;
  for (int i = 0; i < 8; ++i) {
    if (!imgBonus[static_cast<size_t>(i)]) continue;
    engine::Vec3 d = imgBonus[static_cast<size_t>(i)]->object().position() - from;
    float len = glm::length(d) * glm::length(up);
    // A picture centred on the pointer has no direction, and dividing by its zero length would
    // spoil the comparison.
    if (len <= 0) continue;
    // Rounding can push the cosine slightly past 1, where acos gives no number.
    float a = std::acos(std::clamp(glm::dot(d, up) / len, -1.0f, 1.0f));
    if (a < bestAngle) {  // strictly smaller: the lower id keeps a tie
      bestAngle = a;
      best = i;
    }
  }
  return best;
}

void Bonus::GetAward(int id) {
  // The lock is lifted before the id is checked, so an id out of range cannot leave the buttons
  // dead.
  isStart = false;
  SetButtonsInteractable(true);
  if (id < 0 || id >= 8) return;
  // The prize was committed with the price when the spin started; now it is shown.
  pendingId = -1;
  play("lucky");
  toast(PrizeToast(id));
  TopPanelManager* top = TopPanelManager::Instance;
  // Ends the hold even when the top bar is hidden; the counting animation below needs it gone to
  // reach the full amounts.
  if (top) top->HoldBack(0, 0);
  if (top && top->UIGameObject && top->UIGameObject->activeInHierarchy()) {
    top->UpdateCoinsWithAni(1);
    top->UpdateTicWithAni(1);
  }
}

}  // namespace game
