// The road loop, the trigger volumes, the input schemes, and the cockpit's moving parts:
// engine note, skid marks, hands and the opening flight.
#include "race_fixture.h"

namespace race_test {
namespace {

using engine::Vec2;

// ---------------------------------------------------------------- road loop

class RoadLoopTest : public ::testing::Test {
 protected:
  // A bare world without a booted game: the road loop needs nothing but its segments.
  World world;
  game::RoadSetting* road = nullptr;
  std::vector<Object*> segments;
  // Lays the segments 100 m apart, ahead or behind, and sets distance to the length of the whole
  // loop. A segment moved by that distance lands just past the last one: with five at 0 to 400,
  // the first goes to 500.
  void build(int count, bool backwards) {
    Object* root = world.create("Road");
    road = root->add<game::RoadSetting>();
    for (int i = 0; i < count; ++i) {
      Object* s = world.create("Segment" + std::to_string(i), root);
      s->setLocalPosition(Vec3(0, 0, (backwards ? -100.0f : 100.0f) * static_cast<float>(i)));
      segments.push_back(s);
    }
    road->roads = segments;
    road->distance = 100.0f * static_cast<float>(count);
    road->b = backwards;
  }
  // Gives the active flags in segment order, so one comparison checks the whole road and a failure
  // prints the full pattern.
  std::vector<bool> shown() const {
    std::vector<bool> v;
    for (auto* s : segments) v.push_back(s->activeSelf());
    return v;
  }
};

// After the first call the segments stand at 500, 100, 200, 300 and 400, so the two farthest are
// the first and the last. The second call sends the next one to 600, which leaves 500 and 600
// hidden and brings 400 back into view.
TEST_F(RoadLoopTest, FiveSegmentsLeapAheadAndTheTwoFarthestStayHidden) {
  build(5, false);
  road->SetNextRoad();
  EXPECT_EQ(shown(), (std::vector<bool>{false, true, true, true, false}));
  EXPECT_FLOAT_EQ(segments[0]->localPosition().z, 500);
  road->SetNextRoad();
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, true, true, true}));
  EXPECT_FLOAT_EQ(segments[1]->localPosition().z, 600);
  // Three more calls make five, one for each segment. The sixth moves the first segment a second
  // time, from 500 to 1000.
  for (int i = 0; i < 3; ++i) road->SetNextRoad();
  EXPECT_EQ(road->CurrentRoad(), 0) << "wraps to the first segment";
  road->SetNextRoad();
  EXPECT_FLOAT_EQ(segments[0]->localPosition().z, 1000);
}

// Four segments of 100 m give a distance of 400, taken off here instead of added. With four,
// hiding the two farthest does not apply, so all of them stay visible.
TEST_F(RoadLoopTest, BackwardsRoadsSubtractAndFourSegmentsKeepTheirVisibility) {
  build(4, true);
  road->SetNextRoad();
  EXPECT_FLOAT_EQ(segments[0]->localPosition().z, -400);
  EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, true}));
}

// ---------------------------------------------------------------- triggers on the road

class TriggerTest : public RaceTest {};

TEST_F(TriggerTest, TrafficLeavingTheSensorIsAnOvertakeOnItsSide) {
  startRace();
  input()->Accel(true);
  seconds(6);
  // An overtake below 100 km/h does not count, so the speed is made sure of before the pass is set
  // up.
  ASSERT_GE(car()->CurrentSpeed, 100);
  // A slow car just ahead in the left lane: the player passes it, and it slips out behind.
  Object* slow = world->create("slow");
  slow->setTag("AI");
  slow->add<engine::Rigidbody>()->setKinematic(true);
  slow->add<engine::BoxCollider>(Vec3(1.8f, 1.4f, 4.4f));
  slow->add<game::CarAI>()->speed = 10;
  Vec3 p = car()->object().position();
  // One lane to the left leaves 1.7 m between the sides of the two 1.8 m wide boxes. At 100 km/h,
  // 27.8 m/s, the player closes on a 10 m/s car at almost 18 m/s, so the 120 frames (2 s) are
  // ample for the pass.
  slow->setPosition(Vec3(p.x - 3.5f, 0, p.z + 3));
  for (int i = 0; i < 120; ++i) {
    slow->translate(Vec3(0, 0, 10.0f / 60.0f));
    frame();
  }
  // miss is the number of overtakes counted in the run; the single pass must add exactly one.
  EXPECT_EQ(rules()->miss, 1);
  EXPECT_FALSE(game::GameMgr::Instance->over) << "side by side is not a crash";
}

