#include "game/content/race_scene.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "game/content/car_templates.h"
#include "game/content/headlights_on.h"
#include "game/content/materials.h"
#include "game/content/mesh_kit.h"
#include "game/content/police_dispatch.h"
#include "game/content/police_template.h"
#include "game/content/road_layout.h"
#include "game/content/road_segment.h"
#include "game/content/scenery.h"
#include "game/content/time_pickup.h"
#include "game/core/art_cache.h"
#include "game/core/res_manager.h"
#include "game/profile/map_manager.h"
#include "game/race/game_play.h"
#include "game/race/input_system.h"
#include "game/race/replay/ghost_car.h"
#include "game/race/road_triggers.h"
#include "game/race/skidmarks.h"
#include "game/screens/race/race_screens.h"
#include "game/traffic/layers.h"
#include "game/traffic/police_car.h"
#include "game/traffic/pool_w.h"
#include "game/traffic/road_setting.h"
#include "game/traffic/spawn_parent.h"

namespace game::content {

using engine::MeshBuilder;
using engine::Object;
using engine::Vec3;
using engine::Vec4;
namespace shapes = engine::shapes;

namespace {

// m/s down the road (about 100 km/h in a chase view, 78 in the cockpit's): above it the far
// row of spawn points works.
constexpr float kFarRowAbove = 28;

void applyLook(engine::World& w, const Theme& th) {
  engine::RenderSettings& rs = engine::RenderSettings::current();
  rs = engine::RenderSettings{};
  rs.ambientLight = th.ambient;
  rs.fog = true;
  rs.fogMode = th.fogMode;
  rs.fogColor = th.fog;
  rs.fogStart = th.fogStart;
  rs.fogEnd = th.fogEnd;
  rs.fogDensity = th.fogDensity;
  rs.skyColor = th.zenith;
  rs.horizonColor = th.horizon;
  // The door mirrors glimpse this map's sky over its road, as bright as its light makes them.
  engine::Vec3 lit = th.ambient;
  for (const Theme::Sun& s : th.lights) lit += s.color * s.intensity * 0.6f;
  const float light = std::clamp((lit.x + lit.y + lit.z) / 3.0f, 0.0f, 1.0f);
  tex::MirrorLook mirror;
  mirror.skyTop = th.zenith;
  mirror.skyLow = th.horizon;
  mirror.road = th.asphalt * (0.3f + 0.9f * light);
  mirror.verge = Vec3(th.groundFar) * (0.3f + 0.9f * light);
  mirror.light = light;
  setDoorMirrorLook(mirror);
  int i = 0;
  for (const Theme::Sun& s : th.lights) {
    Object* o = w.create("Sun" + std::to_string(i++));
    o->setEulerAngles(s.angles);
    o->add<engine::Light>(s.color, s.intensity);
  }
}

// What travels with the car: plain ground and a plain carriageway out to the horizon round
// the detailed road (not under it: nothing is drawn twice where the segments lie), and the
// map's far backdrop.
struct Backdrop {
  std::shared_ptr<engine::Mesh> flat;
  // The horizon rings the car, so its centre is near it: it draws after the nearer scenery that
  // hides most of it. One late copy of each of the backdrop's materials, by piece.
  std::vector<std::shared_ptr<engine::Material>> late;
};

std::shared_ptr<const Backdrop> makeBackdrop(const Theme& th) {
  auto out = std::make_shared<Backdrop>();
  // The detailed road and roadside always cover x within kRoadsideEnd and z from two
  // segments behind the car to the shortest stretch of road ahead.
  const float back = -2 * kSegmentLength, ahead = (kSegmentCount - 5) * kSegmentLength, far = 500;
  const float side = kRoadsideEnd - 1;
  MeshBuilder b;
  auto patch = [&](float x0, float x1, float z0, float z1, float y, const Vec4& c) {
    b.add(shapes::plane(x1 - x0, z1 - z0), at({(x0 + x1) * 0.5f, y, (z0 + z1) * 0.5f}), c);
  };
  patch(-far, far, ahead, far, -0.3f, th.groundFar);
  patch(-far, far, -far, back, -0.3f, th.groundFar);
  patch(-far, -side, back, ahead, -0.3f, th.groundFar);
  patch(side, far, back, ahead, -0.3f, th.groundFar);
  const Vec4 asphalt(th.asphalt * 0.9f, 1);
  patch(-kRoadHalfWidth, kRoadHalfWidth, ahead, far, -0.12f, asphalt);
  patch(-kRoadHalfWidth, kRoadHalfWidth, -far, back, -0.12f, asphalt);
  out->flat = b.build();
  std::map<const engine::Material*, std::shared_ptr<engine::Material>> copies;
  for (const Piece& p : th.backdrop) {
    auto& late = copies[p.material.get()];
    if (!late) {
      late = std::make_shared<engine::Material>(*p.material);
      late->renderOrder = 1;
    }
    out->late.push_back(late);
  }
  return out;
}

void buildBackdrop(engine::World& w, Object* parent, int map, const Theme& th) {
  auto art = ArtCache::shared().get<const Backdrop>("race/backdrop/" + std::to_string(map), [&th] { return makeBackdrop(th); });
  Object* backdrop = w.create("Backdrop", parent);
  backdrop->setLocalPosition(Vec3(-kStartX, 0, 0));
  Object* ground = w.create("FarGround", backdrop);
  ground->add<engine::MeshRenderer>(art->flat, mat::matte());
  for (size_t i = 0; i < th.backdrop.size(); ++i) {
    Object* o = w.create("Horizon", backdrop);
    o->add<engine::MeshRenderer>(th.backdrop[i].mesh, art->late[i]);
  }
}

std::shared_ptr<engine::AudioClip> clip(const std::string& name) {
  if (ResManager::Instance) return ResManager::Instance->LoadPrefabAs<engine::AudioClip>(name);
  return engine::Assets::loadAs<engine::AudioClip>(name);
}

}  // namespace

void buildRaceScene(engine::World& w, int map) {
  const std::shared_ptr<const Theme> scenery = theme(map);
  const Theme& th = *scenery;
  const bool twoWay = MapManager::Instance && MapManager::Instance->currentMap &&
                      MapManager::Instance->currentMap->type == ModeType::Two;
  applyLook(w, th);
  engine::PhysicsWorld::of(w).ignoreLayerCollision(kRoadTriggerLayer, Layer::Traffic);

  // The road loop.
  const RoadKit kit = roadKit(th, twoWay);
  Object* road = w.create("Road");
  road->setPosition(Vec3(0, 0, kRoadStartZ));
  auto* setting = road->add<RoadSetting>();
  for (int i = 0; i < kSegmentCount; ++i) setting->roads.push_back(buildSegment(w, road, i, kit, th));
  setting->roadWay.assign(kLanes.begin(), kLanes.end());
  setting->distance = kLoopLength;
  setting->b = false;

  // The start line and what the rules place from it.
  Object* anchor = w.create("GamePlay");
  anchor->setPosition(Vec3(kStartX, 0, kStartZ));
  auto* play = anchor->add<GamePlay>();
  play->openAiCarLight = th.carLights;
  play->roads = road;
  play->roadWay = setting->roadWay;
  Object* chase = w.create("CameraFollow3");
  chase->setPosition(Vec3(kStartX, 7, kStartZ - 8.05f));
  chase->setEulerAngles(Vec3(30, 0, 0));
  play->CameraFollow3 = chase;
  Object* overtake = w.create("TirggerScoreCar");
  overtake->setPosition(Vec3(kStartX, 1, kStartZ));
  overtake->add<engine::BoxCollider>(Vec3(9, 2.5f, 7), Vec3(0), true);
  overtake->add<TriggerScore>();
  play->TirggerScoreCar = overtake;
  if (th.carLights) anchor->add<HeadlightsOn>();

  // The spawner, level with the car: spawn points ahead in every lane, the recycling volume
  // behind, the time pickups ahead, and the backdrop.
  Object* spawnAt = w.create("SpawnParent");
  spawnAt->setPosition(Vec3(kStartX, 0, kStartZ));
  auto* spawner = spawnAt->add<SpawnParent>();
  spawner->setEnabled(false);
  // Density: the road ahead already populated when the run starts; the points ahead working
  // while the player closes on the traffic (12 m/s), those behind while it is no faster than the
  // quicker cars (they then overtake it); cars out of reach ahead handed back.
  spawner->prefill = {38, 60, 82, 104, 126, 148};
  spawner->aheadAbove = 12.5f;
  spawner->behindBelow = 15;
  spawner->farAhead = 240;
  spawner->farAheadSlow = 150;
  play->spawnParent = spawner;
  // Ahead, far enough to come out of the haze, and behind (out of the driver's sight, in front
  // of the recycling volume) for traffic that overtakes a slow player. A second row ahead, 30 m
  // further, works only while the player is well above the traffic's pace: a fast player passes
  // the cars quickly and would otherwise see the road thin out ahead (twice the cars coming,
  // spread along the road, the cap of cars spent in front of it). The nearer row and the points
  // behind come first, the farther row after.
  struct Point {
    const char* name;
    float z;
    bool behind;
    float onlyAbove;
  };
  const std::vector<std::vector<Point>> rows = {{{"SpawnCar", 170, false, 0}, {"SpawnCarBehind", -36, true, 0}},
                                                 {{"SpawnCarFar", 200, false, kFarRowAbove}}};
  for (const std::vector<Point>& row : rows)
    for (int lane = 0; lane < 4; ++lane)
      for (const Point& at : row) {
        Object* point = w.create(at.name + std::to_string(lane), spawnAt);
        point->setLocalPosition(Vec3(kLanes[static_cast<size_t>(lane)] - kStartX, 0, at.z));
        point->add<engine::BoxCollider>(Vec3(3, 3, 14), Vec3(0, 1.5f, 0), true);
        auto* spawn = point->add<SpawnCar>();
        spawn->way = static_cast<Way>(lane);
        spawn->behind = at.behind;
        spawn->onlyAbove = at.onlyAbove;
      }
  Object* hide = w.create("TriggerHideCar", spawnAt);
  hide->setLocalPosition(Vec3(-kStartX, 1.5f, -45));
  hide->add<engine::BoxCollider>(Vec3(kBarrierX * 2 + 4, 6, 4), Vec3(0), true);
  hide->add<TriggerHideCar>();
  Object* pickups = w.create("SpawnTime", spawnAt);
  pickups->setLocalPosition(Vec3(-kStartX, 0, 150));
  auto* timeSpawner = pickups->add<SpawnTime>();
  timeSpawner->addTime = timePickupTemplate();
  timeSpawner->setEnabled(false);
  buildBackdrop(w, spawnAt, map, th);

  // Tyre marks, laid in world space.
  Object* marks = w.create("Skidmarks");
  // Rubber on asphalt: a dark, see-through smear rather than a painted black stripe.
  auto marksMat = std::make_shared<engine::Material>(engine::ShaderKind::UnlitTransparent, Vec4(0.04f, 0.04f, 0.045f, 0.42f));
  marksMat->doubleSided = true;
  marksMat->renderOrder = -2;
  marks->add<engine::MeshRenderer>(std::make_shared<engine::Mesh>(), marksMat);
  auto* skidSound = marks->add<engine::AudioSource>();
  skidSound->setClip(clip("sounds/skid"));
  skidSound->setLoop(true);
  skidSound->setVolume(0.6f);
  marks->add<Skidmarks>()->audio = skidSound;

  w.create("PoolW")->add<PoolW>();

  // The police car, parked behind the start line in the right lane until the run starts.
  if (th.police) {
    Object* police = w.instantiate(policeCarTemplate(th.carLights), Vec3(kLanes[3], 0, kStartZ - 30), engine::kIdentity);
    auto* chaser = police->get<PoliceCar>();
    chaser->setEnabled(false);
    anchor->add<PoliceDispatch>()->police = chaser;
  }

  w.create("InputSystem")->add<InputSystem>();
  // The best run's ghost, where the mode and the setting have one.
  w.create("GhostCar")->add<GhostCar>();
  buildRaceScreens(w);
}

}  // namespace game::content
