// The race scenes "Play0" to "Play3": the road loop joins up, the lane table, the barriers,
// the spawn points and the anchor are in place, each map looks like itself, and the road
// paints its centre line for the two-way mode.
#include <algorithm>
#include <map>
#include <set>

#include "content_fixture.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/texture.h"
#include "game/content/race_scene.h"
#include "game/content/road_layout.h"
#include "game/core/tag.h"
#include "game/profile/set_manager.h"
#include "game/race/road_triggers.h"
#include "game/race/skidmarks.h"
#include "game/screens/race/game_info_view_presenter.h"
#include "game/screens/race/game_view_presenter.h"
#include "game/screens/race/over_view_presenter.h"
#include "game/traffic/pool_w.h"
#include "game/traffic/road_setting.h"
#include "game/traffic/spawn_parent.h"

namespace content_test {
namespace {

// Loads the real race scenes through the fixture's race() and inspects what was built, starting
// from the static Instance pointers of the road, the race and the screens. The EveryMap cases run
// once per map index and check structure common to the maps, while the plain ContentTest cases
// compare maps, modes or settings with one another. Those load one scene, read it, then load the
// next, so objects such as the car are looked up again after race(). Distances run along z and
// lanes spread over x.
class EveryMap : public ContentTest, public ::testing::WithParamInterface<int> {};

// The segment's length: how far its asphalt reaches along the road.
float lengthOf(Object* segment) {
  for (Object* ch : segment->children())
    if (ch->name() == "Asphalt") return ch->get<engine::MeshRenderer>()->mesh->bounds().size().z;
  // A segment without asphalt counts as 0 long, so the joint check fails if the next segment
  // stands anywhere further along.
  return 0;
}

// Joints are checked pairwise, and the closing joint through the total. Five segments of 100 would
// have to stand at z = 0, 100, 200, 300 and 400, and road->distance would have to be 500, so that
// the first, moved on by that much, lands right behind the last.
TEST_P(EveryMap, BuildsAClosedRoadLoopWithItsLaneTable) {
  race(GetParam());
  auto* road = game::RoadSetting::Instance;
  ASSERT_NE(road, nullptr);
  ASSERT_GE(road->roads.size(), 5u);
  EXPECT_FALSE(road->b);
  float total = 0;
  for (size_t i = 0; i < road->roads.size(); ++i) {
    Object* seg = road->roads[i];
    ASSERT_NE(seg, nullptr);
    EXPECT_EQ(seg->parent(), &road->object()) << "segments leap by their local position";
    EXPECT_FLOAT_EQ(seg->localPosition().x, 0);
    EXPECT_FLOAT_EQ(seg->localPosition().y, 0);
    if (i + 1 < road->roads.size()) {
      EXPECT_NEAR(road->roads[i + 1]->localPosition().z - seg->localPosition().z, lengthOf(seg), 1e-3)
          << "segment " << i << " meets the next";
    }
    total += lengthOf(seg);
    EXPECT_NE(seg->getInChildren<game::TriggerNextRoad>(true), nullptr);
    auto* trigger = seg->getInChildren<game::TriggerNextRoad>(true)->get<engine::BoxCollider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger());
    int walls = 0;
    for (Object* ch : seg->children())
      if (ch->compareTag(game::Tag::Wall)) {
        ++walls;
        auto* box = ch->get<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->isTrigger());
      }
    EXPECT_EQ(walls, 2) << "a barrier each side";
  }
  EXPECT_NEAR(road->distance, total, 1e-3) << "the loop's leap is the loop's length";

  // Four lanes, left to right, centre line at x = 0: two each side, the left two on the
  // oncoming carriageway of the two-way mode.
  ASSERT_EQ(road->roadWay.size(), 4u);
  EXPECT_TRUE(std::is_sorted(road->roadWay.begin(), road->roadWay.end()));
  // Together with the mirror checks below, this keeps both inner lanes more than 1 from the centre
  // line: -1.5 on the left demands 1.5 on the right.
  EXPECT_LT(road->roadWay[1], -1);
  EXPECT_GT(road->roadWay[2], 0);
  EXPECT_FLOAT_EQ(road->roadWay[0], -road->roadWay[3]);
  EXPECT_FLOAT_EQ(road->roadWay[1], -road->roadWay[2]);
  ASSERT_NE(game::GamePlay::Instance, nullptr);
  EXPECT_EQ(game::GamePlay::Instance->roadWay, road->roadWay);
}

