#pragma once
// A burst of sparks where metal meets metal: short glowing streaks thrown out from a contact
// point that fall, slow and fade within a second. One per car; a crash fires a big burst, a
// bump a small one. The sparks move each frame; their streaks become one world-space mesh on
// the object's MeshRenderer (an additive glow material that takes vertex colours) only when
// the renderer is about to draw it, so a run with no window builds no mesh at all. Nothing
// here allocates once its arrays have grown to the largest burst.
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/weak.h"
#include "engine/math/math.h"

namespace engine {
class Mesh;
class MeshRenderer;
}

namespace game {

class ImpactSparks : public engine::Component {
 public:
  float life = 0.9f;           // seconds a spark glows
  float streak = 0.07f;        // seconds of travel a streak's length shows
  float width = 0.1f;          // metres
  engine::Vec4 hot{1, 0.95f, 0.7f, 1};   // colour as it leaves the contact
  engine::Vec4 cool{1, 0.45f, 0.08f, 1};  // colour as it dies

  // Throws `count` sparks from `point`, spread round `direction` (mostly up and back from
  // it), at up to `speed` m/s, carried along by `carry` (the velocity of what struck).
  void Burst(const engine::Vec3& point, const engine::Vec3& direction, int count, float speed,
             const engine::Vec3& carry = engine::Vec3(0));
  int Live() const { return static_cast<int>(sparks_.size()); }

  void awake() override;
  void start() override;
  void lateUpdate() override;
  void onDestroy() override;

 private:
  struct Spark {
    engine::Vec3 pos, vel;
    float age;
  };
  void rebuild();
  std::vector<Spark> sparks_;
  std::shared_ptr<engine::Mesh> mesh_;
  engine::Weak<engine::MeshRenderer> renderer_;
  bool built_ = true;  // the mesh shows the sparks as they are
  std::minstd_rand rng_{7};  // its own: the look of a burst never shifts the race's draws
};

}  // namespace game
