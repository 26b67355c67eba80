#include "game/content/car_templates.h"

#include <memory>
#include <string>

#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "game/content/car_body.h"
#include "game/content/car_styles.h"
#include "game/content/cockpit.h"
#include "game/content/materials.h"
#include "game/content/mesh_kit.h"
#include "game/content/mirror.h"
#include "game/content/motorcycle.h"
#include "game/content/textures.h"
#include "game/core/art_cache.h"
#include "game/core/res_manager.h"
#include "game/core/tag.h"
#include "game/profile/car_manager.h"
#include "game/race/hand_ani_controller.h"
#include "game/race/impact_sparks.h"
#include "game/race/line_car_audio.h"
#include "game/race/line_car_control.h"
#include "game/race/play_share.h"
#include "game/race/road_triggers.h"
#include "game/race/simple_color_correction.h"
#include "game/race/skidmarks.h"
#include "game/race/speed_lens.h"
#include "game/race/start_camera_ani.h"
#include "game/race/wind_noise.h"

namespace game::content {

using engine::Mat4;
using engine::MeshBuilder;
using engine::Object;
using engine::Quat;
using engine::Vec3;
using engine::Vec4;
namespace shapes = engine::shapes;

namespace {

// The position and rotation are local to the parent, so the same numbers mean different things
// under Body, which moves with the lean, and under the root, which does not.
Object* child(engine::World& w, const char* name, Object* parent, const Vec3& pos = Vec3(0),
              const Quat& rot = engine::kIdentity) {
  Object* o = w.create(name, parent);
  o->setLayer(kPlayerCarLayer);
  o->setLocalPosition(pos);
  o->setLocalRotation(rot);
  return o;
}

Object* meshChild(engine::World& w, const char* name, Object* parent, std::shared_ptr<engine::Mesh> mesh,
                  std::shared_ptr<engine::Material> m, const Vec3& pos = Vec3(0)) {
  Object* o = child(w, name, parent, pos);
  o->add<engine::MeshRenderer>(std::move(mesh), std::move(m));
  return o;
}

// One material for every car's door mirrors: the scene sets the look it glimpses.
std::shared_ptr<engine::Material> doorMirrorGlass() {
  return ArtCache::shared().get<engine::Material>("car/door-mirror-glass", [] {
    auto g = std::make_shared<engine::Material>(engine::ShaderKind::Unlit);
    g->mainTexture = tex::mirrorGlass();
    return g;
  });
}

// The camera's pitch down the road from each anchor, degrees.
Quat pitch(float deg) { return engine::euler(deg, 0, 0); }

// Prefers the car manager's current figure, which is read once per build, so the dial marks stay
// as they were if the speed changes later. Without a manager, or with an id outside its list or an
// empty slot, the table answers, and the clamp keeps the index inside it: id 12 reads entry 9,
// 235.
float dialTopSpeed(int id) {
  if (CarManager* cars = CarManager::Instance)
    if (id >= 0 && id < static_cast<int>(cars->cars.size()) && cars->cars[static_cast<size_t>(id)])
      return cars->cars[static_cast<size_t>(id)]->CurrentMaxSpeed();
  static constexpr float kBase[kCarCount] = {140, 150, 160, 165, 170, 185, 200, 210, 220, 235};
  return kBase[std::clamp(id, 0, kCarCount - 1)];
}

// Goes through the resource manager when one exists and straight to the assets otherwise, so a car
// can also be built where no manager has been set up.
std::shared_ptr<engine::AudioClip> loadClip(const std::string& name) {
  if (ResManager::Instance) return ResManager::Instance->LoadPrefabAs<engine::AudioClip>(name);
  return engine::Assets::loadAs<engine::AudioClip>(name);
}

// Three crossed glow quads: a soft spot that reads from any side.
std::shared_ptr<engine::Mesh> glowBall(float size, const Vec4& color) {
  MeshBuilder b;
  engine::Mesh q = shapes::quad(size, size);
  b.add(q, Mat4(1), color);
  b.add(q, at({0, 0, 0}, {0, 90, 0}), color);
  b.add(q, at({0, 0, 0}, {90, 0, 0}), color);
  return b.build();
}

// A glow quad facing along the car (seen from ahead or behind).
void spot(MeshBuilder& b, const Vec3& at_, float w, float h, const Vec4& color) { b.add(shapes::quad(w, h), at(at_), color); }

// The crossed quads of a flame reaching back along -z from the pipe.
void flameAt(MeshBuilder& b, const Vec3& pipe, float length, const Vec4& color) {
  engine::Mesh q = shapes::quad(0.16f, length);
  // The centre lies 0.45 lengths behind the pipe rather than half, so the flame starts slightly
  // inside it: at length 0.75 the centre is 0.3375 back and the near edge 0.0375 ahead of the
  // pipe's end.
  b.add(q, at(pipe + Vec3(0, 0, -length * 0.45f), {90, 0, 0}), color);
  b.add(q, at(pipe + Vec3(0, 0, -length * 0.45f), {90, 0, 90}), color);
}

Object* build(engine::World& w, int id) {
  const CarStyle& s = carStyle(id);
  const bool moto = id == kMotorcycleId;
  const float maxSpeed = dialTopSpeed(id);

  Object* root = w.create(s.name);
  root->setTag(Tag::Player);
  root->setLayer(kPlayerCarLayer);

  // Physics: a dynamic body kept level, and one solid box.
  auto* rb = root->add<engine::Rigidbody>();
  rb->setMass(moto ? 250.0f : 1200.0f);
  rb->setUseGravity(false);
  rb->setConstraints(engine::constraints::FreezePositionY | engine::constraints::FreezeRotation);
  const float length = moto ? 2.1f : s.length();
  const float width = moto ? 0.7f : s.halfWidthAt(0) * 2;
  const float height = moto ? 1.4f : std::max(s.cabinTopAt(s.eye.z), s.hullTopAt(0)) - 0.1f;
  root->add<engine::BoxCollider>(Vec3(width, height, length), Vec3(0, 0.1f + height * 0.5f, (s.front() + s.rear()) * 0.5f));

  // The engine note.
  auto* engineSource = root->add<engine::AudioSource>();
  engineSource->setVolume(0.75f);
  auto* audio = root->add<LineCarAudio>();
  audio->m_AudioClip = loadClip(moto ? "sounds/engine_loop_moto" : "sounds/engine_loop");
  audio->source = engineSource;
  root->add<WindNoise>()->clip = loadClip("sounds/wind");
  root->add<HandAniController>();
  auto* share = root->add<PlayShare>();
  share->bodyMaterial = mat::paint(s.paint);
  auto* car = root->add<LineCarControl>();

  // The body: everything that leans, bounces and slides back after a crash.
  Object* body = child(w, "Body", root);
  std::vector<Object*> wheels;
  CockpitParts cockpit;
  Vec3 eye = s.eye;
  std::vector<Vec3> heads, tails, pipes, extras;
  if (moto) {
    MotorcycleParts bike = buildMotorcycle(w, root, body, share->bodyMaterial, maxSpeed, kCarCameraFar);
    wheels = bike.wheels;
    cockpit.speedPointer = bike.speedPointer;
    cockpit.gearPointer = bike.gearPointer;
    cockpit.steeringWheel = bike.handlebar;
    cockpit.hands = bike.hands;
    cockpit.backCamera = bike.backCamera;
    car->motoSteeringWheeAngleBC = bike.handlebarRest;
    heads = {bike.headlamp};
    tails = {bike.tailLamp};
    pipes = {bike.exhaust};
  } else {
    const std::shared_ptr<const CarBodyArt> shell = carBodyArt(id);
    const CarBodyArt& art = *shell;
    meshChild(w, "Paint", body, art.paint, share->bodyMaterial);
    meshChild(w, "Trim", body, art.trim, mat::matte());
    meshChild(w, "Chrome", body, art.chrome, mat::glossy());
    meshChild(w, "Lenses", body, art.lamps, mat::selfLit());
    meshChild(w, "Glass", body, art.glass, mat::glass());
    meshChild(w, "DoorMirrorGlass", body, art.mirrorGlass, doorMirrorGlass());
    for (float z : {s.frontAxle, s.rearAxle})
      for (float side : {-1.0f, 1.0f}) {
        Object* wheel = meshChild(w, "Wheel", body, art.wheel, mat::glossy(), Vec3(side * s.track, s.wheelRadius, z));
        wheels.push_back(wheel);
      }
    cockpit = buildCockpit(w, root, body, id, maxSpeed, kCarCameraFar);
    CarLamps lamps = carLamps(s);
    heads = lamps.head;
    tails = lamps.tail;
    pipes = lamps.exhaust;
    extras = lamps.extra;
  }

  // Headlights ("Body/Light"): glows at the lamps and beams on the road ahead.
  Object* headLights = child(w, "Light", body);
  {
    MeshBuilder glows;
    for (const Vec3& h : heads) spot(glows, h + Vec3(0, 0, 0.04f), 0.7f, 0.45f, Vec4(1, 0.97f, 0.85f, 0.9f));
    for (const Vec3& e : extras) spot(glows, e + Vec3(0, 0, 0.04f), 0.55f, 0.55f, Vec4(1, 0.97f, 0.85f, 0.9f));
    meshChild(w, "Glows", headLights, glows.build(), mat::glow());
    MeshBuilder beams;
    float front = moto ? 1.0f : s.front();
    for (const Vec3& h : heads) beams.add(beamOnRoad(h.x, front + 0.2f, 30, 1.2f, 6.5f), Mat4(1), Vec4(1, 0.95f, 0.8f, 0.55f));
    meshChild(w, "Beams", headLights, beams.build(), mat::beam());
  }
  // Brake lights.
  Object* brake = child(w, "BrakeLights", body);
  {
    MeshBuilder glows;
    for (const Vec3& t : tails) spot(glows, t - Vec3(0, 0, 0.04f), 0.6f, 0.36f, Vec4(1, 0.08f, 0.04f, 0.95f));
    meshChild(w, "Glows", brake, glows.build(), mat::glow());
  }
  brake->setActive(false);
  // The nitro flame from the pipes.
  Object* flame = child(w, "Flame", body);
  {
    MeshBuilder f;
    for (const Vec3& p : pipes) {
      flameAt(f, p, 0.75f, Vec4(1, 0.45f, 0.1f, 0.9f));
      flameAt(f, p, 0.35f, Vec4(0.45f, 0.6f, 1, 0.9f));
    }
    meshChild(w, "Fire", flame, f.build(), mat::glow());
  }
  flame->setActive(false);
  // The blob shadow.
  // (Flat in its own mesh: the driving model keeps the object's pitch at zero.)
  Object* shadow = meshChild(w, "Shadow", body,
                             std::make_shared<engine::Mesh>(shapes::plane(width + 0.5f, length + 0.6f)), mat::shadow(),
                             Vec3(0, 0.015f, (s.front() + s.rear()) * 0.5f));

  // A soft light for the showroom; the race hides it.
  Object* showroom = child(w, "Light", root, Vec3(0, 4, 0), engine::euler(60, 30, 0));
  showroom->add<engine::Light>(Vec3(1, 0.97f, 0.92f), 0.35f);

  // Camera anchors and the camera rig.
  // The driver's eye in a car sits a little up and forward of the seat's eye point and looks a
  // little down the road, so the road ahead fills more of the view over the dashboard (the
  // wheel and the hands still in sight at the bottom).
  const Vec3 seatEye = moto ? eye : eye + kDriverEyeLift;
  Object* view0 = child(w, "CameraPoint0", body, seatEye, pitch(moto ? 7.0f : kDriverEyePitch));
  Object* view1 = child(w, "CameraPoint1", root, kChaseView + Vec3(0, moto ? -0.3f : 0.0f, 0), pitch(9));
  Object* view3 = child(w, "CameraPoint3", root, kHighChaseView, pitch(17));
  Object* rig = child(w, "CameraRig", root, view0->localPosition(), view0->localRotation());
  Object* camObj = child(w, "DriverCamera", rig);
  camObj->setTag("MainCamera");
  auto* cam = camObj->add<engine::Camera>();
  cam->fieldOfView = moto ? 64.0f : 62.0f;
  cam->nearClip = 0.08f;
  cam->farClip = kCarCameraFar;
  camObj->add<engine::AudioListener>();
  camObj->add<SpeedLens>()->car = car;
  auto* colour = camObj->add<SimpleColorCorrection>();

  // The opening flight: from ahead of the car round into the chosen view.
  const float nose = moto ? 1.0f : s.front();
  Vec3 startAt(3.4f, 1.5f, nose + 6.5f);
  Object* startCam = child(w, "StartCamera", root, startAt, engine::lookRotation(Vec3(0, 0.8f, 0) - startAt));
  startCam->setTag("MainCamera");
  auto* startLens = startCam->add<engine::Camera>();
  startLens->fieldOfView = 60;
  startLens->nearClip = 0.08f;
  startLens->farClip = kCarCameraFar;
  startLens->depth = 1;
  auto* flight = startCam->add<StartCameraAni>();
  flight->cameraObj = rig;
  Object* a0 = child(w, "StartPath0A", root, Vec3(eye.x, eye.y + 0.1f, nose + 1.6f), pitch(4));
  Object* b0 = child(w, "StartPath0B", body, seatEye, view0->localRotation());
  Object* a1 = child(w, "StartPath1A", root, Vec3(0, 3.4f, -9.0f), pitch(14));
  Object* b1 = child(w, "StartPath1B", root, view1->localPosition(), view1->localRotation());
  flight->cameraPaths = {a0, b0};
  flight->cameraPaths2 = {a1, b1};

  // The skid wheels at the rear tyres' contact patches.
  const float rearX = moto ? 0.04f : s.track;
  Object* skidL = child(w, "SkidLeft", root, Vec3(-rearX, 0, s.rearAxle));
  Object* skidR = child(w, "SkidRight", root, Vec3(rearX, 0, s.rearAxle));
  auto* wheelL = skidL->add<LineWheel>();
  auto* wheelR = skidR->add<LineWheel>();

  // Near-contact sensors round the nose and along the flanks, each with its spark.
  std::vector<TriggerStar*> sensors;
  auto spark = glowBall(0.7f, Vec4(1, 0.85f, 0.4f, 1));
  struct SensorAt {
    const char* name;
    Vec3 centre, size;
  };
  const float hw = width * 0.5f;
  const SensorAt sensorsAt[] = {{"SensorFrontLeft", {-(hw + 0.2f), 0.7f, nose - 0.1f}, {0.8f, 1.0f, 1.4f}},
                                {"SensorFrontRight", {hw + 0.2f, 0.7f, nose - 0.1f}, {0.8f, 1.0f, 1.4f}},
                                {"SensorLeft", {-(hw + 0.35f), 0.7f, -0.4f}, {0.7f, 1.0f, length * 0.55f}},
                                {"SensorRight", {hw + 0.35f, 0.7f, -0.4f}, {0.7f, 1.0f, length * 0.55f}}};
  for (const SensorAt& sa : sensorsAt) {
    Object* sensor = w.create(sa.name, root);
    sensor->setLocalPosition(sa.centre);
    sensor->add<engine::BoxCollider>(sa.size, Vec3(0), true);
    auto* star = sensor->add<TriggerStar>();
    Object* marker = w.create("Spark", sensor);
    marker->add<engine::MeshRenderer>(spark, mat::glow());
    star->go = marker;
    sensors.push_back(star);
  }

  // Sparks for crashes and bumps (the burst lives in world space once the race starts).
  Object* sparkObj = w.create("ImpactSparks", root);
  sparkObj->add<engine::MeshRenderer>(std::make_shared<engine::Mesh>(), mat::glow());
  auto* sparks = sparkObj->add<ImpactSparks>();

  // The driving model's references.
  car->isMoto = moto;
  car->cameraTransform = camObj;
  car->cameraFollow1 = view0;
  car->cameraFollow2 = view1;
  car->cameraFollow3 = view3;
  car->cameraContnier = rig;
  car->simpleColorCorrection = colour;
  car->carCamera = cam;
  car->startCameraAni = flight;
  car->backCamera = cockpit.backCamera;
  car->shadowTran = shadow;
  car->ts = sensors;
  car->Body = body;
  car->rearLight = brake;
  car->fontLight = headLights;
  car->leftSkid = wheelL;
  car->rightSkid = wheelR;
  car->wheelMesh = wheels;
  car->steeringWheel = cockpit.steeringWheel;
  car->speedPointer = cockpit.speedPointer;
  car->gearPointer = cockpit.gearPointer;
  car->flame = flame;
  car->impactSparks = sparks;
  car->maxSteerAngle = 45;
  car->pitch = moto ? 0.45f : 0.25f + 0.02f * static_cast<float>(id);
  // A quick lift and settle of the body as the clutch comes back in.
  car->bodyAnimationCurve = engine::AnimationCurve::smooth({{0, 0}, {0.22f, 0.028f}, {0.55f, -0.01f}, {0.8f, 0.004f}, {1, 0}});
  return root;
}

}  // namespace

Vec3 driverEye(int id) { return carStyle(id).eye; }

engine::Vec4 carTemplateColor(int id) { return carStyle(id).paint; }

engine::Prefab carTemplate(int id) {
  // The lambda keeps the id by value and looks the style up again when it runs, so the prefab can
  // outlive this call.
  return engine::Prefab{carStyle(id).name, [id](engine::World& w) { return build(w, id); }};
}

// The position in the list equals the car id, so callers can index it directly as long as the loop
// runs from 0 without gaps.
std::vector<engine::Prefab> carTemplates() {
  std::vector<engine::Prefab> out;
  for (int id = 0; id < kCarCount; ++id) out.push_back(carTemplate(id));
  return out;
}

void setDoorMirrorLook(const tex::MirrorLook& look) { doorMirrorGlass()->mainTexture = tex::mirrorGlass(look); }

}  // namespace game::content
