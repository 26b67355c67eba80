#pragma once
// The player car's driving model. The car never turns: each physics step it moves straight
// down the road and sideways across it by amounts that depend on its speed and the steering,
// with speed a single number between a 28 km/h floor and the car's top speed. It also drives
// what the driver sees move: the body's lean, the camera's kick and dip, the gear changes and
// the dashboard needles. Its own steps run only after a crash (the slide to a stop, each physics
// step, and its look, each frame); contact events arrive whether it is enabled or not.
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/math/curve.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/traffic/player_car.h"

namespace engine {
class Camera;
}

namespace game {

class CarAI;
class HandAniController;
class ImpactSparks;
class LineCarAudio;
class LineWheel;
class SimpleColorCorrection;
class StartCameraAni;
class TriggerStar;

class LineCarControl : public engine::Component, public PlayerCar {
 public:
  // --- from the car template ---
  bool isMoto = false;
  engine::Object* cameraTransform = nullptr;  // the camera inside the car
  engine::Object* cameraFollow1 = nullptr;    // anchor of view 0
  engine::Object* cameraFollow2 = nullptr;    // anchor of view 1
  engine::Object* cameraFollow3 = nullptr;    // anchor of view 3
  engine::Object* cameraContnier = nullptr;   // the camera rig moved between anchors
  SimpleColorCorrection* simpleColorCorrection = nullptr;
  engine::Camera* carCamera = nullptr;
  StartCameraAni* startCameraAni = nullptr;
  engine::Object* backCamera = nullptr;  // rear-view mirror camera
  engine::Object* shadowTran = nullptr;
  std::vector<TriggerStar*> ts;  // near-contact markers
  engine::Object* Body = nullptr;
  engine::Object* rearLight = nullptr;
  engine::Object* fontLight = nullptr;
  LineWheel* leftSkid = nullptr;
  LineWheel* rightSkid = nullptr;
  std::vector<engine::Object*> wheelMesh;
  engine::Object* steeringWheel = nullptr;  // motorcycle handlebar
  engine::Object* speedPointer = nullptr;
  engine::Object* gearPointer = nullptr;
  engine::Object* flame = nullptr;
  ImpactSparks* impactSparks = nullptr;  // the spark burst of a crash or a bump
  float maxSteerAngle = 45;
  float pitch = 0.3f;  // extra engine pitch that the throttle fades in
  engine::Vec3 motoSteeringWheeAngleBC{0};
  engine::AnimationCurve bodyAnimationCurve;

  // --- found or made at set-up ---
  LineCarAudio* lineCarAudio = nullptr;
  HandAniController* handAniController = nullptr;
  engine::Rigidbody* rigi = nullptr;
  engine::Collider* colliders = nullptr;
  engine::AudioSource* fullAudioSource = nullptr;

  // --- driving state ---
  float CurrentSpeed = 0;  // km/h
  float speed = 0;         // m/s
  float Brake = 0;         // braking deceleration, m/s²
  float Acc = 0;           // base acceleration, m/s²
  float Fuel = 0;          // nitro, seconds of burn
  float MaxSpeed = 0;      // km/h (+20 while nitro burns)
  float acc = 0;           // gear factor × Acc
  int m_GearNum = 0;
  static constexpr int NoOfGears = 5;
  float Revs = 0;
  bool useFull = false;
  int bodyRotationY = 3;
  int bodyRotationX = 0;
  float bodyRotationZ = 1.5f;
  bool wheelControl = false;
  int Xspeed = 15;
  float steerInput = 0;
  bool changeGear = false;
  bool changeGearing = false;

  void Move(float steer, float accel, int brake);
  void OnBrakeSkid(bool b);
  void SetCarConfig(int index);
  static float CurveFactor(float factor) { return 1 - (1 - factor) * (1 - factor); }
  static float ULerp(float from, float to, float value) { return to * value + (1 - value) * from; }

  // Crash and continue.
  void CollisionOver(bool b);
  void GetLife();
  void OpenOrCloseFontLight(int i);
  // How hard the camera shakes now, 0 (still) to 1 (the moment of a crash).
  float Shake() const { return shake; }

  // What the traffic sees of it.
  engine::Vec3 CarPosition() const override { return object().position(); }
  float CarSpeedKmh() const override { return CurrentSpeed; }

  void awake() override;
  void fixedUpdate() override;  // the crash's slide
  void update() override;       // the crash's look
  void onCollisionEnter(const engine::Collision& c) override;
  void onCollisionExit(const engine::Collision& c) override;

 private:
  // The steps of Move, in their order.
  void LoseBlockedSpeed();
  void TurnHandlebar(float steer, float dt);
  void ApplyPedals(float accel, int brake, float dt);
  void HoldSpeedInRange(float speedBefore, float dt);
  void DriveStep(float steer, float dt);
  void LeanBody(float steer);
  void EaseCamera(float dt, bool seen);
  void JoltCamera(float dt, bool seen);
  void UpdateRevs(float dt);
  void SelectGear();
  void GearBounce(float dt);
  void ApplyGearChange();
  void SkidRule(float steer, int brake);
  void UpdateNeedles();
  bool raceScene() const;
  // A contact with traffic that ends nothing: the two cars push each other apart.
  void Bump(const engine::Collision& c, CarAI& other);
  void SeparateFrom(const engine::Collision& c, CarAI& other);
  // The impact of a crash: how the car, the car it hit and the camera take it.
  void BeginCrash(const engine::Collision& c, CarAI* other);
  void ShakeCamera(float dt);
  // The rider's view of a motorcycle going down: out of the helmet, back and up behind the
  // bike, looking at it, the horizon kept nearly level.
  void ThrowRiderCamera();
  engine::Vec3 ContactPoint(const engine::Collision& c) const;

  engine::Object* lights = nullptr;
  engine::Object* hand = nullptr;
  int full = 0;
  float m_GearFactor = 0;
  // The crash: seconds since the impact, the body's final spin (yaw) and lean (roll), degrees.
  float crashTime = 0;
  float crashYaw = 0;
  float crashRoll = 0;
  float shake = 0;
  // What the physics let the last step make: the car's z before it and how far it was sent.
  bool stepTracked = false;
  float stepStartZ = 0;
  float stepSentZ = 0;
  float cameraMaxZ = -0.05f;
  float targetCameraZ = 0;
  float targetCameraZGear = 0;
  int cameraspeed = 1;
  int cameraspeedGear = 2;
  float targetAngleCameraX = 0;
  float targetAngleCameraXspeed = 5;
  float f = 0;
  engine::Quat target{1, 0, 0, 0};
  float changeGearTime = 0;
  float changeGearAmplitude = 1;
  float speedPointerAngleZ = 0;
  float gearPoniterAngleZ = 131;
  float targetPointAngleZ = 0;
  bool geraUp = false;
  int lastBrake = 0;
};

}  // namespace game
