#pragma once
// Tyre marks: each rear wheel lays sections while it skids; the scene's one mark builder keeps
// a ring of the latest sections and rebuilds its mesh (in world coordinates) when it changes.
#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {
class Mesh;
}

namespace game {

class Skidmarks : public engine::Component {
 public:
  struct markSection {
    engine::Vec3 pos{0};
    engine::Vec3 normal{0};
    engine::Vec4 tangent{0};
    engine::Vec3 posl{0};
    engine::Vec3 posr{0};
    float intensity = 0;
    int lastIndex = -1;
  };

  int maxMarks = 128;
  float markWidth = 0.275f;
  float groundOffset = 0.02f;
  engine::AudioSource* audio = nullptr;  // the skid sound

  int AddSkidMark(const engine::Vec3& pos, const engine::Vec3& normal, float intensity, int lastIndex);
  // The marks mesh as last built (positions, triangles), for tests and the renderer.
  const std::vector<engine::Vec3>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& triangles() const { return triangles_; }
  int NumMarks() const { return numMarks; }

  void awake() override;
  void start() override;
  void lateUpdate() override;

 private:
  int numMarks = 0;
  std::vector<markSection> skidmarks;
  bool updated = false;
  std::shared_ptr<engine::Mesh> mesh;
  std::vector<engine::Vec3> vertices_, normals_;
  std::vector<engine::Vec4> tangents_;
  std::vector<engine::Vec2> uvs_;
  std::vector<uint32_t> triangles_;
};

// A rear wheel that lays marks while the driving model says it skids.
class LineWheel : public engine::Component {
 public:
  bool skiding = false;
  void Init(Skidmarks* marks) { skidmarks = marks; }
  void StopAuido();
  void fixedUpdate() override;

 private:
  int lastSkidmark = -1;
  Skidmarks* skidmarks = nullptr;
};

}  // namespace game
