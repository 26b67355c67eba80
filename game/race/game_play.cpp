/*
 * Sets up a race scene, then relays calls between the engine, GameMgr and the run's rules. The
 * object publishes itself in awake(); start() makes the car first, then the rules that point at
 * it, then loads the game and the player. The rules are owned here but reached through a raw
 * pointer in GameMgr, which onDestroy() withdraws before freeing them. The forwarding methods do
 * nothing when their target is absent.
 */
#include "game/race/game_play.h"

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/core/game_context.h"
#include "game/core/game_mgr.h"
#include "game/core/sound_manager.h"
#include "game/profile/car_manager.h"
#include "game/profile/player_manager.h"
#include "game/profile/set_manager.h"
#include "game/race/game_controller.h"
#include "game/race/input_system.h"
#include "game/race/line_car_audio.h"
#include "game/race/line_car_control.h"
#include "game/race/play_share.h"
#include "game/race/race_view.h"
#include "game/traffic/pool_w.h"
#include "game/traffic/spawn_parent.h"

namespace game {

GamePlay* GamePlay::Instance = nullptr;

GamePlay::GamePlay() = default;
GamePlay::~GamePlay() = default;

void GamePlay::awake() {
  Instance = this;
  RaceSession::current = this;
  TrafficScene::current = this;
}

void GamePlay::onDestroy() {
  // Each static is cleared only while it still points here, so a newer scene that has already
  // registered itself stays registered.
  if (Instance == this) Instance = nullptr;
  if (RaceSession::current == this) RaceSession::current = nullptr;
  if (TrafficScene::current == this) TrafficScene::current = nullptr;
  // The run's rules end with the scene.
  if (GameMgr* mgr = GameMgr::Instance; mgr && mgr->GameController == rules_.get()) mgr->GameController = nullptr;
  rules_.reset();
}

void GamePlay::start() {
  engine::Vec3 anchor = object().position();
  // Only x and y follow the anchor; z is fixed. An anchor at (2, 0, 50) gives (2, 7, 8.05).
  follow = engine::Vec3(anchor.x, anchor.y + 7, 8.05f);
  GameMgr* mgr = GameMgr::Instance;
  if (mgr) mgr->over = false;

  // The car of the current car id, kinematic and level until the run sets it free.
  GameContext* boot = GameContext::gameContext;
  CarManager* cars = CarManager::Instance;
  int id = cars && cars->currentCar ? cars->currentCar->id : 0;
  // An id outside the list leaves car_ null, and set-up then stops below: no rules are made and
  // the input stays off.
  if (boot && id >= 0 && id < static_cast<int>(boot->prefabs.size()))
    car_ = world().instantiate(boot->prefabs[static_cast<size_t>(id)], anchor, object().rotation());
  if (!car_) return;
  // Each copy of a template has its own paint: the run's car wears the paint bought in the garage.
  if (auto* share = car_->get<PlayShare>(); share && cars && cars->currentCar)
    share->SetBodyMaterialColor(cars->currentCar->Color());
  if (auto* rb = car_->get<engine::Rigidbody>()) {
    rb->setKinematic(true);
    rb->setUseGravity(false);
    rb->setConstraints(engine::constraints::FreezePositionY | engine::constraints::FreezeRotation);
  }
  if (spawnParent) spawnParent->play = car_;

  if (mgr) {
    rules_ = std::make_unique<GameController>();
    mgr->GameController = rules_.get();
    // Null if the template has no LineCarControl; RunPlayerCar() then returns null too.
    mgr->GameController->lineCarControl = car_->get<LineCarControl>();
    mgr->GameController->spawnParent = spawnParent;
  }
  if (auto* audio = car_->get<LineCarAudio>(); audio && audio->source && SetManager::Instance)
    SetManager::Instance->AddAudioSource(audio->source);
  if (SoundManager::Instance) SoundManager::Instance->StopBGM();
  if (mgr) mgr->LoadGame();
  if (mgr && mgr->GameController) mgr->GameController->InitPlayer();
  if (auto* profile = PlayerManager::Instance) {
    // The count is tested before it is raised: a stored 1 brings up the reminder and is written
    // back as 2.
    if (profile->PlayGameNum() == 1 && RacePause::current) RacePause::current->CreateReminder();
    profile->PlayGameNum(profile->PlayGameNum() + 1);
  }
  // InputSystem switches itself off in its awake(), so the controls stay dead until this call.
  if (InputSystem::Instance) InputSystem::Instance->setEnabled(true);
}

namespace {
// Looked up through GameMgr on each call rather than from rules_, so it is null before start() and
// after onDestroy().
GameController* rules() { return GameMgr::Instance ? GameMgr::Instance->GameController : nullptr; }
}  // namespace

void GamePlay::StepRules() {
  if (GameController* r = rules()) r->GameUpdate();
}

void GamePlay::StepCamera() {
  if (GameController* r = rules()) r->ChangeCameraPosition();
}

void GamePlay::FillTrafficPool(int cars) {
  if (PoolW::Instance && GameContext::gameContext) PoolW::Instance->Init(GameContext::gameContext->ais, cars);
}

void GamePlay::ApplyStoredControls() {
  if (RacePause::current) RacePause::current->SetDefController();
}

void GamePlay::ContinueRun() {
  if (GameController* r = rules()) r->GetLife();
}

PlayerCar* GamePlay::RunPlayerCar() const {
  GameController* r = rules();
  return r ? r->lineCarControl : nullptr;
}

void GamePlay::fixedUpdate() {
  if (GameMgr::Instance) GameMgr::Instance->GameUpdate();
}

void GamePlay::lateUpdate() {
  if (GameMgr::Instance) GameMgr::Instance->ChangeCameraPosition();
}

}  // namespace game
