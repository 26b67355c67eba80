/*
 * Builds the pickup from one set of meshes that is made at first use, kept in ArtCache and shared
 * by each copy. The root object carries the tag, the body, the trigger box and AddTime, and its
 * origin is the middle of the zone. The visible parts are children: the strip covers the whole
 * length, while clock, glow and pillar stand together near the end at negative z.
 */
#include "game/content/time_pickup.h"

#include <memory>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "game/content/materials.h"
#include "game/content/mesh_kit.h"
#include "game/content/spinner.h"
#include "game/core/art_cache.h"
#include "game/core/tag.h"
#include "game/race/road_triggers.h"

namespace game::content {

using engine::MeshBuilder;
using engine::Object;
using engine::Vec3;
using engine::Vec4;
namespace shapes = engine::shapes;

namespace {

// Geometry with its colours baked in; the materials are chosen in build.
struct Art {
  std::shared_ptr<engine::Mesh> clock, glow, pillar, strip;
};

// Where the zone begins, from the pickup's centre.
constexpr float kNearEnd = -kTimeZoneLength / 2;

// The result is const because all pickups draw the same meshes: a change made through one would
// show in all of them.
std::shared_ptr<const Art> art() {
  return ArtCache::shared().get<const Art>("pickup", [] {
    Art out;
    const Vec4 green(0.2f, 1.0f, 0.45f, 1), white(0.95f, 1, 0.95f, 1);
    MeshBuilder clock;
    clock.add(torus(0.85f, 0.16f, 28, 6), engine::Mat4(1), green);
    for (int i = 0; i < 12; ++i) {
      float a = static_cast<float>(i) * 30.0f * engine::kDeg2Rad;
      // Position and tilt use the same angle, so each bar points away from the centre: i = 3 sits
      // at x = 0.62 and lies on its side.
      clock.add(shapes::box({0.05f, 0.14f, 0.04f}), at({std::sin(a) * 0.62f, std::cos(a) * 0.62f, 0}, {0, 0, -static_cast<float>(i) * 30.0f}),
                white);
    }
    clock.add(shapes::box({0.07f, 0.5f, 0.05f}), at({0, 0.22f, -0.02f}), white);
    clock.add(shapes::box({0.36f, 0.07f, 0.05f}), at({0.16f, 0, -0.02f}), white);
    // A plus sign above.
    clock.add(shapes::box({0.5f, 0.14f, 0.08f}), at({0, 1.3f, 0}), green);
    clock.add(shapes::box({0.14f, 0.5f, 0.08f}), at({0, 1.3f, 0}), green);
    out.clock = clock.build();
    MeshBuilder g;
    g.add(shapes::quad(2.8f, 2.8f), engine::Mat4(1), Vec4(0.3f, 1, 0.5f, 0.8f));
    out.glow = g.build();
    MeshBuilder p;
    // Two upright quads crossed at a right angle, so the pillar does not vanish when seen edge-on;
    // they are centred at 3 m and so stand on the ground.
    p.add(shapes::quad(2.6f, 6), at({0, 3, 0}), Vec4(0.3f, 1, 0.5f, 0.35f));
    p.add(shapes::quad(2.6f, 6), at({0, 3, 0}, {0, 90, 0}), Vec4(0.3f, 1, 0.5f, 0.35f));
    p.add(shapes::quad(3.2f, 3.2f), at({0, 0.05f, 0}, {90, 0, 0}), Vec4(0.3f, 1, 0.5f, 0.5f));
    out.pillar = p.build();
    // The zone on the road: a faint lane-wide strip with chevrons pointing down the road.
    MeshBuilder strip;
    const Vec4 faint(0.2f, 0.9f, 0.4f, 0.22f), bright(0.35f, 1, 0.55f, 0.6f);
    strip.add(shapes::quad(3.0f, kTimeZoneLength), at({0, 0.04f, 0}, {90, 0, 0}), faint);
    // With a zone of 40 m this places chevrons at z = -14, -7, 0, 7 and 14. They lie 1 cm above
    // the strip so that the two surfaces do not flicker into each other.
    for (float z = kNearEnd + 6; z < kTimeZoneLength / 2 - 2; z += 7) {
      strip.add(shapes::quad(0.35f, 1.5f), at({-0.5f, 0.05f, z}, {90, -45, 0}), bright);
      strip.add(shapes::quad(0.35f, 1.5f), at({0.5f, 0.05f, z}, {90, 45, 0}), bright);
    }
    out.strip = strip.build();
    return std::make_shared<const Art>(std::move(out));
  });
}

Object* build(engine::World& w) {
  const std::shared_ptr<const Art> kept = art();
  const Art& a = *kept;
  Object* root = w.create("AddTime");
  root->setTag(Tag::AddTime);
  auto* rb = root->add<engine::Rigidbody>();
  rb->setKinematic(true);
  rb->setUseGravity(false);
  // The box is centred 1.5 m up, so its 3 m of height start at the road. Its length is that of the
  // strip, so the driver sees exactly the stretch that counts.
  root->add<engine::BoxCollider>(Vec3(3.2f, 3, kTimeZoneLength), Vec3(0, 1.5f, 0), true);
  root->add<AddTime>();
  Object* zone = w.create("Strip", root);
  zone->add<engine::MeshRenderer>(a.strip, mat::beam());
  Object* clock = w.create("Clock", root);
  clock->setLocalPosition(Vec3(0, 1.7f, kNearEnd + 1.5f));
  clock->add<engine::MeshRenderer>(a.clock, mat::selfLit());
  // A full turn takes 3 s. The spinner sits on the clock alone; glow and pillar are its siblings
  // and keep still.
  clock->add<Spinner>()->degreesPerSecond = 120;
  Object* glow = w.create("Glow", root);
  // 10 cm further along than the clock, so that it shines from behind for a car coming from the
  // near end.
  glow->setLocalPosition(Vec3(0, 1.7f, kNearEnd + 1.6f));
  glow->add<engine::MeshRenderer>(a.glow, mat::glow());
  Object* pillar = w.create("Beam", root);
  pillar->setLocalPosition(Vec3(0, 0, kNearEnd + 1.5f));
  pillar->add<engine::MeshRenderer>(a.pillar, mat::beam());
  return root;
}

}  // namespace

// The function builds a fresh object tree in the given world at each call.
engine::Prefab timePickupTemplate() { return engine::Prefab{"AddTime", [](engine::World& w) { return build(w); }}; }

}  // namespace game::content
