/*
 * Keeps an object's place in the tree, its active state and its transform in step with one
 * another. Setters store local values and mark the object and its descendants stale; world
 * matrices and positions are rebuilt when next asked for. Changes of activity run down the tree
 * and reach the components through the World. Re-parenting touches all three: it re-links the
 * tree, recomputes local values if asked, then refreshes the active state.
 */
#include "engine/core/object.h"

#include <algorithm>
#include <atomic>

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace engine {

Object::Object(World* world, uint64_t id, std::string name) : world_(world), id_(id), name_(std::move(name)) {}

// Defined here because destroying the component pointers needs the full Component type, which the
// header only declares.
Object::~Object() = default;

void Object::attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // The back pointer has to be in place first: registerComponent() may wake the component at once,
  // and waking reads its object.
  raw->object_ = this;
  components_.push_back(std::move(c));
  world_->registerComponent(raw);
}

bool Object::isDead(const Component* c) const { return c->dead_; }

// ---------------------------------------------------------------- activation

void Object::setActive(bool active) {
  if (activeSelf_ == active || destroyed_) return;
  activeSelf_ = active;
  bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
  refreshActive(parentActive);
}

void Object::refreshActive(bool parentActive) {
  bool now = parentActive && activeSelf_;
  if (now == activeInHierarchy_) {
    // Nothing changes below either: children follow this object's state.
    return;
  }
  // Stored before the callbacks, since the World checks this flag when it decides whether a
  // component may wake or be enabled.
  activeInHierarchy_ = now;
  if (now) {
    world_->objectActivated(this);
  } else {
    world_->objectDeactivated(this);
  }
  // Walked by index, because a component woken on the way may add children and make the vector
  // reallocate.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->refreshActive(now);
}

// ---------------------------------------------------------------- hierarchy

Object* Object::root() {
  Object* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

namespace {
std::atomic<uint64_t> g_hierarchyGeneration{1};
}
uint64_t Object::hierarchyGeneration() { return g_hierarchyGeneration.load(std::memory_order_relaxed); }
// Relaxed order is enough for a number that is merely compared and guards no other data.
void Object::hierarchyChanged() { g_hierarchyGeneration.fetch_add(1, std::memory_order_relaxed); }

void Object::detachFromParent() {
  if (!parent_) return;
  hierarchyChanged();
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  parent_ = nullptr;
}

bool Object::isChildOf(const Object* other) const {
  for (const Object* o = this; o; o = o->parent_)
    if (o == other) return true;
  return false;
}

void Object::setParent(Object* parent, bool keepWorld) {
  // A parent from this object's own subtree is refused: it would close a loop, and walks up to the
  // root would not end.
  if (parent == parent_ || parent == this || (parent && parent->isChildOf(this))) return;
  Vec3 wp;
  Quat wr;
  Vec3 ws;
  if (keepWorld) {
    // World values are read while the old parent is still linked; afterwards they would be worked
    // out from the new one.
    wp = position();
    wr = rotation();
    ws = lossyScale();
  }
  detachFromParent();
  parent_ = parent;
  if (parent) parent->children_.push_back(this);
  hierarchyChanged();
  if (keepWorld) {
    if (parent) {
      localPos_ = parent->inverseTransformPoint(wp);
      localRot_ = glm::normalize(glm::inverse(parent->rotation()) * wr);
      Vec3 ps = parent->lossyScale();
      // A world scale of 6 under a parent scale of 2 becomes a local 3. An axis the parent
      // flattens to 0 gets 0 rather than a division by zero.
      localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0);
    } else {
      localPos_ = wp;
      localRot_ = wr;
      localScale_ = ws;
    }
  }
  markDirty();
  refreshActive(parent ? parent->activeInHierarchy_ : true);
}

// "Body/Light" first looks for "Body" with "Light" left over, then for "Light" below it. The first
// living child of a name is taken, with no return to a later namesake if the rest fails. An empty
// path gives the object itself.
Object* Object::find(std::string_view path) const {
  const Object* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    const Object* next = nullptr;
    for (auto* ch : cur->children_)
      if (!ch->destroyed_ && ch->name_ == head) {
        next = ch;
        break;
      }
    cur = next;
  }
  return const_cast<Object*>(cur);
}

int Object::siblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Object::setSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  // The index counts places among the other siblings, as this object is already taken out: of
  // three siblings, 2 is the last place and 5 is cut to 2.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

