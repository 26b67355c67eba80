// The road as the driver sees it from the cockpit: traffic in the camera's view, near enough to
// read, from the first second of a run; and the lens that widens with speed.
#include <cmath>

#include "content_fixture.h"
#include "engine/render/camera.h"
#include "game/traffic/car_ai.h"
#include "game/race/speed_lens.h"
#include "game/traffic/pool_w.h"

namespace content_test {
namespace {

class CockpitViewTest : public ContentTest {
 protected:
  // Cars inside the cockpit camera's view and within `reach` metres ahead of it.
  int carsInView(float reach = 200) const {
    const engine::Camera* cam = car()->carCamera;
    const Vec3 eye = car()->cameraTransform->position();
    const float halfWide = std::tan(cam->fieldOfView * 0.5f * 0.0174533f) * 16.0f / 9.0f;
    int n = 0;
    for (game::CarAI* ai : game::PoolW::Instance->caraiActive) {
      const Vec3 d = ai->object().position() - eye;
      if (d.z > 2 && d.z < reach && std::fabs(d.x) < d.z * halfWide + 1) ++n;
    }
    return n;
  }
};

// Flat out, the road ahead holds cars to meet: the spawn points worked in one row 170 m ahead,
// and 3.6 to 3.8 cars were in view within 120 m on average, two or fewer 10 to 16% of the time
// (the fastest car: 2.1, and 72% of the time). Two rows, at 170 and 200 m, send twice the cars.
TEST_F(CockpitViewTest, FlatOutTheViewAheadIsNeverThin) {
  struct Case {
    int map, car;
    float mean;      // cars in view, at least, on average
    float thinMost;  // the share of the time with two or fewer in view, at most
  };
  for (Case c : {Case{0, 0, 4.8f, 0.08f}, Case{1, 0, 4.8f, 0.08f}, Case{2, 0, 4.8f, 0.08f}, Case{3, 0, 4.8f, 0.08f},
                 Case{0, 9, 3.4f, 0.25f}}) {
    SCOPED_TRACE("map " + std::to_string(c.map) + " car " + std::to_string(c.car));
    race(c.map, game::ModeType::One, c.car);
    ASSERT_TRUE(untilStarted());
    game::InputSystem::Instance->Accel(true);
    car()->colliders->setTrigger(true);  // it drives through: what is measured is the traffic
    int first = carsInView(120);
    double sum = 0;
    int frames = 0, thin = 0;
    for (int i = 0; i < 60 * 60; ++i) {
      world->frame(1.0 / 60);
      const int n = carsInView(120);
      if (i < 60) first = std::min(first, n);
      sum += n;
      thin += n <= 2;
      ++frames;
    }
    EXPECT_GE(first, 4) << "cars ahead from the first second";
    EXPECT_GE(sum / frames, c.mean);
    EXPECT_LE(static_cast<double>(thin) / frames, c.thinMost);
    EXPECT_LE(game::PoolW::Instance->caraiActive.size(), 12u) << "the cap holds";
  }
}

// The cockpit's lens widens with speed (the roadside streams past its edges) and narrows back as
// the car slows; in the chase view behind the car the rules' own lens is left alone.
TEST_F(CockpitViewTest, TheCockpitLensWidensWithSpeed) {
  race(0, game::ModeType::One, 0);
  ASSERT_TRUE(untilStarted());
  car()->colliders->setTrigger(true);  // through the traffic, flat out
  auto* lens = car()->carCamera->object().get<game::SpeedLens>();
  ASSERT_NE(lens, nullptr);
  const float base = lens->BaseFieldOfView();
  frames(30);
  EXPECT_NEAR(car()->carCamera->fieldOfView, base, 0.5f) << "at a crawl";
  game::InputSystem::Instance->Accel(true);
  frames(60 * 40);
  ASSERT_NEAR(car()->CurrentSpeed, car()->MaxSpeed, 1);
  EXPECT_NEAR(car()->carCamera->fieldOfView, base + lens->widenBy, 0.5f) << "flat out";
  EXPECT_LT(lens->FieldOfViewAt(100, car()->MaxSpeed), base + lens->widenBy);
  EXPECT_GT(lens->FieldOfViewAt(100, car()->MaxSpeed), base);
  rules()->SetCameraParent(1);
  frames(60 * 3);
  EXPECT_NEAR(car()->carCamera->fieldOfView, 60, 1) << "the chase view's lens is the rules'";
}

}  // namespace
}  // namespace content_test
