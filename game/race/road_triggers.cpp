/*
 * Turns trigger contacts into race events: each handler filters the other collider by its tag,
 * then passes the event to the race rules, the car pool, the road or the race display. The
 * managers are tested for null before use, so a scene without them simply ignores the contact.
 * TriggerStar also remembers which object showed its marker and checks it each frame, while
 * AddTime raises a flag on the rules on entry and lowers it on exit.
 */
#include "game/race/road_triggers.h"

#include "engine/physics/box_collider.h"
#include "game/core/game_mgr.h"
#include "game/core/tag.h"
#include "game/race/game_controller.h"
#include "game/race/line_car_control.h"
#include "game/race/race_view.h"
#include "game/traffic/pool_w.h"
#include "game/traffic/road_setting.h"

namespace game {

namespace {
// Null until both the game manager and its race controller exist, so callers test the result.
GameController* rules() { return GameMgr::Instance ? GameMgr::Instance->GameController : nullptr; }
}  // namespace

void TriggerScore::onTriggerExit(engine::Collider& other) {
  if (!other.object().compareTag(Tag::AI)) return;
  if (!GameMgr::Instance || GameMgr::Instance->over) return;
  // The argument tells the side: a traffic car at x 3 leaving a sensor at x 1 passes true, and an
  // equal x passes false.
  if (GameController* r = rules()) r->OverTake(other.object().position().x > object().position().x);
}

void TriggerStar::awake() {
  if (go) go->setActive(false);
}

void TriggerStar::onTriggerEnter(engine::Collider& other) {
  engine::Object& o = other.object();
  if (!go || !(o.compareTag(Tag::AI) || o.compareTag(Tag::Wall) || o.compareTag(Tag::Police))) return;
  if (!go->activeSelf()) go->setActive(true);
  go->setPosition(object().position());
  // A later contact replaces an earlier one, so update() watches only the newest.
  shownBy_ = &o;
}

void TriggerStar::update() {
  if (!go || !go->activeSelf()) return;
  engine::Object* by = shownBy_.get();
  // Covers both a destroyed object, for which the weak reference gives null, and one merely
  // switched off.
  if (!by || !by->activeInHierarchy()) go->setActive(false);
}

void TriggerStar::onTriggerExit(engine::Collider& other) {
  engine::Object& o = other.object();
  if (go && (o.compareTag(Tag::AI) || o.compareTag(Tag::Wall) || o.compareTag(Tag::Police))) go->setActive(false);
}

void TriggerHideCar::onTriggerEnter(engine::Collider& other) {
  if (other.object().compareTag(Tag::AI)) {
    if (PoolW::Instance) PoolW::Instance->HideAICar(&other.object());
  } else if (other.object().compareTag(Tag::AddTime)) {
    other.object().setActive(false);
  }
}

void TriggerNextRoad::onTriggerEnter(engine::Collider& other) {
  // The tag of the collider's own object: the car's sensors (untagged) do not count.
  if (other.object().compareTag(Tag::Player) && RoadSetting::Instance) RoadSetting::Instance->SetNextRoad();
}

void AddTime::onTriggerEnter(engine::Collider& other) {
  if (!other.object().compareTag(Tag::Player)) return;
  if (GameController* r = rules()) r->addTime = true;
  if (RaceHud* info = RaceHud::current) info->SetAddTimeStrip(true);
}

void AddTime::onTriggerExit(engine::Collider& other) {
  if (!other.object().compareTag(Tag::Player)) return;
  if (GameController* r = rules()) r->addTime = false;
  if (RaceHud* info = RaceHud::current) info->SetAddTimeStrip(false);
}

void AddTime::fixedUpdate() {
  GameController* r = rules();
  if (!r || !r->lineCarControl) return;
  // Measured along z only: a pickup at 100 stays while the car is at 150 and goes once it is
  // beyond that.
  if (object().position().z - r->lineCarControl->object().position().z < -50) object().setActive(false);
}

}  // namespace game
