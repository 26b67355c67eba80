#include "engine/physics/physics_world.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "engine/core/world.h"
#include "engine/physics/bullet_bodies.h"
#include "engine/physics/trigger_box_algorithm.h"

namespace engine {

namespace {

// User pointers tell which engine object a Bullet object stands for.
enum class Owner : int { Collider = 1, Body = 2 };

// The rigid body a Bullet object moves with (its own body, or the body a standalone trigger
// is attached to); null for static scenery.
const void* bodyOf(const btCollisionObject* o) {
  if (o->getUserIndex() == static_cast<int>(Owner::Body)) return o->getUserPointer();
  auto* c = static_cast<const Collider*>(o->getUserPointer());
  return c && c->impl() ? c->impl()->body : nullptr;
}

// The layer of the object a Bullet object stands for.
int layerOf(const btCollisionObject* o) {
  if (o->getUserIndex() == static_cast<int>(Owner::Body)) return static_cast<const Rigidbody*>(o->getUserPointer())->object().layer();
  auto* c = static_cast<const Collider*>(o->getUserPointer());
  return c ? c->object().layer() : 0;
}

// Pairs pass the collision groups and the layers' matrix, and never two parts of one body: a
// car's own sensors overlap its body all the time and would cost a narrow-phase test every step.
struct PairFilter : btOverlapFilterCallback {
  const std::array<uint32_t, 32>* layersMeet = nullptr;
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
      return false;
    auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
    auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
    const void* ba = bodyOf(oa);
    if (ba && ba == bodyOf(ob)) return false;
    const int la = layerOf(oa), lb = layerOf(ob);
    return la < 0 || la >= 32 || lb < 0 || lb >= 32 || ((*layersMeet)[static_cast<size_t>(la)] >> lb & 1u) != 0;
  }
};

bool sameBasis(const btMatrix3x3& a, const btMatrix3x3& b) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (std::bit_cast<uint32_t>(a[i][j]) != std::bit_cast<uint32_t>(b[i][j])) return false;
  return true;
}

// Bullet's world, with a cheaper kinematic step. Before each step Bullet reads every awake
// kinematic body's placement and works out its velocity from the last one; the turn part of
// that (a matrix inverse, a quaternion and an arc cosine) depends only on the two orientations.
// A car keeping its heading has the same orientation step after step, so the turn worked out
// for it the first time is kept and used again: the same figures, without the arithmetic.
//
// Only the kinematic bodies are visited (Bullet walks every object of the world, scenery
// included): each one's state is its own, so the order they are visited in changes nothing.
class KinematicWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  void addRigidBody(btRigidBody* body, int group, int mask) override {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    if (body->isKinematicObject()) kinematic_.push_back(body);
  }
  void removeRigidBody(btRigidBody* body) override {
    kinematic_.erase(std::remove(kinematic_.begin(), kinematic_.end(), body), kinematic_.end());
    btDiscreteDynamicsWorld::removeRigidBody(body);
  }

 protected:
  void saveKinematicState(btScalar timeStep) override {
    if (timeStep == btScalar(0)) return;
    const btScalar perSecond = btScalar(1) / timeStep;
    for (btRigidBody* body : kinematic_) {
      if (body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) continue;
      auto* owner = body->getUserIndex() == static_cast<int>(Owner::Body) ? static_cast<Rigidbody*>(body->getUserPointer()) : nullptr;
      Rigidbody::Impl* im = owner ? owner->impl() : nullptr;
      const btTransform before = body->getInterpolationWorldTransform();
      btTransform now = body->getWorldTransform();
      if (body->getMotionState()) body->getMotionState()->getWorldTransform(now);
      const bool steady = sameBasis(before.getBasis(), now.getBasis());
      if (im && steady && im->turnKnown && im->turnStep == timeStep && sameBasis(im->turnBasis, now.getBasis())) {
        // As Bullet's own: the move over the step, times the steps per second.
        const btVector3 linear = (now.getOrigin() - before.getOrigin()) * perSecond;
        body->setWorldTransform(now);
        body->setLinearVelocity(linear);
        body->setAngularVelocity(im->turnVelocity);
        body->setInterpolationLinearVelocity(linear);
        body->setInterpolationAngularVelocity(im->turnVelocity);
        body->setInterpolationWorldTransform(now);
        continue;
      }
      body->saveKinematicState(timeStep);
      if (im) {
        im->turnKnown = steady;
        im->turnBasis = now.getBasis();
        im->turnVelocity = body->getAngularVelocity();
        im->turnStep = timeStep;
      }
    }
  }

 private:
  std::vector<btRigidBody*> kinematic_;  // in the world, kinematic when added
};

}  // namespace

