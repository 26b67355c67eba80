#pragma once
// A scene object: name, tag, layer, active flag, a transform in a parent/child hierarchy and
// the components attached to it. Objects are owned by the World; create them with
// World::create() or inside a template (Prefab) and remove them with World::destroy().
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"

namespace engine {

class Component;
class World;

enum class Space { Self, World };

class Object {
 public:
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // --- identity ---
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }
  World& world() const { return *world_; }
  // Stable for the object's lifetime; 0 is never used.
  uint64_t id() const { return id_; }

  // --- activation ---
  bool activeSelf() const { return activeSelf_; }
  // Active itself and every parent active.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);
  bool destroyed() const { return destroyed_; }

  // --- components ---
  // Adds a component. Outside a template build it wakes at once (created, then enabled when
  // the object is active); inside a build it wakes when the build finishes.
  template <class T, class... Args>
  T* add(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    attach(std::move(c));
    return raw;
  }
  template <class T>
  T* get() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !isDead(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getAll() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !isDead(c.get())) out.push_back(t);
    return out;
  }
  // Depth-first through this object and its children; inactive children only when asked.
  template <class T>
  T* getInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = get<T>()) return t;
    for (auto* ch : children_)
      if (auto* t = ch->getInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getAllInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* getInParent() const {
    for (const Object* o = this; o; o = o->parent_)
      if (auto* t = o->get<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // --- hierarchy ---
  Object* parent() const { return parent_; }
  Object* root();
  // Re-parents; keepWorld keeps the world placement (the local values change to match).
  void setParent(Object* parent, bool keepWorld = true);
  size_t childCount() const { return children_.size(); }
  Object* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  const std::vector<Object*>& children() const { return children_; }
  // A child by path of names, such as "Body/Light"; inactive children are found too.
  Object* find(std::string_view path) const;
  int siblingIndex() const;
  void setSiblingIndex(int index);
  void setAsLastSibling();
  void setAsFirstSibling();
  bool isChildOf(const Object* other) const;
  // Bumped whenever any object gains or loses a parent: caches built over the hierarchy (the
  // UI's layout) are still good while it stays the same.
  static uint64_t hierarchyGeneration();
  static void hierarchyChanged();

  // --- transform ---
  const Vec3& localPosition() const { return localPos_; }
  void setLocalPosition(const Vec3& p);
  const Quat& localRotation() const { return localRot_; }
  void setLocalRotation(const Quat& q);
  Vec3 localEulerAngles() const { return engine::eulerAngles(localRot_); }
  void setLocalEulerAngles(const Vec3& deg) { setLocalRotation(euler(deg)); }
  const Vec3& localScale() const { return localScale_; }
  void setLocalScale(const Vec3& s);

  Vec3 position() const;
  void setPosition(const Vec3& p);
  Quat rotation() const;
  void setRotation(const Quat& q);
  Vec3 eulerAngles() const { return engine::eulerAngles(rotation()); }
  void setEulerAngles(const Vec3& deg) { setRotation(euler(deg)); }
  Vec3 lossyScale() const;
  void setPositionAndRotation(const Vec3& p, const Quat& q);

  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

  // Moves by a distance; Space::Self measures it along this object's own axes.
  void translate(const Vec3& d, Space space = Space::Self);
  void rotate(const Vec3& eulerDeg, Space space = Space::Self);
  void rotate(const Vec3& axis, float deg, Space space = Space::Self);
  void lookAt(const Vec3& target, const Vec3& up = Vec3(0, 1, 0));

  const Mat4& localToWorld() const;
  Mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
  Vec3 transformPoint(const Vec3& p) const { return Vec3(localToWorld() * Vec4(p, 1)); }
  Vec3 inverseTransformPoint(const Vec3& p) const { return Vec3(worldToLocal() * Vec4(p, 1)); }
  Vec3 transformDirection(const Vec3& d) const { return rotation() * d; }
  Vec3 inverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

  // Bumped whenever this object's world placement may have changed (physics uses it to
  // notice objects that game code moved by hand).
  uint32_t placementVersion() const { return placementVersion_; }

  // Expires when the object is freed (see Weak).
  std::shared_ptr<void> lifeToken() const { return life_; }

 private:
  friend class World;
  friend class Component;
  Object(World* world, uint64_t id, std::string name);

  void attach(std::unique_ptr<Component> c);
  bool isDead(const Component* c) const;
  void markDirty();
  void refreshActive(bool parentActive);
  void detachFromParent();
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto* t : getAll<T>()) out.push_back(t);
    for (auto* ch : children_) ch->collectInChildren<T>(out, includeInactive);
  }

  // Transform data first: it is what every frame touches.
  Vec3 localPos_{0.0f};
  Quat localRot_{1, 0, 0, 0};
  Vec3 localScale_{1.0f};
  mutable bool dirty_ = true;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  bool persistent_ = false;  // survives scene changes (set on the root)
  uint32_t placementVersion_ = 0;
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  mutable Mat4 world_m_{1.0f};
  // The world position alone, worked out while the matrix is stale (the physics step and
  // game code ask where things are far more often than anything needs their whole matrix).
  mutable Vec3 worldPos_{0.0f};
  mutable bool posDirty_ = true;

  World* world_;
  uint64_t id_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  std::vector<std::unique_ptr<Component>> components_;
  std::shared_ptr<void> life_ = std::make_shared<char>(0);
};

}  // namespace engine
