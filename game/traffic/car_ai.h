#pragma once
// A traffic car: it drives in its lane, with the player or against, at its own speed; sport
// cars look ahead once a second and, when something blocks their lane, brake and move over to
// a free neighbour lane with the indicator flashing. The player car reads its speed when the
// two touch. The car's body is kinematic: this component moves it each physics step.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/physics/collision.h"

namespace engine {
class BoxCollider;
class Rigidbody;
}  // namespace engine

namespace game {

enum class AIType { NORMAL = 0, SPORT = 1, LONG = 2 };
enum class Dir { ZHENG = 0, FAN = 1 };
enum class Way { One = 0, Two = 1, Three = 2, Foure = 3 };

class CarAI : public engine::Component {
 public:
  // --- from the template (parts left unset are found by name: "RayPoint", "Stop",
  // "TurnRight", "TurnLeft", "FrontWheels", "BackWheels") ---
  AIType aiType = AIType::NORMAL;
  engine::Object* RayPoint = nullptr;        // the nose, where the look-ahead rays start
  engine::Object* stop = nullptr;            // brake-light glow
  engine::Object* turnright = nullptr;       // right indicator glow
  engine::Object* turnleft = nullptr;        // left indicator glow
  engine::Object* fontwheel = nullptr;       // front wheel set
  engine::Object* backwheel = nullptr;       // rear wheel set
  unsigned obstacleLayers = engine::kAllLayers;  // what the look-ahead rays test

  // --- state of this life on the road ---
  Way way = Way::One;     // the placement lane (lane changes do not update it)
  Dir dir = Dir::ZHENG;   // template value; set at placement on a two-way map
  float getCarInitAngle = 0;  // heading at placement, 0 or 180
  engine::Rigidbody* rigid = nullptr;
  bool TurnRight = false;
  bool TurnLeft = false;
  std::vector<float> roadWay;  // world x of each lane centre
  float speed = 0;             // forward speed, m/s (the player car reads it on contact)
  float targetSpeed = 0;
  float targetX = 0;
  Way targetWay = Way::One;
  int intway = 0;
  bool change = false;  // a lane change is under way or decided: no look-ahead meanwhile
  bool addSpeed = false;
  bool subSpeed = false;
  float t = 0;  // seconds since the last look-ahead

  // The six ray directions, world space, fixed when the car is made.
  engine::Vec3 forward{0, 0, 1}, back{0, 0, -1}, left{-1, 0, 0}, right{1, 0, 0};
  engine::Vec3 leftForward{0}, rightForward{0};
  float x = 4;    // sideways ray length
  float z = 15;   // forward and backward rays are z + 5 long
  float xz = 11;  // diagonal ray length

  engine::Vec3 rotateTemp{15, 0, 0};  // wheel spin per physics step, degrees
  engine::Quat steeringAngle{1, 0, 0, 0};
  engine::Quat rightAngel{1, 0, 0, 0};
  engine::Quat leftAngel{1, 0, 0, 0};
  float lighttimer = 0;

  // Puts the car on the road in a lane at a spawn point, ready to drive: a new life.
  void BeforeGetObject(Way lane, const engine::Vec3& pos, const engine::Quat& rot);
  static float GetXDis(float a, float b);
  // Pushed by the player's car in a bump: a kick to its speed along its heading (eased off
  // again toward its cruising speed) and a sideways shove, after which it steers back to the
  // centre of its lane.
  void Shove(float speedKick, float sideways);
  // Hit in a crash: thrown off its course at `velocity` with a spin (degrees a second about
  // its up axis); it slides to a stop with its hazard lights flashing and stays where it lies
  // until it is taken off the road. Its next life starts afresh.
  void Knock(const engine::Vec3& velocity, float spin);
  bool Knocked() const { return knocked_; }
  // Asked by a police car coming up behind: moves over to a free neighbour lane (the right
  // one first) with the indicator flashing, as a sport car does round a car ahead. False when
  // it cannot: on a two-way map, knocked, already moving over, or both sides taken.
  bool MakeWay();
  // The lane it is in now: the one whose centre is nearest (`way` stays the placement lane).
  int CurrentLane() const;
  // Whether the traffic of a lane comes toward the player on the current map (the two left
  // lanes of a two-way map).
  static bool OncomingLane(int lane);
  // The look-ahead decision of a sport car.
  void SportCarRayHit();
  // Whether the ray from origin hits anything in obstacleLayers other than this car.
  bool Blocked(const engine::Vec3& origin, const engine::Vec3& direction, float length);

  // The car's own velocity (the body is kinematic; this is what moves it), m/s.
  const engine::Vec3& velocity() const { return velocity_; }
  // Counts the car's lives: bumped by each placement, so a holder can tell a car that went
  // back to the pool and came out again from the one it saw.
  uint32_t life() const { return life_; }
  // Where the look-ahead rays start: RayPoint, or the car's middle when it has none.
  engine::Vec3 RayOrigin() const;

  void awake() override;
  void fixedUpdate() override;

 private:
  void StartTurnRight();
  void StartTurnLeft();
  void EndTurn(engine::Object* glow);
  float StillToGo(float x, bool rightTurn) const;
  void KnockedStep(float dt);
  void ReturnToLane();
  // How far along the ray it runs inside this car's own boxes from `from` on (0 when outside).
  float ExitOwnBoxes(const engine::Vec3& origin, const engine::Vec3& dir, float from) const;

  engine::Vec3 velocity_{0};
  // The last step's turn and swing of the velocity with what they were worked out from: a car
  // cruising in its lane meets the same figures step after step, and gets the same results
  // back without the arithmetic (bit for bit what working them out again would give).
  struct Steady {
    bool known = false;
    engine::Quat from, toward, turned;
    engine::Vec3 velocity, aim, swung;
    float rate = 0;
  } steady_;
  bool placed_ = false;
  bool freshLife_ = false;
  engine::Quat spin_{1, 0, 0, 0};  // rotateTemp as a rotation
  uint32_t life_ = 0;
  std::vector<engine::BoxCollider*> ownBoxes_;
  bool knocked_ = false;
  float knockSpin_ = 0;
  bool returning_ = false;  // steering back to its lane's centre after a shove
};

}  // namespace game
