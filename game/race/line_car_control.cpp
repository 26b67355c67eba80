#include "game/race/line_car_control.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collision.h"
#include "engine/render/camera.h"
#include "game/core/game_mgr.h"
#include "game/core/res_manager.h"
#include "game/core/sound_manager.h"
#include "game/core/tag.h"
#include "game/profile/map_manager.h"
#include "game/race/game_controller.h"
#include "game/race/hand_ani_controller.h"
#include "game/race/impact_sparks.h"
#include "game/race/input_system.h"
#include "game/race/line_car_audio.h"
#include "game/race/race_view.h"
#include "game/race/road_triggers.h"
#include "game/race/simple_color_correction.h"
#include "game/race/skidmarks.h"
#include "game/race/start_camera_ani.h"
#include "game/traffic/car_ai.h"

namespace game {

using engine::Quat;
using engine::Vec3;

namespace {
bool runOver() { return GameMgr::Instance && GameMgr::Instance->over; }
// Seen from behind, a motorcycle leans well into its turns: a car's few degrees of body roll
// would show it riding bolt upright.
constexpr float kMotoChaseLean = -26;
// A motorcycle crash seen from the rider's seat: the view is thrown clear of the bike, to this
// place behind and above it (metres, along the road), over this many seconds, and rolls at
// most this far with the falling bike.
const Vec3 kThrownClear(0, 2.3f, -6.0f);
constexpr float kThrowSeconds = 0.8f;
constexpr float kThrownRollMost = 10;
// After a burn the speed above the top speed bleeds off at this rate (m/s²) instead of being
// cut in one step: about two seconds for the nitro's 20 km/h.
constexpr float kBoostFade = 2.8f;
int cameraView() {
  return GameMgr::Instance && GameMgr::Instance->GameController
             ? GameMgr::Instance->GameController->currentCameraParentIndex
             : 0;
}
// Euler angles eased toward a target one by one, each the short way round.
Vec3 lerpAngles(const Vec3& from, const Vec3& to, float t) {
  return {engine::lerpAngle(from.x, to.x, t), engine::lerpAngle(from.y, to.y, t), engine::lerpAngle(from.z, to.z, t)};
}
}  // namespace

bool LineCarControl::raceScene() const { return world().activeScene() != "Garage"; }

// ---------------------------------------------------------------- set-up

void LineCarControl::awake() {
  lineCarAudio = get<LineCarAudio>();
  handAniController = get<HandAniController>();
  if (speedPointer) speedPointerAngleZ = speedPointer->localEulerAngles().z;
  fullAudioSource = object().add<engine::AudioSource>();
  fullAudioSource->setPlayOnAwake(false);
  rigi = get<engine::Rigidbody>();
  colliders = get<engine::Collider>();
  hand = object().find("Hands");

  if (raceScene()) {
    fontLight = object().find("Body/Light");
    if (fontLight) fontLight->setActive(false);
    lights = object().find("Light");
    if (lights) lights->setActive(false);
    if (lineCarAudio) {
      lineCarAudio->setEnabled(true);
      if (lineCarAudio->source) lineCarAudio->source->setEnabled(true);
    }
    if (leftSkid && rightSkid) {
      if (auto* marks = world().findFirst<Skidmarks>()) {
        leftSkid->Init(marks);
        rightSkid->Init(marks);
      }
    }
    if (simpleColorCorrection) carCamera = simpleColorCorrection->object().get<engine::Camera>();
  } else {
    if (backCamera) backCamera->setActive(false);
    if (startCameraAni) world().destroy(&startCameraAni->object());
    if (cameraContnier) world().destroy(cameraContnier);
    startCameraAni = nullptr;
    cameraContnier = nullptr;
    if (hand) hand->setActive(false);
  }
  Xspeed = isMoto ? 25 : 15;
  if (ResManager::Instance) {
    std::string dir = SoundManager::Instance ? SoundManager::Instance->ResDir : "sounds/";
    if (auto clip = ResManager::Instance->LoadPrefabAs<engine::AudioClip>(dir + "dq")) fullAudioSource->setClip(clip);
  }
  if (Body) Body->setLocalPosition(Vec3(0));
  setEnabled(false);
}

void LineCarControl::SetCarConfig(int index) {
  switch (index) {
    case 0:
      bodyRotationY = 3;
      bodyRotationX = 0;
      bodyRotationZ = isMoto ? -15.0f : 1.5f;
      cameraMaxZ = -0.05f;
      break;
    case 1:
      bodyRotationY = 4;
      bodyRotationX = 2;
      bodyRotationZ = isMoto ? kMotoChaseLean : 2.0f;
      cameraMaxZ = -0.5f;
      break;
    case 2:
      bodyRotationY = 5;
      bodyRotationX = 2;
      bodyRotationZ = isMoto ? kMotoChaseLean : 4.0f;
      break;
    case 3:
      if (isMoto) bodyRotationZ = kMotoChaseLean;
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------- the driving step

void LineCarControl::Move(float steer, float accel, int brake) {
  const float dt = engine::Time::delta();
  steer = std::clamp(steer, -1.0f, 1.0f);
  accel = engine::clamp01(accel);
  lastBrake = brake;
  LoseBlockedSpeed();
  steerInput = engine::lerp(steerInput, steer, dt * 10);

  // The lean of the body, the camera's easing and shake and the blob shadow's levelling only
  // change the picture: a world nobody sees leaves them where they are.
  const bool seen = world().presented();
  if (!wheelControl && isMoto && seen) TurnHandlebar(steer, dt);

  const float speedBefore = speed;
  ApplyPedals(accel, brake, dt);
  f = engine::clamp01(accel + static_cast<float>(brake) + static_cast<float>(full));
  HoldSpeedInRange(speedBefore, dt);
  DriveStep(steer, dt);
  if (Body && seen) LeanBody(steer);
  if (cameraTransform) EaseCamera(dt, seen);
  if (shake > 0 && cameraTransform) JoltCamera(dt, seen);

  CurrentSpeed = speed * 3.6f;
  UpdateRevs(dt);
  if (!changeGear) SelectGear();
  if (!runOver()) {
    GearBounce(dt);
    SkidRule(steer, brake);
  }
  UpdateNeedles();
  if (shadowTran && seen) {
    Vec3 e = shadowTran->eulerAngles();
    shadowTran->setEulerAngles(Vec3(0, e.y, e.z));
  }
}

void LineCarControl::LoseBlockedSpeed() {
  // Held back by what it drove into (the physics pushed it out again), the car loses the speed
  // it could not make: rammed against slower traffic it slows to that traffic's pace, and the
  // speedometer, the score and the distance agree.
  if (stepTracked && stepSentZ > 1e-4f) {
    float made = object().position().z - stepStartZ;
    if (made < stepSentZ * 0.9f) speed *= engine::clamp01(made / stepSentZ);
  }
}

void LineCarControl::TurnHandlebar(float steer, float dt) {
  if (steeringWheel) {
    Quat aim = object().rotation() * engine::euler(motoSteeringWheeAngleBC.x, motoSteeringWheeAngleBC.y,
                                                   steer * maxSteerAngle + motoSteeringWheeAngleBC.z);
    steeringWheel->setRotation(engine::lerp(steeringWheel->rotation(), aim, dt * 5));
  }
  if (cameraTransform) {
    Vec3 lp = cameraTransform->localPosition();
    cameraTransform->setLocalPosition(Vec3(engine::lerp(lp.x, steer * 0.08f, dt * 20), 0, 0));
    cameraTransform->setLocalRotation(engine::lerp(cameraTransform->localRotation(), engine::euler(0, 0, steer * -8), dt * 2));
  }
}

void LineCarControl::ApplyPedals(float accel, int brake, float dt) {
  // The engine note's extra pitch, faded in by the throttle (nowhere to go without an engine).
  float noEngine = 0;
  float& p = lineCarAudio ? lineCarAudio->p : noEngine;
  if (useFull) {
    speed += 10 * dt;
    Fuel -= dt;
    full = 1;
    targetCameraZ = cameraMaxZ;
    bodyRotationX = -std::abs(bodyRotationX);
    targetAngleCameraX = 0;
    if (Fuel <= 0) {
      useFull = false;
      MaxSpeed -= 20;
      if (fullAudioSource) fullAudioSource->stop();
      full = 0;
      bodyRotationX = std::abs(bodyRotationX);
      if (flame) flame->setActive(false);
    }
  } else if (brake == 0 && accel == 1) {
    speed += acc * dt;
    bodyRotationX = -std::abs(bodyRotationX);
    p = engine::lerp(p, pitch, dt * 10);
    targetAngleCameraX = 0;
    targetAngleCameraXspeed = 5;
    targetCameraZ = cameraMaxZ;
    cameraspeed = 2;
  } else if (brake == 1 && accel == 0) {
    speed -= Brake * dt;
    bodyRotationX = -std::abs(bodyRotationX);
    p = engine::lerp(p, 0, dt * 10);
    targetCameraZ = 0;
    targetAngleCameraX = 5;
    targetAngleCameraXspeed = 5;
    cameraspeed = 2;
  } else if (brake == 0 && accel == 0) {
    speed -= 2 * dt;
    bodyRotationX = -std::abs(bodyRotationX);
    p = engine::lerp(p, 0, dt * 10);
    targetAngleCameraX = 0;
    targetCameraZ = 0;
    targetAngleCameraXspeed = 5;
    cameraspeed = 1;
  } else {
    speed -= Brake * dt;
    bodyRotationX = std::abs(bodyRotationX);
    p = engine::lerp(p, 0, dt * 10);
    targetCameraZ = 0;
    targetAngleCameraX = 5;
    targetAngleCameraXspeed = 5;
    cameraspeed = 2;
  }
}

void LineCarControl::HoldSpeedInRange(float speedBefore, float dt) {
  if (speed * 3.6f >= MaxSpeed) {
    const float ceiling = MaxSpeed * 0.27778f;
    // Above it with the nitro spent, the excess bleeds off; nothing pushes the car further up.
    speed = useFull ? ceiling : std::max(ceiling, std::min(speed, speedBefore) - kBoostFade * dt);
  } else if (speed < 7.77778f) {
    speed = 7.77778f;
    targetAngleCameraX = 0;
    targetAngleCameraXspeed = 0.3f;
  }
}

void LineCarControl::DriveStep(float steer, float dt) {
  // The physics only keeps the car out of things: whatever velocity a contact gave its body
  // is not carried on (it would drift the car sideways long after a brush with traffic).
  if (rigi && !rigi->isKinematic()) rigi->setVelocity(Vec3(0));
  stepStartZ = object().position().z;
  if (cameraView() == 0) {
    stepSentZ = speed * dt * std::cos(steer * 0.27925268f) * 1.3f;
    object().translate(Vec3(0, 0, stepSentZ));
  } else {
    stepSentZ = speed * dt;
    object().translate(Vec3(0, 0, stepSentZ));
    for (engine::Object* w : wheelMesh)
      if (w) w->rotate(Vec3(1, 0, 0), speed, engine::Space::Self);
  }
  object().translate(Vec3(speed * dt * std::sin(steer * static_cast<float>(Xspeed) * 0.017453292f) * 1.3f, 0, 0));
  stepTracked = true;
}

void LineCarControl::LeanBody(float steer) {
  target = engine::euler(f * static_cast<float>(bodyRotationX), steer * static_cast<float>(bodyRotationY),
                         steer * bodyRotationZ);
  Body->setRotation(engine::lerp(Body->rotation(), target, 0.2f));
}

void LineCarControl::EaseCamera(float dt, bool seen) {
  targetCameraZGear = engine::lerp(targetCameraZGear, 0, dt * static_cast<float>(cameraspeedGear));
  if (seen) {
    cameraTransform->setLocalPosition(engine::lerp(cameraTransform->localPosition(),
                                                   Vec3(0, 0, targetCameraZ + targetCameraZGear), dt * static_cast<float>(cameraspeed)));
    cameraTransform->setLocalEulerAngles(
        lerpAngles(cameraTransform->localEulerAngles(), Vec3(targetAngleCameraX, 0, 0), targetAngleCameraXspeed * dt));
  }
}

void LineCarControl::JoltCamera(float dt, bool seen) {
  // A bump jolts the view; the camera's own easing settles it again.
  if (seen) {
    const float a = shake * shake * 1.6f, t = static_cast<float>(engine::Time::time()) * 37;
    cameraTransform->setLocalEulerAngles(cameraTransform->localEulerAngles() +
                                         Vec3(std::sin(t) * a, std::sin(t * 1.3f + 1) * a, std::sin(t * 0.9f + 2) * a));
  }
  shake = std::max(0.0f, shake - 1.5f * dt);
}

void LineCarControl::UpdateRevs(float dt) {
  float low = static_cast<float>(m_GearNum) * 0.2f;
  float high = static_cast<float>(m_GearNum + 1) * 0.2f;
  float position = MaxSpeed > 0 ? engine::inverseLerp(low, high, CurrentSpeed / MaxSpeed) : 0;
  m_GearFactor = engine::lerp(m_GearFactor, position, dt * 5);
  float g = static_cast<float>(m_GearNum) / static_cast<float>(NoOfGears);
  Revs = m_GearFactor + (1 - m_GearFactor) * CurveFactor(g);
}

void LineCarControl::SelectGear() {
  float r = MaxSpeed > 0 ? std::abs(CurrentSpeed / MaxSpeed) : 0;
  bool startChange = false;
  if (m_GearNum >= 1 && r < static_cast<float>(m_GearNum) * 0.2f) {
    m_GearNum = std::max(m_GearNum - 1, 1);
    if (m_GearNum >= 2) {
      geraUp = false;
      startChange = true;
    }
  } else if (r > static_cast<float>(m_GearNum + 1) * 0.2f && m_GearNum < 5) {
    int old = m_GearNum;
    m_GearNum += 1;
    if (old != 0) {
      geraUp = true;
      startChange = true;
    }
  }
  if (!startChange) return;
  changeGear = true;
  if (handAniController)
    handAniController->ChangeGear();
  else
    changeGearing = true;  // no hands to reach the lever: the bounce starts at once
}

void LineCarControl::GearBounce(float dt) {
  if (!changeGearing) return;
  changeGearTime += 2 * dt;
  if (Body) Body->setLocalPosition(Vec3(0, bodyAnimationCurve.evaluate(changeGearTime) * changeGearAmplitude, 0));
  if (changeGearTime >= 1) {
    changeGearTime = 0;
    changeGearing = false;
    ApplyGearChange();
    changeGear = false;
  }
}

void LineCarControl::ApplyGearChange() {
  if (lineCarAudio) lineCarAudio->OnGearChange(m_GearNum, geraUp);
  if (RaceHud::current) RaceHud::current->SetGearText(std::to_string(m_GearNum));
  struct GearFigures {
    float amplitude, kick;
    int kickDecay;
    float accFactor;
  };
  static constexpr GearFigures kGears[5] = {
      {1.0f, -0.05f, 2, 0.95f}, {2.0f, -0.15f, 3, 0.9f}, {1.5f, -0.15f, 3, 0.8f}, {1.2f, -0.15f, 3, 0.7f}, {1.0f, -0.15f, 3, 0.2f}};
  if (m_GearNum >= 1 && m_GearNum <= 5) {
    const GearFigures& g = kGears[m_GearNum - 1];
    changeGearAmplitude = g.amplitude;
    targetCameraZGear = g.kick;
    cameraspeedGear = g.kickDecay;
    acc = g.accFactor * Acc;
  }
  targetPointAngleZ = 131.0f - 34.0f * static_cast<float>(m_GearNum);
}

void LineCarControl::SkidRule(float steer, int brake) {
  if (speed <= 27 || !leftSkid || !rightSkid) return;
  // A motorcycle leans through a hard turn; it leaves rubber only under the brake.
  if (isMoto) {
    if (brake == 0 && (leftSkid->skiding || rightSkid->skiding)) {
      leftSkid->skiding = rightSkid->skiding = false;
      leftSkid->StopAuido();
    }
    return;
  }
  if (steer >= 0.8f) {
    rightSkid->skiding = true;
    leftSkid->skiding = false;
  } else if (steer <= -0.8f) {
    leftSkid->skiding = true;
    rightSkid->skiding = false;
  } else if (brake == 0) {
    leftSkid->skiding = false;
    rightSkid->skiding = false;
    leftSkid->StopAuido();
  }
}

void LineCarControl::UpdateNeedles() {
  gearPoniterAngleZ = engine::lerp(targetPointAngleZ, 131, 1 - m_GearFactor);
  if (!world().presented()) return;  // the cockpit's dials are only ever seen
  if (speedPointer && MaxSpeed > 0) {
    Vec3 e = speedPointer->localEulerAngles();
    speedPointer->setLocalEulerAngles(Vec3(e.x, e.y, speedPointerAngleZ - 180.0f * CurrentSpeed / MaxSpeed));
  }
  if (gearPointer) {
    Vec3 e = gearPointer->eulerAngles();
    gearPointer->setEulerAngles(Vec3(e.x, e.y, gearPoniterAngleZ));
  }
}

void LineCarControl::OnBrakeSkid(bool b) {
  if (rearLight) rearLight->setActive(b);
  if (!leftSkid || !rightSkid) return;
  if (!b) {
    leftSkid->skiding = false;
    rightSkid->skiding = false;
    leftSkid->StopAuido();
  } else if (speed > 27 && !runOver()) {
    // One tyre, one mark on a motorcycle.
    leftSkid->skiding = !isMoto;
    rightSkid->skiding = true;
  }
}

// ---------------------------------------------------------------- contacts, crash, continue

void LineCarControl::onCollisionEnter(const engine::Collision& c) {
  SoundManager* sound = SoundManager::Instance;
  if (c.object && c.object->compareTag(Tag::AI)) {
    if (sound) {
      sound->PlayAudio(engine::Random::range(0, 2) == 1 ? "medium_horn_0" : "medium_horn_1");
      sound->PlayAudio("ZQ", object().position());
    }
    auto* ai = c.object->get<CarAI>();
    float otherSpeed = ai ? ai->speed : 0;
    bool crash = speed - otherSpeed > 10 || engine::angle(object().forward(), c.object->forward()) > 90;
    ModeType mode = MapManager::Instance && MapManager::Instance->currentMap ? MapManager::Instance->currentMap->type
                                                                             : ModeType::One;
    const bool over = GameMgr::Instance && GameMgr::Instance->over;
    if (crash && mode != ModeType::No && GameMgr::Instance && !over) {
      // The crash plays out on its own voice: nothing played after it cuts it short.
      if (sound) sound->PlayImpact("Collsion");
      if (lineCarAudio && lineCarAudio->source) lineCarAudio->source->stop();
      GameMgr::Instance->over = true;
      BeginCrash(c, ai);
      if (GameMgr::Instance->GameController) GameMgr::Instance->GameController->CarCollisionOver(c.object);
      if (!isMoto) {
        if (rigi) rigi->setKinematic(true);
        if (colliders) colliders->setTrigger(true);
      }
    } else if (ai && !over) {
      Bump(c, *ai);
    }
  }
  if (c.object && c.object->compareTag(Tag::Wall) && !enabled() && sound) sound->PlayLoopAuido("Moca");
}

void LineCarControl::onCollisionExit(const engine::Collision& c) {
  if (c.object && c.object->compareTag(Tag::Wall) && SoundManager::Instance) SoundManager::Instance->StopLoopAudio();
}

Vec3 LineCarControl::ContactPoint(const engine::Collision& c) const {
  if (c.point != Vec3(0)) return c.point;
  Vec3 mid = (object().position() + (c.object ? c.object->position() : object().position())) * 0.5f;
  return mid + Vec3(0, 0.6f, 0);
}

void LineCarControl::Bump(const engine::Collision& c, CarAI& other) {
  const Vec3 d = other.object().position() - object().position();
  const float otherAlong = other.speed * glm::dot(other.object().forward(), Vec3(0, 0, 1));
  // How fast this car really goes down the road (the cockpit view covers 1.3 times its speed).
  const float progress = speed * (cameraView() == 0 ? 1.3f : 1.0f);
  Vec3 sparksOut;
  if (d.z > std::fabs(d.x) * 1.3f) {
    // Into the back of it: it is shoved on ahead of this car's pace and this car drops back
    // below its own, so the two part instead of riding along locked together (even at the
    // 28 km/h floor, which cannot fall behind a car braking to 32).
    const float closing = speed - otherAlong;
    speed = std::min(speed, std::max(0.0f, otherAlong - 1.5f));
    other.Shove(std::max({closing * 0.5f, progress - otherAlong + 3.0f, 1.0f}), 0);
    SeparateFrom(c, other);
    sparksOut = Vec3(0, 0.5f, 0.4f);
  } else if (-d.z > std::fabs(d.x) * 1.3f) {
    // It ran into this car's back: it falls in behind.
    other.Shove(std::min(0.0f, progress - otherAlong) - 1.5f, 0);
    sparksOut = Vec3(0, 0.5f, -0.4f);
  } else {
    // Side by side: both are pushed apart, and the scrape costs a little speed.
    const float side = d.x > 0 ? 1.0f : -1.0f;
    other.Shove(0, side * 2.5f);
    speed *= 0.94f;
    sparksOut = Vec3(-side * 0.8f, 0.5f, 0);
  }
  if (impactSparks) {
    Vec3 at = ContactPoint(c);
    at.y = std::max(at.y, 0.7f);
    impactSparks->Burst(at, sparksOut, 14, 3.5f, Vec3(0, 0, progress));
  }
  shake = std::max(shake, 0.35f);
}

void LineCarControl::SeparateFrom(const engine::Collision& c, CarAI& other) {
  // The car was moved into the other's back by a whole step before the contact showed: set it
  // back to where the two just touch, so nothing is left sitting inside the other.
  auto* mine = get<engine::BoxCollider>();
  auto* theirs = dynamic_cast<engine::BoxCollider*>(c.collider);
  if (!mine || !theirs) return;
  const float front = object().position().z + mine->center().z + mine->size().z * 0.5f;
  const float rear = other.object().position().z + theirs->center().z - theirs->size().z * 0.5f;
  if (front <= rear) return;
  object().translate(Vec3(0, 0, -(front - rear) - 0.05f));
  stepTracked = false;  // not a step the car was held back in
}

void LineCarControl::BeginCrash(const engine::Collision& c, CarAI* other) {
  const Vec3 here = object().position();
  const Vec3 d = c.object ? c.object->position() - here : Vec3(0, 0, 1);
  const float otherAlong = other ? other->speed * glm::dot(other->object().forward(), Vec3(0, 0, 1)) : 0;
  const float before = speed;
  // Which way the blow turns the car: struck off-centre on its right, its nose goes left.
  const float side = std::fabs(d.x) > 0.15f ? (d.x > 0 ? 1.0f : -1.0f) : (engine::Random::range(0, 2) ? 1.0f : -1.0f);
  const float offCentre = engine::clamp01(std::fabs(d.x) / 1.8f);
  // What the blow leaves: struck from behind, the car ahead takes most of the closing speed
  // and this one little of it (so the two part at once); head on, both all but stop.
  const float closing = std::max(0.0f, before - otherAlong);
  speed = otherAlong >= 0 ? otherAlong + closing * 0.15f : before * 0.15f;
  if (isMoto) {
    crashRoll = side * 78;  // the bike goes down on the side away from the blow
    crashYaw = -side * (15 + 15 * offCentre);
  } else {
    crashYaw = -side * (16 + 18 * offCentre);
    crashRoll = side * 3;
  }
  crashTime = 0;
  shake = 1;
  // The car it hit is thrown forward and aside, spinning, and comes to rest on the road.
  Vec3 thrown(side * (1.5f + 0.08f * closing), 0, otherAlong + closing * 0.85f);
  if (otherAlong < 0) thrown.z = otherAlong * 0.25f;  // head on: it is stopped almost dead
  if (other) other->Knock(thrown, -side * (50 + 3 * closing));
  if (impactSparks) {
    // Sprayed up and out to both sides of the contact, carried along with the two cars (so from
    // the seat they rise over the bonnet rather than vanish under it).
    const Vec3 carry(0, 0, (speed + std::max(0.0f, thrown.z)) * 0.5f);
    Vec3 at = ContactPoint(c);
    at.y = std::max(at.y, 0.85f);  // bumpers and bonnets meet about here
    for (float out : {-1.0f, 1.0f}) impactSparks->Burst(at, Vec3(out * 0.8f, 1.0f, 0.1f), 60, 9, carry);
  }
  // The near-contact markers give way to the sparks (their car leaves the road unseen).
  for (TriggerStar* star : ts)
    if (star && star->go) star->go->setActive(false);
}

void LineCarControl::CollisionOver(bool) {
  setEnabled(true);
  stepTracked = false;
  if (InputSystem::Instance) InputSystem::Instance->setEnabled(false);
  if (simpleColorCorrection) simpleColorCorrection->StartUsing();
}

void LineCarControl::fixedUpdate() {
  // The crash's slide, each physics step: the car scrubs off its speed and comes to rest where
  // the steps put it (a continue drives on from there), and the engine winds down.
  const float dt = engine::Time::delta();
  speed = std::max(0.0f, speed - (isMoto ? 8.0f : 12.0f) * dt);
  CurrentSpeed = speed * 3.6f;
  object().translate(Vec3(0, 0, speed * dt));
  Revs = engine::lerp(Revs, 0, 3 * dt);
  m_GearFactor = engine::lerp(m_GearFactor, 0, 3 * dt);
}

void LineCarControl::update() {
  // What the crash looks like: the car turned by the blow (a motorcycle down on its side),
  // whole on screen, while the picture drains of colour.
  const float dt = engine::Time::delta();
  crashTime += dt;
  if (Body) {
    float k = engine::clamp01(crashTime / (isMoto ? 0.6f : 0.8f));
    k = 1 - (1 - k) * (1 - k);
    Body->setLocalPosition(Vec3(0));
    Body->setLocalRotation(engine::euler(isMoto ? 0.0f : -2.0f * k, crashYaw * k, crashRoll * k));
  }
  if (shadowTran) {  // the blob shadow stays flat on the road under a car turned or on its side
    Vec3 e = shadowTran->eulerAngles();
    shadowTran->setEulerAngles(Vec3(0, e.y, 0));
  }
  UpdateNeedles();
  ShakeCamera(dt);
  if (isMoto && cameraView() == 0) ThrowRiderCamera();
  if (simpleColorCorrection)
    simpleColorCorrection->saturation = engine::lerp(simpleColorCorrection->saturation, 0, 5 * dt);
}

void LineCarControl::ShakeCamera(float dt) {
  if (!cameraTransform) return;
  // A hard jolt that rings down over about a second: smooth wobble, not per-frame jitter.
  const float t = crashTime * 31;
  const float a = shake * shake;
  Vec3 wobble(std::sin(t * 1.0f) + 0.5f * std::sin(t * 2.3f + 1), std::sin(t * 0.8f + 2) + 0.5f * std::sin(t * 1.9f),
              std::sin(t * 1.3f + 4));
  cameraTransform->setLocalEulerAngles(wobble * (2.6f * a));
  Vec3 lp = cameraTransform->localPosition();
  cameraTransform->setLocalPosition(Vec3(wobble.y * 0.03f * a, wobble.x * 0.025f * a, lp.z));
  shake = std::max(0.0f, shake - 0.9f * dt);
}

void LineCarControl::ThrowRiderCamera() {
  // In the cockpit view the camera rides in the rider's helmet on the body, which rolls onto
  // its side: the road would stand up as a wall with the handlebar fixed before it. Instead the
  // view leaves the helmet for a place behind the bike and watches it slide, handlebar, rider
  // and all, the horizon tipping only a little the way the bike falls.
  if (!cameraTransform || !cameraTransform->parent()) return;
  const engine::Object& seat = *cameraTransform->parent();
  const float t = engine::clamp01(crashTime / kThrowSeconds);
  const float k = t * t * (3 - 2 * t);
  const float up = 1 - (1 - t) * (1 - t) * (1 - t);  // up out of the helmet first, then back
  const Vec3 bike = object().position() + Vec3(0, 0.6f, 0.4f);
  const Vec3 eye = seat.position();
  const Vec3 clear = object().position() + kThrownClear;
  const Vec3 at(engine::lerp(eye.x, clear.x, k), engine::lerp(eye.y, clear.y, up), engine::lerp(eye.z, clear.z, k));
  const Vec3 ahead = eye + Vec3(0, -1.0f, 20);  // where the rider was looking: down the road
  const Vec3 look = engine::lerp(ahead, bike, k) - at;
  const float roll = std::clamp(crashRoll, -kThrownRollMost, kThrownRollMost) * (0.4f + 0.6f * k);
  const Quat level = engine::lookRotation(look);
  const Quat view = level * engine::euler(0, 0, roll);
  // The shake's wobble (set as the camera's own angles) stays on top.
  cameraTransform->setRotation(view * cameraTransform->localRotation());
  cameraTransform->setPosition(at);
}

void LineCarControl::GetLife() {
  setEnabled(false);
  if (InputSystem::Instance) InputSystem::Instance->setEnabled(true);
  if (simpleColorCorrection) simpleColorCorrection->setEnabled(false);
  if (Body) {
    Body->setLocalPosition(Vec3(0));
    Body->setLocalRotation(engine::kIdentity);
  }
  if (cameraTransform) {
    cameraTransform->setLocalPosition(Vec3(0));
    cameraTransform->setLocalEulerAngles(Vec3(0));
  }
  shake = 0;
  stepTracked = false;
  if (rigi) rigi->setKinematic(false);
  if (colliders) colliders->setTrigger(false);
  for (TriggerStar* star : ts)
    if (star && star->go) star->go->setActive(false);
  for (LineWheel* w : {leftSkid, rightSkid})
    if (w) {
      w->skiding = false;
      w->setEnabled(true);
    }
  if (leftSkid) leftSkid->StopAuido();
  if (GameMgr::Instance) GameMgr::Instance->over = false;
  m_GearNum = 1;
  if (RaceHud::current) RaceHud::current->SetGearText("1");
}

void LineCarControl::OpenOrCloseFontLight(int) {
  if (fontLight) fontLight->setActive(!fontLight->activeSelf());
}

}  // namespace game
