/*
 * Lays tyre marks as chains of sections in a shared ring and turns them into one mesh. In each
 * fixed step a skidding wheel passes back the number it got for its last section, which links the
 * new section to it and keeps the wheels' chains apart. New sections only set a flag; lateUpdate
 * then rebuilds the whole mesh once, however many were added that frame.
 */
#include "game/race/skidmarks.h"

#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace game {

void Skidmarks::awake() {
  // The ring is sized once here, so maxMarks must be above zero and must not grow afterwards.
  skidmarks.assign(static_cast<size_t>(maxMarks), markSection{});
  if (auto* renderer = get<engine::MeshRenderer>()) {
    if (!renderer->mesh) renderer->mesh = std::make_shared<engine::Mesh>();
    mesh = renderer->mesh;
  }
  vertices_.reserve(static_cast<size_t>(maxMarks) * 4);
  triangles_.reserve(static_cast<size_t>(maxMarks) * 6);
}

void Skidmarks::start() {
  // The marks are built in world coordinates.
  if (object().position() != engine::Vec3(0)) object().setPosition(engine::Vec3(0));
}

int Skidmarks::AddSkidMark(const engine::Vec3& pos, const engine::Vec3& normal, float intensity, int lastIndex) {
  if (intensity > 1) intensity = 1;
  // -1 also means "no previous section", so a caller that passes it back starts a new chain.
  if (intensity < 0) return -1;
  if (audio && !audio->isPlaying()) audio->play();
  // numMarks counts on without wrapping; with 128 slots, section 130 overwrites slot 2.
  markSection& cur = skidmarks[static_cast<size_t>(numMarks % maxMarks)];
  cur.pos = pos + normal * groundOffset;
  cur.normal = normal;
  cur.intensity = intensity;
  cur.lastIndex = lastIndex;
  if (lastIndex != -1) {
    markSection& last = skidmarks[static_cast<size_t>(lastIndex % maxMarks)];
    engine::Vec3 dir = cur.pos - last.pos;
    engine::Vec3 side = glm::cross(dir, normal);
    float len = glm::length(side);
    // Two sections at the same spot give no direction, so the x axis stands in and avoids a
    // division by zero.
    side = len > 1e-6f ? side / len : engine::Vec3(1, 0, 0);
    cur.posl = cur.pos + side * markWidth * 0.5f;
    cur.posr = cur.pos - side * markWidth * 0.5f;
    cur.tangent = engine::Vec4(side, 1);
    if (last.lastIndex == -1) {
      // The first section of a mark takes its edges from the second: the first quad has no length.
      last.tangent = cur.tangent;
      last.posl = cur.pos + side * markWidth * 0.5f;
      last.posr = cur.pos - side * markWidth * 0.5f;
    }
  }
  numMarks += 1;
  updated = true;
  return numMarks - 1;
}

void Skidmarks::lateUpdate() {
  if (!updated) return;
  updated = false;
  vertices_.clear();
  normals_.clear();
  tangents_.clear();
  uvs_.clear();
  triangles_.clear();
  uint32_t quads = 0;
  const int n = std::min(numMarks, maxMarks);
  for (int j = 0; j < n; ++j) {
    const markSection& cur = skidmarks[static_cast<size_t>(j)];
    // A chain's first section has nothing to join, and a link to an overwritten section would
    // stretch to an unrelated mark. After 130 sections in 128 slots, links to section 2 or below
    // are dropped.
    if (cur.lastIndex == -1 || cur.lastIndex <= numMarks - maxMarks) continue;
    const markSection& last = skidmarks[static_cast<size_t>(cur.lastIndex % maxMarks)];
    vertices_.insert(vertices_.end(), {last.posl, last.posr, cur.posl, cur.posr});
    normals_.insert(normals_.end(), {last.normal, last.normal, cur.normal, cur.normal});
    tangents_.insert(tangents_.end(), {last.tangent, last.tangent, cur.tangent, cur.tangent});
    uvs_.insert(uvs_.end(), {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    uint32_t b = quads * 4;
    // Each quad owns four vertices, so the second one uses 4, 6, 5 and 6, 7, 5.
    triangles_.insert(triangles_.end(), {b, b + 2, b + 1, b + 2, b + 3, b + 1});
    ++quads;
  }
  if (mesh) {
    mesh->clear();
    mesh->setPositions(vertices_);
    mesh->setNormals(normals_);
    mesh->setTangents(tangents_);
    mesh->setTriangles(triangles_);
    mesh->setUvs(uvs_);
    mesh->recalculateBounds();
  }
}

void LineWheel::StopAuido() {
  // The sound belongs to the shared builder, so this silences it for every wheel using that
  // builder, until another section starts it again.
  if (skidmarks && skidmarks->audio && skidmarks->audio->isPlaying()) skidmarks->audio->stop();
}

void LineWheel::fixedUpdate() {
  if (skiding && skidmarks)
    lastSkidmark = skidmarks->AddSkidMark(object().position(), engine::Vec3(0, 1, 0), 1, lastSkidmark);
  else
    lastSkidmark = -1;
}

}  // namespace game
