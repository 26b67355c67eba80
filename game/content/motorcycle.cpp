/*
 * Builds the motorcycle. art() generates the meshes and keeps them in the art cache;
 * buildMotorcycle() hangs them under the body as objects, then adds the dials, the mirror and the
 * rider's hands. Whatever steers sits under one Handlebar object with a tilted rest pose, so its
 * meshes, the front wheel and the hand grips are all converted into that frame with the inverse of
 * the same pose. Changing kHead or kHandlebarRest therefore moves them together. The returned
 * parts give the caller what it has to move or light later.
 */
#include "game/content/motorcycle.h"

#include <memory>

#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "game/content/car_styles.h"
#include "game/content/cockpit.h"
#include "game/content/hands.h"
#include "game/content/materials.h"
#include "game/content/mesh_kit.h"
#include "game/content/mirror.h"
#include "game/core/art_cache.h"

namespace game::content {

using engine::Mat4;
using engine::MeshBuilder;
using engine::Object;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
namespace shapes = engine::shapes;

namespace {

// The steering head: the handlebar turns about an axis raked back 25 degrees from upright.
const Vec3 kHead(0, 1.12f, 0.52f);
// -115 is -90, which stands the frame's z axis upright, and 25 more to lean it back: z ends up
// along (0, 0.91, -0.42). A turn about the bar's own z is then a turn about the steering axis.
const Vec3 kHandlebarRest(-115, 0, 0);

// A bar of `size` (x, y across, length along) from a to b.
Mat4 between(const Vec3& a, const Vec3& b) {
  // The mesh must be 1 long in z, because the scale stretches it to the distance. A frame rail
  // from (x, 1.02, 0.46) to (x, 0.55, -0.3) is centred at y 0.785, z 0.08 and stretched to about
  // 0.89. The floor of 1e-4 avoids dividing by zero when both ends coincide.
  Vec3 d = b - a;
  float len = glm::length(d);
  return engine::trs((a + b) * 0.5f, engine::lookRotation(d / std::max(len, 1e-4f), Vec3(0, 1, 0)), Vec3(1, 1, len));
}

// Most meshes are modelled in the body's frame. `front` and `frontPaint` are in the handlebar's,
// `wheel` is centred on its axle, and `screen` is a plain quad posed later. The two paint meshes
// are separate because they take the caller's paint material.
struct Art {
  std::shared_ptr<engine::Mesh> paint, trim, chrome, lamps, screen, front, frontPaint, wheel, rider;
};

// The geometry depends only on the motorcycle's style and constants, so one set serves every
// motorcycle; the paint colour stays out of it and comes with the material.
std::shared_ptr<const Art> art() {
  return ArtCache::shared().get<const Art>("motorcycle", [] {
    Art out;
    const CarStyle& s = carStyle(kMotorcycleId);
    MeshBuilder paint, trim, chrome, lamps, rider;
    // Tank, tail and fairing, lofted like a car's body.
    paint.add(loftHull({{-0.2f, 0.78f, 0.9f, 0.13f, 0.04f}, {0.0f, 0.76f, 1.02f, 0.19f, 0.06f},
                        {0.3f, 0.8f, 1.06f, 0.18f, 0.06f}, {0.46f, 0.86f, 1.02f, 0.12f, 0.04f}})
                  .paint);
    // Stations run from back to front, each as z, bottom, top, half width and bevel. None opens
    // its top, so only the outside mesh is kept.
    paint.add(loftHull({{-1.02f, 0.86f, 0.92f, 0.05f, 0.02f}, {-0.85f, 0.82f, 0.98f, 0.11f, 0.03f},
                        {-0.42f, 0.78f, 0.9f, 0.15f, 0.04f}})
                  .paint);
    paint.add(loftHull({{0.5f, 0.82f, 1.26f, 0.27f, 0.06f}, {0.75f, 0.86f, 1.2f, 0.23f, 0.06f},
                        {0.95f, 0.95f, 1.1f, 0.13f, 0.04f}, {1.0f, 0.99f, 1.05f, 0.07f, 0.02f}})
                  .paint);
    // Belly pan and side panels in the accent colour.
    trim.add(shapes::bevelBox({0.3f, 0.1f, 0.7f}, 0.04f), at({0, 0.3f, 0.1f}), s.accent);
    // Here x is the side, -1 or 1, and scales the offset; in the frame loop further down x is
    // itself the offset.
    for (float x : {-1.0f, 1.0f})
      trim.add(shapes::bevelBox({0.03f, 0.22f, 0.5f}, 0.01f), at({x * 0.2f, 0.72f, 0.45f}, {-10, 0, 0}), s.accent);
    // Engine, frame, swingarm, seat, pegs.
    trim.add(shapes::bevelBox({0.34f, 0.32f, 0.42f}, 0.04f), at({0, 0.52f, 0.05f}), col::grey);
    // Four thin plates 0.045 apart, from y 0.58 to 0.715. At 0.38 wide against the block's 0.34,
    // their edges stand out as fins.
    for (int i = 0; i < 4; ++i)
      trim.add(shapes::box({0.38f, 0.015f, 0.3f}), at({0, 0.58f + static_cast<float>(i) * 0.045f, 0.12f}, {-20, 0, 0}), col::darkGrey);
    trim.add(shapes::bevelBox({0.3f, 0.14f, 0.38f}, 0.03f), at({0, 0.34f, -0.02f}), col::darkGrey);
    // The rails, swingarm and pegs all derive from x: 0.12 for the rails, 0.102 for the swingarm
    // and 0.264 for the pegs, so widening the frame moves all three.
    for (float x : {-0.12f, 0.12f}) {
      trim.add(shapes::box({0.04f, 0.05f, 1}), between({x, 1.02f, 0.46f}, {x, 0.55f, -0.3f}), col::black);
      trim.add(shapes::box({0.04f, 0.05f, 1}), between({x * 0.85f, 0.5f, -0.3f}, {x * 0.85f, 0.32f, -0.72f}), col::black);
      trim.add(shapes::box({0.05f, 0.03f, 0.12f}), at({x * 2.2f, 0.4f, -0.22f}), col::black);
    }
    trim.add(shapes::bevelBox({0.27f, 0.08f, 0.56f}, 0.03f), at({0, 0.9f, -0.42f}, {4, 0, 0}), col::black);
    trim.add(shapes::box({0.22f, 0.12f, 0.02f}), at({0, 0.66f, -1.06f}, {20, 0, 0}), col::white);
    trim.add(shapes::bevelBox({0.4f, 0.2f, 0.04f}, 0.01f), at({0, 1.15f, 0.47f}, {22, 0, 0}), col::black);  // the dash panel
    // Exhaust.
    chrome.add(shapes::cylinder(0.055f, 0.5f, 12), at({0.17f, 0.48f, -0.72f}, {82, 0, 0}), col::chrome);
    chrome.add(shapes::box({0.03f, 0.03f, 1}), between({0.1f, 0.35f, 0.2f}, {0.17f, 0.46f, -0.5f}), col::chrome);
    // Lamps: headlamp in the nose, tail lamp on the tail.
    lamps.add(shapes::cylinder(0.075f, 0.03f, 14), at({0, 1.05f, 0.99f}, {90, 0, 0}), Vec4(0.85f, 0.86f, 0.88f, 1));
    lamps.add(shapes::bevelBox({0.14f, 0.05f, 0.03f}, 0.01f), at({0, 0.9f, -1.02f}), Vec4(0.42f, 0.02f, 0.02f, 1));
    for (float x : {-0.16f, 0.16f})
      lamps.add(shapes::box({0.05f, 0.03f, 0.03f}), at({x, 0.97f, 0.9f}), Vec4(0.6f, 0.35f, 0.02f, 1));
    // The rider: body, legs and helmet (the cockpit camera sits inside the helmet).
    const Vec4 suit = Vec4(0.12f, 0.12f, 0.14f, 1), stripe = s.accent;
    rider.add(shapes::bevelBox({0.38f, 0.55f, 0.22f}, 0.07f), at({0, 1.12f, -0.5f}, {38, 0, 0}), suit);
    rider.add(shapes::box({0.06f, 0.5f, 0.005f}), at({0, 1.12f, -0.39f}, {38, 0, 0}), stripe);
    // Placed from the style's eye point, so it follows the cockpit camera. The eye is about 0.06
    // from the centre of a 0.16 sphere, well inside it.
    rider.add(shapes::sphere(0.16f, 6, 10), at(s.eye + Vec3(0, 0.02f, -0.06f)), Vec4(0.85f, 0.1f, 0.08f, 1));
    for (float x : {-1.0f, 1.0f}) {
      rider.add(shapes::box({0.14f, 0.14f, 1}), between({x * 0.13f, 0.92f, -0.5f}, {x * 0.2f, 0.74f, 0.02f}), suit);
      rider.add(shapes::box({0.11f, 0.11f, 1}), between({x * 0.2f, 0.74f, 0.02f}, {x * 0.2f, 0.42f, -0.2f}), suit);
      rider.add(shapes::bevelBox({0.1f, 0.08f, 0.22f}, 0.02f), at({x * 0.21f, 0.4f, -0.16f}), col::black);
      // Upper arms only: the visible forearms come with the hands from buildHands.
      rider.add(shapes::box({0.12f, 0.12f, 1}), between({x * 0.18f, 1.3f, -0.38f}, {x * 0.24f, 1.1f, -0.05f}), suit);
    }

    // What turns with the handlebar, in the handlebar's own frame.
    const Mat4 toBar = glm::mat4_cast(glm::inverse(engine::euler(kHandlebarRest))) * glm::translate(Mat4(1), -kHead);
    // At wheel-radius height the tyre just touches y = 0.
    const Vec3 axle(0, s.wheelRadius, s.frontAxle);
    MeshBuilder front, frontPaint;
    front.add(shapes::cylinder(0.014f, 0.66f, 8), toBar * at(kHead + Vec3(0, 0.03f, -0.07f), {0, 0, 90}), col::black);
    for (float x : {-0.3f, 0.3f})
      front.add(shapes::cylinder(0.022f, 0.13f, 10), toBar * at(kHead + Vec3(x, 0.03f, -0.07f), {0, 0, 90}), col::rubber);
    front.add(shapes::bevelBox({0.24f, 0.04f, 0.12f}, 0.01f), toBar * at(kHead), col::darkGrey);
    for (float x : {-0.09f, 0.09f}) {
      front.add(shapes::box({0.045f, 0.045f, 1}), toBar * between(kHead + Vec3(x, 0, 0), axle + Vec3(x, 0, 0)), col::chrome);
      front.add(shapes::box({0.03f, 0.05f, 0.08f}), toBar * at({x * 1.35f, 0.95f, 0.37f}), col::black);  // levers' perches
    }
    for (float x : {-0.3f, 0.3f})
      front.add(shapes::box({0.12f, 0.012f, 0.02f}), toBar * at(kHead + Vec3(x * 0.95f, 0.04f, -0.02f), {0, x < 0 ? 15.0f : -15.0f, 0}),
                col::grey);
    // The plate's centre is 0.07 above the top of the tyre. No colour is given, since the paint
    // material supplies it.
    frontPaint.add(shapes::bevelBox({0.15f, 0.04f, 0.55f}, 0.015f), toBar * at(axle + Vec3(0, s.wheelRadius + 0.07f, 0.02f), {-8, 0, 0}));

    MeshBuilder wheel;
    wheel.add(shapes::wheel(s.wheelRadius, s.wheelWidth, 22), Mat4(1), col::rubber);
    // The rim is slightly wider than the tyre, so it stands 4 mm proud on each side instead of
    // sharing the tyre's side faces.
    wheel.add(shapes::wheel(s.wheelRadius * 0.78f, s.wheelWidth + 0.008f, 18), Mat4(1), Vec4(0.25f, 0.25f, 0.27f, 1));
    // Each bar runs through the centre to both sides, so six bars 30 degrees apart make twelve
    // spokes; a seventh, at 180 degrees, would lie on the first. They end at 0.75 of the radius,
    // inside the 0.78 rim.
    for (int k = 0; k < 6; ++k)
      wheel.add(shapes::box({0.02f, s.wheelRadius * 1.5f, 0.03f}), at({0, 0, 0}, {static_cast<float>(k) * 30.0f, 0, 0}),
                col::chrome);
    wheel.add(shapes::wheel(0.06f, s.wheelWidth + 0.05f, 10), Mat4(1), col::chrome);

    out.paint = paint.build();
    out.trim = trim.build();
    out.chrome = chrome.build();
    out.lamps = lamps.build();
    out.front = front.build();
    out.frontPaint = frontPaint.build();
    out.wheel = wheel.build();
    out.rider = rider.build();
    out.screen = std::make_shared<engine::Mesh>(shapes::quad(0.42f, 0.26f));
    return std::make_shared<const Art>(std::move(out));
  });
}

// Double-sided because the rider sees the screen from behind and an outside view sees it from the
// front.
std::shared_ptr<engine::Material> screenMaterial() {
  return ArtCache::shared().get<engine::Material>("motorcycle/screen", [] {
    auto g = std::make_shared<engine::Material>(engine::ShaderKind::UnlitTransparent, Vec4(0.25f, 0.3f, 0.36f, 0.3f));
    g->doubleSided = true;
    return g;
  });
}

// The layer matters: the mirror camera leaves out kPlayerCarLayer, so a piece without it could
// block the view behind.
Object* piece(engine::World& w, const char* name, Object* parent, std::shared_ptr<engine::Mesh> mesh,
              std::shared_ptr<engine::Material> m) {
  Object* o = w.create(name, parent);
  o->setLayer(kPlayerCarLayer);
  o->add<engine::MeshRenderer>(std::move(mesh), std::move(m));
  return o;
}

}  // namespace

// `paint` goes on both the bodywork and the mudguard, so recolouring that one material repaints
// both. Positions are in the frame of `body`; only the hands hang under `root`.
MotorcycleParts buildMotorcycle(engine::World& world, Object* root, Object* body, const std::shared_ptr<engine::Material>& paint,
                                float maxSpeed, float farClip) {
  const CarStyle& s = carStyle(kMotorcycleId);
  // Holding the pointer keeps the meshes alive while `a` refers to them, whatever the cache does.
  const std::shared_ptr<const Art> kept = art();
  const Art& a = *kept;
  MotorcycleParts out;
  out.handlebarRest = kHandlebarRest;
  piece(world, "Bodywork", body, a.paint, paint);
  piece(world, "Frame", body, a.trim, mat::matte());
  piece(world, "Chrome", body, a.chrome, mat::glossy());
  piece(world, "Lenses", body, a.lamps, mat::selfLit());
  piece(world, "Rider", body, a.rider, mat::matte());
  Object* screen = piece(world, "Screen", body, a.screen, screenMaterial());
  screen->setLocalPosition(Vec3(0, 1.31f, 0.66f));
  screen->setLocalEulerAngles(Vec3(-38, 0, 0));

  // The steering head: handlebar, fork, mudguard and front wheel turn together.
  Object* bar = world.create("Handlebar", body);
  bar->setLayer(kPlayerCarLayer);
  bar->setLocalPosition(kHead);
  bar->setLocalEulerAngles(kHandlebarRest);
  piece(world, "Fork", bar, a.front, mat::glossy());
  piece(world, "Mudguard", bar, a.frontPaint, paint);
  const Quat toBar = glm::inverse(engine::euler(kHandlebarRest));
  Object* frontWheel = piece(world, "FrontWheel", bar, a.wheel, mat::glossy());
  // The axle's place relative to the steering head, turned into the bar's frame.
  frontWheel->setLocalPosition(toBar * (Vec3(0, s.wheelRadius, s.frontAxle) - kHead));
  // Cancels the bar's rest tilt, so the wheel stands upright when the bar is at rest.
  frontWheel->setLocalRotation(toBar);
  Object* rearWheel = piece(world, "RearWheel", body, a.wheel, mat::glossy());
  rearWheel->setLocalPosition(Vec3(0, s.wheelRadius, s.rearAxle));
  out.handlebar = bar;
  // Front wheel first, then the rear.
  out.wheels = {frontWheel, rearWheel};

  // Dials on the back of the fairing, and a mirror on its left.
  Object* gauges = world.create("Gauges", body);
  gauges->setLayer(kPlayerCarLayer);
  // Matches the dash panel in the trim mesh: the same 22 degree tilt, and about 3 cm toward the
  // rider, which clears the panel's 2 cm half thickness. Move the two together.
  gauges->setLocalPosition(Vec3(0, 1.16f, 0.44f));
  gauges->setLocalEulerAngles(Vec3(22, 0, 0));
  DialPair dials = buildDials(world, gauges, 0.064f, 0.15f, maxSpeed, Vec3(0.62f, 0.64f, 0.68f));
  out.speedPointer = dials.speed;
  out.gearPointer = dials.revs;
  out.backCamera = buildMirror(world, body, Vec3(-0.33f, 1.2f, 0.56f), Vec2(0.16f, 0.085f), -15, farClip);

  HandRig rig;
  rig.body = body;
  rig.wheel = bar;
  rig.wheelRest = engine::euler(kHandlebarRest);
  // Zero because the handlebar is turned elsewhere; the hands only follow it.
  rig.wheelTurn = 0;
  // The same offsets from the steering head as the rubber grips in art(), so the hands close on
  // them. They are already relative to kHead and need only the rotation.
  rig.leftGrip = toBar * Vec3(-0.3f, 0.03f, -0.07f);
  rig.rightGrip = toBar * Vec3(0.3f, 0.03f, -0.07f);
  rig.leftShoulder = Vec3(-0.2f, 1.24f, -0.4f);
  rig.rightShoulder = Vec3(0.2f, 1.24f, -0.4f);
  rig.forearm = 0.2f;
  rig.sleeve = Vec4(0.12f, 0.12f, 0.14f, 1);
  rig.clutch = true;
  out.hands = buildHands(world, root, rig, kPlayerCarLayer);

  // The lamp points sit about 5 mm outside their lenses: the headlamp's face is at z 1.005, the
  // tail lamp's at -1.035.
  out.headlamp = Vec3(0, 1.05f, 1.01f);
  out.tailLamp = Vec3(0, 0.9f, -1.04f);
  // Just behind the pipe's rear end, which lies near z -0.97: half its 0.5 length back from -0.72.
  out.exhaust = Vec3(0.17f, 0.5f, -0.98f);
  return out;
}

}  // namespace game::content