// Bullet's pools for contact manifolds and pair algorithms hold 4096 of each by default, about
// 4 MB written at start whether used or not; a race has a few dozen pairs at once, and a pool
// that runs out falls back to the heap.
static btDefaultCollisionConstructionInfo poolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

struct PhysicsWorld::Bullet {
  btDefaultCollisionConfiguration config{poolSizes()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  KinematicWorld world{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter;
  TriggerBoxBoxAlgorithm::CreateFunc boxBox;
  Bullet() {
    world.getPairCache()->setOverlapFilterCallback(&filter);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &boxBox);
    // Moving objects' bounds are fattened ahead of their motion by their own half size, so
    // most steps leave the tree as it is, and only an object that outgrew its fattened bounds
    // looks for new neighbours (at once, not in a pass over every moving object each step).
    broadphase.m_deferedcollide = false;
    broadphase.setVelocityPrediction(1.0f);
  }
};

namespace {


btTransform placementOf(const Object& o) {
  btTransform t;
  t.setOrigin(toBt(o.position()));
  t.setRotation(toBt(o.rotation()));
  return t;
}

Vec3 absScale(const Vec3& s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }

}  // namespace

void ObjectMotionState::getWorldTransform(btTransform& t) const {
  // placementOf(object) * shapeOffset, with the parts that depend only on the rotation kept.
  const Quat q = object->rotation();
  if (!turnedKnown || !sameBits(q, turnedFor)) {
    btMatrix3x3 basis;
    basis.setRotation(toBt(q));
    turnedBasis = basis * shapeOffset.getBasis();
    turnedOrigin = shapeOffset.getOrigin().dot3(basis[0], basis[1], basis[2]);
    turnedFor = q;
    turnedKnown = true;
  }
  t.setBasis(turnedBasis);
  t.setOrigin(turnedOrigin + toBt(object->position()));
}

PhysicsWorld& PhysicsWorld::of(World& world) { return world.system<PhysicsWorld>(); }

PhysicsWorld::PhysicsWorld(World&) : bt_(std::make_unique<Bullet>()) {
  layersMeet_.fill(~0u);
  configure();
  bt_->world.setGravity(btVector3(0, -9.81f, 0));
}

void PhysicsWorld::sceneChanged(World&) {
  if (!colliders_.empty() || !bodies_.empty()) return;
  const btVector3 gravity = bt_->world.getGravity();
  bt_ = std::make_unique<Bullet>();
  configure();
  bt_->world.setGravity(gravity);
  standalone_.clear();
  standaloneStale_ = true;
  touching_.clear();
  touchingNow_.clear();
}

void PhysicsWorld::configure() {
  bt_->filter.layersMeet = &layersMeet_;
  // Game code moves cars by hand each step; overlaps must be pushed out within a few steps
  // (and without bounce: split impulses correct positions without adding velocity).
  bt_->world.getSolverInfo().m_erp2 = 0.8f;
  // Bounds are recomputed for moving objects only: scenery's bounds are set when it is placed.
  bt_->world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
  for (auto& [serial, c] : colliders_) {
    auto* im = c->impl();
    if (im && im->inWorld) bt_->world.removeCollisionObject(im->object.get());
    if (im) {
      im->inWorld = false;
      im->registered = false;
      im->owner = nullptr;
    }
  }
  for (auto& [serial, b] : bodies_) {
    auto* im = b->impl();
    if (im && im->inWorld) bt_->world.removeRigidBody(im->body.get());
    if (im) {
      im->inWorld = false;
      im->registered = false;
    }
  }
}

void PhysicsWorld::setGravity(const Vec3& g) { bt_->world.setGravity(toBt(g)); }

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
  auto set = [&](int x, int y) {
    uint32_t bit = 1u << y;
    auto& row = layersMeet_[static_cast<size_t>(x)];
    row = ignore ? row & ~bit : row | bit;
  };
  set(a, b);
  set(b, a);
}

