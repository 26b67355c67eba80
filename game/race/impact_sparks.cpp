/*
 * Simulates sparks as plain points and turns them into geometry on demand. Burst appends to
 * sparks_, lateUpdate ages and moves them and clears built_, and the renderer's beforeDraw hook
 * calls rebuild when it finds that flag cleared. However many updates pass between two draws, the
 * mesh is built once.
 */
#include "game/race/impact_sparks.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace game {

using engine::Vec3;
using engine::Vec4;

void ImpactSparks::awake() {
  if (auto* renderer = get<engine::MeshRenderer>()) {
    if (!renderer->mesh) renderer->mesh = std::make_shared<engine::Mesh>();
    mesh_ = renderer->mesh;
    renderer_ = renderer;
    renderer->beforeDraw = [this] {
      if (!built_) rebuild();
    };
  }
}

void ImpactSparks::onDestroy() {
  // The hook captures this object, so it must not outlive it; the weak handle covers a renderer
  // that was destroyed first.
  if (engine::MeshRenderer* r = renderer_.get()) r->beforeDraw = nullptr;
  renderer_ = {};
}

void ImpactSparks::start() {
  // The streaks are built in world coordinates.
  object().setParent(nullptr, false);
  // Any offset or turn left on the object would be added to vertices that are already in world
  // space.
  object().setPosition(Vec3(0));
  object().setRotation(engine::kIdentity);
}

void ImpactSparks::Burst(const Vec3& point, const Vec3& direction, int count, float speed, const Vec3& carry) {
  std::uniform_real_distribution<float> u(-1.0f, 1.0f), u01(0.0f, 1.0f);
  // A direction of almost no length cannot be normalised, so it falls back to straight back along
  // the road.
  Vec3 d = glm::length(direction) > 1e-4f ? glm::normalize(direction) : Vec3(0, 0, -1);
  for (int i = 0; i < count; ++i) {
    Vec3 spread(u(rng_), 0.4f + 0.6f * u01(rng_), u(rng_));
    Vec3 dir = glm::normalize(d + spread * 0.9f);
    float s = speed * (0.35f + 0.65f * u01(rng_));
    sparks_.push_back({point, carry + dir * s, -0.12f * u01(rng_)});  // a few start a moment late
  }
  // New sparks go on the end, so the oldest are dropped: with 460 in the list, the first 60 go.
  if (sparks_.size() > 400) sparks_.erase(sparks_.begin(), sparks_.end() - 400);
}

void ImpactSparks::lateUpdate() {
  if (sparks_.empty()) return;
  const float dt = engine::Time::delta();
  for (Spark& s : sparks_) {
    s.age += dt;
    // A negative age is a start delay of up to 0.12 s; until it runs out the spark neither moves
    // nor is drawn.
    if (s.age < 0) continue;
    s.vel.y -= 9.8f * dt;
    // Without the floor at zero, a step longer than about 0.56 s would turn the velocity round.
    s.vel *= std::max(0.0f, 1 - 1.8f * dt);  // air drag
    s.pos += s.vel * dt;
    // The test for downward speed keeps a spark that has just bounced from being flipped back into
    // the road.
    if (s.pos.y < 0.02f && s.vel.y < 0) {  // skips off the road
      s.pos.y = 0.02f;
      s.vel.y *= -0.3f;
      s.vel.x *= 0.6f;
      s.vel.z *= 0.6f;
    }
  }
  sparks_.erase(std::remove_if(sparks_.begin(), sparks_.end(), [this](const Spark& s) { return s.age >= life; }),
                sparks_.end());
  // Also cleared when the last spark has just died, so that the next draw empties the mesh.
  built_ = false;
}

void ImpactSparks::rebuild() {
  built_ = true;
  if (!mesh_) return;
  // The mesh's own arrays, refilled in place: their capacity stays from frame to frame.
  auto& pos = mesh_->mutablePositions();
  auto& col = mesh_->mutableColors();
  auto& uv = mesh_->mutableUvs();
  auto& tri = mesh_->mutableTriangles();
  pos.clear();
  col.clear();
  uv.clear();
  tri.clear();
  mesh_->mutableNormals().clear();
  for (const Spark& s : sparks_) {
    if (s.age < 0) continue;
    float k = s.age / life;
    // At half its life k is 0.5: the colour is midway between hot and cool, at 75% strength.
    Vec4 c = glm::mix(hot, cool, k) * (1 - k * k);  // additive: darker is fainter
    Vec3 tail = s.pos - s.vel * streak;
    Vec3 along = s.pos - tail;
    if (glm::length(along) < 1e-4f) along = Vec3(0, 0.01f, 0);
    Vec3 a = glm::normalize(along);
    // Two crossed ribbons along the streak, so it reads from any side.
    Vec3 sideA = glm::cross(a, std::abs(a.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0));
    // The helper axis switches from Y to X for a near-vertical streak, where a cross product with
    // Y would shrink toward zero and could not be normalised.
    sideA = glm::normalize(sideA) * (width * 0.5f);
    Vec3 sideB = glm::normalize(glm::cross(a, sideA)) * (width * 0.5f);
    for (const Vec3& side : {sideA, sideB}) {
      // Index of this ribbon's first vertex, so it has to be read before the four are inserted.
      auto b = static_cast<uint32_t>(pos.size());
      pos.insert(pos.end(), {tail - side, tail + side, s.pos + side, s.pos - side});
      col.insert(col.end(), {c * 0.3f, c * 0.3f, c, c});
      uv.insert(uv.end(), {{0, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0.5f}});
      tri.insert(tri.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
  }
  mesh_->recalculateBounds();
  mesh_->markChanged();
}

}  // namespace game
