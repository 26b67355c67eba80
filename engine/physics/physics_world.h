#pragma once
// The physics world, on Bullet: a system of each World (PhysicsWorld::of), made when the
// first body or collider enters. One step per fixed step of game time: objects that game code
// moved are carried into the simulation, the world steps, dynamic bodies are written back,
// then trigger enter/leave and contact begin/end go to the components of both objects.
//
// Who meets whom (the usual game-engine rules):
//   contacts: two solid colliders, at least one on a dynamic (non-kinematic) body;
//   triggers: a trigger and any collider, at least one of the two moving with a rigid body;
//   and in either case only objects on layers that meet (every pair of layers, unless told
//   otherwise with ignoreLayerCollision).
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/physics/collision.h"
#include "engine/physics/serial_map.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;

namespace engine {

class Collider;
class Object;
class Rigidbody;

class PhysicsWorld : public WorldSystem {
 public:
  // The world's physics (made on first use).
  static PhysicsWorld& of(World& world);

  // Made by World::system for the world it steps in.
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void fixedStep(World&, float dt) override { step(dt); }
  // A scene whose predecessors left no collider or body behind starts on fresh Bullet state:
  // Bullet's broadphase tree, pair cache and proxy ids otherwise carry the history of the
  // scenes before (the order it meets pairs in, and so the last bits of a contact's push), and
  // a scene must run the same however the scenes before it went (a replay of a race).
  void sceneChanged(World&) override;
  const char* phaseName() const override { return "physics"; }
  void step(float dt);

  // The nearest collider along the ray within maxDistance whose object's layer is in the mask.
  std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                    unsigned layerMask = kAllLayers, bool hitTriggers = false);
  void setGravity(const Vec3& g);
  Vec3 gravity() const;
  // Objects on layers a and b never touch or trigger each other (ignore false: they do again).
  // For pairs the game never needs, such as road triggers and traffic: a pair that is never
  // formed costs nothing. Decided as objects come near each other: set it before they do.
  void ignoreLayerCollision(int a, int b, bool ignore = true);
  bool layersCollide(int a, int b) const;

  // Registration, called by the components as they are enabled, disabled or changed.
  void add(Rigidbody* body);
  void remove(Rigidbody* body);
  void add(Collider* collider);
  void remove(Collider* collider);
  void changed(Collider* collider);
  void changed(Rigidbody* body);

  size_t colliderCount() const { return colliders_.size(); }
  size_t bodyCount() const { return bodies_.size(); }
  // Velocity of a body as observed over the last step (works for bodies moved by hand).
  Vec3 observedVelocity(const Rigidbody* body) const;

 private:
  struct Pair {
    uint64_t a, b;  // collider serials, a < b
    bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
  };
  struct PairState {
    Collider* ca;
    Collider* cb;
    bool trigger;
  };
  void configure();
  void syncStructure();
  void rebuildBody(Rigidbody* body);
  // `boundsNow`: update the broadphase bounds at once (false just before a step, which
  // updates those of awake objects itself).
  void placeStandalone(Collider* c, bool boundsNow = true);
  void pushPlacements();
  void pullPlacements(float dt);
  void dispatchEvents();
  void forgetPairs(Collider* c);
  Collider* colliderOf(const btCollisionObject* o, int childIndex) const;

  struct Bullet;
  std::unique_ptr<Bullet> bt_;
  SerialMap<Collider> colliders_;  // by serial: registration order, deterministic
  SerialMap<Rigidbody> bodies_;
  // The colliders standing alone in the world, in registration order, each with the placement
  // version it was last seen placed at (rebuilt when the world's make-up changes).
  struct Standalone {
    const Object* object;
    Collider* collider;
    uint32_t seen;
  };
  std::vector<Standalone> standalone_;
  bool standaloneStale_ = true;
  std::set<uint64_t> dirtyColliders_;
  std::set<uint64_t> dirtyBodies_;
  using Touch = std::pair<Pair, PairState>;
  std::vector<Touch> touching_, touchingNow_;  // sorted by pair
  std::vector<PairState> ended_, begun_;
  uint64_t nextSerial_ = 1;
  std::array<uint32_t, 32> layersMeet_{};  // bit b of row a: layers a and b meet
  bool stepping_ = false;
};

}  // namespace engine
