#include "game/content/showroom.h"

#include <cmath>
#include <memory>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "game/content/car_templates.h"
#include "game/content/materials.h"
#include "game/screens/race/camera_move.h"
#include "game/screens/race/camera_rotate.h"
#include "game/ui/anim/car_container_rotate.h"

namespace game::content {

using engine::Mat4;
using engine::MeshBuilder;
using engine::Object;
using engine::Vec3;
using engine::Vec4;
namespace shapes = engine::shapes;

namespace {

constexpr float kStandRadius = 3.3f;
constexpr float kStandHeight = 0.22f;
const Vec3 kOrbitCentre(0, 0.75f, 0);

Object* meshObject(engine::World& w, const char* name, Object* parent, std::shared_ptr<engine::Mesh> mesh,
                   std::shared_ptr<engine::Material> material, const Vec3& at = Vec3(0)) {
  Object* o = w.create(name, parent);
  o->setLocalPosition(at);
  o->add<engine::MeshRenderer>(std::move(mesh), std::move(material));
  return o;
}

// The hall: a dark polished floor with a faint ring pattern, a curved wall and ceiling strips.
void buildHall(engine::World& w, Object* root) {
  MeshBuilder floor;
  floor.add(shapes::plane(80, 80), Mat4(1), Vec4(0.075f, 0.08f, 0.095f, 1));
  // Rings in the floor round the stand, fading outward.
  for (int i = 0; i < 5; ++i) {
    float r = kStandRadius + 1.2f + static_cast<float>(i) * 1.6f;
    float k = 0.22f - 0.035f * static_cast<float>(i);
    floor.add(shapes::ring(r, r + 0.05f, 96), engine::trs(Vec3(0, 0.004f, 0), engine::euler(90, 0, 0)),
              Vec4(0.3f + k, 0.36f + k, 0.46f + k, 1));
  }
  meshObject(w, "Floor", root, floor.build(), mat::glossy());

  // The wall: a tall open cylinder seen from inside, darker toward the top.
  auto wallMat = std::make_shared<engine::Material>(engine::ShaderKind::Unlit, Vec4(1));
  wallMat->doubleSided = true;
  MeshBuilder wall;
  wall.add(shapes::cylinder(24, 4, 64, false), engine::trs(Vec3(0, 2, 0)), Vec4(0.13f, 0.15f, 0.2f, 1));
  wall.add(shapes::cylinder(24, 8, 64, false), engine::trs(Vec3(0, 8, 0)), Vec4(0.06f, 0.07f, 0.1f, 1));
  meshObject(w, "Wall", root, wall.build(), wallMat);
  // A glowing band along the foot of the wall and light strips above, for depth.
  MeshBuilder glow;
  glow.add(shapes::cylinder(23.9f, 0.12f, 64, false), engine::trs(Vec3(0, 0.5f, 0)), Vec4(0.25f, 0.55f, 1, 0.8f));
  for (int i = 0; i < 12; ++i) {
    float a = static_cast<float>(i) * 30.0f;
    glow.add(shapes::quad(0.35f, 7), engine::trs(Vec3(std::sin(a * engine::kDeg2Rad), 0, std::cos(a * engine::kDeg2Rad)) * 23.8f +
                                                     Vec3(0, 6, 0),
                                                 engine::euler(0, a, 0)),
             Vec4(0.55f, 0.7f, 1, 0.35f));
  }
  auto glowMat = mat::glow();
  meshObject(w, "WallLights", root, glow.build(), glowMat);
}

// The stand: a raised disc with a chrome rim and a light ring, turning slowly with the car.
Object* buildStand(engine::World& w, Object* root) {
  Object* container = w.create(kShowroomCarContainer, root);
  MeshBuilder base;
  base.add(shapes::cylinder(kStandRadius + 0.25f, 0.08f, 72), engine::trs(Vec3(0, 0.04f, 0)), Vec4(0.12f, 0.13f, 0.15f, 1));
  meshObject(w, "StandBase", container, base.build(), mat::glossy());
  MeshBuilder ring;
  ring.add(shapes::ring(kStandRadius + 0.05f, kStandRadius + 0.2f, 96), engine::trs(Vec3(0, 0.085f, 0), engine::euler(90, 0, 0)),
           Vec4(0.35f, 0.7f, 1, 0.9f));
  meshObject(w, "StandGlow", container, ring.build(), mat::glow());

  Object* turntable = w.create("Turntable", container);
  turntable->add<CarContainerRotate>()->speed = 9;
  MeshBuilder disc;
  disc.add(shapes::cylinder(kStandRadius, kStandHeight, 72), engine::trs(Vec3(0, kStandHeight * 0.5f, 0)),
           Vec4(0.2f, 0.21f, 0.24f, 1));
  disc.add(shapes::cylinder(kStandRadius + 0.02f, 0.03f, 72), engine::trs(Vec3(0, kStandHeight - 0.05f, 0)), col::chrome);
  // Spokes in the top so the turning shows.
  for (int i = 0; i < 8; ++i)
    disc.add(shapes::box({0.06f, 0.01f, kStandRadius * 0.9f}),
             engine::trs(Vec3(0, kStandHeight + 0.003f, 0), engine::euler(0, static_cast<float>(i) * 22.5f, 0)),
             Vec4(0.3f, 0.32f, 0.36f, 1));
  meshObject(w, "StandTop", turntable, disc.build(), mat::glossy());
  Object* stand = w.create(kShowroomStand, turntable);
  stand->setLocalPosition(Vec3(0, kStandHeight, 0));
  return container;
}

void buildLights(engine::World& w, Object* root) {
  auto& rs = engine::RenderSettings::current();
  rs = engine::RenderSettings{};
  rs.fog = false;
  rs.ambientLight = Vec3(0.34f, 0.36f, 0.42f);
  rs.skyColor = Vec3(0.05f, 0.06f, 0.09f);
  rs.horizonColor = Vec3(0.1f, 0.12f, 0.17f);
  struct LightAt {
    const char* name;
    Vec3 euler, color;
    float intensity;
  };
  // Key from the front left and above, a cool fill from the right, a rim from behind. The car
  // brings its own soft top light.
  const LightAt lights[] = {{"KeyLight", {42, 155, 0}, {1, 0.97f, 0.92f}, 1.05f},
                            {"FillLight", {18, -70, 0}, {0.6f, 0.72f, 1}, 0.45f},
                            {"RimLight", {30, 10, 0}, {0.9f, 0.85f, 1}, 0.5f}};
  for (const LightAt& l : lights) {
    Object* o = w.create(l.name, root);
    o->setEulerAngles(l.euler);
    o->add<engine::Light>(l.color, l.intensity);
  }
}

// A point of a path: placed, looking past the car's middle so that the car sits left of the
// screen's centre, clear of the page's value panel.
Object* anchor(engine::World& w, Object* parent, const char* name, const Vec3& at) {
  Object* o = w.create(name, parent);
  o->setPosition(at);
  const Vec3 dir = glm::normalize(kOrbitCentre - at);
  const Vec3 right = glm::normalize(glm::cross(Vec3(0, 1, 0), dir));
  o->setRotation(engine::lookRotation(kOrbitCentre + right * 2.2f - at));
  return o;
}

void buildCameras(engine::World& w, Object* root) {
  Object* centre = w.create("CamTarget", root);
  centre->setPosition(kOrbitCentre);

  // The orbit camera, from the front left, a little above the car.
  Object* camObj = w.create("ShowroomCamera", root);
  camObj->setTag("MainCamera");
  auto* cam = camObj->add<engine::Camera>();
  cam->fieldOfView = 34;
  cam->nearClip = 0.1f;
  cam->farClip = 120;
  auto* orbit = camObj->add<CameraRotate>();
  orbit->targetObject = centre;
  orbit->averageDistance = 12.5f;
  orbit->xSpeed = 120;
  orbit->ySpeed = 60;
  orbit->yMinLimit = 3;
  orbit->yMaxLimit = 38;
  orbit->rotateOnOff = 3;
  orbit->offsetX = -2.2f;  // the car sits left of centre, clear of the value panel
  orbit->offsetY = 0;
  const engine::Quat start = engine::euler(13, 152, 0);
  camObj->setRotation(start);
  camObj->setPosition(kOrbitCentre - start * Vec3(0, 0, orbit->averageDistance) + start * Vec3(-orbit->offsetX, 0, 0));
  // The paint viewpoint: lower and closer, the car left of the paint panel.
  const engine::Quat side = engine::euler(9, 118, 0);
  Object* paintView = w.create("PaintView", root);
  paintView->setRotation(side);
  paintView->setPosition(kOrbitCentre - side * Vec3(0, 0, 10.5f) + side * Vec3(2.4f, 0, 0));
  orbit->bodyColor = paintView;

  // The wander camera and its three sweeps round the car.
  Object* wander = w.create("WanderCamera", root);
  auto* wcam = wander->add<engine::Camera>();
  wcam->fieldOfView = 42;
  wcam->nearClip = 0.1f;
  wcam->farClip = 120;
  wcam->depth = 1;
  auto* move = wander->add<CameraMove>();
  move->currentCamera = wander;
  auto overlay = std::make_shared<engine::Material>(engine::ShaderKind::UnlitTransparent, Vec4(0, 0, 0, 0));
  overlay->renderOrder = 1000;
  overlay->doubleSided = true;
  Object* fade = meshObject(w, "Fade", wander, std::make_shared<engine::Mesh>(shapes::quad(3, 2)), overlay, Vec3(0, 0, 0.4f));
  fade->setLocalRotation(engine::kIdentity);
  move->mat = overlay;
  Object* paths = w.create("WanderPaths", root);
  const Vec3 ends[][2] = {{{8.0f, 1.6f, 6.5f}, {-8.0f, 1.6f, 6.5f}},
                          {{-9.5f, 3.6f, -2.0f}, {-3.5f, 2.0f, -9.5f}},
                          {{7.5f, 5.5f, -7.5f}, {9.0f, 2.4f, 4.0f}}};
  for (const auto& e : ends)
    move->points.push_back({Vec4(1), anchor(w, paths, "PathStart", e[0]), anchor(w, paths, "PathEnd", e[1]), 0.45f});
  wander->setActive(false);
}

}  // namespace

void buildShowroom(engine::World& world) {
  setDoorMirrorLook({});  // the hall's cars glimpse a clear day, whatever map was raced last
  Object* root = world.create("Showroom");
  buildLights(world, root);
  buildHall(world, root);
  buildStand(world, root);
  buildCameras(world, root);
}

}  // namespace game::content
