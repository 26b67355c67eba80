// The player-car templates: every reference the driving model uses is wired, the dials are
// marked where the needles point, the mirror looks back, the hands follow the wheel and the
// gear lever, and each copy has its own paint.
#include <set>

#include "content_fixture.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_listener.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "game/content/car_styles.h"
#include "game/content/car_templates.h"
#include "game/content/cockpit.h"
#include "game/content/mirror.h"
#include "game/content/textures.h"
#include "game/race/hand_ani_controller.h"
#include "game/race/line_car_audio.h"
#include "game/race/play_share.h"
#include "game/race/road_triggers.h"
#include "game/race/simple_color_correction.h"
#include "game/race/skidmarks.h"
#include "game/race/start_camera_ani.h"

namespace content_test {
namespace {

using engine::Vec4;

// Base for the template tests: puts a fresh copy of a car into the fixture's world, at the origin
// and unturned, so positions and directions can be checked without allowing for a placement.
class CarTemplateTest : public ContentTest {
 protected:
  // A car's id is its index in the prefab list. The lookup is not bounds checked, so the id must
  // be a valid one.
  Object* make(int id) {
    const auto& prefabs = game::GameContext::gameContext->prefabs;
    return world->instantiate(prefabs[static_cast<size_t>(id)], Vec3(0), engine::kIdentity);
  }
};

class EveryCar : public CarTemplateTest, public ::testing::WithParamInterface<int> {};

TEST_P(EveryCar, WiresEveryReferenceOfTheDrivingModel) {
  const int id = GetParam();
  Object* root = make(id);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->tag(), "Player");
  auto* c = root->get<game::LineCarControl>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->isMoto, id == game::content::kMotorcycleId);

  for (Object* o : {c->cameraTransform, c->cameraFollow1, c->cameraFollow2, c->cameraFollow3, c->cameraContnier, c->backCamera,
                    c->shadowTran, c->Body, c->rearLight, c->fontLight, c->steeringWheel, c->speedPointer, c->gearPointer,
                    c->flame})
    EXPECT_NE(o, nullptr);
  // Comparing with a lookup by path in this copy catches a reference that is set but leads to
  // another part, or to an object outside the copy.
  EXPECT_EQ(c->Body, root->find("Body"));
  EXPECT_EQ(c->fontLight, root->find("Body/Light"));
  EXPECT_NE(root->find("Light"), nullptr) << "the root's own light, which the race hides";
  EXPECT_NE(c->simpleColorCorrection, nullptr);
  ASSERT_NE(c->carCamera, nullptr);
  EXPECT_EQ(&c->carCamera->object(), c->cameraTransform) << "the colour effect sits on the driving camera";
  EXPECT_NE(c->cameraTransform->get<engine::AudioListener>(), nullptr);
  EXPECT_TRUE(c->cameraTransform->isChildOf(c->cameraContnier));
  ASSERT_NE(c->startCameraAni, nullptr);
  for (Object* a : c->startCameraAni->cameraPaths) EXPECT_NE(a, nullptr);
  for (Object* a : c->startCameraAni->cameraPaths2) EXPECT_NE(a, nullptr);
  // The start animation is given the container, and the driving camera hangs below it, so moving
  // the one carries the other along.
  EXPECT_EQ(c->startCameraAni->cameraObj, c->cameraContnier);
  EXPECT_NE(c->startCameraAni->get<engine::Camera>(), nullptr);

