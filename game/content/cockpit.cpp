/*
 * Builds what the driver sees from a car's seat, in body space and placed mostly from the style's
 * eye point. Matte pieces that never move by themselves gather in one mesh, Interior, while the
 * dials, needles, steering wheel, gear lever and mirror are objects of their own, so they can turn
 * or use another material. CockpitParts carries the moving ones out, and the car template passes
 * the needles, wheel and mirror to LineCarControl. The hands come last, because their rig points
 * at the finished wheel and lever.
 */
#include "game/content/cockpit.h"

#include <memory>

#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "game/content/car_body.h"
#include "game/content/car_styles.h"
#include "game/content/hands.h"
#include "game/content/materials.h"
#include "game/content/mesh_kit.h"
#include "game/content/mirror.h"
#include "game/content/textures.h"
#include "game/core/art_cache.h"

namespace game::content {

using engine::Mat4;
using engine::MeshBuilder;
using engine::Object;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
namespace shapes = engine::shapes;

namespace {

// The new object stays at its parent's origin until the caller moves it, so meshes already laid
// out in body space, such as Interior and DashLamps, need no placing.
Object* part(engine::World& w, const char* name, Object* parent, std::shared_ptr<engine::Mesh> mesh,
             std::shared_ptr<engine::Material> material) {
  Object* o = w.create(name, parent);
  o->setLayer(kPlayerCarLayer);
  o->add<engine::MeshRenderer>(std::move(mesh), std::move(material));
  return o;
}

// A needle pointing along +x from its pivot, with a short tail and a cap.
std::shared_ptr<engine::Mesh> needleMesh(float radius) {
  // The radius is part of the cache key, so both needles of a car share one mesh. Anything else
  // that comes to alter the shape must join the key too.
  return ArtCache::shared().get<engine::Mesh>(ArtCache::name("cockpit/needle", {radius}), [radius] {
    MeshBuilder b;
    // The blade runs from -0.155 to 0.795 of the radius: for a 0.058 dial, 9 mm of tail behind the
    // pivot and 46 mm of pointer.
    b.add(shapes::box({radius * 0.95f, radius * 0.055f, 0.002f}), at({radius * 0.32f, 0, 0}), Vec4(1.0f, 0.3f, 0.08f, 1));
    b.add(shapes::cylinder(radius * 0.13f, 0.004f, 12), at({0, 0, -0.002f}, {90, 0, 0}), Vec4(0.15f, 0.15f, 0.16f, 1));
    return b.build();
  });
}

}  // namespace

// Both faces come from one texture, speed in its left half and revs in its right, each on its own
// quad. The needles are separate objects pivoting at the dial centres, turned to their rest angles
// here.
DialPair buildDials(engine::World& world, Object* parent, float radius, float spacing, float maxSpeed, const Vec3& accent) {
  // A fresh material for each call, since the texture depends on this car's top speed and accent.
  auto dialMat = std::make_shared<engine::Material>(engine::ShaderKind::Unlit);
  dialMat->mainTexture = tex::dials(maxSpeed, Vec3(0.05f, 0.05f, 0.06f), Vec3(0.93f, 0.93f, 0.9f), accent);
  MeshBuilder faces;
  faces.add(uvQuad(radius * 2, radius * 2, {0, 0}, {0.5f, 1}), at({-spacing * 0.5f, 0, 0}));
  faces.add(uvQuad(radius * 2, radius * 2, {0.5f, 0}, {1, 1}), at({spacing * 0.5f, 0, 0}));
  part(world, "DialFaces", parent, faces.build(), dialMat);

  DialPair d;
  d.speed = part(world, "SpeedPointer", parent, needleMesh(radius), mat::selfLit());
  // The driver looks along +z, so a negative z lifts the needle off the face and keeps the two
  // from flickering through each other.
  d.speed->setLocalPosition(Vec3(-spacing * 0.5f, 0, -0.006f));
  d.speed->setLocalEulerAngles(Vec3(0, 0, kSpeedNeedleRest));
  d.revs = part(world, "GearPointer", parent, needleMesh(radius), mat::selfLit());
  d.revs->setLocalPosition(Vec3(spacing * 0.5f, 0, -0.006f));
  d.revs->setLocalEulerAngles(Vec3(0, 0, kRevNeedleRest));
  return d;
}

CockpitParts buildCockpit(engine::World& world, Object* root, Object* body, int id, float maxSpeed, float farClip) {
  const CarStyle& s = carStyle(id);
  // Holding the shared pointer keeps the art alive for as long as the reference below is used.
  const std::shared_ptr<const CarBodyArt> shell = carBodyArt(id);
  const CarBodyArt& art = *shell;
  const Vec3 e = s.eye;
  CockpitParts out;

  const Vec4 dash(0.12f, 0.12f, 0.13f, 1), dashTop(0.08f, 0.08f, 0.09f, 1), lining(0.3f, 0.3f, 0.32f, 1),
      panel(0.18f, 0.18f, 0.2f, 1), seat(0.09f, 0.09f, 0.1f, 1);
  const Vec4 trimAccent = s.accent;

  MeshBuilder in;
  in.add(art.tub, Mat4(1), panel);
  in.add(art.cabinInside, Mat4(1), lining);

  // The dashboard: a prism across the cabin from the windscreen's foot back toward the driver.
  const float hwIn = s.halfWidthAt(s.dashZ) - 0.24f;
  const float zr = e.z + 0.56f, zf = s.dashZ + 0.03f;
  // The dashboard's rear edge stays at least 0.22 below the eye, however high the style sets the
  // top. With the default eye height of 1.16 and top of 0.98, it comes to 0.94.
  const float yTopF = s.dashTop, yTopR = std::min(s.dashTop, e.y - 0.22f), yBot = e.y - 0.62f;
  engine::Mesh dashMesh = prism({{zf, yTopF}, {zr + 0.12f, yTopR + 0.015f}, {zr, yTopR - 0.03f}, {zr - 0.02f, yBot + 0.15f},
                                 {zr + 0.15f, yBot}, {zf, yBot}},
                                hwIn * 2);
  // The profile is written as (z, y) pairs; the -90 degree yaw turns its first axis to point along
  // the car and the extruded width across it.
  in.add(dashMesh, at({0, 0, 0}, {0, -90, 0}), dash);
  // An anti-glare top and an accent strip along the dashboard's face.
  in.add(shapes::box({hwIn * 2, 0.006f, std::max(0.05f, zf - zr - 0.15f)}),
         at({0, (yTopF + yTopR) * 0.5f + 0.012f, (zf + zr + 0.12f) * 0.5f}, {-std::atan2(yTopF - yTopR, zf - zr) * engine::kRad2Deg, 0, 0}),
         dashTop);
  in.add(shapes::box({hwIn * 2 - 0.1f, 0.012f, 0.01f}), at({0, yTopR - 0.08f, zr - 0.012f}), trimAccent);
  // The centre console, down to the floor, with vents.
  const float floorY = s.hullBottomAt(e.z) + 0.12f;
  in.add(shapes::bevelBox({0.3f, yTopR - floorY - 0.05f, 0.5f}, 0.03f), at({e.x + 0.37f, (yTopR + floorY) * 0.5f - 0.02f, zr + 0.08f}),
         dash);
  in.add(shapes::bevelBox({0.24f, 0.16f, 0.9f}, 0.04f), at({e.x + 0.37f, floorY + 0.08f, e.z + 0.1f}), dash);
  for (float x : {-0.07f, 0.07f})
    in.add(shapes::box({0.1f, 0.04f, 0.01f}), at({e.x + 0.37f + x, yTopR - 0.06f, zr - 0.005f}), col::black);
  // Seats.
  for (float x : {e.x, -e.x}) {
    in.add(shapes::bevelBox({0.48f, 0.12f, 0.5f}, 0.04f), at({x, floorY + 0.22f, e.z + 0.05f}), seat);
    in.add(shapes::bevelBox({0.5f, 0.62f, 0.12f}, 0.05f), at({x, floorY + 0.6f, e.z - 0.27f}, {-12, 0, 0}), seat);
    in.add(shapes::bevelBox({0.26f, 0.17f, 0.1f}, 0.04f), at({x, floorY + 1.0f, e.z - 0.34f}, {-10, 0, 0}), seat);
    // Set 0.065 ahead of the backrest's centre, just more than its half thickness of 0.06, and
    // given the same tilt, so the stripe lies on the padding instead of inside it.
    in.add(shapes::box({0.06f, 0.6f, 0.005f}), at({x, floorY + 0.6f, e.z - 0.205f}, {-12, 0, 0}), trimAccent);
  }

  // The instrument binnacle in front of the driver, tilted toward the eye.
  // Low enough that the road ahead shows over it.
  const Vec3 gaugesAt = e + Vec3(0, -0.21f, 0.68f);
  // The eye is 0.21 above and 0.68 behind the gauges, about 17 degrees up, so this tilt turns the
  // dials almost square to it.
  const float gaugeTilt = 14;
  // The housing is baked into body space through g, while the dials hang from the Gauges object
  // below. Both must use the same position and tilt or the dials leave their housing.
  const Mat4 g = engine::trs(gaugesAt, engine::euler(gaugeTilt, 0, 0));
  in.add(shapes::bevelBox({0.32f, 0.16f, 0.04f}, 0.015f), g * at({0, 0, 0.025f}), dashTop);
  in.add(shapes::bevelBox({0.34f, 0.022f, 0.13f}, 0.008f), g * at({0, 0.088f, -0.04f}, {-8, 0, 0}), dash);
  for (float x : {-0.165f, 0.165f}) in.add(shapes::box({0.018f, 0.17f, 0.12f}), g * at({x, 0.005f, -0.035f}), dash);
  Object* gauges = world.create("Gauges", body);
  gauges->setLayer(kPlayerCarLayer);
  gauges->setLocalPosition(gaugesAt);
  gauges->setLocalEulerAngles(Vec3(gaugeTilt, 0, 0));
  Vec3 bezel = s.glowStrips ? Vec3(s.accent) : Vec3(0.62f, 0.64f, 0.68f);
  DialPair dials = buildDials(world, gauges, 0.058f, 0.135f, maxSpeed, bezel);
  out.speedPointer = dials.speed;
  out.gearPointer = dials.revs;

  // The radio's little screen and warning lamps, self-lit.
  MeshBuilder lit;
  lit.add(shapes::box({0.14f, 0.055f, 0.004f}), at({e.x + 0.37f, yTopR - 0.15f, zr - 0.012f}), Vec4(0.1f, 0.45f, 0.6f, 1));
  // The inner edges of the dial quads reach x = 0.0095 either side, behind these lamps, so the
  // lamps need their small negative z to stay in front.
  lit.add(shapes::box({0.012f, 0.012f, 0.004f}), g * at({-0.02f, -0.055f, -0.003f}), Vec4(0.1f, 0.8f, 0.2f, 1));
  lit.add(shapes::box({0.012f, 0.012f, 0.004f}), g * at({0.02f, -0.055f, -0.003f}), Vec4(0.9f, 0.5f, 0.05f, 1));
  part(world, "DashLamps", body, lit.build(), mat::selfLit());

  // The steering wheel on its column.
  const Vec3 wheelAt = e + Vec3(0, -0.31f, 0.43f);
  const engine::Quat wheelRest = engine::euler(22, 0, 0);
  MeshBuilder sw;
  sw.add(torus(0.175f, 0.032f, 28, 6), Mat4(1), Vec4(0.07f, 0.07f, 0.075f, 1));
  // Spokes point right, left and down, leaving the upper half of the wheel open.
  for (float a : {0.0f, 180.0f, 270.0f})
    sw.add(shapes::box({0.15f, 0.035f, 0.015f}), at({std::cos(a * engine::kDeg2Rad) * 0.09f, std::sin(a * engine::kDeg2Rad) * 0.09f, 0.01f}, {0, 0, a}),
           Vec4(0.15f, 0.15f, 0.16f, 1));
  sw.add(shapes::cylinder(0.055f, 0.05f, 16), at({0, 0, 0.015f}, {90, 0, 0}), Vec4(0.12f, 0.12f, 0.13f, 1));
  sw.add(shapes::cylinder(0.022f, 0.006f, 12), at({0, 0, -0.012f}, {90, 0, 0}), trimAccent);
  // The column belongs to the wheel's mesh but lies on its turning axis, so it stays in line when
  // the wheel turns.
  sw.add(shapes::cylinder(0.032f, 0.32f, 10), at({0, 0, 0.19f}, {90, 0, 0}), dash);
  out.steeringWheel = part(world, "SteeringWheel", body, sw.build(), mat::glossy());
  out.steeringWheel->setLocalPosition(wheelAt);
  out.steeringWheel->setLocalRotation(wheelRest);

  // The gear lever in the console, leaning a little toward the driver.
  const Vec3 leverAt(e.x + 0.37f, e.y - 0.56f, e.z + 0.5f);
  const engine::Quat leverRest = engine::euler(-8, 0, 0);
  MeshBuilder lv;
  // The shaft starts at y = 0, putting the lever's pivot at its base. The knob's height of 0.23 is
  // repeated in rig.knob, so change them together.
  lv.add(shapes::cylinder(0.012f, 0.22f, 8), at({0, 0.11f, 0}), col::chrome);
  lv.add(shapes::sphere(0.03f, 6, 10), at({0, 0.23f, 0}), Vec4(0.08f, 0.08f, 0.09f, 1));
  lv.add(shapes::cylinder(0.016f, 0.006f, 10), at({0, 0.26f, 0}), trimAccent);
  out.gearLever = part(world, "GearLever", body, lv.build(), mat::glossy());
  out.gearLever->setLocalPosition(leverAt);
  out.gearLever->setLocalRotation(leverRest);
  in.add(shapes::bevelBox({0.12f, 0.05f, 0.14f}, 0.02f), at(leverAt + Vec3(0, 0.01f, 0)), col::black);  // the boot

  // The rear-view mirror, hanging from the top of the windscreen.
  const float mz = e.z + 0.5f;
  float glassY = e.y + 0.2f;
  if (s.cabin.size() >= 2) {
    const CabinStation& a = s.cabin[s.cabin.size() - 2];
    const CabinStation& b = s.cabin.back();
    // Finds the windscreen's height above the mirror between the last two cabin stations. Say they
    // are at z 0 and 0.5 with tops 1.3 and 0.95: mz = 0.2 gives t = 0.4 and glassY = 1.16, so the
    // mirror, held 0.05 below, sits at 1.11. The clamp keeps to the nearer station's height when
    // mz lies outside the pair.
    float t = std::clamp((mz - a.z) / std::max(b.z - a.z, 0.01f), 0.0f, 1.0f);
    glassY = a.yTop + (b.yTop - a.yTop) * t;
  }
  const Vec3 mirrorAt(e.x + 0.27f, std::min(e.y + 0.08f, glassY - 0.05f), mz);
  out.backCamera = buildMirror(world, body, mirrorAt, Vec2(0.2f, 0.062f), 14, farClip);
  // Its stem up to the roof belongs to the mirror: switched off, the mirror goes entirely.
  {
    MeshBuilder stem;
    stem.add(shapes::box({0.018f, 0.06f, 0.018f}), at({0, 0.055f, 0.02f}), col::plastic);
    part(world, "MirrorMount", out.backCamera, stem.build(), mat::matte());
  }

  // Seen only from the driver's seat: nearest surfaces first, so the dashboard hides the
  // floor and the lining before they are shaded.
  auto interior = in.build();
  // Distances run from the seat's eye point. The driver's camera sits kDriverEyeLift away from it,
  // so the order is close rather than exact.
  interior->sortTrianglesBy([e](const Vec3& c) { return glm::distance(c, e); });
  part(world, "Interior", body, interior, mat::matte());

  // The hands.
  HandRig rig;
  rig.body = body;
  rig.wheel = out.steeringWheel;
  rig.wheelRest = wheelRest;
  rig.wheelTurn = 110;
  // Grips are in the wheel's own frame: 0.152 across and 0.085 up is about 0.174 from the hub, on
  // the 0.175 rim and some 29 degrees above level.
  rig.leftGrip = Vec3(-0.152f, 0.085f, -0.012f);
  rig.rightGrip = Vec3(0.152f, 0.085f, -0.012f);
  rig.leftShoulder = e + Vec3(-0.2f, -0.3f, -0.1f);
  rig.rightShoulder = e + Vec3(0.2f, -0.3f, -0.1f);
  rig.lever = out.gearLever;
  rig.knob = Vec3(0, 0.23f, 0);
  rig.leverRest = leverRest;
  // Three parts the standard sleeve colour to one part the car's accent.
  rig.sleeve = Vec4(glm::mix(Vec3(col::sleeve), Vec3(s.accent), 0.25f), 1);
  out.hands = buildHands(world, root, rig, kPlayerCarLayer);
  return out;
}

}  // namespace game::content
