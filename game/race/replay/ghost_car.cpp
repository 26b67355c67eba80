#include "game/race/replay/ghost_car.h"

#include <cmath>
#include <string>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/core/game_mgr.h"
#include "game/profile/map_manager.h"
#include "game/profile/set_manager.h"
#include "game/race/autopilot/demo_profile.h"
#include "game/race/game_controller.h"
#include "game/race/game_play.h"
#include "game/race/line_car_control.h"
#include "game/race/replay/replay_shelf.h"
#include "game/race/replay/run_playback.h"

namespace game {

namespace {
GameController* rules() { return GameMgr::Instance ? GameMgr::Instance->GameController : nullptr; }

// The parts of the body the ghost copies: a car's or the motorcycle's outside (and its rider),
// not its lamps' glows, mirrors or gauges.
bool ghostPart(const std::string& name) {
  for (const char* part : {"Paint", "Trim", "Chrome", "Glass", "Wheel", "Bodywork", "Frame", "Rider", "Fork",
                           "Mudguard", "FrontWheel", "RearWheel"})
    if (name == part) return true;
  return false;
}
}  // namespace

bool GhostCar::Wanted(int mode) {
  const bool ghostMode = mode == static_cast<int>(ModeType::One) || mode == static_cast<int>(ModeType::Timer);
  return ghostMode && SetManager::Instance && SetManager::Instance->set.Ghost() && !RunPlayback::current &&
         !DemoProfile::IsOpen();
}

void GhostCar::start() {
  const MapManager* maps = MapManager::Instance;
  if (!maps || !maps->currentMap) return;
  const int mode = static_cast<int>(maps->currentMap->type);
  if (!Wanted(mode)) return;
  best_ = ReplayShelf::Best(maps->currentMap->Id(), mode);
  if (best_ && best_->path.points.size() < 2) best_.reset();
}

void GhostCar::Build() {
  GameController* r = rules();
  LineCarControl* car = r ? r->lineCarControl : nullptr;
  if (!car || !car->Body) return;
  auto look = std::make_shared<engine::Material>(engine::ShaderKind::UnlitTransparent,
                                                 engine::Vec4(0.62f, 0.85f, 1.0f, kAlpha));
  look->renderOrder = 5;
  body_ = world().create("GhostBody", &object());
  const engine::Object& root = car->object();
  const engine::Quat toCar = glm::inverse(root.rotation());
  // The body's outside as it sits on the car, each part where it is on the car.
  for (engine::MeshRenderer* part : car->Body->getAllInChildren<engine::MeshRenderer>(true)) {
    const engine::Object& o = part->object();
    if (!ghostPart(o.name()) || !part->mesh) continue;
    engine::Object* copy = world().create("Ghost" + o.name(), body_);
    copy->setLocalPosition(toCar * (o.position() - root.position()));
    copy->setLocalRotation(toCar * o.rotation());
    copy->setLocalScale(o.lossyScale());
    copy->add<engine::MeshRenderer>(part->mesh, look);
  }
  body_->setActive(false);
}

std::optional<engine::Vec2> GhostCar::At(double steps) const {
  if (!best_ || steps < 0) return std::nullopt;
  const auto& points = best_->path.points;
  const double k = steps / best_->path.every;
  const auto i = static_cast<size_t>(k);
  if (i + 1 >= points.size()) return std::nullopt;
  const float f = static_cast<float>(k - static_cast<double>(i));
  return engine::Vec2(engine::lerp(points[i][0], points[i + 1][0], f), engine::lerp(points[i][1], points[i + 1][1], f));
}

void GhostCar::fixedUpdate() {
  if (!best_) return;
  // (The race makes the player's car as it starts: the ghost copies it once it is there.)
  if (!body_) Build();
  // The ghost's clock starts with the player's run (as the path's did with its own).
  GameController* r = rules();
  if (started_ || !body_ || !r || !r->start) return;
  started_ = true;
  startStep_ = engine::Time::fixedSteps() - 1;
  startZ_ = GamePlay::Instance ? GamePlay::Instance->object().position().z : 0;
}

void GhostCar::update() {
  if (!body_) return;
  GameController* r = rules();
  LineCarControl* car = r ? r->lineCarControl : nullptr;
  const std::optional<engine::Vec2> at =
      started_ && car ? At(static_cast<double>(engine::Time::fixedSteps() - startStep_)) : std::nullopt;
  if (!at) {
    if (body_->activeSelf()) body_->setActive(false);
    return;
  }
  if (!body_->activeSelf()) body_->setActive(true);
  // Heading along its path, a little ahead.
  const std::optional<engine::Vec2> ahead = At(static_cast<double>(engine::Time::fixedSteps() - startStep_) + 10);
  float yaw = 0;
  if (ahead && ahead->y - at->y > 0.05f) yaw = std::atan2(ahead->x - at->x, ahead->y - at->y);
  body_->setPosition(engine::Vec3(at->x, car->object().position().y, startZ_ + at->y));
  body_->setRotation(engine::euler(0, yaw * 57.29578f, 0));
}

}  // namespace game