TEST_F(TriggerTest, NoOvertakeAfterTheRunIsOver) {
  startRace();
  // Well above the 100 km/h an overtake needs, so the finished run alone accounts for the zero
  // below.
  car()->CurrentSpeed = 150;
  game::GameMgr::Instance->over = true;
  Object* t = world->create("t");
  t->setTag("AI");
  auto* col = t->add<engine::BoxCollider>(Vec3(1));
  // The handler is called directly, which spares the test from moving a car through the sensor.
  world->findByName("OvertakeSensor")->get<game::TriggerScore>()->onTriggerExit(*col);
  EXPECT_EQ(rules()->miss, 0);
}

TEST_F(TriggerTest, AddTimeZoneRunsTheStripWhileTheCarIsInside) {
  mode = game::ModeType::Timer;
  startRace();
  Object* zone = world->create("AddTime");
  zone->setTag("AddTime");
  auto* addTime = zone->add<game::AddTime>();
  auto* carCollider = car()->object().get<engine::BoxCollider>();
  // Enter and exit are called by hand with the car's own collider, so the zone needs no collider
  // and its position does not matter until the last check.
  addTime->onTriggerEnter(*carCollider);
  EXPECT_TRUE(rules()->addTime);
  EXPECT_TRUE(info()->StripRunning());
  addTime->onTriggerExit(*carCollider);
  EXPECT_FALSE(rules()->addTime);
  EXPECT_FALSE(info()->StripRunning());
  // Left 50 m behind, the pickup hides itself.
  zone->setPosition(Vec3(0, 0, car()->object().position().z - 51));
  // The pickup compares distances in its own update, so a frame has to pass. The car rolls on
  // meanwhile, which only widens the gap.
  frame();
  EXPECT_FALSE(zone->activeSelf());
}

TEST_F(TriggerTest, RecyclingVolumeReturnsTrafficToThePool) {
  startRace();
  auto* pool = game::PoolW::Instance;
  ASSERT_EQ(pool->caraiNoActive.size(), 2u) << "two cars of each traffic template";
  // Taking a car activates it and moves it from the waiting list to the active one; the recycling
  // volume has to undo both.
  game::CarAI* ai = pool->GetAICar();
  ASSERT_NE(ai, nullptr);
  EXPECT_TRUE(ai->object().activeSelf());
  Object* hide = world->create("Hide");
  auto* trigger = hide->add<game::TriggerHideCar>();
  trigger->onTriggerEnter(*ai->object().get<engine::BoxCollider>());
  EXPECT_FALSE(ai->object().activeSelf());
  EXPECT_EQ(pool->caraiNoActive.size(), 2u);
  EXPECT_TRUE(pool->caraiActive.empty());
  // Listing a waiting car a second time would let the pool hand out one object as two cars, so the
  // count must stay at two.
  pool->HideAICar(&ai->object());  // already waiting: nothing but the active state
  EXPECT_EQ(pool->caraiNoActive.size(), 2u);
}

// ---------------------------------------------------------------- input schemes

class InputTest : public RaceTest {};

