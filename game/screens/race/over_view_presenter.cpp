#include "game/screens/race/over_view_presenter.h"

#include <algorithm>
#include <charconv>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/store/kv_store.h"
#include "engine/ui/rect_transform.h"
#include "game/core/game_context.h"
#include "game/core/game_mgr.h"
#include "game/core/sound_manager.h"
#include "game/core/time_wj.h"
#include "game/profile/car_manager.h"
#include "game/profile/map_manager.h"
#include "game/profile/player.h"
#include "game/profile/player_manager.h"
#include "game/race/replay/run_recorder.h"
#include "game/screens/race/game_info_view_presenter.h"
#include "game/screens/race/game_view_presenter.h"
#include "game/screens/race/replay_viewer.h"
#include "game/screens/race/restart_refusal.h"
#include "game/services/ads_manager.h"
#include "game/services/game_manager.h"
#include "game/services/sdk_game_services.h"
#include "game/services/toast.h"
#include "game/ui/number_format.h"
#include "platform/ad_network.h"

namespace game {

namespace {
void setText(engine::Text* t, std::string s) {
  if (t) t->setText(std::move(s));
}
void setShown(engine::Graphic* g, bool shown) {
  if (g) g->object().setActive(shown);
}
// The shortest decimal that reads back as v (3 shows as 3, 2.5 as 2.5).
std::string shortest(float v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}
engine::Object& laidOut(engine::Object& o) {
  if (auto* rt = engine::ui::findRect(&o)) rt->ensureLayout();
  return o;
}
void play(const char* sound) {
  if (SoundManager::Instance) SoundManager::Instance->PlayAudio(sound);
}
}  // namespace

// ---------------------------------------------------------------- the continue countdown

void TangkuangAni::onEnable() {
  timer = 0;
  holding = false;
  object().setLocalScale(engine::Vec3(0));
  if (img) img->setFillAmount(1);
  play(MusicName::ClockTicking);
}

void TangkuangAni::update() {
  // Real time, since the game is frozen. The window holds, silent, while a continue video
  // plays; if the video is closed early it goes on ticking.
  if (platform::AdNetwork::current().isShowingRewardedAd()) {
    if (!holding && SoundManager::Instance) SoundManager::Instance->StopBtnSource();
    holding = true;
    return;
  }
  if (holding) {
    holding = false;
    play(MusicName::ClockTicking);
  }
  const float dt = TimeWJ::DeltaTime;
  if (timer <= 1) {
    timer += 4 * dt;
    object().setLocalScale(engine::Vec3(engine::lerp(0.0f, 1.0f, timer)));
    return;
  }
  if (timer < 4) {
    timer += dt;
    if (img) img->setFillAmount(1 - (timer - 1) / 3);
    return;
  }
  if (!action) return;
  if (SoundManager::Instance) SoundManager::Instance->StopBtnSource();
  timer = 0;
  setEnabled(false);
  auto a = action;
  a();
}

void TangkuangAni::onDisable() {
  if (SoundManager::Instance) SoundManager::Instance->StopBtnSource();
}

// ---------------------------------------------------------------- the car offer

void OverTanKuang::Init(int carid) {
  CarManager* cars = CarManager::Instance;
  car = cars && carid >= 0 && carid < static_cast<int>(cars->cars.size()) ? cars->cars[static_cast<size_t>(carid)].get()
                                                                           : nullptr;
  if (btnCanel) btnCanel->onClick.addListener([this] { world().destroy(&object()); });
  if (btnBuy) btnBuy->onClick.addListener([this] { Watch(); });
  if (carName && car) carName->setText(car->CarnName());
  ShowPrice();
}

void OverTanKuang::ShowPrice() {
  if (car && car->UnLockType() == UnLockType::Ads && carPrice) carPrice->setText("x " + shortest(car->Price()));
}

void OverTanKuang::Watch() {
  if (!car || car->UnLockType() != UnLockType::Ads || !GameContext::gameContext) return;
  Car* offered = car;
  engine::Weak<OverTanKuang> self(this);
  GameContext::gameContext->WatchVedio(
      AdGetType::GetCar,
      [offered, self] {
        // The video counts toward the car even if the offer was closed meanwhile.
        bool unlocked = offered->AddWatchedVideo();
        OverTanKuang* offer = self.get();
        if (!offer) return;
        if (unlocked)
          offer->object().setActive(false);
        else
          offer->ShowPrice();
      },
      nullptr);
}

// ---------------------------------------------------------------- the game-over screen

void OverViewPresenter::awake() {
  PanelBase::awake();
  RaceOver::current = Instance;
  RegisterBtn(btnCancel, RegisterNull([this] { Decline(true); }));
  RegisterBtn(btnFree, RegisterNull([this] { Continue(); }));
  RegisterBtn(btnMenu, RegisterNull([this] {
                AdsManager::HideBanner();
                // The garage runs at normal speed whatever its screens do.
                engine::Time::setScale(1);
                if (GameMgr::Instance) world().loadScene(GameMgr::Instance->garageName);
              }));
  RegisterBtn(btnRestart, RegisterNull([this] {
                AdsManager::HideBanner();
                if (GameMgr::Instance && !GameMgr::Instance->RestartGame()) RefuseRestart(btnRestart);
              }));
  RegisterBtn(btnLevel, RegisterNull([this] { Leaderboards(); }));
  RegisterBtn(btnRank, RegisterNull([this] { Leaderboards(); }));
  RegisterBtn(btnReplay, RegisterNull([this] { WatchReplay(); }));
  RegisterBtn(btnRate, RegisterNull([] { GameManager::ShareOther(); }));
  RegisterBtn(btnShare, RegisterNull([] { GameManager::ShareOther(); }));
  if (tangkuangAni) tangkuangAni->action = [this] { Decline(false); };
  setEnabled(false);
}

void OverViewPresenter::WatchReplay() {
  std::shared_ptr<const RunTape> tape = RunRecorder::Of(world()).LastTape();
  if (!tape) return;
  AdsManager::HideBanner();
  engine::Time::setScale(1);
  std::string problem;
  const std::string back = GameMgr::Instance ? GameMgr::Instance->garageName : "Garage";
  if (!ReplayViewer::Watch(world(), std::move(tape), back, &problem))
    Toast::Show("This run cannot be replayed: " + problem);
}

void OverViewPresenter::onDestroy() {
  if (RaceOver::current == this) RaceOver::current = nullptr;
  PanelBase::onDestroy();
}

void OverViewPresenter::CloseForContinue() {
  HidePanel();
  setEnabled(false);
}

bool OverViewPresenter::CrashBoxShown() const { return imgCrashed && imgCrashed->object().activeInHierarchy(); }

bool OverViewPresenter::ResultsShown() const { return imgOver && imgOver->object().activeInHierarchy(); }

engine::Button* OverViewPresenter::ChoiceButton(Choice choice) const {
  switch (choice) {
    case Choice::Decline: return btnCancel;
    case Choice::Continue: return btnFree;
    case Choice::Restart: return btnRestart;
    case Choice::Garage: return btnMenu;
  }
  return nullptr;
}

void OverViewPresenter::ShowPanel(const OverArgs& oa) {
  overArgs = std::make_unique<OverArgs>(oa);
  ++timesShown;
  credited = false;
  coinsCredited = 0;
  FillResults();
  // Every crash plays on for its two seconds before the crash box: a box left open by an
  // earlier crash of a continued run closes until then.
  setShown(imgCrashed, false);
  setShown(imgOver, false);
  SetShown(true);
  if (GameInfoViewPresenter::Instance) GameInfoViewPresenter::Instance->HidePanel();
  if (GameViewPresenter::Instance) GameViewPresenter::Instance->HidePanel();
  setEnabled(true);
  playOn.Begin();
}

void OverViewPresenter::FillResults() {
  const OverArgs& a = *overArgs;
  setText(txtScore, std::to_string(a.score));
  setText(txtScoreCoins, std::to_string(a.scoreCoins));
  setText(txtDistance, Fixed(a.distance, 1));
  setText(txtDistanceCoins, std::to_string(a.distanceCoins));
  setText(txtMiss, std::to_string(a.miss));
  setText(txtMissCoins, std::to_string(a.missCoins));
  setText(txtHighSpeedTime, Fixed(a.highSpeedTime, 1));
  setText(txtHighSpeedCoins, std::to_string(a.highSppedTimeCoins));
  setText(txtTotalCoins, std::to_string(a.totalCoins));
  engine::Object* wrongRow = txtErrorRoadTime ? txtErrorRoadTime->object().parent() : nullptr;
  engine::Object* totalRow = txtTotalCoins ? txtTotalCoins->object().parent() : nullptr;
  if (wrongRow) laidOut(*wrongRow);
  if (totalRow && !totalRowHomeKnown) {
    totalRowHome = laidOut(*totalRow).localPosition();  // where the scene put it, before any move
    totalRowHomeKnown = true;
  }
  if (a.modeType == ModeType::Two) {
    if (wrongRow) wrongRow->setActive(true);
    setText(txtErrorRoadTime, Fixed(a.errorRoadTime, 1));
    setText(txtErrorRoadCoins, std::to_string(a.errorRoadTimeCoins));
    if (totalRow) totalRow->setLocalPosition(totalRowHome);
    return;
  }
  // The wrong-lane row belongs to the two-way mode: elsewhere the total closes the list in
  // its place.
  if (wrongRow) wrongRow->setActive(false);
  if (wrongRow && totalRow) totalRow->setPosition(wrongRow->position());
}

void OverViewPresenter::fixedUpdate() {
  // The race's own time: the crash plays on for two seconds of physics steps.
  if (playOn.Over()) ShowCrashBox();
}

void OverViewPresenter::ShowCrashBox() {
  setEnabled(false);
  engine::Time::setScale(0);
  {
    // The run's coins and the tiers it reached commit together (with its best score).
    engine::StoreTransaction reward;
    if (PlayerManager::Instance && overArgs && !credited) {
      // Each stretch of the run is paid once: the record's total less what the records before
      // the continues paid already.
      coinsCredited = std::max(0, overArgs->totalCoins - runCoinsPaid);
      runCoinsPaid = std::max(runCoinsPaid, overArgs->totalCoins);
      PlayerManager::Instance->AddCoins(coinsCredited);
    }
    credited = true;
    if (PlayerManager::Instance)
      GameManager::submitScore(Player::leaderboard_high_score, PlayerManager::Instance->BasetScore());
    MapManager* maps = MapManager::Instance;
    if (maps && maps->currentMap && maps->currentMap->type == ModeType::One) {
      // Bronze, silver, gold: all three the first time a one-way run ends.
      Player::Reach(Player::The_Champion_Bronze, true);
      Player::Reach(Player::The_Champion_Bronze2, true);
      Player::Reach(Player::The_Champion_Bronze3, true);
    }
  }
  // A run that ended on the clock has nothing to continue: straight to the results.
  if (overArgs && overArgs->timeOver) {
    Decline(false);
    return;
  }
  setShown(imgCrashed, true);
}

void OverViewPresenter::Decline(bool clicked) {
  if (clicked) AdsManager::HideBanner();
  if (tangkuangAni) tangkuangAni->setEnabled(false);
  engine::Weak<OverViewPresenter> self(this);
  GameManager::GameOver([self] {
    if (OverViewPresenter* s = self.get()) s->ShowResults();
  });
}

void OverViewPresenter::ShowResults() {
  setShown(imgCrashed, false);
  setShown(imgOver, true);
  // The run is over: its tape is kept (and the results can replay it).
  RunRecorder* recorder = RunRecorder::current;
  if (recorder && overArgs)
    recorder->EndRun(overArgs->timeOver ? RunEnd::Reason::Clock : RunEnd::Reason::Crash, *overArgs, timesShown);
  // REPLAY plays back the run just recorded (the title's demo records none).
  if (btnReplay) btnReplay->object().setActive(recorder && recorder->LastTape());
  // The run is over: the menu's music carries the results into the garage.
  if (SoundManager::Instance) SoundManager::Instance->PlayBGM(MusicName::BGM0);
  if (!overArgs) return;
  if (overArgs->showRate) {
    popUp = CopyPopUp(rate);
  } else if (overArgs->showCar3) {
    popUp = CopyPopUp(car3);
    if (auto* offer = popUp.get() ? popUp.get()->getInChildren<OverTanKuang>(true) : nullptr) offer->Init(3);
  } else if (overArgs->showCar7) {
    popUp = CopyPopUp(car7);
    if (auto* offer = popUp.get() ? popUp.get()->getInChildren<OverTanKuang>(true) : nullptr) offer->Init(7);
  }
}

engine::Object* OverViewPresenter::CopyPopUp(const engine::Prefab& prefab) {
  if (!prefab || !UIGameObject) return nullptr;
  engine::Object* copy = world().instantiate(prefab, engine::Vec3(0), engine::kIdentity, UIGameObject);
  if (!copy) return nullptr;
  copy->setLocalPosition(engine::Vec3(0));
  copy->setLocalScale(engine::Vec3(1));
  copy->setLocalEulerAngles(engine::Vec3(0));
  return copy;
}

void OverViewPresenter::Continue() {
  // The reward (a video watched to the end) continues the run: GameController::GetLife hides
  // this screen and runs the countdown. The reward is named before the video starts, so a
  // video that ends at once still grants the continue.
  AdsManager::HideBanner();
  if (GameContext::gameContext) GameContext::gameContext->adGetType = AdGetType::GetLifeInGame;
  AdsManager::ShowRewardAds();
}

void OverViewPresenter::Leaderboards() {
  SdkGameServices::ReportScores();
  SdkGameServices::ShowRanking();
}

}  // namespace game