  ASSERT_NE(c->leftSkid, nullptr);
  ASSERT_NE(c->rightSkid, nullptr);
  EXPECT_NE(c->leftSkid, c->rightSkid);
  EXPECT_NEAR(c->leftSkid->object().position().y, 0, 1e-4) << "marks are laid where the tyre meets the road";
  // An empty list would let the loop below pass without checking a single sensor.
  ASSERT_FALSE(c->ts.empty());
  for (game::TriggerStar* star : c->ts) {
    ASSERT_NE(star, nullptr);
    EXPECT_NE(star->go, nullptr);
    auto* box = star->get<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger());
    EXPECT_NE(star->object().tag(), "Player") << "a sensor must not count as the car at the road's triggers";
  }
  // A motorcycle has two wheels to turn, the other cars four.
  EXPECT_EQ(c->wheelMesh.size(), c->isMoto ? 2u : 4u);
  for (Object* w : c->wheelMesh) EXPECT_NE(w, nullptr);

  ASSERT_NE(c->lineCarAudio, nullptr);
  EXPECT_NE(c->lineCarAudio->source, nullptr);
  EXPECT_NE(c->lineCarAudio->m_AudioClip, nullptr) << "the engine loop is among the shipped sounds";
  ASSERT_NE(c->handAniController, nullptr);
  EXPECT_NE(c->handAniController->animator, nullptr);
  Object* hands = root->find("Hands");
  ASSERT_NE(hands, nullptr) << "the set-up looks the hands up as a direct child";
  EXPECT_EQ(c->handAniController->animator, hands->get<engine::Animator>());
  ASSERT_NE(c->rigi, nullptr);
  ASSERT_NE(c->colliders, nullptr);
  // Unlike the sensors above, the car's own collider must be solid, or it would pass through what
  // it hits.
  EXPECT_FALSE(c->colliders->isTrigger());
  auto* paint = root->get<game::PlayShare>();
  ASSERT_NE(paint, nullptr);
  ASSERT_NE(paint->bodyMaterial, nullptr);
  EXPECT_EQ(paint->BodyColor(), game::content::carTemplateColor(id));
}

// Looks at each object's own active flag, not at whether it shows in the hierarchy, so a hidden
// parent cannot make a part that was left on look switched off.
TEST_P(EveryCar, StartsWithItsLightsFlameAndMarkersOff) {
  Object* root = make(GetParam());
  auto* c = root->get<game::LineCarControl>();
  EXPECT_FALSE(c->fontLight->activeSelf());
  EXPECT_FALSE(c->rearLight->activeSelf());
  EXPECT_FALSE(c->flame->activeSelf());
  EXPECT_FALSE(root->find("Light")->activeSelf());
  for (game::TriggerStar* star : c->ts) EXPECT_FALSE(star->go->activeSelf());
}

// The range leaves out its upper end, so the ids run from 0 to kCarCount - 1.
INSTANTIATE_TEST_SUITE_P(Cars, EveryCar, ::testing::Range(0, game::content::kCarCount));

// The dials are drawn with their marks where the needle formulas point: the speedometer from
// its rest angle down half a turn to top speed, the rev counter from 131 degrees to where the
// top of fifth gear puts it.
TEST_F(CarTemplateTest, NeedlesRestOnTheDialsZeroAndTopSpeedReachesTheLastMark) {
  // One car and the motorcycle are checked.
  for (int id : {0, game::content::kMotorcycleId}) {
    Object* root = make(id);
    auto* c = root->get<game::LineCarControl>();
    EXPECT_NEAR(c->speedPointer->localEulerAngles().z, game::content::tex::kSpeedZeroDeg, 1e-3);
    EXPECT_NEAR(c->gearPointer->localEulerAngles().z, game::content::tex::kRevZeroDeg, 1e-3);
    c->MaxSpeed = 150;
    // MaxSpeed is in km/h and speed in m/s: 150 x 0.27778 is about 41.67 m/s. CurrentSpeed below
    // is km/h again, hence the factor 3.6.
    c->speed = 150 * 0.27778f;
    // The needles are turned inside Move(), so one call is needed before their angles can be read.
    c->Move(0, 1, 0);  // at the top speed, held there by the ceiling
    ASSERT_FLOAT_EQ(c->CurrentSpeed, 150 * 0.27778f * 3.6f);
    float end = game::content::tex::kSpeedZeroDeg - game::content::tex::kSpeedSweepDeg;
    // Euler angles may read back a whole turn away, -30 as 330 for example; deltaAngle compares
    // directions, so that does not matter.
    EXPECT_NEAR(engine::deltaAngle(c->speedPointer->localEulerAngles().z, end), 0, 0.1);
    // The copy is destroyed and a frame run before the next one is made, so the two do not stand
    // in the same place.
    world->destroy(root);
    frames(1);
  }
  // Five gears at 34 degrees each sweep 170 degrees, from 131 down to -39.
  EXPECT_FLOAT_EQ(game::content::tex::kRevZeroDeg - game::content::tex::kRevSweepDeg, 131.0f - 34.0f * 5);
}

