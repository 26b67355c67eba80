#pragma once
// Building blocks of the roadside, merged into a segment's few meshes: trees, pines, rocks,
// cacti, farm buildings, town blocks with window facades, ground strips with field patches,
// and a small seeded random source so every map is laid out the same on every run.
#include <functional>
#include <random>

#include "engine/math/math.h"
#include "engine/render/mesh_builder.h"

namespace game::content {

class Rng {
 public:
  explicit Rng(uint32_t seed) : gen_(seed) {}
  float range(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(gen_); }
  int range(int lo, int hiExclusive) { return std::uniform_int_distribution<int>(lo, hiExclusive - 1)(gen_); }
  bool chance(float p) { return range(0.0f, 1.0f) < p; }
  // A colour varied by up to `amount` in brightness.
  engine::Vec4 vary(const engine::Vec4& c, float amount) {
    float k = 1 + range(-amount, amount);
    return engine::Vec4(glm::clamp(engine::Vec3(c) * k, engine::Vec3(0), engine::Vec3(1)), c.a);
  }

 private:
  std::mt19937 gen_;
};

namespace parts {

// A broadleaf tree `h` tall: a trunk and a crown of a few lumps.
void tree(engine::MeshBuilder& b, const engine::Vec3& at, float h, const engine::Vec4& leaf, Rng& rng);
// A conifer `h` tall: stacked cones; `snow` lays white on the upper sides of each tier.
void pine(engine::MeshBuilder& b, const engine::Vec3& at, float h, const engine::Vec4& needle, bool snow, Rng& rng);
void bush(engine::MeshBuilder& b, const engine::Vec3& at, float r, const engine::Vec4& c, Rng& rng);
void rock(engine::MeshBuilder& b, const engine::Vec3& at, float size, const engine::Vec4& c, Rng& rng,
          const engine::Vec4* cap = nullptr);
void cactus(engine::MeshBuilder& b, const engine::Vec3& at, float h, Rng& rng);
void barn(engine::MeshBuilder& b, const engine::Vec3& at, float yaw, Rng& rng);
void farmhouse(engine::MeshBuilder& b, const engine::Vec3& at, float yaw, Rng& rng);
void silo(engine::MeshBuilder& b, const engine::Vec3& at, float h);
void cabin(engine::MeshBuilder& b, const engine::Vec3& at, float yaw, bool snowRoof);
void fence(engine::MeshBuilder& b, float x, float z0, float z1, const engine::Vec4& c);
void pole(engine::MeshBuilder& b, const engine::Vec3& at, float h, const engine::Vec4& c);

// A block standing on the ground at `at` (its foot's centre), `size` across, with uvs that
// tile a window facade every `tile` metres (offset by `uvOffset`, so blocks differ).
void block(engine::MeshBuilder& b, const engine::Vec3& at, const engine::Vec3& size, float tile, const engine::Vec2& uvOffset,
           const engine::Vec4& c = engine::Vec4(1));

// Ground from x0 to x1 (either side of the road) along z 0..length in cells, each tinted by
// `tint(cellX, cellZ)`; uvs in metres / `uvMetres`.
void ground(engine::MeshBuilder& b, float x0, float x1, float length, int cellsX, int cellsZ, float uvMetres,
            const std::function<engine::Vec4(int, int)>& tint, float y = 0);

}  // namespace parts
}  // namespace game::content
