// Neon City at night: tower blocks with lit windows along both sides, neon signs, pavements,
// street lights over the road (see the road), a dark sky and a skyline all round.
#include "engine/render/mesh_builder.h"
#include "game/content/materials.h"
#include "game/content/mesh_kit.h"
#include "game/content/road_layout.h"
#include "game/content/scenery.h"
#include "game/content/scenery_parts.h"
#include "game/content/textures.h"

namespace game::content {

using engine::MeshBuilder;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
namespace shapes = engine::shapes;

// Sets the light and road values, makes the materials the variants share, then generates five
// roadside variants and the skyline. The generators have fixed seeds, one for each variant, so
// adding or removing a draw changes whatever is placed later in that variant but leaves the others
// alone.
Theme buildCityTheme() {
  Theme th;
  th.police = true;
  th.ambient = Vec3(0.22f, 0.22f, 0.3f);
  th.zenith = Vec3(0.01f, 0.01f, 0.04f);
  th.horizon = Vec3(0.1f, 0.08f, 0.16f);
  th.fog = Vec3(0.07f, 0.06f, 0.12f);
  th.fogStart = 30;
  // The farthest skyline block is centred at 390 m and its corner reaches about 28 m more, still
  // short of this distance, where linear fog becomes complete.
  th.fogEnd = 430;
  // The second light heads the opposite way (150 against -30 degrees) at a third of the strength,
  // so faces turned from the first are not left to the ambient alone.
  th.lights = {{{50, -30, 0}, {0.5f, 0.55f, 0.75f}, 0.45f}, {{70, 150, 0}, {0.6f, 0.3f, 0.5f}, 0.15f}};
  th.carLights = true;
  th.asphalt = Vec3(0.22f, 0.22f, 0.25f);
  th.linePaint = Vec3(0.85f, 0.85f, 0.8f);
  th.barrier = Barrier::Concrete;
  th.streetLights = true;
  th.groundFar = Vec4(0.08f, 0.08f, 0.1f, 1);

  auto groundMat = std::make_shared<engine::Material>(engine::ShaderKind::Lit);
  groundMat->mainTexture = tex::ground(Vec3(0.8f, 0.8f, 0.82f), 0.2f, Vec3(0.5f, 0.5f, 0.55f), 0.1f, 41);
  auto facade = std::make_shared<engine::Material>(engine::ShaderKind::Unlit);
  facade->mainTexture = tex::windows(Vec3(0.12f, 0.13f, 0.17f), 0.42f, 5);
  auto farFacade = std::make_shared<engine::Material>(engine::ShaderKind::Unlit, Vec4(0.75f, 0.75f, 0.8f, 1));
  farFacade->mainTexture = tex::windows(Vec3(0.07f, 0.07f, 0.1f), 0.3f, 6);

  const Vec4 pavement(0.42f, 0.42f, 0.45f, 1), plaza(0.16f, 0.16f, 0.18f, 1), roof(0.1f, 0.1f, 0.12f, 1);
  const Vec4 neon[] = {{1, 0.15f, 0.6f, 1}, {0.1f, 0.9f, 1, 1}, {0.3f, 1, 0.3f, 1}, {1, 0.6f, 0.1f, 1}, {0.6f, 0.3f, 1, 1}};

  for (int v = 0; v < 5; ++v) {
    Rng rng(300 + static_cast<uint32_t>(v));
    MeshBuilder ground, blocks, roofs, signs, halos;
    for (float side : {-1.0f, 1.0f}) {
      // Cells count outward from the road on both sides, since x1 is negative on the left. Column
      // 0, from 8.5 to about 30 m, is therefore the pavement.
      parts::ground(ground, side * kRoadHalfWidth, side * kRoadsideEnd, kSegmentLength, 4, 1, 6,
                    [&](int i, int) { return i == 0 ? pavement : plaza; });
      // Kerb.
      blocks.add(shapes::box({0.3f, 0.15f, kSegmentLength}), at({side * 14.0f, 0.075f, kSegmentLength * 0.5f}),
                 Vec4(0.5f, 0.5f, 0.52f, 1));
      float z = rng.range(0.0f, 4.0f);
      // Blocks are laid one after another along z until less than 6 m is left.
      while (z < kSegmentLength - 6) {
        float w = rng.range(12.0f, 22.0f), d = rng.range(12.0f, 24.0f), h = rng.range(14.0f, 85.0f);
        // Cuts the last block at the segment's end: at z = 40 a width of 18 becomes 8. The loop's
        // condition keeps the result above 6, which the sign's width below relies on.
        w = std::min(w, kSegmentLength - z);
        // Adding half the depth keeps the near face 17 to 23 m from the centre line, however deep
        // the block is.
        float x = side * (17 + d * 0.5f + rng.range(0.0f, 6.0f));
        Vec3 foot(x, 0, z + w * 0.5f);
        parts::block(blocks, foot, Vec3(d, h, w), 10.5f, Vec2(rng.range(0.0f, 4.0f), rng.range(0.0f, 4.0f)),
                     rng.vary(Vec4(1), 0.15f));
        roofs.add(shapes::box({d * 0.5f, 2.5f, w * 0.4f}), at(foot + Vec3(0, h + 1.25f, 0)), roof);
        if (rng.chance(0.4f)) {
          roofs.add(shapes::box({0.2f, 8, 0.2f}), at(foot + Vec3(0, h + 4, 0)), roof);
          halos.add(shapes::quad(1.6f, 1.6f), at(foot + Vec3(0, h + 8.2f, 0), {0, side > 0 ? 90.0f : -90.0f, 0}),
                    Vec4(1, 0.1f, 0.1f, 1));
        }
        if (rng.chance(0.6f)) {
          // A neon sign on the face toward the road.
          Vec4 c = neon[rng.range(0, 5)];
          // Both ranges stay in order: h is at least 14, so the upper height is at least 11, and w
          // is above 6, so the upper width is above 4.
          float sy = rng.range(5.0f, std::min(h - 3, 20.0f)), sw = rng.range(4.0f, std::min(w - 2, 10.0f));
          Vec3 face(x - side * (d * 0.5f + 0.15f), sy, foot.z);
          float yaw = side > 0 ? 90.0f : -90.0f;
          signs.add(shapes::quad(sw, 1.2f), at(face, {0, yaw, 0}), c);
          signs.add(shapes::quad(sw, 0.12f), at(face + Vec3(0, -1.0f, 0), {0, yaw, 0}), c);
          // The halo sits 5 cm nearer the road than the sign and is 3 m wider, so it spills past
          // the sign's ends.
          halos.add(shapes::quad(sw + 3, 3.2f), at(face - Vec3(side * 0.05f, 0, 0), {0, yaw, 0}), Vec4(Vec3(c) * 0.5f, 1));
        }
        z += w + rng.range(2.0f, 8.0f);
      }
    }
    th.variants.push_back({{ground.build(), groundMat},
                           {blocks.build(), facade},
                           {roofs.build(), mat::matte()},
                           {signs.build(), mat::selfLit()},
                           {halos.build(), mat::glow()}});
  }

  // The skyline all round.
  MeshBuilder sky;
  Rng rng(11);
  for (int i = 0; i < 60; ++i) {
    // Blocks stand 6 degrees apart and the jitter is under 2 degrees either way, so neighbours
    // never swap places and no wide hole opens in the ring.
    float a = static_cast<float>(i) / 60.0f * 2 * engine::kPi + rng.range(-0.03f, 0.03f);
    float d = rng.range(300.0f, 390.0f);
    float w = rng.range(18.0f, 40.0f), h = rng.range(30.0f, 140.0f);
    parts::block(sky, Vec3(std::cos(a) * d, 0, std::sin(a) * d), Vec3(w, h, w), 18, Vec2(rng.range(0.0f, 4.0f), 0));
  }
  th.backdrop.push_back({sky.build(), farFacade});
  return th;
}

}  // namespace game::content