TEST_F(InputTest, ControlSchemesShowTheirGroupsAndAnUnknownOneChangesNothing) {
  startRace();
  Object* g = world->create("g");
  Object* a = world->create("a");
  Object* w = world->create("w");
  // Bare objects replace the on-screen groups, so their active flags show directly what the switch
  // did.
  input()->gControll = g;
  input()->aControll = a;
  input()->wControll = w;
  input()->SwitchController(1);
  EXPECT_FALSE(g->activeSelf());
  EXPECT_TRUE(a->activeSelf());
  EXPECT_FALSE(w->activeSelf());
  input()->SwitchController(5);
  EXPECT_TRUE(a->activeSelf()) << "groups keep their visibility";
}

TEST_F(InputTest, ThrottleHeldWithoutABreakEarnsTheNoBrakeTiers) {
  startRace();
  input()->Accel(true);
  seconds(25);
  EXPECT_TRUE(game::Player::B_No_Brake_Bronze());
  EXPECT_FALSE(game::Player::B_No_Brake_Bronze2());
  // A single frame off the pedal sets the timer back to zero, so the next 55 s count as 55 and not
  // 80. The second tier thus lies between 25 and 55 s of unbroken throttle, the third between 55
  // and 95.
  input()->Accel(false);
  frame();
  EXPECT_FLOAT_EQ(input()->AccelTimer(), 0);
  input()->Accel(true);
  seconds(55);
  EXPECT_TRUE(game::Player::B_No_Brake_Bronze2());
  EXPECT_FALSE(game::Player::B_No_Brake_Bronze3());
  seconds(40);
  EXPECT_TRUE(game::Player::B_No_Brake_Bronze3());
}

TEST_F(InputTest, ArrowButtonsRampToFullLockInAFifthOfASecond) {
  startRace();
  input()->SwitchController(1);
  input()->controllType = game::InputType::Mobile;
  input()->right = true;
  // Six frames are 0.1 s and reach half lock, a rate of 5 per second; six more reach 1.0 exactly,
  // where the value stops.
  frame(6);
  EXPECT_NEAR(input()->SteerInput(), 0.5f, 0.02f);
  frame(6);
  EXPECT_FLOAT_EQ(input()->SteerInput(), 1.0f);
  input()->right = false;
  input()->left = true;
  frame();
  // Without the snap to zero, one frame at that rate would only bring the value from 1.0 down to
  // about 0.92.
  EXPECT_LE(input()->SteerInput(), 0.0f) << "the other arrow snaps through zero first";
}

TEST(SteeringWheelTest, DragTurnsClockwiseAndReleaseReturnsAtItsSpeed) {
  World world;
  auto* wheel = world.create("wheel")->add<game::SteeringWheel>();
  wheel->centerPoint = Vec2(200, 200);
  wheel->PressEvent(Vec2(200, 300));  // straight up
  // From above the centre to its right is 90 degrees clockwise, counted as positive. The clamped
  // value is the angle over the 200 degree maximum, here 0.45.
  wheel->DragEvent(Vec2(300, 200));   // a quarter turn clockwise
  EXPECT_NEAR(wheel->GetAngle(), 90, 1e-3);
  EXPECT_NEAR(wheel->GetClampedValue(), 90.0f / 200.0f, 1e-5);
  // About 5.4 units from the centre. So close in, a tiny movement would swing the direction
  // wildly, hence the dead zone.
  wheel->DragEvent(Vec2(205, 202));  // inside the dead zone: no turn
  EXPECT_NEAR(wheel->GetAngle(), 90, 1e-3);
  for (int i = 0; i < 10; ++i) wheel->DragEvent(Vec2(200, 100));
  // The drags lead on through straight down to the left, 270 degrees from the top and past the 200
  // the wheel allows.
  wheel->DragEvent(Vec2(100, 200));
  EXPECT_LE(wheel->GetAngle(), 200.0f) << "clamped at the maximum";
  // Released at 150 degrees: back in 0.75 s at 200 degrees a second.
  wheel->PressEvent(Vec2(200, 300));
  wheel->ReleaseEvent(Vec2(200, 300));
  // A second wheel starts from zero. It is turned by 90 and then 45 degrees, so the return from
  // 135 should take 135 / 200 = 0.675 s, about 40 frames, with two frames of tolerance.
  wheel = world.create("wheel2")->add<game::SteeringWheel>();
  wheel->centerPoint = Vec2(0, 0);
  wheel->PressEvent(Vec2(0, 100));
  wheel->DragEvent(Vec2(100, 0));
  wheel->DragEvent(Vec2(70.71f, -70.71f));
  wheel->ReleaseEvent(Vec2(70.71f, -70.71f));
  ASSERT_NEAR(wheel->GetAngle(), 135, 0.1);
  world.frame(1.0 / 60);  // starts
  int frames = 0;
  // The loop waits for exactly 0, so the return has to land on it and not step past. The limit of
  // 200 frames keeps a wheel that never gets there from hanging the test.
  while (wheel->GetAngle() != 0 && frames < 200) {
    world.frame(1.0 / 60);
    ++frames;
  }
  EXPECT_NEAR(frames / 60.0, 135.0 / 200.0, 2.0 / 60.0);
}

