// Frost Pass: white fields under a grey sky, snow banks on the verges, snowy pines in stands,
// rocks capped with snow, a log cabin now and then, and mountains fading into the cloud.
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

// Works in three stages: fixed sky, fog and light values, then five roadside variants, then one
// ring of mountains as the backdrop. A variant is two meshes, the ground with its snow texture and
// all the rest merged under the shared matte material, so each thing's colour has to go into the
// mesh.
Theme buildSnowTheme() {
  Theme th;
  th.ambient = Vec3(0.55f, 0.58f, 0.64f);
  th.zenith = Vec3(0.55f, 0.58f, 0.64f);
  th.horizon = Vec3(0.8f, 0.82f, 0.86f);
  th.fog = Vec3(0.8f, 0.82f, 0.86f);
  th.fogStart = 25;
  th.fogEnd = 430;
  th.lights = {{{38, 40, 0}, {0.92f, 0.94f, 1.0f}, 0.55f}, {{65, -140, 0}, {0.7f, 0.75f, 0.85f}, 0.22f}};
  th.asphalt = Vec3(0.34f, 0.35f, 0.38f);
  th.linePaint = Vec3(0.9f, 0.9f, 0.92f);
  th.barrier = Barrier::SnowyGuardrail;
  th.groundFar = Vec4(0.86f, 0.88f, 0.92f, 1);

  auto groundMat = std::make_shared<engine::Material>(engine::ShaderKind::Lit);
  groundMat->mainTexture = tex::ground(Vec3(0.95f, 0.96f, 1.0f), 0.12f, Vec3(1, 1, 1), 0.04f, 51);

  const Vec4 snow(0.9f, 0.92f, 0.96f, 1), blueSnow(0.8f, 0.85f, 0.93f, 1), needle(0.12f, 0.26f, 0.18f, 1),
      stone(0.42f, 0.42f, 0.45f, 1);

  for (int v = 0; v < 5; ++v) {
    // Seeds run from 400 to 404, one per variant. All draws of a variant come from this one
    // sequence, ground tints included, so an added, removed or moved draw shifts everything placed
    // after it in that variant but leaves the other variants alone.
    Rng rng(400 + static_cast<uint32_t>(v));
    MeshBuilder ground, things;
    for (float side : {-1.0f, 1.0f}) {
      parts::ground(ground, side * kRoadHalfWidth, side * kRoadsideEnd, kSegmentLength, 5, 3, 8,
                    [&](int, int) { return rng.chance(0.6f) ? snow : blueSnow; });
      // Ploughed-up banks along the verge.
      for (float z = 2; z < kSegmentLength; z += rng.range(5.0f, 8.0f))
        things.add(mound(rng.range(2.5f, 4.0f), rng.range(0.7f, 1.3f), 2, 8), at({side * rng.range(10.6f, 12.0f), 0, z}),
                   rng.vary(snow, 0.03f));
      // A stand of pines and some loose ones.
      float standX = side * rng.range(22.0f, 45.0f), standZ = rng.range(8.0f, 40.0f);
      // The stand's centre is at least 22 m out and a pine strays at most 10 m from it, so no
      // trunk comes nearer than 12 m to the road's middle.
      for (int i = 0; i < 9; ++i)
        parts::pine(things, Vec3(standX + rng.range(-10.0f, 10.0f), 0, standZ + rng.range(-9.0f, 9.0f)), rng.range(8.0f, 15.0f),
                    needle, true, rng);
      for (int i = 0; i < 5; ++i)
        parts::pine(things, Vec3(side * rng.range(15.0f, 90.0f), 0, rng.range(0.0f, kSegmentLength)), rng.range(6.0f, 13.0f),
                    needle, true, rng);
      parts::rock(things, Vec3(side * rng.range(14.0f, 60.0f), 0, rng.range(0.0f, kSegmentLength)), rng.range(1.5f, 3.5f), stone,
                  rng, &snow);
    }
    // The cabin draws nothing from rng, so it can be moved without disturbing the rest.
    if (v == 1 || v == 4) parts::cabin(things, Vec3(v == 1 ? 38.0f : -40.0f, 0, 26), v == 1 ? -80.0f : 80.0f, true);
    th.variants.push_back({{ground.build(), groundMat}, {things.build(), mat::matte()}});
  }

  // Mountains with snowy tops.
  MeshBuilder far;
  Rng rng(13);
  for (int i = 0; i < 22; ++i) {
    // The 22 peaks are about 0.29 radians apart and each shifts by at most 0.05, so neighbours
    // never change places.
    float a = static_cast<float>(i) / 22.0f * 2 * engine::kPi + rng.range(-0.05f, 0.05f);
    float d = rng.range(330.0f, 390.0f);
    Vec3 p(std::cos(a) * d, -2, std::sin(a) * d);
    float r = rng.range(60.0f, 100.0f), h = rng.range(60.0f, 120.0f);
    far.add(cone(r, h, 9), at(p, {0, rng.range(0.0f, 40.0f), 0}), rng.vary(Vec4(0.45f, 0.48f, 0.55f, 1), 0.1f));
    // The cap is the same cone at 0.42 scale, so its slope matches. With r 80 and h 100 it starts
    // at 58.5, where the rock is 33.2 wide in radius and the cap 33.6, and ends at 100.5, so the
    // snow lies just outside the rock.
    far.add(cone(r * 0.42f, h * 0.42f, 9), at(p + Vec3(0, h * 0.585f, 0), {0, rng.range(0.0f, 40.0f), 0}), snow);
  }
  th.backdrop.push_back({far.build(), mat::matte()});
  return th;
}

}  // namespace game::content