bool PhysicsWorld::layersCollide(int a, int b) const {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return true;
  return (layersMeet_[static_cast<size_t>(a)] >> b & 1u) != 0;
}
Vec3 PhysicsWorld::gravity() const { return fromBt(bt_->world.getGravity()); }

// ---------------------------------------------------------------- registration

void PhysicsWorld::add(Collider* c) {
  auto* im = c->impl();
  if (im->registered) return changed(c);
  im->registered = true;
  im->serial = nextSerial_++;
  colliders_.insert(im->serial, c);
  dirtyColliders_.insert(im->serial);
}

void PhysicsWorld::remove(Collider* c) {
  auto* im = c->impl();
  if (!im || !im->registered) return;
  if (im->inWorld) bt_->world.removeCollisionObject(im->object.get());
  im->inWorld = false;
  standaloneStale_ = true;
  if (im->owner && im->owner->impl()) dirtyBodies_.insert(im->owner->impl()->serial);
  im->owner = nullptr;
  im->registered = false;
  colliders_.erase(im->serial);
  dirtyColliders_.erase(im->serial);
  forgetPairs(c);
}

void PhysicsWorld::changed(Collider* c) {
  auto* im = c->impl();
  if (!im->registered) return;
  dirtyColliders_.insert(im->serial);
  if (im->owner) dirtyBodies_.insert(im->owner->impl()->serial);
  forgetPairs(c);
}

void PhysicsWorld::add(Rigidbody* b) {
  auto* im = b->impl();
  if (im->registered) return changed(b);
  im->registered = true;
  im->serial = nextSerial_++;
  im->motion.object = &b->object();
  bodies_.insert(im->serial, b);
  dirtyBodies_.insert(im->serial);
  // Colliders below it may now belong to it instead of standing alone.
  for (auto& [serial, c] : colliders_)
    if (c->object().isChildOf(&b->object())) dirtyColliders_.insert(serial);
}

void PhysicsWorld::remove(Rigidbody* b) {
  auto* im = b->impl();
  if (!im || !im->registered) return;
  if (im->inWorld) bt_->world.removeRigidBody(im->body.get());
  im->inWorld = false;
  for (Collider* c : im->parts) {
    c->impl()->owner = nullptr;
    dirtyColliders_.insert(c->impl()->serial);
  }
  im->parts.clear();
  im->registered = false;
  bodies_.erase(im->serial);
  dirtyBodies_.erase(im->serial);
  for (auto& [serial, c] : colliders_)
    if (c->object().isChildOf(&b->object())) dirtyColliders_.insert(serial);
}

void PhysicsWorld::changed(Rigidbody* b) {
  auto* im = b->impl();
  if (!im->registered) return;
  dirtyBodies_.insert(im->serial);
  for (Collider* c : im->parts) forgetPairs(c);
  // Kinematic and dynamic bodies treat their attached triggers alike, but solids may move.
  for (auto& [serial, c] : colliders_)
    if (c->object().isChildOf(&b->object())) dirtyColliders_.insert(serial);
}

void PhysicsWorld::forgetPairs(Collider* c) {
  // A collider that changes kind or leaves starts afresh: no leave event, as players expect
  // from a car that is switched off or pooled away.
  touching_.erase(std::remove_if(touching_.begin(), touching_.end(),
                                 [c](const Touch& t) { return t.second.ca == c || t.second.cb == c; }),
                  touching_.end());
}

