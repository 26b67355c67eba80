/*
 * Builds the repeating stretch of highway in two stages. roadKit merges the barriers and lamps of
 * one theme into a few meshes, one for each material, and buildSegment hangs objects drawing them
 * under a segment, then adds a roadside variant, two solid walls and the trigger. The kit comes
 * first and is shared, so a change to it shows in all segments built from it. Everything is laid
 * out in segment space, with z from 0 to kSegmentLength and x = 0 on the centre line.
 */
#include "game/content/road_segment.h"

#include <string>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "game/content/materials.h"
#include "game/content/mesh_kit.h"
#include "game/content/road_layout.h"
#include "game/content/textures.h"
#include "game/core/art_cache.h"
#include "game/core/tag.h"
#include "game/race/road_triggers.h"

namespace game::content {

using engine::Mat4;
using engine::MeshBuilder;
using engine::Object;
using engine::Vec3;
using engine::Vec4;
namespace shapes = engine::shapes;

namespace {

// Both edges come from one description mirrored by side: subtracting side * offset moves a part
// toward the road, adding it moves the part away.
void barriers(MeshBuilder& b, Barrier kind) {
  const float L = kSegmentLength, mid = L * 0.5f;
  const Vec4 steel(0.62f, 0.64f, 0.67f, 1), post(0.45f, 0.46f, 0.48f, 1), snow(0.93f, 0.95f, 0.98f, 1),
      concrete(0.62f, 0.6f, 0.56f, 1);
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * kBarrierX;
    if (kind == Barrier::Concrete) {
      b.add(prism({{-0.3f, 0}, {0.3f, 0}, {0.28f, 0.22f}, {0.1f, 0.42f}, {0.08f, 0.85f}, {-0.08f, 0.85f}, {-0.1f, 0.42f},
                   {-0.28f, 0.22f}},
                  L),
            at({x, 0, mid}), concrete);
      // Markers stand at z = 3, 15, 27 and 39. The next would be 51, which is 3 in the following
      // segment, so the 12 m rhythm runs on across the seam; a step that does not divide 48 would
      // break it.
      for (float z = 3; z < L; z += 12)
        b.add(shapes::box({0.02f, 0.12f, 0.4f}), at({x - side * 0.1f, 0.6f, z}), Vec4(0.95f, 0.75f, 0.1f, 1));
      continue;
    }
    for (float z = 2; z < L; z += 4) b.add(shapes::box({0.14f, 0.82f, 0.14f}), at({x + side * 0.16f, 0.41f, z}), post);
    b.add(shapes::box({0.06f, 0.34f, L}), at({x, 0.62f, mid}), steel);
    b.add(shapes::box({0.07f, 0.06f, L}), at({x - side * 0.005f, 0.62f, mid}), steel * 0.75f);
    if (kind == Barrier::SnowyGuardrail) {
      // The rail's top is at 0.62 + 0.17 = 0.79 and the snow's underside at 0.785, so the cap
      // sinks in slightly and leaves no gap.
      b.add(shapes::bevelBox({0.22f, 0.09f, L}, 0.03f), at({x + side * 0.04f, 0.83f, mid}), snow);
      for (float z = 4; z < L; z += 8)
        b.add(mound(1.2f, 0.45f, 2, 8), at({x + side * 0.25f, 0, z}, {0, 0, 0}, {1, 1, 2.2f}), snow);
    }
  }
}

}  // namespace

