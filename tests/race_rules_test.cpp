// The rules of a run: speed and overtake scoring with combos, distance, wrong-lane time, the
// timed mode's clock, the end-of-run coins, and the crash rule at its edges.
#include <algorithm>
#include <cmath>
#include <vector>

#include "race_fixture.h"

namespace race_test {
namespace {

class RulesTest : public RaceTest {
 protected:
  // Holds the car at a speed for a number of 0.02 s rule steps (the car itself stays put).
  void holdSpeed(float kmh, int steps) {
    // The speed is written again before each step, so the rules see the same value throughout even
    // if something changed it in between. Fifty steps are one second.
    for (int i = 0; i < steps; ++i) {
      car()->CurrentSpeed = kmh;
      stepRules();
    }
  }
};

TEST_F(RulesTest, SpeedScoresFiftyAtTheHighThresholdAndThirtyAtTheMiddle) {
  startRace();
  struct Case {
    float kmh;
    float perSecond;
    bool highSpeed;
  };
  // Both thresholds are inclusive: 100.0 earns the high rate and 99.9 the middle one, 60.0 still
  // earns and 59.9 earns nothing. Only the high rate adds to highSpeedAll.
  for (Case c : {Case{100.0f, 50, true}, Case{99.9f, 30, false}, Case{60.0f, 30, false}, Case{59.9f, 0, false}}) {
    // Both totals start from zero in each case, so the expected values are those of a single
    // second. The read-out is not reset, which the check after the loop makes use of.
    rules()->score = 0;
    rules()->highSpeedAll = 0;
    holdSpeed(c.kmh, 50);  // one second
    EXPECT_NEAR(rules()->score, c.perSecond, 1e-2) << c.kmh;
    EXPECT_NEAR(rules()->highSpeedAll, c.highSpeed ? 1.0f : 0.0f, 1e-4) << c.kmh;
    EXPECT_EQ(info()->HighSpeedShown(), c.highSpeed) << c.kmh;
  }
  EXPECT_EQ(info()->txtScore->text(), "30") << "59.9 km/h scored nothing and left the read-out as it was";
}

TEST_F(RulesTest, OvertakesWithinThreeSecondsBuildACombo) {
  startRace();
  // Set before the first overtake, which would not count below 100 km/h.
  car()->CurrentSpeed = 120;
  const float base = rules()->score;
  rules()->OverTake(true);
  holdSpeed(120, 100);  // 2 s
  rules()->OverTake(false);
  holdSpeed(120, 100);
  rules()->OverTake(true);
  EXPECT_EQ(rules()->miss, 3);
  EXPECT_EQ(info()->txtCombo->text(), "X4");
  // Two stretches of 2 s at 120 km/h earn 50 points a second, 200 in all, on top of the overtakes.
  // The combo count starts at 1 and each overtake raises it before paying 100 times its value:
  // 200, 300, then 400 with X4 on the read-out.
  const float speedPoints = 50 * 4.0f;
  EXPECT_NEAR(rules()->score - base, 200 + 300 + 400 + speedPoints, 0.05f);
  // 3.1 s later the window has closed: the next overtake starts again at 200.
  holdSpeed(120, 155);
  EXPECT_FALSE(rules()->overtake);
  // Taken after the wait, so the speed points earned during those 3.1 s stay out of the
  // difference.
  float before = rules()->score;
  rules()->OverTake(true);
  EXPECT_NEAR(rules()->score - before, 200, 1e-3);
  // An overtake reported with true is announced by the right-hand animation.
  EXPECT_EQ(info()->RightScoreAni->txt->text(), "X200");
}

TEST_F(RulesTest, OvertakeBelowHighSpeedScoresNothingAndLeavesTheCombo) {
  startRace();
  car()->CurrentSpeed = 99;
  rules()->OverTake(false);
  EXPECT_EQ(rules()->miss, 0);
  EXPECT_FALSE(rules()->overtake);
  // 1 is the count at rest, so a refused overtake leaves the combo where a new run has it.
  EXPECT_EQ(rules()->overtakeComboCount, 1);
}

TEST_F(RulesTest, OvertakeAchievementsAtTheirCounts) {
  startRace();
  car()->CurrentSpeed = 150;
  // No rule step runs between the calls, so the three-second window cannot close. The count starts
  // at 1 and is 30 after 29 overtakes, having passed 10 on the way, while miss is still 29, one
  // short of the other achievement.
  for (int i = 0; i < 29; ++i) rules()->OverTake(true);
  EXPECT_FALSE(game::Player::B_Undeath_Bronze());
  EXPECT_TRUE(game::Player::B_On_Fire_Bronze()) << "a combo count of exactly 10 was reached";
  rules()->OverTake(true);
  EXPECT_TRUE(game::Player::B_Undeath_Bronze());
  EXPECT_TRUE(game::Player::B_On_Fire_Bronze2()) << "count 31 passed through 30";
}

TEST_F(RulesTest, DistanceIsMeasuredFromTheStartAnchor) {
  startRace();
  Object& c = car()->object();
  // The car is placed by hand and only the rules are stepped, since a whole frame would drive it
  // on past the exact distance under test.
  c.setPosition(Vec3(c.position().x, 0, 5000.0f));
  stepRules();
  EXPECT_FALSE(game::Player::B_Around_the_World_Bronze());
  // The limit is exclusive: 5000.0 m is not enough, 5000.1 m is. distance is in kilometres, so
  // this reads 5.0001, and the two-decimal text shows 5.00.
  c.setPosition(Vec3(c.position().x, 0, 5000.1f));
  stepRules();
  EXPECT_TRUE(game::Player::B_Around_the_World_Bronze());
  EXPECT_NEAR(rules()->distance, 5.0001f, 1e-4);
  EXPECT_EQ(info()->txtDistance->text(), "5.00");
}

TEST_F(RulesTest, WrongLaneTimeCountsOnlyPastMinusOneInTheTwoWayMode) {
  mode = game::ModeType::Two;
  startRace();
  Object& c = car()->object();
  // Exactly -1.0 is still the driver's own side; 1 cm further left counts as the wrong lane. The
  // fifty steps below then make one second of it.
  c.setPosition(Vec3(-1.0f, 0, c.position().z));
  stepRules();
  EXPECT_FLOAT_EQ(rules()->onErrorRoadAllTime, 0);
  EXPECT_FALSE(info()->ErrorRoadShown());
  c.setPosition(Vec3(-1.01f, 0, c.position().z));
  for (int i = 0; i < 50; ++i) stepRules();
  EXPECT_NEAR(rules()->onErrorRoadAllTime, 1.0f, 1e-4);
  EXPECT_EQ(info()->txtErrorRoadTime->text(), "1.0");
  // Going back hides the display but keeps the total, since the end-of-run coins are worked out
  // from all such stretches together.
  c.setPosition(Vec3(2, 0, c.position().z));
  stepRules();
  EXPECT_FALSE(info()->ErrorRoadShown()) << "back on the own side: the stretch ends";
  EXPECT_NEAR(rules()->onErrorRoadAllTime, 1.0f, 1e-4);
}

TEST_F(RulesTest, TimedClockCountsDownAndAddTimeZonesGiveFiveSecondsPerSecond) {
  mode = game::ModeType::Timer;
  startRace();
  EXPECT_TRUE(info()->ClockShown());
  // The clock runs from the scene's start (the opening flight included).
  const int t0 = rules()->time;
  // The start value is read and not assumed, because the clock has already been running during the
  // flight and the countdown.
  EXPECT_LT(t0, 60);
  for (int i = 0; i < 150; ++i) stepRules();  // 3 s
  EXPECT_EQ(rules()->time, t0 - 3);
  EXPECT_EQ(info()->txtTime->text(), std::to_string(t0 - 3));
  rules()->addTime = true;
  // Two seconds in the zone add the full 10, not 8, so the normal countdown must stand still while
  // addTime is set.
  for (int i = 0; i < 100; ++i) stepRules();  // 2 s in a zone
  EXPECT_EQ(rules()->time, t0 - 3 + 10);
  rules()->addTime = false;
}

TEST_F(RulesTest, ClockAtZeroEndsTheTimedRunOnceThroughTheGameOverFlow) {
  mode = game::ModeType::Timer;
  startRace();
  rules()->score = 4321;
  // Two seconds left and 150 steps of 0.02 s, 3 s in all, carry the clock past zero within the
  // loop.
  rules()->time = 2;
  for (int i = 0; i < 150; ++i) stepRules();
  EXPECT_TRUE(game::GameMgr::Instance->over);
  ASSERT_NE(rules()->lastOverArgs(), nullptr);
  EXPECT_TRUE(rules()->lastOverArgs()->timeOver);
  // A timed run stores its score in Score2; the crash test further down, in the default mode,
  // finds its score in Score0.
  EXPECT_EQ(game::PlayerManager::Instance->Score2(), 4321);
  EXPECT_EQ(game::OverViewPresenter::Instance->timesShown, 1);
  // A changed score makes a second ending visible: it would replace the stored 4321 with 9999 and
  // show the screen again.
  rules()->score = 9999;
  for (int i = 0; i < 150; ++i) stepRules();
  EXPECT_EQ(game::OverViewPresenter::Instance->timesShown, 1) << "the run ended once";
  EXPECT_EQ(game::PlayerManager::Instance->Score2(), 4321);
}

TEST(OverArgsTest, CoinsFromEachPartOfTheRun) {
  // One coin per 100 points, 100 per kilometre, 20 per overtake, 10 per second at high speed and 5
  // per second in the wrong lane. Fractions are dropped part by part, the seconds before they are
  // multiplied: 41.9 s gives 41 * 10 = 410, and 3.5 s gives 3 * 5 = 15.
  struct Case {
    int score;
    float km;
    int miss;
    float fast, wrong;
    int total;
  };
  // The first case adds up to 123 + 234 + 140 + 410 = 907. The second stays just below one coin in
  // both score and distance. In the third, 0.29 km must give 29 even though 0.29 has no exact
  // binary form.
  for (Case c : {Case{12345, 2.347f, 7, 41.9f, 0, 907}, Case{99, 0.009f, 0, 0, 0, 0},
                 Case{100, 0.29f, 1, 0.99f, 3.5f, 1 + 29 + 20 + 0 + 15}, Case{0, 0, 0, 0, 0, 0}}) {
    game::OverArgs a(game::ModeType::Two, c.score, c.km, c.miss, c.fast, c.wrong);
    EXPECT_EQ(a.totalCoins, c.total) << c.score;
    EXPECT_EQ(a.totalCoins, a.scoreCoins + a.distanceCoins + a.missCoins + a.highSppedTimeCoins + a.errorRoadTimeCoins);
  }
  game::OverArgs a(game::ModeType::One, 12345, 2.347f, 7, 41.9f, 0);
  EXPECT_EQ(a.scoreCoins, 123);
  EXPECT_EQ(a.distanceCoins, 234);
  EXPECT_EQ(a.missCoins, 140);
  EXPECT_EQ(a.highSppedTimeCoins, 410);
}

// ---------------------------------------------------------------- crashes

class CrashTest : public RaceTest {
 protected:
  // A traffic car beside the player, going its way (or against it), at a speed.
  Object* traffic(float speed, bool oncoming) {
    // It has no collider or rigid body, because touch hands it to the car's collision handler
    // directly and physics plays no part. The handler needs only its tag, its CarAI and its
    // heading.
    Object* t = world->create("traffic");
    t->setTag("AI");
    t->add<game::CarAI>()->speed = speed;
    t->setEulerAngles(Vec3(0, oncoming ? 180 : 0, 0));
    return t;
  }
  void touch(Object* other) {
    // Only the struck object is filled in. The handler runs at once, without a frame, so the
    // speeds it compares are exactly those the test has set.
    engine::Collision c;
    c.object = other;
    car()->onCollisionEnter(c);
  }
};

TEST_F(CrashTest, ClosingFasterThanTenMetresPerSecondFromBehindCrashes) {
  startRace();
  car()->speed = 30;
  // 30 - 20 is exactly 10 and only a bump; the limit is exclusive, so 30 - 19.99 = 10.01 is a
  // crash.
  touch(traffic(20, false));  // exactly 10 m/s
  EXPECT_FALSE(game::GameMgr::Instance->over);
  touch(traffic(19.99f, false));  // 10.01 m/s
  EXPECT_TRUE(game::GameMgr::Instance->over);
  EXPECT_TRUE(car()->enabled()) << "the crash step runs";
  // The controls are switched off while the car's own component stays on to play the crash out.
  // With a kinematic body and a trigger box, the wreck is moved by that code and no longer by
  // contacts.
  EXPECT_FALSE(input()->enabled());
  EXPECT_TRUE(car()->rigi->isKinematic());
  EXPECT_TRUE(car()->colliders->isTrigger());
  ASSERT_NE(rules()->lastOverArgs(), nullptr);
}

TEST_F(CrashTest, AnyTouchOfAnOncomingCarCrashesEvenWhenSlower) {
  startRace();
  // The speed difference is 8 - 30 = -22, which the rule for hits from behind would let pass.
  // Heading alone decides here.
  car()->speed = 8;
  touch(traffic(30, true));
  EXPECT_TRUE(game::GameMgr::Instance->over);
}

TEST_F(CrashTest, NoModeNeverEndsTheRun) {
  mode = game::ModeType::No;
  startRace();
  car()->speed = 40;
  // Oncoming and at 40 m/s, this touch would end a run in the default mode. Here no result is even
  // worked out, so lastOverArgs stays null.
  touch(traffic(0, true));
  EXPECT_FALSE(game::GameMgr::Instance->over);
  EXPECT_EQ(rules()->lastOverArgs(), nullptr);
}

TEST_F(CrashTest, CrashedCarSlidesToAStopWholeAndAContinuePutsItBack) {
  startRace();
  input()->Accel(true);
  seconds(4);
  // Read before the crash, so the coins credited at the end can be compared with what the run
  // earned.
  const int coinsBefore = game::PlayerManager::Instance->Coins();
  rules()->score = 5000;
  car()->speed = 30;
  const float zAtImpact = car()->object().position().z;
  touch(traffic(5, false));
  ASSERT_TRUE(game::GameMgr::Instance->over);
  EXPECT_EQ(game::PlayerManager::Instance->Score0(), 5000);
  const int earned = rules()->lastOverArgs()->totalCoins;
  EXPECT_GT(car()->Shake(), 0.5f) << "the blow shakes the camera";
  seconds(1);
  EXPECT_LT(car()->simpleColorCorrection->saturation, 0.1f);
  seconds(0.9);
  // It has scrubbed its speed off and come to rest a little way on, the body on the car
  // (the camera anchors and the hands ride with it), turned aside by the blow.
  EXPECT_EQ(car()->speed, 0);
  const float rest = car()->object().position().z;
  EXPECT_GT(rest, zAtImpact + 1);
  EXPECT_LT(rest, zAtImpact + 40);
  EXPECT_EQ(car()->Body->localPosition(), Vec3(0));
  // Rounding to whole turns folds the angle into -180 to 180: 350 becomes -10 and fabs makes it
  // 10. A turn to either side therefore passes by the same measure.
  EXPECT_GT(std::fabs(car()->Body->localEulerAngles().y - 360 * std::round(car()->Body->localEulerAngles().y / 360)), 10);
  seconds(0.3);
  // Compared for exact equality on purpose, as a car that has stopped must not creep at all.
  EXPECT_EQ(car()->object().position().z, rest) << "and it stays at rest";
  EXPECT_TRUE(game::OverViewPresenter::Instance->Credited());
  EXPECT_EQ(game::PlayerManager::Instance->Coins(), coinsBefore + earned);

  // The continue (a watched video): back on the road in gear 1, after a countdown.
  engine::Time::setScale(1);
  // Taken where the car came to rest, not where it hit, since the continue resumes from there.
  float zAtCrash = car()->object().position().z;
  rules()->GetLife();
  EXPECT_FALSE(game::GameMgr::Instance->over);
  EXPECT_EQ(car()->m_GearNum, 1);
  EXPECT_EQ(car()->Body->localPosition(), Vec3(0));
  EXPECT_EQ(car()->Body->localRotation(), engine::kIdentity) << "straightened up";
  EXPECT_FALSE(car()->rigi->isKinematic());
  EXPECT_FALSE(car()->colliders->isTrigger());
  seconds(3);
  EXPECT_GT(car()->object().position().z, zAtCrash) << "drives on from where it stopped";
  EXPECT_EQ(rules()->score >= 5000, true) << "the run keeps its score";
  // A further crash ends the run again.
  car()->speed = 30;
  // The continue must have cleared the crashed state completely, or this second hit would be
  // ignored and the screen would have been shown only once.
  touch(traffic(5, false));
  EXPECT_TRUE(game::GameMgr::Instance->over);
  EXPECT_EQ(game::OverViewPresenter::Instance->timesShown, 2);
}

// Which source plays a clip of that name now, if any.
engine::AudioSource* playing(engine::World& w, const std::string& clip) {
  // Clip names carry the "sounds/" prefix, which callers leave out. A source may have no clip, so
  // that is checked before its name is read. The first match is returned, or null if none is
  // playing.
  for (auto* s : w.findAll<engine::AudioSource>())
    if (s->isPlaying() && s->clip() && s->clip()->name() == "sounds/" + clip) return s;
  return nullptr;
}

TEST_F(CrashTest, TheCrashSoundPlaysOutWhateverIsPlayedAfterIt) {
  startRace();
  car()->speed = 30;
  touch(traffic(5, false));
  ASSERT_TRUE(game::GameMgr::Instance->over);
  ASSERT_NE(playing(*world, "Collsion"), nullptr);
  // What follows a crash: the hands' last shift, the continue offer's clock.
  seconds(0.3);
  // If all effects shared one source, this call or the next would replace the crash clip and cut
  // it short.
  game::SoundManager::Instance->PlayAudio("gear");
  seconds(1.2);
  game::SoundManager::Instance->PlayAudio("ClockTicking");
  frame();
  EXPECT_NE(playing(*world, "Collsion"), nullptr) << "1.5 s into its 2 s";
  EXPECT_NE(playing(*world, "ClockTicking"), nullptr);
}

TEST_F(CrashTest, TheHitCarIsThrownAsideAndLiesThereUntilTheRunGoesOn) {
  startRace();
  auto* pool = game::PoolW::Instance;
  // Taken from the pool and not built by hand, because the continue is expected to put it back
  // there.
  game::CarAI* hit = pool->GetAICar();
  ASSERT_NE(hit, nullptr);
  const Vec3 at = car()->object().position();
  // 4.3 m is half of both box lengths together, 2.1 + 2.2, so the cars stand bumper to bumper in
  // one lane direction. The position is read back afterwards because the lane argument has a say
  // in where the car ends up.
  hit->BeforeGetObject(game::Way::Three, at + Vec3(0, 0, 4.3f), engine::kIdentity);
  const Vec3 placed = hit->object().position();
  car()->speed = 35;
  engine::Collision c;
  c.object = &hit->object();
  car()->onCollisionEnter(c);
  ASSERT_TRUE(game::GameMgr::Instance->over);
  EXPECT_TRUE(hit->Knocked());
  seconds(1.9);
  EXPECT_TRUE(hit->object().activeSelf()) << "still on the road while the crash plays out";
  EXPECT_GT(hit->object().position().z, placed.z + 5) << "thrown forward by the blow";
  EXPECT_GT(std::fabs(hit->object().position().x - placed.x), 0.5f) << "and out of its lane";
  const Vec3 lying = hit->object().position();
  seconds(0.1);
  // Less than 0.5 m in 0.1 s means it is down to under 5 m/s.
  EXPECT_LT(glm::length(hit->object().position() - lying), 0.5f) << "sliding to a stop";
  rules()->GetLife();
  EXPECT_FALSE(hit->object().activeSelf()) << "back in the pool before the run goes on";
  // Counting its entries also catches a car returned twice, which a plain search of the list would
  // miss.
  EXPECT_EQ(std::count(pool->caraiNoActive.begin(), pool->caraiNoActive.end(), hit), 1);
}

// A traffic car cruising in lane 2 ahead of the player's car, moved into that lane too.
game::CarAI* carAhead(float gap) {
  // A free function, so it reaches the race through the singletons; a test has to call startRace
  // first. The player keeps its height and distance and changes only its lane.
  game::CarAI* ai = game::PoolW::Instance->GetAICar();
  engine::Object& player = game::GameMgr::Instance->GameController->lineCarControl->object();
  player.setPosition(Vec3(1.75f, player.position().y, player.position().z));
  ai->BeforeGetObject(game::Way::Three, player.position() + Vec3(0, 0, gap), engine::kIdentity);
  return ai;
}

TEST_F(CrashTest, InTheNoModeABumpedCarIsPushedClearAndTheSpeedometerTellsTheTruth) {
  mode = game::ModeType::No;
  startRace();
  game::CarAI* ahead = carAhead(30);
  input()->Accel(true);
  // MaxSpeed is in km/h and speed in m/s, hence the division by 3.6.
  car()->speed = car()->MaxSpeed / 3.6f;  // flat out into the back of it
  int inside = 0;  // frames in which one sits well inside the other
  std::vector<float> z, v;
  for (int i = 0; i < 60 * 8; ++i) {
    frame();
    const Vec3 d = ahead->object().position() - car()->object().position();
    // How far the two boxes (4.2 and 4.4 long, side by side within 1.8) overlap.
    if (std::fabs(d.x) < 1.8f && 4.3f - std::fabs(d.z) > 0.25f) ++inside;
    z.push_back(car()->object().position().z);
    v.push_back(car()->speed);

  }
  EXPECT_FALSE(game::GameMgr::Instance->over);
  // Six frames out of 480 are allowed. An overlap counts from 0.25 m on, so centres 4.0 m apart
  // (0.3 m of overlap) count and 4.1 m apart do not.
  EXPECT_LE(inside, 6) << "the cars touch and part (a bump may overlap for a step); neither rides inside the other";
  // Over each half second the car covers what its speed says (1.3 times it in the cockpit view).
  float worst = 0;
  // The first second is left out and the rest is cut into windows of 30 frames. In each, the
  // distance covered is compared with the sum of the speeds over 60. A car held back by the one
  // ahead while its speed still read high would show up as a large gap.
  for (size_t i = 60; i + 30 < z.size(); i += 30) {
    float covered = z[i + 30] - z[i];
    float said = 0;
    for (size_t k = i; k < i + 30; ++k) said += v[k] * 1.3f / 60;
    worst = std::max(worst, std::fabs(covered - said) / said);
  }
  EXPECT_LT(worst, 0.15f) << "the speed read and the distance covered never part";
}

TEST_F(CrashTest, ABrushAlongsideShovesTheOtherCarAndLeavesThisOneOnItsLine) {
  mode = game::ModeType::No;
  startRace();
  // A gap of 0 puts both cars on the same spot. The player is moved 2 m to the left before any
  // frame runs, which leaves 0.2 m between the 1.8 m wide boxes.
  game::CarAI* beside = carAhead(0);
  // Side by side, a hand's width apart, both at the traffic's pace; then a nudge of the wheel.
  car()->object().setPosition(car()->object().position() - Vec3(2.0f, 0, 0));
  // With equal speeds the cars stay level, so the contact comes from the side and not from behind.
  car()->speed = beside->speed;
  engine::Input::setKey(engine::Key::Right, true);
  seconds(0.25);
  engine::Input::setKey(engine::Key::Right, false);
  seconds(1);
  // Measured a second after the key is let go, when the steering has settled. Any sideways speed
  // left over from the contact would show as a change in the next two seconds.
  const float x0 = car()->object().position().x;
  EXPECT_GT(beside->object().position().x, 1.75f + 0.25f) << "the other car was pushed aside";
  seconds(2);
  EXPECT_NEAR(car()->object().position().x, x0, 0.05f) << "no drift once the two have parted";
  seconds(4);
  EXPECT_NEAR(beside->object().position().x, 1.75f, 0.3f) << "and it has steered back to its lane";
}

TEST_F(CrashTest, BarrierScrapeLoopsOnlyWhileDriving) {
  startRace();
  Object* wall = world->create("barrier");
  wall->setTag("Wall");
  engine::Collision c;
  // The wall needs only its tag, as the handlers are called directly with it.
  c.object = wall;
  car()->onCollisionEnter(c);
  auto* loop = game::SoundManager::Instance->loopAudioSource;
  EXPECT_TRUE(loop->isPlaying());
  car()->onCollisionExit(c);
  EXPECT_FALSE(loop->isPlaying());
  car()->speed = 30;
  touch(traffic(0, true));
  // The same contact that started the loop above must stay silent now, so the handler has to look
  // at the crashed state before it starts the sound.
  car()->onCollisionEnter(c);
  EXPECT_FALSE(loop->isPlaying()) << "no scrape once crashed";
}

}  // namespace
}  // namespace race_test
