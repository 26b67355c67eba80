/*
 * Assembles a police car in code, as a prefab whose builder runs for each copy. Small helpers make
 * the body, axle and beacon meshes; the builder hangs them under one root and hands the pieces to
 * the PoliceCar component. At night BeaconPools joins them: it reads the yaw of the beacon objects
 * and writes it as brightness into the two pool materials, so the road light follows the lamps
 * through their rotation alone. Lane centres come from the race's road settings, which must be
 * filled before a copy is built or the standard four are used.
 */
#include "game/content/police_template.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "game/content/materials.h"
#include "game/content/mesh_kit.h"
#include "game/content/textures.h"
#include "game/core/res_manager.h"
#include "game/core/tag.h"
#include "game/traffic/police_car.h"
#include "game/traffic/road_setting.h"

namespace game::content {

using engine::Object;
using engine::Vec3;
using engine::Vec4;
using engine::World;
using engine::trs;

namespace {

std::shared_ptr<engine::Material> material(engine::ShaderKind kind, const Vec4& color, float gloss = 0) {
  auto m = std::make_shared<engine::Material>(kind, color);
  m->glossiness = gloss;
  return m;
}

Object* meshObject(World& w, const char* name, std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> m,
                   Object* parent) {
  Object* o = w.create(name, parent);
  o->add<engine::MeshRenderer>(std::move(mesh), std::move(m));
  return o;
}

// White upper body and roof, black skirt and bonnet, dark glass, lamps at both ends. Submesh
// 0 is the paint and trim (lit), 1 the lamps (unlit, always bright).
std::shared_ptr<engine::Mesh> saloonBody() {
  namespace s = engine::shapes;
  const Vec4 white(0.94f, 0.95f, 0.96f, 1), black(0.06f, 0.06f, 0.07f, 1), glass(0.1f, 0.13f, 0.17f, 1);
  const Vec4 grey(0.35f, 0.36f, 0.38f, 1);
  engine::MeshBuilder b;
  b.add(s::bevelBox({1.9f, 0.34f, 4.6f}, 0.1f), trs({0, 0.42f, 0}), black);      // skirt
  b.add(s::bevelBox({1.86f, 0.36f, 4.5f}, 0.14f), trs({0, 0.74f, 0}), white);    // doors and wings
  b.add(s::bevelBox({1.7f, 0.08f, 1.3f}, 0.04f), trs({0, 0.94f, 1.55f}), black); // bonnet
  b.add(s::bevelBox({1.62f, 0.5f, 2.3f}, 0.2f), trs({0, 1.16f, -0.25f}), glass); // cabin glass
  b.add(s::bevelBox({1.5f, 0.08f, 1.9f}, 0.04f), trs({0, 1.43f, -0.3f}), white); // roof
  // Centred at 0.94 and 0.06 wide, a stripe reaches x 0.97, which is 0.04 proud of the doors (half
  // of 1.86 is 0.93), so the two surfaces do not coincide.
  b.add(s::box({0.06f, 0.3f, 2.0f}), trs({-0.94f, 0.72f, -0.1f}), black);        // door stripes
  b.add(s::box({0.06f, 0.3f, 2.0f}), trs({0.94f, 0.72f, -0.1f}), black);
  b.add(s::box({1.9f, 0.16f, 0.12f}), trs({0, 0.36f, 2.3f}), grey);  // bumpers
  b.add(s::box({1.9f, 0.16f, 0.12f}), trs({0, 0.36f, -2.3f}), grey);
  b.add(s::box({1.2f, 0.1f, 0.5f}), trs({0, 1.5f, -0.3f}), black);  // light-bar base
  for (float x : {-0.62f, 0.62f}) {
    // The trailing 1 puts the lamps in the second submesh, which takes the second material set on
    // the renderer.
    b.add(s::box({0.42f, 0.12f, 0.04f}), trs({x, 0.74f, 2.26f}), Vec4(1, 0.97f, 0.86f, 1), 1);  // headlamps
    b.add(s::box({0.4f, 0.1f, 0.04f}), trs({x, 0.78f, -2.26f}), Vec4(0.75f, 0.04f, 0.04f, 1), 1);  // tail lamps
  }
  return b.build();
}

// One axle: two wheels, turning about the axle's x axis.
std::shared_ptr<engine::Mesh> axle() {
  engine::MeshBuilder b;
  for (float x : {-0.88f, 0.88f}) {
    b.add(engine::shapes::wheel(0.36f, 0.26f), trs({x, 0, 0}), Vec4(0.07f, 0.07f, 0.07f, 1));
    // The hub is 0.28 wide against the tyre's 0.26, so it shows 0.01 proud on either side instead
    // of being buried.
    b.add(engine::shapes::wheel(0.2f, 0.28f, 12), trs({x, 0, 0}), Vec4(0.55f, 0.56f, 0.58f, 1));
  }
  return b.build();
}

// A beacon: a dim coloured lens with a reflector turning inside it. The reflector's two bright
// faces look opposite ways, so each turn throws two flashes at anyone looking; a faint glow
// around the lens flares with them.
Object* beacon(World& w, const char* name, Object* parent, const Vec3& at, const Vec4& lens, const Vec4& beam,
               float startYaw) {
  Object* o = meshObject(w, name, std::make_shared<engine::Mesh>(engine::shapes::sphere(0.13f, 8, 12)),
                         material(engine::ShaderKind::Unlit, lens), parent);
  o->setLocalPosition(at);
  o->setLocalScale(Vec3(1.3f, 0.8f, 1.3f));
  // Only the starting yaw is set here; a different start for each beacon puts their flashes out of
  // step.
  o->setLocalEulerAngles(Vec3(0, startYaw, 0));
  auto face = material(engine::ShaderKind::Unlit, beam);
  auto faceMesh = std::make_shared<engine::Mesh>(engine::shapes::quad(0.2f, 0.16f));
  auto halo = material(engine::ShaderKind::Additive, Vec4(Vec3(beam) * 0.35f, 1));
  auto haloMesh = std::make_shared<engine::Mesh>(engine::shapes::quad(0.36f, 0.24f));
  for (float side : {-1.0f, 1.0f}) {
    // At 0.135 the face sits just outside the 0.13 lens; inside it, the lens would hide it. The
    // lens's scale stretches both alike.
    Object* f = meshObject(w, "Beam", faceMesh, face, o);
    f->setLocalPosition(Vec3(0, 0, 0.135f * side));
    // The quad's front looks along -z, so the face on the +z side is turned round to look outwards
    // too.
    if (side > 0) f->setLocalEulerAngles(Vec3(0, 180, 0));
    Object* h = meshObject(w, "Glow", haloMesh, halo, f);
    // Local -z points away from the lens for both faces, after the turn above as well, so the glow
    // lies 0.01 outside its face.
    h->setLocalPosition(Vec3(0, 0, -0.01f));
  }
  return o;
}

// Gives at least four centres, which the lane rig relies on; a road with fewer falls back to lanes
// 3.5 apart. It is read while a copy is being built, not when the template is made.
std::vector<float> laneCentres() {
  if (RoadSetting::Instance && RoadSetting::Instance->roadWay.size() >= 4) return RoadSetting::Instance->roadWay;
  return {-5.25f, -1.75f, 1.75f, 5.25f};
}

}  // namespace

// The sixth power narrows the flare: yaw 0 or 180 gives 1, 45 gives about 0.26 (0.15 + 0.85 *
// 0.125), and 90 gives the floor of 0.15.
float BeaconPools::Flare(float yawDeg) {
  // The reflector's bright faces look along the beacon's z: two flares a turn.
  float c = std::abs(std::cos(yawDeg * 0.017453292f));
  return 0.15f + 0.85f * c * c * c * c * c * c;
}

// Only the colour is scaled, while alpha stays fixed: at yaw 90 the default blue (0.2, 0.4, 1)
// drops to (0.03, 0.06, 0.15). A pool whose beacon or material is unset is skipped, so either may
// be left out.
void BeaconPools::lateUpdate() {
  auto light = [](engine::Object* beacon, engine::Material* pool, const Vec3& color) {
    if (!beacon || !pool) return;
    // Strong alpha: the glow's soft edge reaches well out on the road before it fades.
    pool->color = Vec4(color * Flare(beacon->localEulerAngles().y), 1.6f);
  };
  light(blueBeacon, bluePool.get(), blueColor);
  light(redBeacon, redPool.get(), redColor);
}

// Goes through the resource manager when there is one, and otherwise straight to the assets, so a
// copy can also be built without it.
std::shared_ptr<engine::AudioClip> sirenClip() {
  if (ResManager::Instance) return ResManager::Instance->LoadPrefabAs<engine::AudioClip>("sounds/siren");
  return engine::Assets::loadAs<engine::AudioClip>("sounds/siren");
}

// `night` is captured by value, so the prefab stays valid after this call returns. Materials are
// made inside the builder, so recolouring one car's pools leaves other copies alone.
engine::Prefab policeCarTemplate(bool night) {
  return {"PoliceCar", [night](World& w) {
            Object* root = w.create("PoliceCar");
            root->setTag(Tag::Police);  // on layer 0: its own lane rays pass through it
            auto* rb = root->add<engine::Rigidbody>();
            rb->setKinematic(true);
            rb->setUseGravity(false);
            // Centred at 0.72 and 1.45 high, the box runs from about the ground to 1.445, just
            // under the roof's top; the light bar stays outside it.
            root->add<engine::BoxCollider>(Vec3(1.9f, 1.45f, 4.6f), Vec3(0, 0.72f, 0));

            auto paint = material(engine::ShaderKind::Lit, Vec4(1), 0.6f);
            auto lamps = material(engine::ShaderKind::Unlit, Vec4(1));
            Object* body = w.create("Body", root);
            // The list is in submesh order, paint then lamps; swapped, the bodywork would be unlit
            // and the lamps shaded.
            body->add<engine::MeshRenderer>(saloonBody(), lamps)->setSharedMaterials({paint, lamps});
            Object* blue = beacon(w, "BlueLight", body, Vec3(-0.36f, 1.62f, -0.3f), Vec4(0.1f, 0.2f, 0.75f, 1),
                                  Vec4(0.25f, 0.45f, 1.0f, 1), 0);
            // A quarter turn from the blue one: while both turn at the same rate, one pool peaks
            // as the other is at its dimmest.
            Object* red = beacon(w, "RedLight", body, Vec3(0.36f, 1.62f, -0.3f), Vec4(0.7f, 0.06f, 0.06f, 1),
                                 Vec4(1.0f, 0.18f, 0.12f, 1), 90);

            auto wheelMesh = axle();
            auto rubber = material(engine::ShaderKind::Lit, Vec4(1), 0.1f);
            Object* front = meshObject(w, "Wheel1", wheelMesh, rubber, root);
            // The height equals the tyre's radius, so the wheels touch y 0. The mesh is centred on
            // its axle, so turning the object about x rolls both wheels in place.
            front->setLocalPosition(Vec3(0, 0.36f, 1.42f));
            Object* rear = meshObject(w, "Wheel2", wheelMesh, rubber, root);
            rear->setLocalPosition(Vec3(0, 0.36f, -1.38f));

            // At night its headlights and beacons light the road.
            if (night) {
              Object* head = w.create("HeadLights", body);
              engine::MeshBuilder beams;
              for (float x : {-0.62f, 0.62f})
                beams.add(beamOnRoad(x, 2.5f, 26, 1.2f, 6), engine::Mat4(1), Vec4(1, 0.95f, 0.8f, 0.55f));
              meshObject(w, "Beams", beams.build(), mat::beam(), head);
              // Called once per pool: each needs its own material, because BeaconPools writes a
              // different colour into each every frame.
              auto poolMaterial = [] {
                auto m = std::make_shared<engine::Material>(engine::ShaderKind::Additive, Vec4(1));
                m->mainTexture = tex::radialGlow();
                m->doubleSided = true;
                m->renderOrder = 1;
                return m;
              };
              auto* pools = root->add<BeaconPools>();
              pools->blueBeacon = blue;
              pools->redBeacon = red;
              pools->bluePool = poolMaterial();
              pools->redPool = poolMaterial();
              Object* glow = w.create("BeaconPools", root);
              auto pool = std::make_shared<engine::Mesh>(engine::shapes::plane(13, 16));
              meshObject(w, "Blue", pool, pools->bluePool, glow)->setLocalPosition(Vec3(-2, 0.04f, -0.3f));
              // The pools are 13 wide and centred at -2 and 2, so they overlap from x -4.5 to 4.5;
              // the extra 0.005 of height keeps them from flickering in the same plane.
              meshObject(w, "Red", pool, pools->redPool, glow)->setLocalPosition(Vec3(2, 0.045f, -0.3f));
            }

            // The source is only set up here; PoliceCar receives it below as `audio`.
            auto* siren = root->add<engine::AudioSource>();
            siren->setClip(sirenClip());
            siren->setLoop(true);
            siren->setVolume(0.7f);
            siren->setSpatialBlend(1);
            siren->setMinDistance(12);
            siren->setMaxDistance(250);

            // The lane rig stands on its own: it follows the car along the road but keeps
            // the lanes' x while the car moves across them.
            Object* lanes = w.create("PoliceLanes");
            std::vector<Object*> origins;
            auto centres = laneCentres();
            // The index is the lane number, so `roadWays` must keep the order of the centres.
            // Centres past the fourth are ignored.
            for (size_t i = 0; i < 4; ++i) {
              Object* o = w.create("Lane" + std::to_string(i), lanes);
              o->setLocalPosition(Vec3(centres[i], 0.7f, 0));
              origins.push_back(o);
            }

            // `player` is left unset here; whoever places the car must supply it before the chase,
            // as PoliceDispatch does.
            auto* police = root->add<PoliceCar>();
            police->road = lanes;
            police->body = body;
            police->Wheel1 = front;
            police->Wheel2 = rear;
            police->BlueLight = blue;
            police->RedLight = red;
            police->roadWays = origins;
            police->speed = 20;
            police->angle = 8;
            police->angleSpeed = 6;
            police->audio = siren;
            // Only the car's root is returned; the lane rig is a separate root, reached through
            // `road`.
            return root;
          }};
}

}  // namespace game::content
