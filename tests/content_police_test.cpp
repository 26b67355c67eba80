// The police car on the game's maps: the map it patrols, waiting behind the start line
// until the run starts, then chasing with its siren, and lighting the road at night.
#include <cmath>

#include "content_fixture.h"
#include "engine/audio/audio_source.h"
#include "engine/render/material.h"
#include "game/content/police_dispatch.h"
#include "game/content/police_template.h"
#include "game/traffic/layers.h"
#include "game/traffic/police_car.h"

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