TEST(EventButtonTest, FiresAfterTheIntervalEveryFrameOrOnce) {
  World world;
  auto* b = world.create("b")->add<game::EventButtonOnPress>();
  int presses = 0, releases = 0;
  b->onPress.push_back([&] { ++presses; });
  b->onRelease.push_back([&] { ++releases; });
  world.frame(1.0 / 60);
  b->PointerDown();
  // Five frames are 0.083 s. The ten after them cross the interval at the first or second frame,
  // which is why nine or ten presses are both accepted.
  for (int i = 0; i < 5; ++i) world.frame(1.0 / 60);  // under the 0.1 s interval
  EXPECT_EQ(presses, 0);
  for (int i = 0; i < 10; ++i) world.frame(1.0 / 60);
  EXPECT_GE(presses, 9) << "every frame once the press has lasted the interval";
  EXPECT_LE(presses, 10);
  const int held = presses;
  b->PointerUp();
  EXPECT_EQ(releases, 1);
  // With this set, twenty frames of holding, 0.33 s, still give a single press.
  b->invokeOnce = true;
  b->PointerDown();
  for (int i = 0; i < 20; ++i) world.frame(1.0 / 60);
  EXPECT_EQ(presses, held + 1);
  // Sliding off the button releases it just as lifting the finger does, so the count goes from one
  // to two.
  b->PointerExit();
  EXPECT_EQ(releases, 2);
}

// ---------------------------------------------------------------- the cockpit's moving parts

class CockpitTest : public RaceTest {};

TEST_F(CockpitTest, EnginePitchFollowsRevsAndGear) {
  startRace();
  auto* audio = car()->object().get<game::LineCarAudio>();
  struct Case {
    int gear;
    float revs, pitch;
  };
  // The two ends of the range: lowest gear without revs gives 0.6, top gear at full revs gives
  // 1.6.
  for (Case c : {Case{1, 0.0f, 0.6f}, Case{5, 1.0f, 1.6f}}) {
    audio->OnGearChange(c.gear, false);
    audio->p = 0;
    car()->Revs = c.revs;
    // Called by hand, because in a whole frame the car could replace the revs just set.
    audio->update();
    EXPECT_NEAR(audio->source->pitch(), c.pitch, 1e-4) << c.gear;
  }
  // Upshifts (not into gear 1) dip the volume for 0.1 s; downshifts do not.
  float v = audio->source->volume();
  audio->OnGearChange(3, false);
  EXPECT_FLOAT_EQ(audio->source->volume(), v);
  // The second argument marks an upshift, which lowers the volume by 0.25. The nine frames that
  // follow (0.15 s) outlast the 0.1 s dip.
  audio->OnGearChange(3, true);
  EXPECT_FLOAT_EQ(audio->source->volume(), v - 0.25f);
  seconds(0.15);
  EXPECT_FLOAT_EQ(audio->source->volume(), v);
}

