// The police car on the game's maps: the map it patrols, waiting behind the start line
// until the run starts, then chasing with its siren, and lighting the road at night.
#include <cmath>
#include <map>

#include "content_fixture.h"
#include "engine/audio/audio_source.h"
#include "engine/render/material.h"
#include "game/content/police_dispatch.h"
#include "game/content/police_template.h"
#include "game/traffic/layers.h"
#include "game/traffic/police_car.h"
#include "game/traffic/car_ai.h"
#include "game/traffic/pool_w.h"

namespace content_test {
namespace {

class PoliceOnTheRoad : public ContentTest {
 protected:
  game::PoliceCar* police() const {
    for (auto& o : world->objects())
      if (!o->destroyed())
        if (auto* p = o->get<game::PoliceCar>()) return p;
    return nullptr;
  }
};

TEST_F(PoliceOnTheRoad, PatrolsTheCityOnly) {
  struct Case {
    int map;
    bool police;
  };
  for (const Case& c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{3, false}}) {
    SCOPED_TRACE(c.map);
    race(c.map);
    EXPECT_EQ(police() != nullptr, c.police);
  }
}

TEST_F(PoliceOnTheRoad, WaitsBehindTheStartThenChasesWithItsSiren) {
  race(2);
  game::PoliceCar* p = police();
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->enabled()) << "parked during the opening flight";
  EXPECT_EQ(p->player, nullptr);
  EXPECT_LT(p->object().position().z, car()->object().position().z) << "behind the start line";
  EXPECT_FALSE(p->audio->isPlaying());
  ASSERT_TRUE(untilStarted());
  frames(2);
  EXPECT_TRUE(p->enabled());
  EXPECT_EQ(p->player, car()) << "its player set when the run starts";
  EXPECT_TRUE(p->audio->isPlaying());
  EXPECT_TRUE(p->audio->loop());
  EXPECT_EQ(car()->object().layer(), game::Layer::Player) << "where its lane rays see the player";
  // The player drives on; the police car catches up.
  game::InputSystem::Instance->Accel(true);
  float closest = 1e9f;
  for (int i = 0; i < 60 * 20; ++i) {
    world->frame(1.0 / 60);
    closest = std::min(closest, std::fabs(p->object().position().z - car()->object().position().z));
  }
  EXPECT_LT(closest, 15) << "it came up with the player";
}

// With the police car chasing and shadowing the player through the traffic, no traffic car
// ahead of the player vanishes or jumps, and the police car never drives through one.
TEST_F(PoliceOnTheRoad, TrafficInSightNeverVanishesOrJumpsForThePoliceCar) {
  race(2);
  game::PoliceCar* p = police();
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(untilStarted());
  game::InputSystem::Instance->Accel(true);
  car()->colliders->setTrigger(true);  // the player's car drives through: only the police acts
  std::map<game::CarAI*, std::pair<uint32_t, Vec3>> seen;  // in sight last frame: life, place
  int vanished = 0, jumped = 0, overlaps = 0, near = 0;
  for (int i = 0; i < 60 * 60; ++i) {
    world->frame(1.0 / 60);
    const float zP = car()->object().position().z;
    const Vec3 cop = p->object().position();
    std::map<game::CarAI*, std::pair<uint32_t, Vec3>> now;
    for (game::CarAI* ai : game::PoolW::Instance->caraiActive) {
      const Vec3 q = ai->object().position();
      if (!ai->object().activeSelf() || q.z < zP || q.z > zP + 150) continue;
      now[ai] = {ai->life(), q};
      auto it = seen.find(ai);
      if (it != seen.end() && it->second.first == ai->life() && glm::length(q - it->second.second) > 1.5f) ++jumped;
      if (std::fabs(q.x - cop.x) < 1.9f && std::fabs(q.z - cop.z) < 4.4f) ++overlaps;
      near += std::fabs(q.z - cop.z) < 30;
    }
    for (auto& [ai, was] : seen)
      if (!now.count(ai) && (!ai->object().activeSelf() || ai->life() != was.first) && was.second.z > zP + 5 &&
          was.second.z < zP + 140)
        ++vanished;
    seen = std::move(now);
  }
  EXPECT_GT(near, 60) << "the police car was among the traffic";
  EXPECT_EQ(vanished, 0);
  EXPECT_EQ(jumped, 0);
  EXPECT_EQ(overlaps, 0);
}

TEST_F(PoliceOnTheRoad, AtNightItsHeadlightsAndBeaconsLightTheRoad) {
  race(2);  // the night city
  game::PoliceCar* p = police();
  ASSERT_NE(p, nullptr);
  auto* pools = p->object().get<game::content::BeaconPools>();
  ASSERT_NE(pools, nullptr);
  ASSERT_NE(p->object().find("Body/HeadLights/Beams"), nullptr);
  ASSERT_TRUE(untilStarted());
  float dimmest = 1e9f, brightest = 0;
  for (int i = 0; i < 60; ++i) {
    world->frame(1.0 / 60);
    float b = pools->bluePool->color.z;
    dimmest = std::min(dimmest, b);
    brightest = std::max(brightest, b);
  }
  EXPECT_LT(dimmest, 0.3f) << "between flares";
  EXPECT_GT(brightest, 0.8f) << "a flare";
}

TEST_F(PoliceOnTheRoad, ByDayTheTemplateHasNeitherHeadlightBeamsNorPools) {
  Object* o = world->instantiate(game::content::policeCarTemplate(false));
  EXPECT_EQ(o->get<game::content::BeaconPools>(), nullptr);
  EXPECT_EQ(o->find("Body/HeadLights"), nullptr);
  EXPECT_NE(o->get<game::PoliceCar>(), nullptr);
}

}  // namespace
}  // namespace content_test