TEST_F(CarTemplateTest, DialMarksCoverExactlyTheNeedlesSweep) {
  auto t = game::content::tex::dials(160, Vec3(0.05f), Vec3(0.95f), Vec3(0.6f));
  // The two dials lie side by side in one picture, the speedometer as dial 0 and the rev counter
  // as dial 1, so the width is twice the height.
  ASSERT_EQ(t->width(), 2 * t->height());
  const int D = t->height();
  // Brightness of the dial at an angle, on the ring where the marks are.
  auto at = [&](int dial, float deg) {
    // Samples a ring at 0.43 of the dial's size from its centre. With D = 160, angle 0 on dial 0
    // is x = 0.93 x 160 = 148, y = 80; on dial 1 the same point is at x = 308.
    float a = deg * engine::kDeg2Rad;
    int x = dial * D + static_cast<int>((0.5f + 0.5f * 0.86f * std::cos(a)) * static_cast<float>(D));
    int y = static_cast<int>((0.5f + 0.5f * 0.86f * std::sin(a)) * static_cast<float>(D));
    engine::Color32 p = t->pixel(x, y);
    // The brightest channel is taken, so a coloured mark counts as much as a white one.
    return std::max({p.r, p.g, p.b});
  };
  using game::content::tex::kRevSweepDeg;
  using game::content::tex::kRevZeroDeg;
  using game::content::tex::kSpeedSweepDeg;
  using game::content::tex::kSpeedZeroDeg;
  EXPECT_GT(at(0, kSpeedZeroDeg), 150) << "0 km/h is marked at the needle's rest";
  EXPECT_GT(at(0, kSpeedZeroDeg - kSpeedSweepDeg), 150) << "top speed is marked where the needle stops";
  EXPECT_LT(at(0, 270), 60) << "no marks below the sweep";
  EXPECT_GT(at(1, kRevZeroDeg), 150);
  EXPECT_GT(at(1, kRevZeroDeg - kRevSweepDeg), 150);
  // The rev sweep runs from 131 down to -39, which is 321, so 220 falls in the unmarked gap.
  EXPECT_LT(at(1, 220), 60);
}

TEST_F(CarTemplateTest, MirrorCameraLooksBackIntoTheGlassPictureAndLeavesTheCarOut) {
  for (int id : {0, 6, game::content::kMotorcycleId}) {
    Object* root = make(id);
    auto* c = root->get<game::LineCarControl>();
    auto* cam = c->backCamera->getInChildren<engine::Camera>(true);
    ASSERT_NE(cam, nullptr);
    ASSERT_NE(cam->targetTexture, nullptr);
    // A dot product below -0.9 allows up to about 26 degrees off straight back, which leaves room
    // for a mirror that is tilted.
    EXPECT_LT(glm::dot(cam->object().forward(), root->forward()), -0.9f) << "it looks backwards";
    // The mask has one bit for each layer. With the player car's bit clear, the mirror camera does
    // not draw the bodywork, which the next check finds on that layer.
    EXPECT_EQ((cam->cullingMask >> game::content::kPlayerCarLayer) & 1u, 0u);
    EXPECT_EQ(c->Body->find("Paint") ? c->Body->find("Paint")->layer() : c->Body->find("Bodywork")->layer(),
              game::content::kPlayerCarLayer);
    // The glass is found by its texture, not by name. The flag makes the test fail when no
    // renderer uses the camera's picture, as the loop alone would then check nothing.
    bool shown = false;
    for (auto* r : c->backCamera->getAllInChildren<engine::MeshRenderer>(true))
      if (r->sharedMaterial() && r->sharedMaterial()->mainTexture == cam->targetTexture) {
        shown = true;
        EXPECT_LT(r->sharedMaterial()->textureScale.x, 0) << "a mirror shows the picture left to right";
      }
    EXPECT_TRUE(shown) << "the glass shows the camera's picture";
    world->destroy(root);
    frames(1);
  }
}

