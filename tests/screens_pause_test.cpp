// The pause screen and the countdown: freezing and unfreezing with sounds, the run-so-far
// texts, the settings page, first-time tips and the first-run reminder, focus loss, restart and
// quit.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "screens_fixture.h"

namespace screens_test {
namespace {

// Freezes a running race in the ways the game can, by the pause button, lost focus, a tip or the
// reminder, and checks how it comes back. A page takes the input while time stands still; closing
// the pause page or a tip starts the shared countdown of four half-second steps, and its end
// brings back time and controls. The reminder alone resumes at once. Tests that want tips switch
// showTips on before startRace(), and many wait 2.1 s, just past the countdown's two seconds.
class PauseTest : public ScreensTest {
 protected:
  // A looping source on its own object, playing or not.
  engine::AudioSource* loopingSource(const char* name, bool playing) {
    auto* s = world->create(name)->add<engine::AudioSource>();
    // Four seconds of silence in one channel at 44100 samples a second. The loop is there for its
    // playing state and its position, not to be heard.
    s->setClip(std::make_shared<engine::AudioClip>(std::vector<int16_t>(44100 * 4), 1, 44100));
    s->setLoop(true);
    if (playing) s->play();
    return s;
  }
  // A key as a player presses it: down for a frame, then up.
  void tapKey(engine::Key k) {
    engine::Input::setKey(k, true);
    frame();
    // Released for a frame of its own, so the next press of the same key counts as new.
    engine::Input::setKey(k, false);
    frame();
  }
};

TEST_F(PauseTest, PauseThenResumeRunsATwoSecondCountdownAndRestartsTheLoops) {
  startRace();
  // One loop under way and one at rest, to tell a true restart from simply starting whatever
  // loops.
  engine::AudioSource* engineSound = loopingSource("EngineSound", true);
  engine::AudioSource* music = loopingSource("Music", false);
  seconds(0.5);
  engine::AudioSource* clicks = game::SoundManager::Instance->btnAudioSource;

  pauseRace();
  EXPECT_TRUE(frozen());
  EXPECT_FALSE(hud()->Shown()) << "the controls hide at once";
  EXPECT_TRUE(visible("imgPause"));
  EXPECT_FALSE(engineSound->enabled());
  EXPECT_TRUE(clicks->enabled()) << "clicks are still heard while paused";
  tap("btnShowSet");
  EXPECT_TRUE(clicks->isPlaying()) << "the settings button clicked";

  tap("btnCloseSet");
  tap("btnResume");
  EXPECT_FALSE(pause()->PageShown());
  EXPECT_TRUE(pause()->pauseAni->Running());
  // The sprite's index is one less than the steps left: four steps left show daosu[3], three show
  // daosu[2].
  EXPECT_EQ(pause()->pauseAni->img->sprite(), pause()->pauseAni->daosu[3]) << "the countdown opens on its 3";
  // 1.85 s is just short of the countdown's two seconds; the 0.2 s further down carries it past
  // them.
  seconds(1.85);
  EXPECT_TRUE(frozen()) << "four steps of half a second of real time";
  EXPECT_FALSE(hud()->Shown());
  seconds(0.2);
  EXPECT_FALSE(frozen());
  EXPECT_TRUE(hud()->Shown());
  EXPECT_FALSE(pause()->pauseAni->Running());
  EXPECT_TRUE(engineSound->enabled());
  EXPECT_TRUE(engineSound->isPlaying());
  // The loop had already played for half a second before the pause, so carrying on from there
  // would put it above 0.5.
  EXPECT_LT(engineSound->time(), 0.2f) << "a loop under way starts again from its beginning";
  EXPECT_FALSE(music->isPlaying()) << "a loop that was stopped stays stopped";
}

TEST_F(PauseTest, TheEngineIsHeardThroughTheCountdownAndTheRaceHasMusic) {
  // With false the race is set up but not waited for, so the opening flight and the start
  // countdown can be watched from here.
  startRace(false);
  engine::AudioSource* engineSound = car()->lineCarAudio->source;
  engineSound->setClip(std::make_shared<engine::AudioClip>(std::vector<int16_t>(44100 * 2), 1, 44100));
  engineSound->setLoop(true);
  engineSound->play();
  auto* sound = game::SoundManager::Instance;
  EXPECT_FALSE(sound->isBGMPlaying()) << "the menu's music stops as the race is set up";
  // The flight comes first, so the test steps until the countdown begins and measures its seconds
  // from there.
  for (int i = 0; i < 600 && !pause()->pauseAni->Running(); ++i) frame();
  ASSERT_TRUE(pause()->pauseAni->Running());
  seconds(1);
  EXPECT_TRUE(frozen());
  EXPECT_TRUE(engineSound->enabled() && engineSound->isPlaying()) << "the engine idles under the countdown";
  seconds(1.1);
  ASSERT_TRUE(rules()->start);
  ASSERT_TRUE(sound->isBGMPlaying()) << "the race's music comes in with the GO";
  EXPECT_EQ(sound->musicAudioCSource->clip()->name(), "sounds/BGM1");
  // Kept for the crash below, which must bring the music under this level.
  const float raceVolume = sound->BGMVolume();
  EXPECT_LT(raceVolume, 0.65f) << "under the engine";

  // The pause screen keeps the music going; the engine waits.
  pauseRace();
  EXPECT_TRUE(sound->musicAudioCSource->enabled() && sound->isBGMPlaying());
  EXPECT_FALSE(engineSound->enabled());
  tap("btnResume");
  seconds(0.5);
  EXPECT_TRUE(engineSound->enabled()) << "heard again as the resume countdown starts";
  // 0.5 + 1.6 = 2.1 s, so the countdown is over and the car drives again before the crash.
  seconds(1.6);

  // A crash drops the music back; the results play the menu's track.
  car()->speed = 30;
  // The collision is built by hand and passed straight to the car, so no real contact has to be
  // steered. What the car meets is tagged "AI" and does 5 against its own 30.
  engine::Collision c;
  c.object = world->create("traffic");
  c.object->setTag("AI");
  c.object->add<game::CarAI>()->speed = 5;
  car()->onCollisionEnter(c);
  EXPECT_LT(sound->BGMVolume(), raceVolume);
  // Past the two seconds of crash, so the continue box is open and can be declined.
  seconds(2.2);
  tap("btnCancel");
  if (ads().isShowingInterstitialAd()) tap("btnCloseInterstitial");
  frame(2);
  EXPECT_TRUE(visible("imgOver"));
  EXPECT_EQ(sound->musicAudioCSource->clip()->name(), "sounds/BGM0");
  EXPECT_TRUE(sound->isBGMPlaying());
}

TEST_F(PauseTest, ARestartedCountdownCallsOnlyItsNewCallback) {
  startRace();
  game::PauseAni* countdown = pause()->pauseAni;
  int first = 0, second = 0;
  // By reference, so each counter tells how often its own callback ran.
  countdown->Show([&] { ++first; });
  seconds(0.6);
  EXPECT_EQ(countdown->img->sprite(), countdown->daosu[2]);
  // Showing again during a countdown replaces the callback and goes back to four steps, instead of
  // letting the first one finish.
  countdown->Show([&] { ++second; });
  EXPECT_EQ(countdown->StepsLeft(), 4);
  // 2.5 s after the first Show() its own two seconds are long over, yet the second still has 0.1 s
  // to go: neither may have been called.
  seconds(1.9);
  EXPECT_EQ(second, 0);
  seconds(0.2);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  seconds(1);
  EXPECT_EQ(second, 1) << "called once";
}

TEST_F(PauseTest, TheRunSoFarShowsWithItsUnits) {
  startRace();
  pauseRace();
  // Figures of a longer run, set while frozen (a physics step would measure them again).
  rules()->score = 1234.9f;
  // The score is cut to a whole number, 1234.9 to 1234, while distance and seconds are rounded to
  // one decimal. 7.25 is an exact half and goes up to 7.3; rounding halves to even would give 7.2.
  rules()->distance = 12.345f;
  rules()->miss = 7;
  rules()->highSpeedAll = 7.25f;
  // Shown again because the card's texts were written when the page opened, before these figures
  // were set.
  pause()->ShowPanel();
  frame();
  EXPECT_EQ(text("imgPause/ScoreRow/txtScore"), "1234");
  EXPECT_EQ(text("imgPause/DistanceRow/txtDistance"), "12.3KM");
  EXPECT_EQ(text("imgPause/OvertakesRow/txtMiss"), "7");
  EXPECT_EQ(text("imgPause/High speedRow/txtHightSpeed"), "7.3SEC");
}

// The pause button lands before the frame's physics steps, which still score: the card shows
// the score the HUD shows beside it, not the one of the step before.
TEST_F(PauseTest, TheCardAndTheHudShowTheSameScore) {
  startRace();
  // Several rounds, because the last scoring step can fall differently against the press each
  // time.
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    car()->speed = 40;  // fast enough to score every step
    seconds(0.5);
    tap("btnPause");
    tap("btnCloseInterstitial");
    // Compared with the HUD's text and not with a number, as the score depends on how many steps
    // ran.
    EXPECT_EQ(text("imgPause/ScoreRow/txtScore"), info()->txtScore->text());
    tap("btnResume");
    seconds(2.1);
  }
}

TEST_F(PauseTest, OpeningWithAnotherStoredCameraSwitchesTheView) {
  startRace();
  ASSERT_EQ(rules()->currentCameraParentIndex, 0);
  // With an argument CameraType() stores the choice, without one it reads it. Storing alone leaves
  // the running view as it is; opening the pause screen applies it.
  game::SetManager::Instance->CameraType(2);
  pauseRace();
  EXPECT_EQ(rules()->currentCameraParentIndex, 2);
  EXPECT_EQ(rules()->tran, rules()->cameraParent[2]);
  tap("btnShowSet");
  tap("dropCamera");
  // The list and its items are there once the drop-down has been opened, so the tap above must
  // come first. The item's number is the index that gets stored.
  tap("dropCamera/Dropdown List/Viewport/Content/Item 3");
  EXPECT_EQ(rules()->currentCameraParentIndex, 3);
  EXPECT_EQ(game::SetManager::Instance->CameraType(), 3) << "stored at once";
}

TEST_F(PauseTest, SettingsSwitchControlsMirrorsAndSound) {
  startRace();
  pauseRace();
  tap("btnShowSet");
  EXPECT_FALSE(visible("imgPause"));
  tap("dropControl");
  // Item 2 is the steering wheel: the car switches to wheel control and the HUD swaps its set of
  // controls.
  tap("dropControl/Dropdown List/Viewport/Content/Item 2");
  EXPECT_EQ(game::SetManager::Instance->ControlType(), 2);
  EXPECT_TRUE(car()->wheelControl);
  EXPECT_TRUE(hud()->wControll->activeSelf());
  EXPECT_FALSE(hud()->gControll->activeSelf());

  // The running car's mirror follows the toggle at once, both ways.
  Object* mirror = world->create("Mirror");
  car()->backCamera = mirror;
  // The mirror is entered both with the car and in the settings' list, so the toggle finds it as
  // it would a mirror of the car's own.
  game::SetManager::Instance->mirrorList.assign(1, mirror);
  const bool mirrors = game::SetManager::Instance->UseMirrors();
  // Starts with the opposite of the stored setting and then goes back, so both changes are tried
  // whatever was stored, and the setting ends as it began.
  for (bool on : {!mirrors, mirrors}) {
    tap("btnMirrors");
    EXPECT_EQ(game::SetManager::Instance->UseMirrors(), on);
    EXPECT_EQ(pause()->imgonmirrors->object().activeSelf(), on);
    EXPECT_EQ(pause()->imgoffmirrors->object().activeSelf(), !on);
    EXPECT_EQ(mirror->activeSelf(), on) << "the mirror is shown or hidden in this race already";
  }
  tap("btnSound");
  EXPECT_TRUE(game::SetManager::Instance->SoundMute());
  EXPECT_TRUE(pause()->imgoffsound->object().activeSelf());
  EXPECT_FALSE(pause()->imgonsound->object().activeSelf());
  tap("btnCloseSet");
  EXPECT_TRUE(visible("imgPause"));
}

TEST_F(PauseTest, TwoTipsEachFreezeAndCloseWithTheirOwnCountdown) {
  game::PauseViewPresenter::showTips = true;
  startRace();
  // The first time at high speed, the rules show its tip.
  car()->CurrentSpeed = 120;
  // One step of the rules is enough: they compare the speed set above with the limit and open the
  // tip within the step.
  stepRules();
  EXPECT_TRUE(frozen());
  EXPECT_TRUE(visible("TipHighSpeed"));
  EXPECT_FALSE(hud()->Shown());
  frame();
  tap("btnOk");
  EXPECT_FALSE(visible("TipHighSpeed"));
  EXPECT_TRUE(frozen()) << "the countdown runs first";
  seconds(2.1);
  EXPECT_FALSE(frozen());

  // Asks for the second tip directly, to see that it freezes the race anew after the first one's
  // countdown has ended.
  pause()->CreateFristTs(game::TStype::OverTake);
  frame();
  EXPECT_TRUE(frozen());
  // The path names this tip's own button, as the tips share the button name btnOk.
  tap("TipOverTake/Card/btnOk");
  // Checked on both sides of the two seconds, at 1.8 and 2.1: a countdown left over from the first
  // tip would end this one early.
  seconds(1.8);
  EXPECT_TRUE(frozen());
  seconds(0.3);
  EXPECT_FALSE(frozen());
  EXPECT_TRUE(hud()->Shown());
}

TEST_F(PauseTest, ATipClosesFromTheKeyboardLikeEveryDialog) {
  game::PauseViewPresenter::showTips = true;
  startRace();
  const struct {
    const char* name;
    engine::Key key;
  } keys[] = {{"Enter", engine::Key::Return}, {"Space", engine::Key::Space}, {"Escape", engine::Key::Escape}};
  for (const auto& k : keys) {
    SCOPED_TRACE(k.name);
    pause()->CreateFristTs(game::TStype::OverTake);
    frame();
    ASSERT_TRUE(visible("TipOverTake"));
    tapKey(k.key);
    EXPECT_FALSE(visible("TipOverTake"));
    EXPECT_TRUE(pause()->pauseAni->Running()) << "the countdown runs, then the game goes on";
    // Escape also opens the pause page in the race, so the press that closes the tip must not be
    // read a second time.
    EXPECT_FALSE(pause()->PageShown()) << "one key does one thing: Escape does not pause as well";
    seconds(2.1);
    EXPECT_FALSE(frozen());
    EXPECT_TRUE(hud()->Shown());
  }
}

TEST_F(PauseTest, TheReminderTurnsItsPageWithEnterAndClosesWithEscape) {
  game::PauseViewPresenter::showTips = true;
  // Set before the race starts, because the reminder opens during the set-up of a first run.
  game::PlayerManager::Instance->PlayGameNum(1);
  startRace(false);
  frame();
  ASSERT_TRUE(visible("imgReminderInput"));
  tapKey(engine::Key::Return);
  EXPECT_TRUE(visible("imgReminderControl"));
  tapKey(engine::Key::Space);
  EXPECT_FALSE(visible("Reminder"));
  EXPECT_FALSE(frozen());

  // The reminder has had its turn, so it is opened by hand once the run is under way, to try
  // Escape on the first page.
  for (int i = 0; i < 600 && !rules()->start; ++i) frame();
  pause()->CreateReminder();
  frame();
  ASSERT_TRUE(visible("imgReminderInput"));
  tapKey(engine::Key::Escape);
  EXPECT_FALSE(visible("Reminder")) << "Escape closes it from its first page";
  EXPECT_FALSE(frozen());
}

TEST_F(PauseTest, AThrottleHeldThroughATipIsLetGoAndAFreshPressDrivesAgain) {
  game::PauseViewPresenter::showTips = true;
  startRace();
  engine::Input::setKey(engine::Key::W, true);
  frame();
  ASSERT_EQ(input()->MotorInput(), 1);
  // The first time over 100 km/h: its tip stops the run with the throttle held down.
  car()->speed = 30;
  // 30 m/s x 3.6 = 108 km/h. Both fields are set so that the car's motion and the figure the rules
  // test agree.
  car()->CurrentSpeed = 108;
  stepRules();
  ASSERT_TRUE(visible("TipHighSpeed"));
  frame();
  // Closes the tip with another key, so the throttle is never let go in between.
  tapKey(engine::Key::Return);  // W still held
  seconds(2.1);
  ASSERT_FALSE(frozen());
  // The key is still down, but a hold that began before the tip no longer counts until it is
  // released.
  EXPECT_EQ(input()->MotorInput(), 0) << "the run does not go on at full throttle";
  const float atGo = car()->speed;
  seconds(1);
  EXPECT_LT(car()->speed, atGo) << "a second after GO the car has not gained on what is ahead";
  engine::Input::setKey(engine::Key::W, false);
  // This frame sees the key up; without it the press below would be the same hold going on.
  frame();
  engine::Input::setKey(engine::Key::W, true);
  frame();
  EXPECT_EQ(input()->MotorInput(), 1) << "a fresh press drives";
  // The key state is static and not part of this test's world, so the key is let go before the
  // end.
  engine::Input::setKey(engine::Key::W, false);
}

TEST_F(PauseTest, ATipTakesOffTheRoadWhatTheCarWasAboutToRunInto) {
  game::PauseViewPresenter::showTips = true;
  startRace();
  auto* pool = game::PoolW::Instance;
  ASSERT_NE(pool, nullptr);
  const Vec3 me = car()->object().position();
  // Traffic around the car at 100 km/h (27.8 m/s): what it reaches within the countdown and
  // a lane change goes; the rest of the road stays as it was.
  const struct {
    const char* name;
    // Offsets from the car in metres, dx across the road and dz along it, positive ahead; the
    // speed is in m/s.
    float dx, dz, speed;
    bool heading;  // against the car (oncoming)
    bool stays;
  } traffic[] = {{"slow, just ahead in the lane", 0, 14, 16, false, false},
                 {"oncoming in the lane, far off", 0.5f, 120, 20, true, false},
                 {"ahead in the next lane", 3.5f, 14, 16, false, true},
                 {"far ahead in the lane", 0, 160, 16, false, true},
                 {"faster, ahead in the lane", 0, 20, 33, false, true},
                 {"just passed", 0, -6, 16, false, true}};
  std::vector<game::CarAI*> cars;
  for (const auto& t : traffic) {
    game::CarAI* ai = world->instantiate(race_test::testTraffic())->get<game::CarAI>();
    pool->caraiActive.push_back(ai);  // on the road, as the spawner puts it there
    ai->object().setPosition(me + Vec3(t.dx, 0, t.dz));
    ai->speed = t.speed;
    ai->getCarInitAngle = t.heading ? 180.0f : 0.0f;
    cars.push_back(ai);
  }
  car()->speed = 27.8f;
  // The slow car is reached at 27.8 - 16 = 11.8 m/s, so its 14 m last 1.2 s. The oncoming one
  // closes at 27.8 + 20 = 47.8 m/s and covers 120 m in 2.5 s. Both go. The same slow speed at 160
  // m takes over 13 s, and the faster car draws away, so those stay.
  pause()->CreateFristTs(game::TStype::HighSpeed);
  // No frame runs in between: the road is cleared within the call that opens the tip.
  for (size_t i = 0; i < cars.size(); ++i)
    EXPECT_EQ(cars[i]->object().activeSelf(), traffic[i].stays) << traffic[i].name;
}

TEST_F(PauseTest, TheCameraAndHornKeysWaitBehindThePauseScreen) {
  startRace();
  pauseRace();
  const int view = rules()->currentCameraParentIndex;
  tapKey(engine::Key::C);
  EXPECT_EQ(rules()->currentCameraParentIndex, view) << "the view behind the pause screen stays put";
  tap("btnResume");
  seconds(1);
  tapKey(engine::Key::C);
  EXPECT_EQ(rules()->currentCameraParentIndex, view) << "nor during the countdown";
  // 1 + 1.2 = 2.2 s since the resume, so the countdown is over.
  seconds(1.2);
  ASSERT_FALSE(frozen());
  tapKey(engine::Key::C);
  EXPECT_NE(rules()->currentCameraParentIndex, view) << "in the race the key switches the view";
}

TEST_F(PauseTest, TheComboTipFreezesARaceThatShowsThePointsOfItsOvertake) {
  game::PauseViewPresenter::showTips = true;
  game::PlayerManager::Instance->FristCC(false);
  game::PlayerManager::Instance->FristHS(false);
  startRace();
  car()->CurrentSpeed = 120;
  rules()->OverTake(true);
  EXPECT_FALSE(frozen()) << "a single overtake is no combo";
  EXPECT_EQ(text("ComboCaption"), "OVERTAKE") << "the first pass of a window is not yet called a combo";
  EXPECT_EQ(text("txtCombo"), "X2");
  // Read after the first pass, so the 300 points below are those of the second alone.
  const float before = rules()->score;
  rules()->OverTake(false);
  EXPECT_TRUE(frozen());
  EXPECT_TRUE(visible("TipOverTakeCombo"));
  // The points are added within the call that freezes the race, so they are not lost to the
  // freeze.
  EXPECT_FLOAT_EQ(rules()->score, before + 300);
  // Frames still run while time is frozen, and the HUD has to catch up with the score in them.
  frame(3);
  EXPECT_EQ(text("txtScore"), std::to_string(static_cast<int>(before + 300))) << "the frozen score carries the combo's points";
  EXPECT_EQ(text("ComboCaption"), "COMBO");
  EXPECT_EQ(text("txtCombo"), "X3");
}

TEST_F(PauseTest, ATipWithoutATemplateShowsNothing) {
  game::PauseViewPresenter::showTips = true;
  startRace();
  // Both a tip with an emptied template and a type outside the known ones must return before the
  // freeze. Otherwise the race would stand still with no button to set it going.
  pause()->tsErrorRoad = {};
  pause()->CreateFristTs(game::TStype::ErrorRoad);
  EXPECT_FALSE(frozen());
  pause()->CreateFristTs(static_cast<game::TStype>(7));
  EXPECT_FALSE(frozen());
}

TEST_F(PauseTest, FirstRunReminderHasTwoPagesAndResumesAtOnce) {
  game::PauseViewPresenter::showTips = true;
  game::PlayerManager::Instance->PlayGameNum(1);
  startRace(false);
  EXPECT_TRUE(frozen()) << "the very first run opens with the reminder";
  frame();
  EXPECT_TRUE(visible("imgReminderInput"));
  EXPECT_FALSE(visible("imgReminderControl"));
  tap("btnInputOk");
  EXPECT_FALSE(visible("imgReminderInput"));
  EXPECT_TRUE(visible("imgReminderControl"));
  tap("btnControlOk");
  // Checked straight after the press, with no time passed.
  EXPECT_FALSE(frozen()) << "no countdown after the reminder";
  EXPECT_FALSE(visible("Reminder"));
  for (int i = 0; i < 600 && !rules()->start; ++i) frame();
  EXPECT_TRUE(rules()->start) << "then the flight and the start countdown";
}

TEST_F(PauseTest, FocusChangesPauseOnlyARunUnderWay) {
  startRace(false);
  world->applicationFocus(false);
  EXPECT_FALSE(pause()->PageShown()) << "during the opening flight: nothing";
  for (int i = 0; i < 600 && !rules()->start; ++i) frame();
  world->applicationFocus(false);
  EXPECT_TRUE(pause()->PageShown());
  EXPECT_TRUE(frozen());

  // During the resume countdown the screen opens again; the countdown's end still resumes.
  tap("btnResume");
  seconds(1);
  // Regained focus opens the page just as lost focus does. The countdown already under way is
  // neither stopped nor begun again, so 1 + 1.1 = 2.1 s after the resume it closes the page and
  // lets the race go on.
  world->applicationFocus(true);
  EXPECT_TRUE(pause()->PageShown());
  seconds(1.1);
  EXPECT_FALSE(pause()->PageShown());
  EXPECT_FALSE(frozen());

  // Set by hand, as the flag alone decides here and no crash has to be played.
  game::GameMgr::Instance->over = true;
  world->applicationFocus(false);
  EXPECT_FALSE(pause()->PageShown()) << "after the crash: nothing";
}

TEST_F(PauseTest, EscapeResumesAndLeavesTheSettingsPage) {
  startRace();
  engine::Input::setKey(engine::Key::Escape, true);
  frame();
  engine::Input::setKey(engine::Key::Escape, false);
  frame();
  ASSERT_TRUE(pause()->PageShown()) << "the same key that paused does not resume in that frame";
  // Pausing brings an advert to the front, which has to go before the page's buttons can be
  // reached.
  tap("btnCloseInterstitial");
  tap("btnShowSet");
  // On the settings page Escape goes back one level and does not resume; P on the pause page then
  // does.
  engine::Input::setKey(engine::Key::Escape, true);
  frame();
  engine::Input::setKey(engine::Key::Escape, false);
  frame();
  EXPECT_TRUE(visible("imgPause")) << "back from the settings page";
  engine::Input::setKey(engine::Key::P, true);
  frame();
  engine::Input::setKey(engine::Key::P, false);
  EXPECT_FALSE(pause()->PageShown());
  seconds(2.1);
  EXPECT_FALSE(frozen());
}

TEST_F(PauseTest, RestartReloadsTheRaceAndQuitGoesToTheGarage) {
  startRace();
  rules()->score = 555;
  pauseRace();
  tap("btnRestart");
  EXPECT_FALSE(frozen());
  EXPECT_EQ(world->activeScene(), "PlayTest");
  frame();  // the new scene's first frame sets the run up
  ASSERT_NE(rules(), nullptr);
  EXPECT_FALSE(rules()->start) << "a fresh run";
  // The 555 set before the restart must not come over into the new run.
  EXPECT_EQ(rules()->score, 0);
  // The new run has to be under way again before it can be paused.
  for (int i = 0; i < 600 && !rules()->start; ++i) frame();
  pauseRace();
  tap("btnQuit");
  EXPECT_EQ(world->activeScene(), "Garage");
  EXPECT_FALSE(frozen());
}

}  // namespace
}  // namespace screens_test