TEST_P(EveryMap, PlacesTheAnchorSpawnPointsAndRecyclingVolume) {
  race(GetParam());
  game::GamePlay* play = game::GamePlay::Instance;
  ASSERT_NE(play, nullptr);
  ASSERT_NE(play->car(), nullptr) << "the car of the current car id stands at the anchor";
  const Vec3 anchor = play->object().position();
  EXPECT_FLOAT_EQ(anchor.x, game::content::kLanes[2]);
  ASSERT_NE(play->CameraFollow3, nullptr);
  ASSERT_NE(play->TirggerScoreCar, nullptr);
  EXPECT_NE(play->TirggerScoreCar->get<game::TriggerScore>(), nullptr);
  EXPECT_TRUE(play->TirggerScoreCar->get<engine::BoxCollider>()->isTrigger());
  EXPECT_EQ(play->TirggerScoreCar->parent(), play->car()) << "attached to the car at set-up";

  ASSERT_NE(play->spawnParent, nullptr);
  EXPECT_FALSE(play->spawnParent->enabled()) << "no traffic before the countdown ends";
  // Twelve is four lanes times three rows. The sets filled below need eight different pairs of
  // lane and distance ahead and four different lanes behind, which uses up all twelve points, so
  // no two may coincide.
  ASSERT_EQ(play->spawnParent->spawnCars.size(), 12u) << "two rows ahead, one behind";
  auto* hide = play->spawnParent->object().getInChildren<game::TriggerHideCar>(true);
  ASSERT_NE(hide, nullptr) << "the recycling volume travels with the spawner";
  EXPECT_LT(hide->object().position().z, anchor.z - 10);
  EXPECT_TRUE(hide->get<engine::BoxCollider>()->isTrigger());
  std::set<int> behind;
  std::map<int, std::set<float>> ahead;  // lane: the distances of its points
  for (game::SpawnCar* point : play->spawnParent->spawnCars) {
    const float z = point->object().position().z;
    auto* box = point->get<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger());
    if (point->behind) {
      behind.insert(static_cast<int>(point->way));
      EXPECT_LT(z, anchor.z - 10) << "out of the driver's sight";
      // Half the box's depth is taken off to reach its rear edge. A point at z = -30 with a box 6
      // deep ends at -33, so the recycling volume has to stand below -34.
      EXPECT_GT(z - box->size().z * 0.5f, hide->object().position().z + 1) << "clear of the recycling volume";
    } else {
      ahead[static_cast<int>(point->way)].insert(z);
      EXPECT_GT(z, anchor.z + 100) << "ahead of the car";
    }
  }
  EXPECT_EQ(ahead.size(), 4u) << "points ahead in every lane";
  for (auto& [lane, at] : ahead) EXPECT_EQ(at.size(), 2u) << "two rows at different distances, lane " << lane;
  EXPECT_EQ(behind.size(), 4u) << "and one behind";

  auto* pickups = play->spawnParent->object().getInChildren<game::SpawnTime>(true);
  ASSERT_NE(pickups, nullptr);
  EXPECT_FALSE(pickups->enabled()) << "only the timed mode places pickups";
  ASSERT_TRUE(pickups->addTime);
  Object* pickup = world->instantiate(pickups->addTime);
  ASSERT_NE(pickup, nullptr);
  EXPECT_EQ(pickup->tag(), game::Tag::AddTime);
  EXPECT_NE(pickup->get<game::AddTime>(), nullptr);
  EXPECT_TRUE(pickup->get<engine::BoxCollider>()->isTrigger());
  ASSERT_NE(pickup->get<engine::Rigidbody>(), nullptr) << "so the recycling volume sees it";
  EXPECT_TRUE(pickup->get<engine::Rigidbody>()->isKinematic());

  EXPECT_NE(world->findFirst<game::Skidmarks>(), nullptr);
  EXPECT_NE(named("Skidmarks")->get<engine::MeshRenderer>(), nullptr);
  EXPECT_NE(game::PoolW::Instance, nullptr);
  EXPECT_EQ(game::PoolW::Instance->caraiNoActive.size(), 2 * game::GameContext::gameContext->ais.size());
  EXPECT_NE(game::InputSystem::Instance, nullptr);
  EXPECT_NE(game::GameViewPresenter::Instance, nullptr);
  EXPECT_NE(game::GameInfoViewPresenter::Instance, nullptr);
  ASSERT_NE(game::PauseViewPresenter::Instance, nullptr);
  EXPECT_NE(game::PauseViewPresenter::Instance->pauseAni, nullptr);
  EXPECT_NE(game::OverViewPresenter::Instance, nullptr);
}

// Range leaves out its upper end, so the indices run from 0 to kMapCount - 1 and a new map is
// covered once that constant grows.
INSTANTIATE_TEST_SUITE_P(Maps, EveryMap, ::testing::Range(0, game::content::kMapCount));

