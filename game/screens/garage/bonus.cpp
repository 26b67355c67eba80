#include "game/screens/garage/bonus.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/random.h"
#include "engine/core/time.h"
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
  if (Instance == this) Instance = nullptr;
}

bool Bonus::Shown() const { return UiGameObject && PanelIn(UiGameObject); }

void Bonus::OnBonusBtnClose() { PlayPanel(UiGameObject, kPanelOut); }

void Bonus::OnBtnStartClick() {
  if (isStart) return;
  PlayerManager* pm = PlayerManager::Instance;
  if (!pm || !pm->GetCoins(kSpinPrice)) {
    toast(kNotEnough);
    play(MusicName::error);
    return;
  }
  play(MusicName::ButtonClick);
  StartBonus();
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
  peak = engine::Random::range(1200, 1600);
  seconds = engine::Random::range(8, 12);
  engine::Object* disc = imgBonus[0] ? imgBonus[0]->object().parent() : nullptr;
  co_await engine::nextFrame();
  while (true) {
    const float dt = engine::Time::delta();
    elapsed += dt;
    const float speed = ac.evaluate(elapsed / static_cast<float>(seconds)) * static_cast<float>(peak);
    // Clockwise, as seen on the screen.
    if (disc) disc->rotate(engine::Vec3(0, 0, 1), -speed * dt, engine::Space::Self);
    if (elapsed > static_cast<float>(seconds)) break;
    co_await engine::nextFrame();
  }
  GetAward(CheckAngle());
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
    if (len <= 0) continue;
    float a = std::acos(std::clamp(glm::dot(d, up) / len, -1.0f, 1.0f));
    if (a < bestAngle) {  // strictly smaller: the lower id keeps a tie
      bestAngle = a;
      best = i;
    }
  }
  return best;
}

void Bonus::GetAward(int id) {
  isStart = false;
  SetButtonsInteractable(true);
  if (id < 0 || id >= 8) return;
  const Prize& p = Prizes()[static_cast<size_t>(id)];
  if (PlayerManager* pm = PlayerManager::Instance) {
    if (p.coins) pm->AddCoins(p.coins);
    if (p.keys) pm->AddTickets(p.keys);
  }
  play("lucky");
  toast(PrizeToast(id));
  TopPanelManager* top = TopPanelManager::Instance;
  if (top && top->UIGameObject && top->UIGameObject->activeInHierarchy()) {
    top->UpdateCoinsWithAni(1);
    top->UpdateTicWithAni(1);
  }
}

}  // namespace game
