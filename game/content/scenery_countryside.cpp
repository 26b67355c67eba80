// Green Valley: rolling farmland by day, fields in patches, tree lines, barns and silos, a
// fence along the verge and telegraph poles, with green hills closing the horizon.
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

// Sets the light and road values, then generates five variants, each with its own fixed seed, and
// a ring of hills. Every variant has fields, trees and one larger feature on one side, chosen by
// its number, so consecutive segments look different.
Theme buildCountrysideTheme() {
  Theme th;
  th.ambient = Vec3(0.42f, 0.45f, 0.5f);
  th.zenith = Vec3(0.28f, 0.5f, 0.86f);
  th.horizon = Vec3(0.72f, 0.81f, 0.9f);
  th.fog = Vec3(0.72f, 0.8f, 0.88f);
  th.fogStart = 70;
  th.fogEnd = 560;
  th.lights = {{{42, 25, 0}, {1.0f, 0.96f, 0.86f}, 0.95f}, {{60, -150, 0}, {0.55f, 0.65f, 0.85f}, 0.25f}};
  th.asphalt = Vec3(0.3f, 0.3f, 0.32f);
  th.linePaint = Vec3(0.92f, 0.92f, 0.88f);
  th.barrier = Barrier::Guardrail;
  th.groundFar = Vec4(0.32f, 0.48f, 0.22f, 1);

  auto groundMat = std::make_shared<engine::Material>(engine::ShaderKind::Lit);
  // One material serves the ground of all five variants; the field colours come from the tint
  // given to each cell.
  groundMat->mainTexture = tex::ground(Vec3(0.9f, 0.92f, 0.85f), 0.35f, Vec3(0.55f, 0.7f, 0.45f), 0.08f, 21);

  const Vec4 grass(0.36f, 0.56f, 0.2f, 1), lush(0.3f, 0.5f, 0.18f, 1), wheat(0.78f, 0.66f, 0.3f, 1),
      ploughed(0.42f, 0.3f, 0.2f, 1), meadow(0.5f, 0.62f, 0.25f, 1);
  const Vec4 leaf(0.2f, 0.4f, 0.14f, 1), wood(0.45f, 0.34f, 0.22f, 1);

  for (int v = 0; v < 5; ++v) {
    Rng rng(100 + static_cast<uint32_t>(v));
    MeshBuilder ground, things;
    for (float side : {-1.0f, 1.0f}) {
      // Field patches: the verge column stays grass.
      Vec4 fields[6][3];
      for (auto& col : fields)
        for (auto& c : col) {
          float r = rng.range(0.0f, 1.0f);
          // The limits are cumulative: 30% grass, 20% wheat, 15% ploughed, 20% meadow and 15%
          // lush. A roll of 0.42 fails the first test and passes the second, giving wheat.
          c = r < 0.3f ? grass : r < 0.5f ? wheat : r < 0.65f ? ploughed : r < 0.85f ? meadow : lush;
        }
      // The cell counts 6 and 3 must match the size of fields, which the tint indexes directly; a
      // larger count would read past the array.
      parts::ground(ground, side * kRoadHalfWidth, side * kRoadsideEnd, kSegmentLength, 6, 3, 8,
                    [&](int i, int j) { return i == 0 ? grass : fields[i][j]; });
      // A row of trees between fields, and a few loose ones.
      float rowX = side * rng.range(28.0f, 60.0f);
      // The step is drawn afresh after each tree, so a row holds between five and nine trees at
      // uneven distances.
      for (float z = 3; z < kSegmentLength; z += rng.range(5.0f, 9.0f))
        parts::tree(things, Vec3(rowX + rng.range(-1.5f, 1.5f), 0, z), rng.range(7.0f, 11.0f), leaf, rng);
      for (int i = 0; i < 5; ++i)
        parts::tree(things, Vec3(side * rng.range(16.0f, 90.0f), 0, rng.range(0.0f, kSegmentLength)), rng.range(6.0f, 12.0f),
                    leaf, rng);
      for (int i = 0; i < 4; ++i)
        parts::bush(things, Vec3(side * rng.range(12.0f, 20.0f), 0, rng.range(0.0f, kSegmentLength)), rng.range(0.8f, 1.6f),
                    lush, rng);
      // Even variants get the fence on the left and odd ones on the right, so each variant has
      // exactly one.
      if ((v + (side > 0 ? 1 : 0)) % 2 == 0) parts::fence(things, side * 12.5f, 1, kSegmentLength - 1, wood);
    }
    // Telegraph poles on the right, and a farm every other stretch.
    for (float z : {8.0f, 32.0f}) parts::pole(things, Vec3(14.5f, 0, z), 8, wood);
    if (v == 1 || v == 3) {
      float side = v == 1 ? 1.0f : -1.0f;
      // The yaw is 100 degrees on the right and -80 on the left, half a turn apart, so the barn
      // shows the road the same side in both places.
      parts::barn(things, Vec3(side * 48, 0, 20), side * 90.0f + 10, rng);
      parts::silo(things, Vec3(side * 60, 0, 36), 13);
      parts::silo(things, Vec3(side * 65, 0, 30), 10);
    }
    if (v == 4) parts::farmhouse(things, Vec3(-42, 0, 22), 75, rng);
    if (v == 0 || v == 2) {
      float side = v == 0 ? 1.0f : -1.0f;
      things.add(mound(30, 9, 4, 12), at({side * 88, 0, 24}), lush);
    }
    th.variants.push_back({{ground.build(), groundMat}, {things.build(), mat::matte()}});
  }

  // Hills all round the horizon.
  MeshBuilder hills;
  Rng rng(7);
  // The hills are about 10.6 degrees apart, some 67 m at a distance of 360 m. That is less than
  // the smallest size drawn, 70, so they mostly run together into one ridge.
  for (int i = 0; i < 34; ++i) {
    float a = static_cast<float>(i) / 34.0f * 2 * engine::kPi + rng.range(-0.05f, 0.05f);
    float d = rng.range(330.0f, 390.0f);
    Vec4 c = rng.vary(Vec4(0.34f, 0.5f, 0.3f, 1), 0.15f);
    hills.add(mound(rng.range(70.0f, 120.0f), rng.range(22.0f, 50.0f), 4, 14), at({std::cos(a) * d, 0, std::sin(a) * d}), c);
  }
  th.backdrop.push_back({hills.build(), mat::matte()});
  return th;
}

}  // namespace game::content