// Relies on the clamp in setSiblingIndex() to turn the huge index into the end of the list.
void Object::setAsLastSibling() { setSiblingIndex(1 << 30); }
void Object::setAsFirstSibling() { setSiblingIndex(0); }

// ---------------------------------------------------------------- transform

void Object::markDirty() {
  ++placementVersion_;
  // Set even if the matrix is already stale: position() clears this flag but leaves dirty_ set, so
  // a second move would otherwise go unseen.
  posDirty_ = true;
  // A dirty object's children are dirty already (cleaning a child cleans its parents first),
  // and were bumped when they became so: a car moved many times a step walks its parts once.
  if (dirty_) return;
  dirty_ = true;
  for (auto* ch : children_) ch->markDirty();
}

const Mat4& Object::localToWorld() const {
  if (dirty_) {
    // Translation × rotation × scale, written out: the rotation's columns scaled, the position
    // as the last column (the same values as the three matrix products, at a fraction of the
    // work; every moved object's parts come through here each step).
    Mat4 local = glm::mat4_cast(localRot_);
    local[0] *= localScale_.x;
    local[1] *= localScale_.y;
    local[2] *= localScale_.z;
    local[3] = Vec4(localPos_, 1.0f);
    // Asking the parent cleans the ancestors first, which upholds the rule markDirty() depends on:
    // a clean object has no dirty ancestor.
    world_m_ = parent_ ? parent_->localToWorld() * local : local;
    dirty_ = false;
  }
  return world_m_;
}

void Object::setLocalPosition(const Vec3& p) {
  localPos_ = p;
  markDirty();
}

void Object::setLocalRotation(const Quat& q) {
  // Rotations from euler() and the lerps are unit already; only drifted ones are normalised.
  float len2 = glm::dot(q, q);
  localRot_ = std::fabs(len2 - 1.0f) < 1e-5f ? q : glm::normalize(q);
  markDirty();
}

void Object::setLocalScale(const Vec3& s) {
  localScale_ = s;
  markDirty();
}

Vec3 Object::position() const {
  if (!parent_) return localPos_;
  if (!dirty_) return Vec3(world_m_[3]);
  if (posDirty_) {
    // The last column of parent × local, the same sum as the matrix product's.
    const Mat4& p = parent_->localToWorld();
    worldPos_ = Vec3(p[0] * localPos_.x + p[1] * localPos_.y + p[2] * localPos_.z + p[3] * 1.0f);
    posDirty_ = false;
  }
  return worldPos_;
}

void Object::setPosition(const Vec3& p) {
  localPos_ = parent_ ? parent_->inverseTransformPoint(p) : p;
  markDirty();
}

Quat Object::rotation() const {
  if (!parent_) return localRot_;
  Quat q = localRot_;
  // Built from the local rotations alone, so scale along the way does not distort the result as it
  // would in the matrix.
  for (const Object* o = parent_; o; o = o->parent_) q = o->localRot_ * q;
  return q;
}

void Object::setRotation(const Quat& q) {
  localRot_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
  markDirty();
}

void Object::setPositionAndRotation(const Vec3& p, const Quat& q) {
  setPosition(p);
  setRotation(q);
}

Vec3 Object::lossyScale() const {
  Vec3 s = localScale_;
  // Multiplied axis by axis without regard to rotation, so under a rotated, unevenly scaled
  // ancestry it is an approximation.
  for (const Object* o = parent_; o; o = o->parent_) s *= o->localScale_;
  return s;
}

void Object::translate(const Vec3& d, Space space) {
  // Self turns the distance by the rotation but does not scale it, so 1 stays one world unit.
  setPosition(position() + (space == Space::Self ? rotation() * d : d));
}

void Object::rotate(const Vec3& eulerDeg, Space space) {
  Quat r = euler(eulerDeg);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self)
    setLocalRotation(localRot_ * r);
  else
    setRotation(r * rotation());
}

void Object::rotate(const Vec3& axis, float deg, Space space) {
  Quat r = angleAxis(deg, axis);
  if (space == Space::Self)
    setLocalRotation(localRot_ * r);
  else
    setRotation(r * rotation());
}

void Object::lookAt(const Vec3& target, const Vec3& up) { setRotation(lookRotation(target - position(), up)); }

}  // namespace engine