TEST(SkidmarksTest, RingOverwritesTheOldestAndMarksNeedTwoSections) {
  World world;
  auto* marks = world.create("marks")->add<game::Skidmarks>();
  // The last argument is the index of the section to join on to, with -1 for none; the return
  // value is the new section's index, or -1 if nothing was added.
  EXPECT_EQ(marks->AddSkidMark(Vec3(0), Vec3(0, 1, 0), -1, -1), -1) << "a negative intensity adds nothing";
  int last = marks->AddSkidMark(Vec3(0, 0, 0), Vec3(0, 1, 0), 1, -1);
  world.frame(1.0 / 60);
  EXPECT_TRUE(marks->triangles().empty()) << "one section leaves no visible mark";
  // Each call passes on the index returned by the one before, so the 130 new sections and the
  // first form one unbroken strip. Passing -1 would begin a new strip each time and draw nothing.
  for (int i = 1; i <= 130; ++i) last = marks->AddSkidMark(Vec3(0, 0, static_cast<float>(i)), Vec3(0, 1, 0), 1, last);
  world.frame(1.0 / 60);
  // 131 sections, the ring keeps 128; a quad is drawn while its previous section's index is
  // above numMarks - maxMarks (3): sections 5 to 130.
  EXPECT_EQ(marks->NumMarks(), 131);
  // Each quad is two triangles, so six indices.
  EXPECT_EQ(marks->triangles().size(), 126u * 6u);
  EXPECT_NEAR(marks->vertices().front().y, 0.02f, 1e-5) << "laid just above the road";
  EXPECT_NEAR(std::abs(marks->vertices()[0].x - marks->vertices()[1].x), 0.275f, 1e-4);
}

TEST_F(CockpitTest, OpeningFlightForTheChaseViewsStillStartsTheRun) {
  // The saved view has to be in place before the race loads, since the opening flight depends on
  // it.
  game::SetManager::Instance->CameraType(2);
  startRace();
  EXPECT_EQ(rules()->currentCameraParentIndex, 2);
  EXPECT_TRUE(rules()->start);
}

TEST_F(CockpitTest, CameraButtonTogglesViewsAndWrapsAfterTheLast) {
  startRace();
  // Called without an index, the switch goes from 0 to 1 and from 1 back to 0. View 3 is chosen
  // here by index, and from there too the next press gives 0.
  rules()->SetCameraParent();
  EXPECT_EQ(rules()->currentCameraParentIndex, 1);
  rules()->SetCameraParent();
  EXPECT_EQ(rules()->currentCameraParentIndex, 0);
  rules()->SetCameraParent(3);
  rules()->SetCameraParent();
  EXPECT_EQ(rules()->currentCameraParentIndex, 0);
  frame(2);
  EXPECT_EQ(car()->cameraContnier->parent(), rules()->tran) << "the rig moves to the view's anchor";
}

TEST_F(CockpitTest, HandsReachTheLeverBeforeTheBodyBounces) {
  startRace();
  auto* hands = car()->object().get<game::HandAniController>();
  hands->ChangeGear();
  EXPECT_TRUE(hands->Shifting());
  EXPECT_TRUE(hands->animator->getBool("shiftgear"));
  // Cleared by hand, so that a true value later can only come from the hands reaching the lever.
  car()->changeGearing = false;
  seconds(0.2);
  EXPECT_FALSE(car()->changeGearing);
  seconds(0.1);
  EXPECT_FALSE(hands->animator->getBool("shiftgear"));
  // Either the bounce is still running or it has already finished and cleared changeGear; both
  // show that the hands have handed over.
  EXPECT_TRUE(car()->changeGearing || !car()->changeGear) << "a quarter second later the bounce starts";
}

}  // namespace
}  // namespace race_test
