/*
 * Turns a table of eight styles into prefabs for traffic cars. A style picks a shape, the shape
 * gives the dimensions, and build makes a set of meshes from both, which ArtCache keeps under the
 * style's index. buildCar then assembles an object tree around those shared meshes, with a
 * kinematic body, a collider, a CarAI and separate objects for wheels and lights. The positions of
 * head and tail lamps found while shaping the body also place the glows, turn signals and beams,
 * so the lights follow the bodywork.
 */
#include "game/content/traffic_templates.h"

#include <array>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "game/content/materials.h"
#include "game/content/mesh_kit.h"
#include "game/core/art_cache.h"
#include "game/core/tag.h"
#include "game/race/game_play.h"
#include "game/traffic/car_ai.h"
#include "game/traffic/layers.h"

namespace game::content {

using engine::Mat4;
using engine::MeshBuilder;
using engine::Object;
using engine::Vec3;
using engine::Vec4;
namespace shapes = engine::shapes;

namespace {

// Lorry is the odd one out: build makes it from boxes, the others from lofted hull and cabin
// sections.
enum class Shape { Saloon, Hatch, Suv, Van, Lorry, Sports };

// Shape and driving type are independent, so one body can serve several kinds of driver, as the
// three saloons show.
struct TrafficStyle {
  const char* name;
  Shape shape;
  AIType type;
  Vec4 color;
};

// The row number is the identity of a style: it names the cached meshes and is what each prefab
// captures. The name becomes the object's name, and "Taxi" is also tested in build to add the roof
// sign.
const std::array<TrafficStyle, 8> kStyles = {{
    {"Saloon", Shape::Saloon, AIType::NORMAL, {0.14f, 0.28f, 0.62f, 1}},
    {"Saloon Silver", Shape::Saloon, AIType::SPORT, {0.68f, 0.7f, 0.73f, 1}},
    {"Hatchback", Shape::Hatch, AIType::SPORT, {0.08f, 0.5f, 0.52f, 1}},
    {"SUV", Shape::Suv, AIType::NORMAL, {0.12f, 0.28f, 0.18f, 1}},
    {"Van", Shape::Van, AIType::NORMAL, {0.9f, 0.9f, 0.88f, 1}},
    {"Taxi", Shape::Saloon, AIType::SPORT, {0.95f, 0.74f, 0.08f, 1}},
    {"Lorry", Shape::Lorry, AIType::LONG, {0.1f, 0.24f, 0.58f, 1}},
    {"Sports Car", Shape::Sports, AIType::SPORT, {0.88f, 0.16f, 0.08f, 1}},
}};

// The dimensions that follow from a shape.
struct Dims {
  float length, halfWidth, height;
  // track is measured from the centre line to a wheel, so the wheels of a saloon are 2 x 0.76 =
  // 1.52 apart.
  float wheelRadius, track;
  std::vector<float> axles;  // front first
};

// z = 0 is the middle of the car and the front is positive. The list of axles must not be empty,
// since its first and last entries become the two turning wheel sets.
Dims dims(Shape s) {
  switch (s) {
    case Shape::Saloon: return {4.6f, 0.88f, 1.45f, 0.31f, 0.76f, {1.4f, -1.35f}};
    case Shape::Hatch: return {3.9f, 0.84f, 1.5f, 0.3f, 0.72f, {1.25f, -1.25f}};
    case Shape::Suv: return {4.7f, 0.95f, 1.78f, 0.38f, 0.82f, {1.45f, -1.4f}};
    case Shape::Van: return {5.2f, 1.0f, 2.25f, 0.35f, 0.86f, {1.75f, -1.6f}};
    // The two axles between the first and the last go into one mesh that does not turn.
    case Shape::Lorry: return {10.2f, 1.25f, 3.7f, 0.52f, 1.02f, {4.15f, 1.9f, -3.2f, -4.35f}};
    case Shape::Sports: return {4.4f, 0.95f, 1.2f, 0.33f, 0.83f, {1.35f, -1.35f}};
  }
  // Reached just for a value outside the enum; it still gives a usable two-axle car.
  return {4.5f, 0.9f, 1.5f, 0.31f, 0.76f, {1.4f, -1.4f}};
}

// Lights are separate meshes because each is switched on and off by itself. `wheel` holds the
// middle axles and stays null for a car with two.
struct Meshes {
  std::shared_ptr<engine::Mesh> body, glass, lamps, wheel, frontWheels, backWheels, stop, turnLeft, turnRight, head,
      tail, beams;
};

// The body of the car shapes, as hull and cabin stations (rear to front).
void carBody(Shape s, const Dims& d, std::vector<HullStation>& hull, std::vector<CabinStation>& cabin) {
  // build depends on the order and number of the stations: the first hull station is the rear
  // bumper, the last the front, the second gives the height of the boot and the last but one that
  // of the bonnet.
  const float L = d.length * 0.5f, hw = d.halfWidth;
  auto H = [](float z, float yb, float yt, float w, float bev) { return HullStation{z, yb, yt, w, bev, false}; };
  auto C = [](float z, float yb, float yt, float hb, float ht) { return CabinStation{z, yb, yt, hb, ht}; };
  switch (s) {
    case Shape::Saloon:
      hull = {H(-L, 0.36f, 0.84f, hw - 0.05f, 0.08f), H(-L + 0.1f, 0.28f, 0.96f, hw, 0.1f), H(0.5f, 0.28f, 0.98f, hw, 0.1f),
              H(L - 0.4f, 0.29f, 0.86f, hw - 0.02f, 0.1f), H(L - 0.05f, 0.33f, 0.72f, hw - 0.08f, 0.08f), H(L, 0.37f, 0.62f, hw - 0.14f, 0.05f)};
      // The first and last stations are almost flat, 1 cm high, so the cabin rises out of the boot
      // and falls to the bonnet; the slopes between them and the roof are the rear window and the
      // windscreen.
      cabin = {C(-1.55f, 0.96f, 0.97f, hw - 0.07f, hw - 0.09f), C(-0.95f, 0.96f, 1.42f, hw - 0.06f, hw - 0.22f),
               C(-0.05f, 0.97f, 1.45f, hw - 0.06f, hw - 0.21f), C(0.6f, 0.97f, 0.98f, hw - 0.05f, hw - 0.07f)};
      break;
    case Shape::Hatch:
      hull = {H(-L, 0.36f, 0.82f, hw - 0.05f, 0.08f), H(-L + 0.1f, 0.3f, 1.0f, hw, 0.1f), H(0.4f, 0.28f, 0.98f, hw, 0.1f),
              H(L - 0.35f, 0.3f, 0.84f, hw - 0.02f, 0.1f), H(L, 0.36f, 0.62f, hw - 0.12f, 0.05f)};
      cabin = {C(-L + 0.1f, 0.99f, 1.0f, hw - 0.06f, hw - 0.08f), C(-L + 0.24f, 0.99f, 1.44f, hw - 0.05f, hw - 0.2f),
               C(-0.1f, 0.99f, 1.48f, hw - 0.05f, hw - 0.19f), C(0.45f, 0.98f, 0.99f, hw - 0.04f, hw - 0.06f)};
      break;
    case Shape::Suv:
      hull = {H(-L, 0.45f, 1.0f, hw - 0.05f, 0.08f), H(-L + 0.12f, 0.38f, 1.15f, hw, 0.12f), H(0.7f, 0.38f, 1.14f, hw, 0.12f),
              H(L - 0.4f, 0.4f, 1.04f, hw - 0.02f, 0.12f), H(L, 0.46f, 0.8f, hw - 0.1f, 0.06f)};
      cabin = {C(-L + 0.12f, 1.14f, 1.15f, hw - 0.06f, hw - 0.08f), C(-L + 0.3f, 1.14f, 1.76f, hw - 0.05f, hw - 0.16f),
               C(0.05f, 1.14f, 1.78f, hw - 0.05f, hw - 0.15f), C(0.75f, 1.13f, 1.14f, hw - 0.04f, hw - 0.06f)};
      break;
    case Shape::Van:
      hull = {H(-L, 0.4f, 1.0f, hw - 0.04f, 0.06f), H(-L + 0.08f, 0.34f, 1.1f, hw, 0.08f), H(L - 1.1f, 0.34f, 1.12f, hw, 0.1f),
              H(L - 0.3f, 0.36f, 1.0f, hw - 0.02f, 0.1f), H(L, 0.42f, 0.78f, hw - 0.1f, 0.06f)};
      // Three stations instead of four: the rear one already has full height, which gives the
      // upright back of a van. The span list in build has to match this count.
      cabin = {C(-L + 0.08f, 1.1f, 2.2f, hw - 0.02f, hw - 0.06f), C(L - 1.5f, 1.1f, 2.24f, hw - 0.02f, hw - 0.06f),
               C(L - 0.55f, 1.08f, 1.12f, hw - 0.02f, hw - 0.05f)};
      break;
    case Shape::Sports:
      hull = {H(-L, 0.32f, 0.8f, hw - 0.06f, 0.08f), H(-L + 0.1f, 0.26f, 0.9f, hw, 0.12f), H(-0.4f, 0.24f, 0.9f, hw, 0.14f),
              H(0.6f, 0.24f, 0.78f, hw - 0.02f, 0.14f), H(L - 0.3f, 0.25f, 0.56f, hw - 0.05f, 0.1f), H(L, 0.3f, 0.4f, hw - 0.14f, 0.04f)};
      cabin = {C(-1.45f, 0.9f, 0.91f, hw - 0.16f, hw - 0.18f), C(-0.6f, 0.89f, 1.16f, hw - 0.12f, hw - 0.36f),
               C(-0.1f, 0.87f, 1.18f, hw - 0.12f, hw - 0.35f), C(0.65f, 0.78f, 0.79f, hw - 0.08f, hw - 0.1f)};
      break;
    // Both lists stay empty; build takes its own branch for the lorry and does not come here.
    case Shape::Lorry: break;
  }
}

Meshes build(const TrafficStyle& st) {
  const Dims d = dims(st.shape);
  const float L = d.length * 0.5f, hw = d.halfWidth;
  MeshBuilder body, glass, lamps;
  Vec3 headAt[2], tailAt[2];
  if (st.shape == Shape::Lorry) {
    // Cab up front, box trailer behind, on a dark chassis.
    const float cabRear = L - 2.2f;
    body.add(shapes::bevelBox({hw * 2, 2.2f, 2.1f}, 0.12f), at({0, 1.75f, L - 1.1f}), st.color);
    body.add(shapes::bevelBox({hw * 2 - 0.1f, 0.5f, 1.7f}, 0.1f), at({0, 3.0f, L - 1.25f}), st.color);  // roof fairing
    glass.add(shapes::box({hw * 2 - 0.25f, 0.9f, 0.02f}), at({0, 2.2f, L + 0.005f}));
    for (float x : {-1.0f, 1.0f}) glass.add(shapes::box({0.02f, 0.75f, 0.9f}), at({x * (hw + 0.005f), 2.2f, L - 0.7f}));
    body.add(shapes::box({hw * 2 - 0.1f, 0.35f, 0.08f}), at({0, 0.75f, L + 0.02f}), col::darkGrey);  // bumper
    body.add(shapes::box({1.1f, 0.45f, 0.03f}), at({0, 1.25f, L + 0.01f}), col::grey);  // grille
    // With L = 5.1 and cabRear = 2.9 the trailer is 7.7 long and centred at -1.25, so it reaches
    // from the rear end at -5.1 to 2.6. That leaves a gap of 0.35 behind the cab.
    body.add(shapes::bevelBox({hw * 2 + 0.05f, 2.9f, L + cabRear - 0.3f}, 0.06f),
             at({0, 2.35f, (-L + cabRear - 0.3f) * 0.5f}), Vec4(0.9f, 0.9f, 0.88f, 1));
    // Two centimetres wider than the trailer, so the coloured band shows on its sides instead of
    // being buried in them.
    body.add(shapes::box({hw * 2 + 0.07f, 0.2f, L + cabRear - 0.4f}), at({0, 3.62f, (-L + cabRear - 0.3f) * 0.5f}), st.color);
    body.add(shapes::box({hw * 2 - 0.4f, 0.4f, d.length - 0.2f}), at({0, 0.75f, 0}), col::black);  // chassis
    for (float x : {-1.0f, 1.0f}) {
      body.add(shapes::box({0.05f, 0.25f, 2.6f}), at({x * (hw - 0.02f), 0.75f, -0.6f}), col::darkGrey);  // side guards
      // Index 0 is the side with negative x and 1 the other; the turn signals below rely on this.
      headAt[x < 0 ? 0 : 1] = Vec3(x * (hw - 0.3f), 0.95f, L + 0.03f);
      tailAt[x < 0 ? 0 : 1] = Vec3(x * (hw - 0.2f), 0.9f, -L - 0.02f);
    }
  } else {
    std::vector<HullStation> hull;
    std::vector<CabinStation> cabin;
    carBody(st.shape, d, hull, cabin);
    HullMeshes h = loftHull(hull);
    body.add(h.paint, Mat4(1), st.color);
    // One entry for each gap between neighbouring cabin stations, rear to front: two for the van,
    // three for the others.
    std::vector<CabinSpan> spans = st.shape == Shape::Van
                                       ? std::vector<CabinSpan>{{false, true}, {true, false}}
                                       : std::vector<CabinSpan>{{true, false}, {false, true}, {true, false}};
    CabinMeshes c = loftCabin(cabin, spans);
    body.add(c.paint, Mat4(1), st.color);
    glass.add(c.glass);
    const float front = hull.back().z, rear = hull.front().z, ybF = hull.back().yBottom, ybR = hull.front().yBottom;
    body.add(shapes::bevelBox({hw * 2 - 0.12f, 0.14f, 0.12f}, 0.03f), at({0, ybF + 0.06f, front - 0.03f}), col::plastic);
    body.add(shapes::bevelBox({hw * 2 - 0.1f, 0.15f, 0.12f}, 0.03f), at({0, ybR + 0.07f, rear + 0.03f}), col::plastic);
    body.add(shapes::box({0.42f, 0.1f, 0.02f}), at({0, ybR + 0.27f, rear - 0.005f}), col::white);
    // The lamps sit just under the edge of the bonnet but not below the bumper. The saloon gets
    // 0.72 - 0.14 = 0.58; on the low sports car that would be 0.42, so the bumper's 0.3 + 0.14 =
    // 0.44 wins.
    const float yHead = std::max(ybF + 0.14f, hull[hull.size() - 2].yTop - 0.14f);
    const float yTail = hull[1].yTop - 0.12f;
    for (float x : {-1.0f, 1.0f}) {
      headAt[x < 0 ? 0 : 1] = Vec3(x * (hw - 0.3f), yHead, front - 0.05f);
      tailAt[x < 0 ? 0 : 1] = Vec3(x * (hw - 0.22f), yTail, rear + 0.02f);
      // Dark half rings a little larger than the wheel and 6 mm outside the body suggest wheel
      // arches without cutting holes into the hull.
      for (float axle : d.axles)
        body.add(shapes::ring(d.wheelRadius + 0.015f, d.wheelRadius + 0.07f, 12, 0, 180),
                 at({x * (hw + 0.006f), d.wheelRadius, axle}, {0, x < 0 ? 90.0f : -90.0f, 0}), col::black);
      if (!cabin.empty()) {
        // The last cabin station is the foot of the windscreen, so the door mirrors follow it on
        // each shape.
        const CabinStation& ws = cabin.back();
        body.add(shapes::bevelBox({0.14f, 0.09f, 0.07f}, 0.025f), at({x * (ws.halfBase + 0.1f), ws.yBase + 0.07f, ws.z - 0.12f}),
                 st.color);
      }
    }
    if (st.shape == Shape::Sports)
      body.add(shapes::bevelBox({hw * 2 - 0.3f, 0.035f, 0.24f}, 0.01f), at({0, hull[1].yTop + 0.16f, rear + 0.2f}, {-6, 0, 0}),
               col::black);
    // The taxi shares its shape with the plain saloons, so just the name tells them apart. The
    // heights fit the saloon's roof at 1.45.
    if (std::string(st.name) == "Taxi") {
      body.add(shapes::bevelBox({0.5f, 0.14f, 0.22f}, 0.03f), at({0, 1.53f, -0.5f}), col::white);
      body.add(shapes::box({0.5f * 0.98f, 0.05f, 0.012f}), at({0, 1.53f, -0.39f}), col::black);
    }
    if (st.shape == Shape::Suv)
      for (float x : {-0.55f, 0.55f}) body.add(shapes::box({0.05f, 0.05f, 1.8f}), at({x, 1.81f, -0.3f}), col::darkGrey);
  }
  // The lenses as they look unlit; the glow quads are laid over them when a light is on.
  for (const Vec3& h : headAt) lamps.add(shapes::bevelBox({0.3f, 0.12f, 0.08f}, 0.03f), at(h), Vec4(0.8f, 0.82f, 0.84f, 1));
  for (const Vec3& t : tailAt) lamps.add(shapes::bevelBox({0.3f, 0.12f, 0.05f}, 0.02f), at(t), Vec4(0.45f, 0.02f, 0.02f, 1));

  Meshes m;
  m.body = body.build();
  m.glass = glass.build();
  m.lamps = lamps.build();
  // Wheels: one axle's pair in each spinning set (the lorry's other axles stand still).
  auto pair = [&](float axle) {
    MeshBuilder b;
    for (float x : {-1.0f, 1.0f}) {
      // Wheels are modelled around the axle itself, at height and z of 0, so that the object
      // holding them can turn about its own origin. buildCar moves it into place.
      b.add(shapes::wheel(d.wheelRadius, 0.22f, 16), at({x * d.track, 0, 0}), col::rubber);
      b.add(shapes::wheel(d.wheelRadius * 0.6f, 0.23f, 12), at({x * d.track, 0, 0}), Vec4(0.5f, 0.5f, 0.52f, 1));
      // Tyre, hub and bar are each slightly wider than the one before (0.22, 0.23, 0.235), so each
      // shows on the outside. The bar breaks the round outline, which makes the turning visible.
      b.add(shapes::box({0.235f, d.wheelRadius * 0.9f, 0.05f}), at({x * d.track, 0, 0}), col::darkGrey);
    }
    (void)axle;
    return b.build();
  };
  m.frontWheels = pair(d.axles.front());
  m.backWheels = pair(d.axles.back());
  if (d.axles.size() > 2) {
    MeshBuilder still;
    // Unlike the turning pairs, these have their height and z built into the mesh, so their object
    // stays at the car's origin.
    for (size_t i = 1; i + 1 < d.axles.size(); ++i) still.add(*pair(d.axles[i]), at({0, d.wheelRadius, d.axles[i]}));
    m.wheel = still.build();
  }
  // Glows.
  auto glowsAt = [](const Vec3* at2, float w, float h, float dz, const Vec4& c) {
    MeshBuilder b;
    for (int i = 0; i < 2; ++i) b.add(shapes::quad(w, h), at(at2[i] + Vec3(0, 0, dz)), c);
    return b.build();
  };
  // Larger and stronger than the tail light, and 1 cm further out, so braking stands out even
  // while the tail lights are on.
  m.stop = glowsAt(tailAt, 0.7f, 0.4f, -0.05f, Vec4(1, 0.06f, 0.03f, 1));
  m.tail = glowsAt(tailAt, 0.5f, 0.3f, -0.04f, Vec4(0.9f, 0.05f, 0.03f, 0.55f));
  {
    MeshBuilder b;
    for (const Vec3& h : headAt) b.add(shapes::quad(0.7f, 0.45f), at(h + Vec3(0, 0, 0.05f)), Vec4(1, 0.96f, 0.85f, 0.9f));
    m.head = b.build();
    // Their light on the road ahead.
    MeshBuilder beams;
    for (const Vec3& h : headAt) beams.add(beamOnRoad(h.x, h.z + 0.2f, 22, 1.1f, 5.5f), Mat4(1), Vec4(1, 0.95f, 0.8f, 0.45f));
    m.beams = beams.build();
  }
  {
    MeshBuilder l, r;
    for (int i = 0; i < 2; ++i) {
      MeshBuilder& side = i == 0 ? l : r;
      // Each signal has a quad at the front and one at the rear, shifted toward the outside of the
      // car. They lie 1 cm beyond the head and stop glows, so they stay visible with those lights
      // on.
      Vec3 f = headAt[i] + Vec3(i == 0 ? -0.12f : 0.12f, 0, 0.06f), b = tailAt[i] + Vec3(i == 0 ? -0.05f : 0.05f, 0, -0.06f);
      side.add(shapes::quad(0.4f, 0.32f), at(f), Vec4(1, 0.55f, 0.05f, 1));
      side.add(shapes::quad(0.4f, 0.32f), at(b), Vec4(1, 0.55f, 0.05f, 1));
    }
    m.turnLeft = l.build();
    m.turnRight = r.build();
  }
  return m;
}

// Kept per style and not per shape, because the body colour is baked into the mesh: the three
// saloons need three sets.
std::shared_ptr<const Meshes> meshes(size_t i) {
  return ArtCache::shared().get<const Meshes>("traffic/" + std::to_string(i),
                                              [i] { return std::make_shared<Meshes>(build(kStyles[i])); });
}

// A null mesh gives a bare object that just marks a position.
Object* piece(engine::World& w, const char* name, Object* parent, const std::shared_ptr<engine::Mesh>& mesh,
              std::shared_ptr<engine::Material> m, const Vec3& pos = Vec3(0)) {
  Object* o = w.create(name, parent);
  o->setLocalPosition(pos);
  if (mesh) o->add<engine::MeshRenderer>(mesh, std::move(m));
  return o;
}

// Each car gets its own objects and components; the meshes are shared, so nothing here may change
// them.
Object* buildCar(engine::World& w, size_t index) {
  const TrafficStyle& st = kStyles[index];
  const std::shared_ptr<const Meshes> art = meshes(index);
  const Meshes& m = *art;
  const Dims d = dims(st.shape);
  Object* root = w.create(st.name);
  root->setTag(Tag::AI);
  root->setLayer(Layer::Traffic);  // seen by the police car's lane rays
  auto* rb = root->add<engine::Rigidbody>();
  // Kinematic and without gravity, so collisions do not push the car and it does not fall; its
  // movement has to come from code.
  rb->setKinematic(true);
  rb->setUseGravity(false);
  rb->setMass(st.shape == Shape::Lorry ? 12000.0f : 1400.0f);
  // The box leaves 10 cm free at the bottom and at the top: for the saloon, 1.45 high, it reaches
  // from 0.1 to 1.35.
  root->add<engine::BoxCollider>(Vec3(d.halfWidth * 2, d.height - 0.2f, d.length), Vec3(0, 0.1f + (d.height - 0.2f) * 0.5f, 0));
  auto* ai = root->add<CarAI>();
  ai->aiType = st.type;

  piece(w, "Body", root, m.body, mat::glossy());
  piece(w, "Glass", root, m.glass, mat::glass());
  piece(w, "Lenses", root, m.lamps, mat::selfLit());
  // The offset puts the mesh's centre at axle height, so the tyres just touch the ground at y = 0.
  piece(w, "FrontWheels", root, m.frontWheels, mat::glossy(), Vec3(0, d.wheelRadius, d.axles.front()));
  piece(w, "BackWheels", root, m.backWheels, mat::glossy(), Vec3(0, d.wheelRadius, d.axles.back()));
  if (m.wheel) piece(w, "MiddleWheels", root, m.wheel, mat::glossy());
  // Ten centimetres ahead of the nose, and so outside the car's own collider: a ray started here
  // and cast forward does not begin inside it.
  piece(w, "RayPoint", root, nullptr, nullptr, Vec3(0, 0.7f, d.length * 0.5f + 0.1f));
  Object* stop = piece(w, "Stop", root, m.stop, mat::glow());
  Object* left = piece(w, "TurnLeft", root, m.turnLeft, mat::glow());
  Object* right = piece(w, "TurnRight", root, m.turnRight, mat::glow());
  // Signals and brake light start dark; the objects exist from the start and need just be
  // activated.
  stop->setActive(false);
  left->setActive(false);
  right->setActive(false);
  // Running lights on the maps that ask for them (the night city).
  const bool night = GamePlay::Instance && GamePlay::Instance->openAiCarLight;
  // The night setting is read once while the car is built, and counts as off when there is no
  // GamePlay. A later change of the setting does not reach cars that already exist through this
  // code.
  Object* head = piece(w, "HeadLights", root, m.head, mat::glow());
  // A child of the head lights, so switching those also switches the light on the road.
  piece(w, "Beams", head, m.beams, mat::beam());
  Object* tail = piece(w, "TailLights", root, m.tail, mat::glow());
  head->setActive(night);
  tail->setActive(night);
  return root;
}

}  // namespace

std::vector<engine::Prefab> trafficTemplates() {
  std::vector<engine::Prefab> out;
  // The index is captured by value, because the prefab's function runs after this loop has ended.
  // Prefabs come out in table order, and no mesh is built until a car is first made.
  for (size_t i = 0; i < kStyles.size(); ++i)
    out.push_back(engine::Prefab{kStyles[i].name, [i](engine::World& w) { return buildCar(w, i); }});
  return out;
}

}  // namespace game::content