TEST_F(CarTemplateTest, HandsTurnWithSteerAndTheRightHandGoesToTheLeverWhileShifting) {
  Object* root = make(0);
  auto* c = root->get<game::LineCarControl>();
  engine::Animator* anim = c->handAniController->animator;
  Object* right = root->find("Hands/RightHand");
  Object* left = root->find("Hands/LeftHand");
  ASSERT_NE(right, nullptr);
  ASSERT_NE(left, nullptr);
  Object* lever = c->Body->find("GearLever");
  ASSERT_NE(lever, nullptr);
  // The knob is 0.23 above the lever's origin in the lever's own space. It is turned into a world
  // position so it can be compared with the hand's.
  const Vec3 knob = lever->transformPoint(Vec3(0, 0.23f, 0));
  // The rest pose has to be stored before the animator is stepped, since the turn is measured
  // against it.
  const engine::Quat rest = c->steeringWheel->localRotation();
  const Vec3 leftAtRest = left->position();

  anim->setFloat("steer", 1);
  // Setting a parameter moves nothing by itself; the pose changes on a step. Stepping by hand
  // keeps the rest of the world still.
  anim->step(0.1f);
  float turned = engine::angle(rest, c->steeringWheel->localRotation());
  EXPECT_NEAR(turned, 110, 1) << "full right lock turns the wheel";
  // Taking the rest rotation off first leaves the turn in the wheel's own axes, where z is the
  // column. The angle above has no sign, so the axis is what tells clockwise from anticlockwise.
  Vec3 axis = glm::axis(glm::inverse(rest) * c->steeringWheel->localRotation());
  EXPECT_LT(axis.z, -0.99f) << "clockwise, about the column";
  EXPECT_GT(glm::distance(left->position(), leftAtRest), 0.1f) << "the hands go round with the rim";

  EXPECT_GT(glm::distance(right->position(), knob), 0.15f);
  anim->setBool("shiftgear", true);
  // Half a second in small steps, time enough for the state to change and the hand to arrive.
  // Steer is still 1, so the hand leaves from the turned wheel.
  for (int i = 0; i < 30; ++i) anim->step(1.0f / 60);
  EXPECT_EQ(anim->currentState(), "Shift");
  EXPECT_LT(glm::distance(right->position(), knob), 0.06f);
  anim->setBool("shiftgear", false);
  for (int i = 0; i < 30; ++i) anim->step(1.0f / 60);
  EXPECT_GT(glm::distance(right->position(), knob), 0.15f) << "back on the wheel";
}

TEST_F(CarTemplateTest, EachCopyHasItsOwnPaintAndMirrorPicture) {
  Object* a = make(2);
  Object* b = make(2);
  auto* pa = a->get<game::PlayShare>();
  auto* pb = b->get<game::PlayShare>();
  // If the two copies shared one material, painting the first would repaint the second as well.
  ASSERT_NE(pa->bodyMaterial, pb->bodyMaterial);
  pa->SetBodyMaterialColor(Vec4(0, 0, 1, 1));
  EXPECT_EQ(pb->BodyColor(), game::content::carTemplateColor(2));
  auto* ca = a->get<game::LineCarControl>()->backCamera->getInChildren<engine::Camera>(true);
  auto* cb = b->get<game::LineCarControl>()->backCamera->getInChildren<engine::Camera>(true);
  // With one shared texture, both mirror cameras would draw into the same picture.
  EXPECT_NE(ca->targetTexture, cb->targetTexture);
}

