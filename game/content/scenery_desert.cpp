// Desert Run: sand in the heat haze, dunes, red rock outcrops, saguaro cacti and dry scrub,
// with mesas on the horizon.
#include "engine/render/mesh_builder.h"
#include "game/content/materials.h"
#include "game/content/mesh_kit.h"
#include "game/content/road_layout.h"
#include "game/content/scenery.h"
#include "game/content/scenery_parts.h"
#include "game/content/textures.h"

namespace game::content {

using engine::MeshBuilder;
using engine::Vec3;
using engine::Vec4;
namespace shapes = engine::shapes;

// Sets the light and road values, then generates five variants and a ring of mesas and low hills.
// A single generator for each variant feeds both the ground colours and the props, so changing the
// number of ground cells also moves the dunes, cacti and rocks.
Theme buildDesertTheme() {
  Theme th;
  th.ambient = Vec3(0.5f, 0.46f, 0.42f);
  th.zenith = Vec3(0.42f, 0.58f, 0.8f);
  th.horizon = Vec3(0.9f, 0.84f, 0.72f);
  th.fog = Vec3(0.88f, 0.82f, 0.7f);
  th.fogStart = 40;
  th.fogEnd = 470;
  th.lights = {{{58, 20, 0}, {1.0f, 0.94f, 0.82f}, 0.92f}, {{50, -160, 0}, {0.6f, 0.62f, 0.75f}, 0.2f}};
  th.asphalt = Vec3(0.36f, 0.34f, 0.33f);
  th.linePaint = Vec3(0.93f, 0.9f, 0.82f);
  th.barrier = Barrier::Guardrail;
  th.groundFar = Vec4(0.72f, 0.62f, 0.48f, 1);

  auto groundMat = std::make_shared<engine::Material>(engine::ShaderKind::Lit);
  groundMat->mainTexture = tex::ground(Vec3(0.95f, 0.9f, 0.82f), 0.25f, Vec3(0.7f, 0.55f, 0.4f), 0.05f, 31);

  const Vec4 sand(0.78f, 0.68f, 0.52f, 1), paleSand(0.84f, 0.76f, 0.62f, 1), redSand(0.74f, 0.58f, 0.45f, 1),
      rockRed(0.6f, 0.32f, 0.2f, 1), rockBrown(0.5f, 0.38f, 0.28f, 1), scrub(0.42f, 0.4f, 0.22f, 1);

  for (int v = 0; v < 5; ++v) {
    Rng rng(200 + static_cast<uint32_t>(v));
    MeshBuilder ground, things;
    for (float side : {-1.0f, 1.0f}) {
      // The tint draws random numbers, which works because parts::ground calls it exactly once for
      // each cell in a fixed order. The column by the road returns before drawing.
      parts::ground(ground, side * kRoadHalfWidth, side * kRoadsideEnd, kSegmentLength, 5, 3, 8, [&](int i, int) {
        if (i == 0) return redSand;
        // The second roll happens only when the first fails, which gives 50% sand, 25% pale sand
        // and 25% red sand.
        return rng.chance(0.5f) ? sand : rng.chance(0.5f) ? paleSand : redSand;
      });
      // Dunes start 35 m out, so even the largest, at 26, keeps off the asphalt that ends at 8.5.
      // The last scale squeezes them along the road.
      for (int i = 0; i < 3; ++i)
        things.add(mound(rng.range(14.0f, 26.0f), rng.range(3.0f, 7.0f), 3, 10),
                   at({side * rng.range(35.0f, 90.0f), 0, rng.range(0.0f, kSegmentLength)}, {0, 0, 0}, {1, 1, rng.range(0.5f, 1.0f)}),
                   rng.vary(paleSand, 0.06f));
      for (int i = 0; i < 4; ++i)
        parts::cactus(things, Vec3(side * rng.range(13.0f, 55.0f), 0, rng.range(0.0f, kSegmentLength)), rng.range(3.0f, 6.5f), rng);
      for (int i = 0; i < 6; ++i)
        parts::bush(things, Vec3(side * rng.range(11.0f, 60.0f), 0, rng.range(0.0f, kSegmentLength)), rng.range(0.4f, 0.9f),
                    scrub, rng);
      for (int i = 0; i < 2; ++i)
        parts::rock(things, Vec3(side * rng.range(14.0f, 70.0f), 0, rng.range(0.0f, kSegmentLength)), rng.range(1.5f, 4.0f),
                    rng.chance(0.5f) ? rockRed : rockBrown, rng);
    }
    if (v == 2 || v == 4) {
      // A tall outcrop by the road.
      float side = v == 2 ? 1.0f : -1.0f;
      // At 22 m tall with its centre at 10, the rock runs from -1 to 21, so its foot is buried.
      things.add(shapes::bevelBox({16, 22, 20}, 2.5f), at({side * 58, 10, 24}, {0, 15, 0}), rockRed);
      // The cap spans heights 20 to 24, overlapping the rock by 1 m, and juts out 2 m on every
      // side. It must keep the same yaw to stay aligned.
      things.add(shapes::bevelBox({20, 4, 24}, 1.5f), at({side * 58, 22, 24}, {0, 15, 0}), rockBrown);
    }
    if (v == 1) {
      // A road sign on the verge.
      things.add(shapes::box({0.12f, 3, 0.12f}), at({11, 1.5f, 20}), Vec4(0.5f, 0.5f, 0.52f, 1));
      // The board spans x = 9.8 to 12.2, clear of the barrier at 9.1.
      things.add(shapes::box({2.4f, 1.4f, 0.08f}), at({11, 3.2f, 20}), Vec4(0.1f, 0.4f, 0.2f, 1));
    }
    th.variants.push_back({{ground.build(), groundMat}, {things.build(), mat::matte()}});
  }

  // Mesas and low ranges on the horizon.
  MeshBuilder far;
  Rng rng(9);
  for (int i = 0; i < 26; ++i) {
    // Shapes are spaced about 13.8 degrees apart with up to 3.4 degrees of jitter, so their order
    // round the ring holds.
    float a = static_cast<float>(i) / 26.0f * 2 * engine::kPi + rng.range(-0.06f, 0.06f);
    float d = rng.range(330.0f, 395.0f);
    Vec3 p(std::cos(a) * d, 0, std::sin(a) * d);
    if (rng.chance(0.55f)) {
      float h = rng.range(25.0f, 60.0f), w = rng.range(40.0f, 110.0f);
      // The height is drawn first because the centre is lifted by half of it to stand the mesa on
      // the ground; a width of 100 gives a depth of 60.
      far.add(shapes::bevelBox({w, h, w * 0.6f}, 6), at(p + Vec3(0, h * 0.5f, 0), {0, rng.range(0.0f, 90.0f), 0}),
              rng.vary(Vec4(0.66f, 0.42f, 0.3f, 1), 0.1f));
    } else {
      far.add(mound(rng.range(80.0f, 130.0f), rng.range(20.0f, 45.0f), 3, 12), at(p), rng.vary(Vec4(0.7f, 0.52f, 0.38f, 1), 0.1f));
    }
  }
  th.backdrop.push_back({far.build(), mat::matte()});
  return th;
}

}  // namespace game::content