RoadKit roadKit(const Theme& theme, bool twoWay) {
  RoadKit kit;
  // The asphalt is drawn at one texture per dash period; the texture is kept per colour and mode.
  const std::string name = ArtCache::name(twoWay ? "road/surface/two-way" : "road/surface/one-way",
                                          {theme.asphalt.x, theme.asphalt.y, theme.asphalt.z, theme.linePaint.x,
                                           theme.linePaint.y, theme.linePaint.z});
  // The cache name must hold everything the texture is built from, here the mode and both colours;
  // otherwise two themes could end up sharing one surface.
  auto surface = ArtCache::shared().get<engine::Material>(name, [&] {
    auto m = std::make_shared<engine::Material>(engine::ShaderKind::Lit);
    m->mainTexture = tex::road(twoWay, theme.asphalt, theme.linePaint);
    return m;
  });
  static_assert(tex::kRoadHalfWidth == kRoadHalfWidth, "the road texture spans the asphalt");
  kit.surface = {std::make_shared<engine::Mesh>(shapes::plane(kRoadHalfWidth * 2, kSegmentLength, 1, 4,
                                                              engine::Vec2(1, kSegmentLength / tex::kDashPeriod))),
                 surface};

  MeshBuilder rails, heads, glows;
  barriers(rails, theme.barrier);
  if (theme.streetLights) {
    const Vec4 pole(0.3f, 0.31f, 0.33f, 1), lamp(1.0f, 0.85f, 0.55f, 1);
    // One lamp a side, at z = 6 on the left and 30 on the right, so lamps alternate every 24 m
    // along the whole loop.
    for (float side : {-1.0f, 1.0f})
      for (float z : {side < 0 ? 6.0f : 30.0f}) {
        float x = side * 10.3f;
        rails.add(shapes::cylinder(0.13f, 8.6f, 8), at({x, 4.3f, z}), pole);
        rails.add(shapes::box({3.4f, 0.14f, 0.14f}), at({x - side * 1.6f, 8.5f, z}), pole);
        heads.add(shapes::bevelBox({0.9f, 0.16f, 0.4f}, 0.05f), at({x - side * 3.1f, 8.38f, z}), lamp);
        glows.add(shapes::quad(3.2f, 2.4f), at({x - side * 3.1f, 8.2f, z}), Vec4(1, 0.8f, 0.5f, 0.7f));
        // The pool of light it throws on the road.
        glows.add(shapes::quad(11, 15), at({x - side * 4.6f, 0.04f, z}, {90, 0, 0}), Vec4(1, 0.78f, 0.45f, 0.5f));
      }
  }
  kit.barriers = {rails.build(), theme.barrier == Barrier::Concrete ? mat::matte() : mat::glossy()};
  // Without street lights these two pieces keep null meshes, which buildSegment skips.
  if (theme.streetLights) {
    kit.lampHeads = {heads.build(), mat::selfLit()};
    kit.lampGlows = {glows.build(), mat::glow()};
  }
  return kit;
}

// The index must not be negative, because it is cast to an unsigned type to choose the variant.
Object* buildSegment(engine::World& w, Object* road, int index, const RoadKit& kit, const Theme& theme) {
  Object* seg = w.create("Road" + std::to_string(index), road);
  seg->setLocalPosition(Vec3(0, 0, static_cast<float>(index) * kSegmentLength));
  auto draw = [&](const char* name, const Piece& p, const Vec3& pos) {
    if (!p.mesh) return;
    Object* o = w.create(name, seg);
    o->setLocalPosition(pos);
    o->add<engine::MeshRenderer>(p.mesh, p.material);
  };
  // The plane is centred on its own origin, so it moves half a segment forward; the other meshes
  // already start at z = 0.
  draw("Asphalt", kit.surface, Vec3(0, 0, kSegmentLength * 0.5f));
  draw("Barriers", kit.barriers, Vec3(0));
  draw("LampHeads", kit.lampHeads, Vec3(0));
  draw("LampGlows", kit.lampGlows, Vec3(0));
  if (!theme.variants.empty()) {
    // Variants repeat in order: with five of them, segments 2 and 7 both take variant 2.
    const auto& variant = theme.variants[static_cast<size_t>(index) % theme.variants.size()];
    for (const Piece& p : variant) draw("Roadside", p, Vec3(0));
  }
  // The barriers' solid walls.
  for (float side : {-1.0f, 1.0f}) {
    Object* wall = w.create(side < 0 ? "WallLeft" : "WallRight", seg);
    wall->setTag(Tag::Wall);
    // The wall spans x = 8.95 to 9.55 and stands on the ground. It is as long as the segment, so
    // neighbouring walls meet without a gap.
    wall->setLocalPosition(Vec3(side * (kBarrierX + 0.15f), 0.75f, kSegmentLength * 0.5f));
    wall->add<engine::BoxCollider>(Vec3(0.6f, 1.5f, kSegmentLength));
  }
  // The car arriving here moves the loop on.
  Object* trigger = w.create("NextRoad", seg);
  trigger->setLayer(kRoadTriggerLayer);
  trigger->setLocalPosition(Vec3(0, 2, 2));
  // With its centre at z = 2 the volume covers the segment's first four metres, and it reaches
  // from barrier to barrier so that every lane crosses it.
  trigger->add<engine::BoxCollider>(Vec3(kBarrierX * 2, 6, 4), Vec3(0), true);
  trigger->add<TriggerNextRoad>();
  return seg;
}

}  // namespace game::content