// ---------------------------------------------------------------- structure

static Rigidbody* registeredBodyOf(const Collider* c) {
  Rigidbody* rb = c->attachedRigidbody();
  return rb && rb->impl() && rb->impl()->registered ? rb : nullptr;
}

void PhysicsWorld::syncStructure() {
  if (dirtyColliders_.empty() && dirtyBodies_.empty()) return;
  standaloneStale_ = true;
  // 1. Each dirty collider goes into its body's shape or stands alone.
  std::set<uint64_t> colliders;
  colliders.swap(dirtyColliders_);
  for (uint64_t serial : colliders) {
    auto it = colliders_.find(serial);
    if (it == colliders_.end()) continue;
    Collider* c = it->second;
    auto* im = c->impl();
    Rigidbody* rb = registeredBodyOf(c);
    im->body = rb;
    bool partOfBody = rb && !c->isTrigger();
    if (im->owner && im->owner != rb) dirtyBodies_.insert(im->owner->impl()->serial);
    if (partOfBody) {
      if (im->inWorld) bt_->world.removeCollisionObject(im->object.get());
      im->inWorld = false;
      dirtyBodies_.insert(rb->impl()->serial);
    } else {
      if (im->owner) dirtyBodies_.insert(im->owner->impl()->serial);
      im->owner = nullptr;
      int g = c->isTrigger() ? (rb ? group::AttachedTrigger : group::StaticTrigger) : group::Static;
      if (im->inWorld && im->group != g) {
        bt_->world.removeCollisionObject(im->object.get());
        im->inWorld = false;
      }
      im->group = g;
      placeStandalone(c);
      if (!im->inWorld) {
        bt_->world.addCollisionObject(im->object.get(), g, group::maskOf(g));
        im->inWorld = true;
      }
    }
  }
  // 2. Bodies whose set of parts may have changed rebuild their compound shape.
  std::set<uint64_t> bodies;
  bodies.swap(dirtyBodies_);
  for (uint64_t serial : bodies) {
    auto it = bodies_.find(serial);
    if (it != bodies_.end()) rebuildBody(it->second);
  }
}

void PhysicsWorld::placeStandalone(Collider* c, bool boundsNow) {
  auto* im = c->impl();
  if (!im->kindKnown) {
    im->asBox = dynamic_cast<BoxCollider*>(c);
    im->kindKnown = true;
  }
  BoxCollider* box = im->asBox;
  Object& o = c->object();
  Vec3 scale = absScale(o.lossyScale());
  Vec3 half = (box ? box->size() : Vec3(1)) * 0.5f * scale;
  Vec3 center = box ? box->center() : Vec3(0);
  if (!im->object) {
    im->object = std::make_unique<btCollisionObject>();
    im->object->setUserPointer(c);
    im->object->setUserIndex(static_cast<int>(Owner::Collider));
  }
  if (!im->box || im->syncedScale != half) {
    im->box = std::make_unique<btBoxShape>(toBt(glm::max(half, Vec3(1e-4f))));
    im->box->setMargin(0.0f);
    im->syncedScale = half;
    im->object->setCollisionShape(im->box.get());
  }
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (c->isTrigger()) flags = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
  im->object->setCollisionFlags(flags);
  // What rides on a body is awake every step; scenery sleeps (it only ever meets awake
  // objects, and its bounds are updated here when it moves).
  const int activation = im->body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING;
  if (im->object->getActivationState() != activation) im->object->forceActivationState(activation);
  // The box's centre turned with the object, then the object's position: worked out again
  // only when the rotation or the scaled centre changed.
  const Vec3 position = o.position();
  const Quat rotation = o.rotation();
  const Vec3 scaledCenter = center * scale;
  if (!im->placedBefore || !sameBits(rotation, im->placedRotation) || !sameBits(scaledCenter, im->placedCenter)) {
    im->placedBasis.setRotation(toBt(rotation));
    im->placedOffset = im->placedBasis * toBt(scaledCenter);
    im->placedRotation = rotation;
    im->placedCenter = scaledCenter;
    im->placedBefore = true;
  }
  im->object->setWorldTransform(btTransform(im->placedBasis, toBt(position) + im->placedOffset));
  im->syncedVersion = o.placementVersion();
  // Awake objects get their bounds in the step itself; sleeping scenery only here.
  if (im->inWorld && (boundsNow || !im->body)) bt_->world.updateSingleAabb(im->object.get());
}