TEST_F(CarTemplateTest, TheRosterStartsEachCarInItsTemplatesColour) {
  auto& cars = game::CarManager::Instance->cars;
  // The size is asserted first because the loop below indexes the roster by id.
  ASSERT_EQ(cars.size(), static_cast<size_t>(game::content::kCarCount));
  for (int id = 0; id < game::content::kCarCount; ++id)
    EXPECT_EQ(cars[static_cast<size_t>(id)]->Color(), game::content::carTemplateColor(id)) << "car " << id;
}

TEST_F(CarTemplateTest, TheTitleShowsThePaintedCarWhenTheGameStartsAgain) {
  const Vec4 blue(0.08f, 0.3f, 0.75f, 1);
  // Nothing in memory carries this colour over the restart below, so the new game can get it only
  // from the profile.
  game::CarManager::Instance->cars[0]->Color(blue);
  // The game starts again on this profile: the title scene is built with the boot object.
  world.reset();
  // The world goes first and the services after it, so no object of the old world is left when the
  // services are destroyed.
  game::GameContext::DestroyServices();
  world = std::make_unique<World>();
  // The new world starts without systems or scenes, so both are added again before a scene can be
  // loaded by name.
  world->addSystem(&inputFrame);
  game::content::registerScenes(*world);
  world->loadScene("Start");
  Object* car = named("DisplayCar");
  ASSERT_NE(car, nullptr);
  Object* paint = car->find("Body/Paint");
  ASSERT_NE(paint, nullptr);
  EXPECT_EQ(paint->get<engine::MeshRenderer>()->material()->getColor("_Color"), blue) << "the starter wears its paint";
}

TEST_F(CarTemplateTest, BodyBounceStartsAndEndsAtRestAndStaysSmall) {
  Object* root = make(0);
  const auto& curve = root->get<game::LineCarControl>()->bodyAnimationCurve;
  EXPECT_FLOAT_EQ(curve.evaluate(0), 0);
  EXPECT_FLOAT_EQ(curve.evaluate(1), 0);
  float peak = 0;
  // The curve may swing either way, so the largest distance from zero is taken over steps of 0.01.
  // The lower bound below rules out a flat curve, which would meet the other checks.
  for (float t = 0; t <= 1; t += 0.01f) peak = std::max(peak, std::fabs(curve.evaluate(t)));
  EXPECT_GT(peak, 0.01f);
  EXPECT_LT(peak, 0.06f) << "even doubled by second gear's amplitude the cockpit barely moves";
}

TEST_F(CarTemplateTest, TheTenCarsHaveTenDifferentBodies) {
  // A body's key is its size in hundredths, cut to whole numbers, and its vertex count. Bodies
  // alike in all four values merge into one entry, so the final count falls short if two match.
  std::set<std::tuple<int, int, int, size_t>> shapes;
  for (int id = 0; id < game::content::kCarCount; ++id) {
    Object* root = make(id);
    Object* body = root->find("Body/Paint");
    // A template without a part named Paint has its body under Bodywork instead.
    if (!body) body = root->find("Body/Bodywork");
    ASSERT_NE(body, nullptr);
    const auto& mesh = body->get<engine::MeshRenderer>()->mesh;
    Vec3 size = mesh->bounds().size();
    // A width of 1.834 becomes 183, so tiny differences in size do not count as another shape; the
    // vertex count can still tell such bodies apart.
    shapes.insert({static_cast<int>(size.x * 100), static_cast<int>(size.y * 100), static_cast<int>(size.z * 100), mesh->vertexCount()});
  }
  EXPECT_EQ(shapes.size(), static_cast<size_t>(game::content::kCarCount));
}

}  // namespace
}  // namespace content_test
