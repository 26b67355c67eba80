// A crash as the driver sees it from the cockpit, on the real car and motorcycle templates: a
// motorcycle going down on its side must not take the view with it (the road standing up as a
// wall, the handlebar fixed before it); the view is thrown clear and watches the bike slide.
#include <cmath>

#include "content_fixture.h"
#include "engine/physics/collision.h"
#include "game/content/car_styles.h"
#include "game/traffic/car_ai.h"

namespace content_test {
namespace {

class CrashViewTest : public ContentTest {
 protected:
  // Races `car` in the cockpit view and drives it into the back of a slow car.
  void crashIn(int carId) {
    race(0, game::ModeType::One, carId);
    ASSERT_TRUE(untilStarted());
    rules()->SetCameraParent(0);
    frames(30);
    Object* slow = world->create("traffic");
    slow->setTag("AI");
    slow->add<game::CarAI>()->speed = 5;
    slow->setPosition(car()->object().position() + Vec3(0, 0, 4));
    car()->speed = 30;
    engine::Collision c;
    c.object = slow;
    car()->onCollisionEnter(c);
    ASSERT_TRUE(game::GameMgr::Instance->over);
  }
  Object* camera() const { return car()->cameraTransform; }
  Object* seat() const { return car()->cameraTransform->parent(); }
  // How far the view is tipped off level, degrees.
  float cameraRoll() const { return std::fabs(std::asin(std::clamp(camera()->right().y, -1.0f, 1.0f))) * 57.29578f; }
};

TEST_F(CrashViewTest, AMotorcycleGoingDownIsWatchedFromBehindWithTheHorizonNearlyLevel) {
  crashIn(game::content::kMotorcycleId);
  frames(72);
  const float bikeRoll = std::fabs(engine::deltaAngle(0, car()->Body->localEulerAngles().z));
  EXPECT_GT(bikeRoll, 60) << "the bike is down on its side, as before";
  EXPECT_LT(cameraRoll(), 12) << "the view is not";
  const Vec3 bike = car()->object().position();
  const Vec3 at = camera()->position();
  EXPECT_GT(glm::length(at - seat()->position()), 3) << "out of the rider's helmet";
  EXPECT_LT(at.z, bike.z - 3) << "behind the bike";
  EXPECT_GT(at.y, 1.5f) << "above it";
  const Vec3 toBike = glm::normalize(bike + Vec3(0, 0.5f, 0) - at);
  EXPECT_GT(glm::dot(camera()->forward(), toBike), std::cos(20 * 0.0174533f)) << "looking at it";

  // A continue puts the view back in the helmet, level.
  rules()->GetLife();
  frames(2);
  EXPECT_LT(glm::length(camera()->position() - seat()->position()), 0.05f);
  EXPECT_LT(cameraRoll(), 3);
}

TEST_F(CrashViewTest, ACarsCrashIsStillSeenFromTheDriversSeat) {
  crashIn(0);
  frames(72);
  EXPECT_LT(glm::length(camera()->position() - seat()->position()), 0.3f) << "the driver stays in the car";
  EXPECT_LT(cameraRoll(), 8);
}

}  // namespace
}  // namespace content_test