void PhysicsWorld::rebuildBody(Rigidbody* b) {
  auto* im = b->impl();
  Vec3 velocity = im->body ? fromBt(im->body->getLinearVelocity()) : b->pendingVelocity_;
  Vec3 angular = im->body ? fromBt(im->body->getAngularVelocity()) : b->pendingAngular_;
  if (im->inWorld) bt_->world.removeRigidBody(im->body.get());
  im->inWorld = false;
  for (Collider* c : im->parts)
    if (c->impl()->owner == b) c->impl()->owner = nullptr;
  im->parts.clear();

  Object& root = b->object();
  Quat invRot = glm::inverse(root.rotation());
  Vec3 rootPos = root.position();
  std::vector<btTransform> locals;
  for (auto& [serial, c] : colliders_) {
    if (c->isTrigger() || registeredBodyOf(c) != b) continue;
    auto* box = dynamic_cast<BoxCollider*>(c);
    if (!box) continue;
    Object& o = c->object();
    Vec3 scale = absScale(o.lossyScale());
    auto* part = c->impl();
    part->partBox = std::make_unique<btBoxShape>(toBt(glm::max(box->size() * 0.5f * scale, Vec3(1e-4f))));
    part->partBox->setMargin(0.0f);
    part->owner = b;
    Quat relRot = invRot * o.rotation();
    Vec3 relPos = invRot * (o.position() + o.rotation() * (box->center() * scale) - rootPos);
    btTransform local;
    local.setOrigin(toBt(relPos));
    local.setRotation(toBt(relRot));
    locals.push_back(local);
    im->parts.push_back(c);
  }
  if (im->parts.empty()) return;  // nothing solid to simulate
  // One box needs no compound: the body is the box itself, offset from the object. Every
  // narrow-phase test and bounds update of the body then skips the compound's own tree.
  btCollisionShape* shape = im->parts.front()->impl()->partBox.get();
  im->motion.setShapeOffset(locals.front());
  if (im->parts.size() > 1) {
    im->shape = std::make_unique<btCompoundShape>();
    for (size_t i = 0; i < im->parts.size(); ++i) im->shape->addChildShape(locals[i], im->parts[i]->impl()->partBox.get());
    shape = im->shape.get();
    im->motion.setShapeOffset(btTransform::getIdentity());
  } else {
    im->shape.reset();
  }

  float mass = b->kinematic_ ? 0.0f : std::max(b->mass_, 1e-4f);
  btVector3 inertia(0, 0, 0);
  if (mass > 0) shape->calculateLocalInertia(mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(mass, b->kinematic_ ? &im->motion : nullptr, shape, inertia);
  info.m_startWorldTransform = placementOf(root) * im->motion.shapeOffset;
  info.m_friction = 0.3f;
  info.m_restitution = 0.0f;
  im->body = std::make_unique<btRigidBody>(info);
  im->body->setUserPointer(b);
  im->body->setUserIndex(static_cast<int>(Owner::Body));
  im->body->setActivationState(DISABLE_DEACTIVATION);
  // Drag as the game tunes it slows by 1 / (1 + step × drag) each step; Bullet's damping d
  // keeps (1 − d)^seconds, so match the two over one fixed step.
  auto damping = [](float drag) {
    const float step = 0.02f;
    return std::clamp(1.0f - std::pow(1.0f + step * drag, -1.0f / step), 0.0f, 1.0f);
  };
  im->body->setDamping(damping(b->drag_), damping(b->angularDrag_));
  if (b->kinematic_) {
    im->body->setCollisionFlags(im->body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  } else {
    using namespace constraints;
    uint32_t k = b->constraints_;
    im->body->setLinearFactor(btVector3(k & FreezePositionX ? 0 : 1, k & FreezePositionY ? 0 : 1, k & FreezePositionZ ? 0 : 1));
    im->body->setAngularFactor(btVector3(k & FreezeRotationX ? 0 : 1, k & FreezeRotationY ? 0 : 1, k & FreezeRotationZ ? 0 : 1));
    if (!b->gravity_) im->body->setFlags(im->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    im->body->setLinearVelocity(toBt(velocity) * im->body->getLinearFactor());
    im->body->setAngularVelocity(toBt(angular) * im->body->getAngularFactor());
  }
  int g = b->kinematic_ ? group::Kinematic : group::Dynamic;
  bt_->world.addRigidBody(im->body.get(), g, group::maskOf(g));
  if (!b->gravity_) im->body->setGravity(btVector3(0, 0, 0));
  im->inWorld = true;
  im->syncedVersion = root.placementVersion();
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::pushPlacements() {
  // Standalone colliders follow their objects when game code moved them. Most are scenery that
  // never moves: the list in registration order holds what the check needs, so an unmoved one
  // costs a look at its object alone (the collider is looked at once its object moved).
  if (standaloneStale_) {
    standalone_.clear();
    for (auto& [serial, c] : colliders_)
      if (c->impl()->inWorld) standalone_.push_back({&c->object(), c, c->impl()->syncedVersion});
    standaloneStale_ = false;
  }
  for (Standalone& s : standalone_) {
    if (s.object->placementVersion() == s.seen) continue;
    auto* im = s.collider->impl();
    if (im->syncedVersion != s.object->placementVersion()) placeStandalone(s.collider, false);
    s.seen = im->syncedVersion;
  }
  for (auto& [serial, b] : bodies_) {
    auto* im = b->impl();
    if (!im->inWorld) continue;
    Object& o = b->object();
    if (b->kinematic_) continue;  // read through its motion state during the step
    if (im->syncedVersion != o.placementVersion()) {
      // Moved by hand: the body jumps there and keeps its velocity.
      btTransform t = placementOf(o) * im->motion.shapeOffset;
      im->body->setWorldTransform(t);
      im->body->setInterpolationWorldTransform(t);
      im->syncedVersion = o.placementVersion();
    }
  }
}

void PhysicsWorld::pullPlacements(float dt) {
  for (auto& [serial, b] : bodies_) {
    auto* im = b->impl();
    Object& o = b->object();
    if (im->inWorld && !b->kinematic_) {
      const btTransform t = im->body->getWorldTransform() * im->motion.shapeOffset.inverse();
      o.setPositionAndRotation(fromBt(t.getOrigin()), fromBt(t.getRotation()));
      im->syncedVersion = o.placementVersion();
    }
    Vec3 p = o.position();
    im->observed = im->hasLast && dt > 0 ? (p - im->lastPos) / dt : Vec3(0);
    im->lastPos = p;
    im->hasLast = true;
  }
}

void PhysicsWorld::step(float dt) {
  stepping_ = true;
  syncStructure();
  pushPlacements();
  bt_->world.stepSimulation(dt, 0, dt);
  pullPlacements(dt);
  stepping_ = false;
  dispatchEvents();
}

Vec3 PhysicsWorld::observedVelocity(const Rigidbody* b) const { return b && b->impl() ? b->impl()->observed : Vec3(0); }

Collider* PhysicsWorld::colliderOf(const btCollisionObject* o, int childIndex) const {
  if (o->getUserIndex() == static_cast<int>(Owner::Collider)) return static_cast<Collider*>(o->getUserPointer());
  auto* b = static_cast<Rigidbody*>(o->getUserPointer());
  auto& parts = b->impl()->parts;
  if (childIndex >= 0 && childIndex < static_cast<int>(parts.size())) return parts[static_cast<size_t>(childIndex)];
  return parts.empty() ? nullptr : parts.front();
}

namespace {

// The objects a collider's events go to: its own and, if different, its rigid body's.
void deliverTo(Collider* self, const std::function<void(Component*)>& fn) {
  Object* own = &self->object();
  Rigidbody* rb = self->attachedRigidbody();
  Object* bodyObj = rb ? &rb->object() : nullptr;
  for (Object* target : {own, bodyObj == own ? nullptr : bodyObj}) {
    if (!target || target->destroyed() || !target->activeInHierarchy()) continue;
    // Copy: handlers may add components. Objects have a handful; more go to the heap.
    const auto& components = target->components();
    std::array<Component*, 16> few;
    std::vector<Component*> many;
    Component** list = few.data();
    if (components.size() > few.size()) {
      many.resize(components.size());
      list = many.data();
    }
    const size_t n = components.size();
    for (size_t i = 0; i < n; ++i) list[i] = components[i].get();
    for (size_t i = 0; i < n; ++i)
      if (!list[i]->destroyed()) fn(list[i]);
  }
}

}  // namespace

void PhysicsWorld::dispatchEvents() {
  // The pairs touching after this step, sorted by key like the ones of the step before; the
  // lists are kept from step to step so a step allocates nothing once they have grown.
  std::vector<Touch>& now = touchingNow_;
  now.clear();
  btDispatcher* d = bt_->world.getDispatcher();
  const int n = d->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = d->getManifoldByIndexInternal(i);
    bool touching = false;
    int part0 = -1, part1 = -1;
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& p = m->getContactPoint(k);
      if (p.getDistance() <= 1e-3f) {
        touching = true;
        part0 = p.m_index0;
        part1 = p.m_index1;
        break;
      }
    }
    if (!touching) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    // Compound shapes report the child part through the point's index (part id for compounds).
    Collider* c0 = colliderOf(o0, o0->getUserIndex() == static_cast<int>(Owner::Body) ? part0 : -1);
    Collider* c1 = colliderOf(o1, o1->getUserIndex() == static_cast<int>(Owner::Body) ? part1 : -1);
    if (!c0 || !c1 || c0 == c1) continue;
    // The bodies they move with, as registered (the hierarchy is not searched every step).
    Rigidbody* r0 = c0->impl()->body;
    Rigidbody* r1 = c1->impl()->body;
    if (r0 && r0 == r1) continue;  // parts of one body never meet each other
    bool trigger = c0->isTrigger() || c1->isTrigger();
    if (trigger) {
      if (!r0 && !r1) continue;
    } else {
      bool dyn0 = r0 && !r0->isKinematic();
      bool dyn1 = r1 && !r1->isKinematic();
      if (!dyn0 && !dyn1) continue;
    }
    uint64_t s0 = c0->impl()->serial, s1 = c1->impl()->serial;
    Pair key = s0 < s1 ? Pair{s0, s1} : Pair{s1, s0};
    PairState st = s0 < s1 ? PairState{c0, c1, trigger} : PairState{c1, c0, trigger};
    now.push_back({key, st});
  }
  // (Entries with the same pair are the same pair of colliders, so which one stays is moot.)
  std::sort(now.begin(), now.end(), [](const Touch& x, const Touch& y) { return x.first < y.first; });
  now.erase(std::unique(now.begin(), now.end(), [](const Touch& x, const Touch& y) { return !(x.first < y.first) && !(y.first < x.first); }),
            now.end());

  auto collisionFor = [this](Collider* self, Collider* other) {
    Collision c;
    c.collider = other;
    c.rigidbody = other->attachedRigidbody();
    c.object = c.rigidbody ? &c.rigidbody->object() : &other->object();
    Rigidbody* mine = self->attachedRigidbody();
    c.relativeVelocity = observedVelocity(c.rigidbody) - observedVelocity(mine);
    c.point = other->object().position();
    return c;
  };
  auto fire = [&](const PairState& st, bool begin) {
    Collider* a = st.ca;
    Collider* b = st.cb;
    if (st.trigger) {
      deliverTo(a, [&](Component* comp) { begin ? comp->onTriggerEnter(*b) : comp->onTriggerExit(*b); });
      deliverTo(b, [&](Component* comp) { begin ? comp->onTriggerEnter(*a) : comp->onTriggerExit(*a); });
    } else {
      Collision forA = collisionFor(a, b);
      Collision forB = collisionFor(b, a);
      deliverTo(a, [&](Component* comp) { begin ? comp->onCollisionEnter(forA) : comp->onCollisionExit(forA); });
      deliverTo(b, [&](Component* comp) { begin ? comp->onCollisionEnter(forB) : comp->onCollisionExit(forB); });
    }
  };

  // Leaves first, then begins, each in a stable order.
  std::vector<PairState>& ended = ended_;
  std::vector<PairState>& begun = begun_;
  ended.clear();
  begun.clear();
  auto before = touching_.begin(), after = now.begin();
  while (before != touching_.end() || after != now.end()) {
    if (after == now.end() || (before != touching_.end() && before->first < after->first)) {
      ended.push_back((before++)->second);
    } else if (before == touching_.end() || after->first < before->first) {
      begun.push_back((after++)->second);
    } else {
      ++before;
      ++after;
    }
  }
  touching_.swap(now);
  for (auto& st : ended) {
    // A handler may have removed one side meanwhile.
    if (!st.ca->impl()->registered || !st.cb->impl()->registered) continue;
    fire(st, false);
  }
  for (auto& st : begun) {
    if (!st.ca->impl()->registered || !st.cb->impl()->registered) continue;
    fire(st, true);
  }
}

// ---------------------------------------------------------------- queries

namespace {
struct LayerRay : btCollisionWorld::ClosestRayResultCallback {
  unsigned mask;
  bool triggers;
  LayerRay(const btVector3& a, const btVector3& b, unsigned m, bool t) : ClosestRayResultCallback(a, b), mask(m), triggers(t) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const Object* obj = nullptr;
    if (o->getUserIndex() == static_cast<int>(Owner::Collider)) {
      auto* c = static_cast<const Collider*>(o->getUserPointer());
      if (c->isTrigger() && !triggers) return false;
      obj = &c->object();
    } else {
      obj = &static_cast<const Rigidbody*>(o->getUserPointer())->object();
    }
    if (!obj->activeInHierarchy()) return false;
    return (mask >> obj->layer()) & 1u;
  }
};
}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                unsigned layerMask, bool hitTriggers) {
  if (!stepping_) syncStructure();
  float len = glm::length(direction);
  if (len < 1e-8f || maxDistance <= 0) return std::nullopt;
  Vec3 dir = direction / len;
  // Objects moved since the last step are where game code put them.
  for (auto& [serial, c] : colliders_) {
    auto* im = c->impl();
    if (im->inWorld && im->syncedVersion != c->object().placementVersion()) placeStandalone(c);
  }
  btVector3 from = toBt(origin), to = toBt(origin + dir * maxDistance);
  LayerRay cb(from, to, layerMask, hitTriggers);
  bt_->world.rayTest(from, to, cb);
  if (!cb.hasHit()) return std::nullopt;
  RaycastHit hit;
  hit.collider = colliderOf(cb.m_collisionObject, -1);
  if (!hit.collider) return std::nullopt;
  hit.object = &hit.collider->object();
  hit.point = fromBt(cb.m_hitPointWorld);
  hit.normal = fromBt(cb.m_hitNormalWorld);
  hit.distance = cb.m_closestHitFraction * maxDistance;
  return hit;
}

}  // namespace engine

namespace engine {
const std::string& Collision::tag() const {
  static const std::string none;
  return object ? object->tag() : none;
}
}  // namespace engine