// The figures of each map are copied into a Look while its scene is loaded, because night can only
// be judged against day after the other scenes have come and gone.
TEST_F(ContentTest, EachMapHasItsOwnLightSkyAndTraffic) {
  struct Look {
    float sky, ambient;
    bool carLights;
    size_t lights;
  };
  std::vector<Look> looks;
  for (int map = 0; map < game::content::kMapCount; ++map) {
    race(map);
    const auto& rs = engine::RenderSettings::current();
    EXPECT_TRUE(rs.fog) << "map " << map << ": fog hides the end of the road";
    EXPECT_LT(rs.fogStart, rs.fogEnd);
    // The weights add up to 1, so a grey of 0.2 has luminance 0.2. A dark blue sky of (0.05, 0.05,
    // 0.1) gives about 0.056, under the night limit of 0.1 used below.
    auto luminance = [](const Vec3& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; };
    looks.push_back({luminance(rs.skyColor), luminance(rs.ambientLight), game::GamePlay::Instance->openAiCarLight,
                     world->findAll<engine::Light>().size()});
    EXPECT_GE(looks.back().lights, 1u);
    EXPECT_NE(named("Backdrop"), nullptr) << "map " << map << ": the horizon is closed";
  }
  EXPECT_LT(looks[2].sky, 0.1f) << "the city is at night";
  EXPECT_LT(looks[2].ambient, looks[0].ambient);
  // The day maps are listed by index, and map 2 is the night one. Reordering the maps means
  // changing these numbers, and a map added at index 4 gets only the checks inside the loop above.
  for (int map : {0, 1, 3}) {
    EXPECT_GT(looks[static_cast<size_t>(map)].sky, 0.3f) << "map " << map << " is by day";
    EXPECT_FALSE(looks[static_cast<size_t>(map)].carLights);
  }
  EXPECT_TRUE(looks[2].carLights) << "traffic drives with its lights on at night";
}

// The asphalt's texture 13 cm right of the centre: lane paint there only on the two-way road.
engine::Color32 centreLineSample(World& world) {
  Object* asphalt = nullptr;
  // The search has no early exit, so the last live asphalt in the list is sampled. Objects marked
  // destroyed are passed over, which keeps a strip from the previous race out of the comparison.
  for (auto& o : world.objects())
    if (!o->destroyed() && o->name() == "Asphalt") asphalt = o.get();
  auto tex = asphalt->get<engine::MeshRenderer>()->sharedMaterial()->mainTexture;
  // Turns metres from the centre into a texture coordinate, with 0.5 as the centre line. A half
  // width of 6.5 gives 0.5 + 0.13 / 13 = 0.51, which is column 261 of a texture 512 wide.
  float u = 0.5f + 0.13f / (2 * game::content::kRoadHalfWidth);
  return tex->pixel(static_cast<int>(u * static_cast<float>(tex->width())), tex->height() / 2);
}

TEST_F(ContentTest, TheTwoWayRoadHasASolidYellowCentreLine) {
  race(0, game::ModeType::Two);
  engine::Color32 two = centreLineSample(*world);
  EXPECT_GT(two.r, 150);
  // Red must lead blue by more than 80, which rules out white paint: (210, 170, 40) passes, (220,
  // 220, 220) does not.
  EXPECT_GT(two.r, two.b + 80) << "yellow";
  race(0, game::ModeType::One);
  engine::Color32 one = centreLineSample(*world);
  EXPECT_LT(one.r, 120) << "plain asphalt beside a dashed line";
}

// The night map comes first, so the second half also shows that a day race does not inherit lit
// headlights. Two frames run before each reading.
TEST_F(ContentTest, NightMapSwitchesThePlayersHeadlightsOn) {
  race(2);
  frames(2);
  ASSERT_NE(car(), nullptr);
  EXPECT_TRUE(car()->fontLight->activeSelf());
  race(0);
  frames(2);
  EXPECT_FALSE(car()->fontLight->activeSelf());
}

TEST_F(ContentTest, TheMirrorSettingTakesTheWholeMirrorAway) {
  // The setting is changed before the race is loaded, both times, so the test covers how a new
  // race starts and not a switch made during one.
  game::SetManager::Instance->UseMirrors(false);
  race(0);
  ASSERT_NE(car(), nullptr);
  Object* mirror = car()->backCamera;
  EXPECT_FALSE(mirror->activeInHierarchy());
  for (auto* r : mirror->getAllInChildren<engine::MeshRenderer>(true)) EXPECT_FALSE(r->isActiveAndEnabled()) << "no stale picture";
  game::SetManager::Instance->UseMirrors(true);
  race(0);
  EXPECT_TRUE(car()->backCamera->activeInHierarchy());
}

}  // namespace
}  // namespace content_test
