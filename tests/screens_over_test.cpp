// The game-over screen: two seconds of crash, the coins credited once, the continue offer
// behind its countdown and through a rewarded video, the results for each mode, the rating
// request and the car offers, and the buttons out of the run.
#include <algorithm>

#include "engine/input/input.h"
#include "game/screens/race/over_view_presenter.h"
#include "game/services/game_manager.h"
#include "game/services/game_settings.h"
#include "platform/desktop_game_services.h"
#include "platform/notice.h"
#include "screens_fixture.h"

namespace screens_test {
namespace {

// Runs a race to its end and walks the screen that follows, from the crash through the continue
// box to the results and the way out. A test calls startRace() first, then ends the run with
// crash(), where the rules build the record, or with gameOver(), which passes a hand-made one to
// reach chosen figures or offers. After two seconds the screen credits the coins and opens the box
// or the results; decline() leads from one to the other past an advert. Coins and adverts live in
// shared instances, so the coin checks compare with a balance read before the crash.
class OverTest : public ScreensTest {
 protected:
  // The car runs into a slow car ahead.
  void crash() {
    crashIntoSlowCar();
    // A failed ASSERT leaves only this helper: the calling test is marked as failed but runs on
    // from the next line.
    ASSERT_TRUE(game::GameMgr::Instance->over);
  }
  // A record handed to the screen as the rules would, then its two seconds of crash.
  void gameOver(game::OverArgs args) {
    over()->ShowPanel(args);
    // The extra 0.05 s lets the physics step that ends the wait fall inside it, so callers find
    // the box or the results already open.
    seconds(2.05);
  }
  // The player declines the continue and closes the interstitial that comes with the results.
  void decline() {
    tap("btnCancel");
    ASSERT_TRUE(ads().isShowingInterstitialAd()) << "the end of a run shows an interstitial";
    // The advert lies over the results and would take the presses meant for them.
    tap("btnCloseInterstitial");
  }
  int coins() { return game::PlayerManager::Instance->Coins(); }
  bool opened(const std::string& url) {
    auto& c = platform::DesktopSharing::instance().opened();
    return std::find(c.begin(), c.end(), url) != c.end();
  }
  // 1 is a full ring with the whole window left, 0 an empty one.
  float ring() { return over()->tangkuangAni->img->fillAmount(); }
};

TEST_F(OverTest, TheCrashPlaysOnThenTheCoinsAreCreditedOnceAndTheContinueCountsDown) {
  startRace();
  rules()->score = 12345;
  const int before = coins();
  crash();
  // The expected sum is read from the record, not worked out from the score set above, because
  // distance and overtakes on the way to the crash pay coins too.
  const int earned = rules()->lastOverArgs()->totalCoins;
  ASSERT_GT(earned, 0);
  EXPECT_FALSE(info()->UIGameObject->activeSelf()) << "the read-outs hide";
  EXPECT_FALSE(hud()->Shown());
  seconds(1.9);
  EXPECT_FALSE(frozen()) << "the crash plays on";
  EXPECT_FALSE(visible("imgCrashed"));
  EXPECT_EQ(coins(), before);
  // Stops on the frame the box appears, so the times below count from the box and not from the
  // crash. The limit of 12 frames makes a box that never opens a failure instead of a hang.
  for (int i = 0; i < 12 && !visible("imgCrashed"); ++i) frame();
  EXPECT_TRUE(frozen());
  EXPECT_TRUE(visible("imgCrashed"));
  EXPECT_TRUE(over()->Credited());
  EXPECT_EQ(coins(), before + earned);
  EXPECT_TRUE(game::Player::B_The_Champion_Bronze() && game::Player::B_The_Champion_Bronze2() &&
              game::Player::B_The_Champion_Bronze3())
      << "ending a one-way run earns the three champion tiers";

  // A quarter second of pop-in, then the ring empties over three seconds (the box shows inside
  // a physics step, and the countdown takes its first frame then: a frame's pop-in either way).
  seconds(1.5);
  // Of the 1.5 s, 0.25 s went on the pop-in, so 1.25 s of the three are used and the ring stands
  // near 0.58. The tolerance of 0.03 is 0.09 s of countdown.
  EXPECT_NEAR(ring(), 1 - 1.25f / 3, 0.03f);
  EXPECT_FALSE(visible("imgOver"));
  // 1.5 + 1.8 = 3.3 s, just past the 3.25 s of pop-in and countdown together.
  seconds(1.8);
  EXPECT_TRUE(visible("imgOver")) << "the countdown ran out: the results";
  EXPECT_FALSE(visible("imgCrashed"));
  EXPECT_EQ(analytics("GameOver"), 1) << "reported once";
  EXPECT_EQ(game::GameYm::gameState, game::GameStateYm::GAMEOVER);
  // Waits a whole further window, so a countdown that ended twice would show up as a second report
  // or a second payment.
  seconds(3);
  EXPECT_EQ(analytics("GameOver"), 1);
  EXPECT_EQ(coins(), before + earned) << "credited once";
  EXPECT_TRUE(frozen()) << "the results stay frozen";
}

TEST_F(OverTest, DeclineShowsEveryRowOfATwoWayRun) {
  mode = game::ModeType::Two;
  startRace();
  // The figures are score, distance, overtakes, high-speed seconds and wrong-lane seconds, in that
  // order.
  gameOver(game::OverArgs(game::ModeType::Two, 12345, 2.347f, 7, 41.9f, 3.5f));
  EXPECT_FALSE(game::Player::B_The_Champion_Bronze()) << "the champion tiers belong to the one-way mode";
  decline();
  ASSERT_TRUE(visible("imgOver"));
  struct Row {
    const char* widget;
    const char* text;
  };
  // Coins per row: 12345 / 100 gives 123, 2.347 x 100 gives 234, 7 x 20 is 140, 41 x 10 is 410 and
  // 3 x 5 is 15, together 922. The seconds are cut to whole ones before they are multiplied,
  // otherwise 41.9 would pay 419. The longer paths are needed where other screens have a text of
  // the same name.
  for (Row r : {Row{"ResultsCard/ScoreRow/txtScore", "12345"}, Row{"txtScoreCoins", "123"},
                Row{"ResultsCard/DistanceRow/txtDistance", "2.3"}, Row{"txtDistanceCoins", "234"},
                Row{"ResultsCard/OvertakesRow/txtMiss", "7"}, Row{"txtMissCoins", "140"},
                Row{"txtHighSpeedTime", "41.9"}, Row{"txtHighSpeedCoins", "410"}, Row{"txtErrorRoadTime", "3.5"},
                Row{"txtErrorRoadCoins", "15"}, Row{"txtTotalCoins", "922"}})
    EXPECT_EQ(text(r.widget), r.text) << r.widget;
  EXPECT_TRUE(visible("ErrorRoadRow"));
}

TEST_F(OverTest, OtherModesHideTheWrongLaneRowAndTheTotalTakesItsPlace) {
  startRace();
  Object* wrongRow = over()->txtErrorRoadTime->object().parent();
  Object* totalRow = over()->txtTotalCoins->object().parent();
  // The results have not been shown yet, so the layout is worked out here; without it the position
  // noted below might not be the row's final one.
  engine::ui::findRect(wrongRow)->ensureLayout();
  const Vec3 wrongRowAt = wrongRow->position();
  gameOver(game::OverArgs(game::ModeType::Timer, 500, 1, 0, 0, 9));
  decline();
  EXPECT_FALSE(wrongRow->activeSelf());
  EXPECT_EQ(text("txtErrorRoadCoins"), "0") << "the hidden row is not written";
  EXPECT_EQ(totalRow->position(), wrongRowAt);
  // At the rates of the two-way table, 500 points give 5, one unit of distance 100 and nine
  // wrong-lane seconds 45, which makes 150.
  EXPECT_EQ(text("txtTotalCoins"), "150");
}

TEST_F(OverTest, AContinueVideoHoldsTheCountdownThenTheRunGoesOn) {
  startRace();
  rules()->score = 3000;
  const int before = coins();
  crash();
  const int first = rules()->lastOverArgs()->totalCoins;
  seconds(2.05);
  // Longer than the whole three-second window, so a countdown that kept running under the video
  // would be sure to open the results.
  ads().setVideoSeconds(5);
  seconds(2);
  tap("btnFree");
  EXPECT_TRUE(visible("RewardedVideo")) << "the stand-in's video";
  EXPECT_EQ(game::GameContext::gameContext->adGetType, game::AdGetType::GetLifeInGame);
  // click() answers with a text when the press does not reach its button, so here a non-empty
  // answer is the right one.
  EXPECT_FALSE(ui::click(*world, "btnCancel").empty()) << "the video covers the screen";
  seconds(4.5);
  EXPECT_FALSE(visible("imgOver")) << "the three seconds wait for the video";
  EXPECT_FALSE(game::SoundManager::Instance->btnAudioSource->isPlaying()) << "and the clock stops ticking";
  // 4.5 + 0.6 = 5.1 s, just past the end of the video, which is when the continue is granted.
  seconds(0.6);
  EXPECT_FALSE(visible("RewardedVideo"));
  EXPECT_EQ(analytics("GetLife"), 1);
  EXPECT_EQ(game::GameContext::gameContext->adGetType, game::AdGetType::None);
  EXPECT_FALSE(over()->UIGameObject->activeSelf());
  EXPECT_FALSE(game::GameMgr::Instance->over);
  EXPECT_TRUE(frozen()) << "the countdown before the run goes on";
  seconds(2.1);
  EXPECT_FALSE(frozen());
  EXPECT_TRUE(info()->UIGameObject->activeSelf());
  EXPECT_TRUE(hud()->Shown());
  // The report belongs to the final end of a run; a crash that is continued sends none.
  EXPECT_EQ(analytics("GameOver"), 0);

  // The next crash is a new record for the whole run, after its own two seconds of crash,
  // with a new three-second window; the stretch before the continue is not paid again.
  seconds(1);
  crash();
  const int second = rules()->lastOverArgs()->totalCoins;
  seconds(1);
  EXPECT_FALSE(visible("imgCrashed"));
  seconds(1.1);
  EXPECT_TRUE(visible("imgCrashed"));
  EXPECT_GE(second, first);
  // The second record covers the run from its start, so the balance rises to its total and not to
  // the sum of both. With records of 50 and then 60 coins, the second crash credits 10.
  EXPECT_EQ(coins(), before + second);
  // A window carried over from the first crash would stand near two seconds by now, well outside
  // 0.1 to 0.7.
  EXPECT_NEAR(over()->tangkuangAni->Elapsed(), 0.4f, 0.3f) << "the window starts over";
}

TEST_F(OverTest, AContinuedRunIsPaidEachStretchOnce) {
  startRace();
  const int before = coins();
  // Three stretches: each ends in a crash, the first two are continued through a video.
  const float scoreOfStretch[] = {3000, 5000, 0};
  // The total of the last record, which is also what the run has been paid up to then.
  int paidSoFar = 0;
  for (int stretch = 0; stretch < 3; ++stretch) {
    SCOPED_TRACE(stretch);
    rules()->score += scoreOfStretch[stretch];
    crash();
    const int total = rules()->lastOverArgs()->totalCoins;
    seconds(2.05);
    ASSERT_TRUE(over()->Credited());
    EXPECT_EQ(over()->CoinsCredited(), total - paidSoFar) << "only what the run earned since its last crash";
    EXPECT_EQ(coins(), before + total) << "the run as a whole is paid its record's total";
    paidSoFar = total;
    if (stretch == 2) break;
    tap("btnFree");
    seconds(1.2);   // the video
    seconds(2.1);   // the countdown
    ASSERT_FALSE(game::GameMgr::Instance->over) << "the run went on";
  }
  // 3000 + 5000 points are 80 coins at one per 100, and the distance driven comes on top, so the
  // total must be above 80.
  EXPECT_GT(paidSoFar, 80) << "the stretches' scores were paid";
}

TEST_F(OverTest, NoVideoOrASkippedOneGrantsNothingAndTheCountdownGoesOn) {
  startRace();
  crash();
  seconds(2.05);
  // With no video to show, the press must neither grant the continue nor use up the offer: the
  // same button works again below.
  ads().setFill(platform::AdFill::None);
  tap("btnFree");
  EXPECT_FALSE(visible("RewardedVideo"));
  ads().setFill(platform::AdFill::Ready);
  tap("btnFree");
  EXPECT_TRUE(visible("RewardedVideo"));
  seconds(0.5);
  tap("btnCloseVideo");
  EXPECT_FALSE(visible("RewardedVideo"));
  EXPECT_TRUE(game::SoundManager::Instance->btnAudioSource->isPlaying()) << "the clock ticks again";
  EXPECT_TRUE(game::GameMgr::Instance->over) << "closed early: no continue";
  EXPECT_EQ(platform::Notice::shown().back(), "You lost the reward. Because you quit the reward video");
  EXPECT_EQ(analytics("GetLife"), 0);
  EXPECT_FALSE(visible("imgOver"));
  // Longer than pop-in and countdown together, so whatever was left of the window has run out.
  seconds(3.3);
  EXPECT_TRUE(visible("imgOver"));
}

TEST_F(OverTest, ARunEndedByTheClockGoesStraightToTheResults) {
  mode = game::ModeType::Timer;
  startRace();
  // One second is left on the clock, and the sixty steps below run it out without a collision.
  rules()->time = 1;
  for (int i = 0; i < 60; ++i) stepRules();
  ASSERT_TRUE(game::GameMgr::Instance->over);
  seconds(2.05);
  EXPECT_TRUE(over()->Credited());
  EXPECT_FALSE(visible("imgCrashed")) << "nothing to continue";
  EXPECT_TRUE(visible("imgOver"));
  EXPECT_EQ(analytics("GameOver"), 1);
}

TEST_F(OverTest, RestartAndGarageLeaveTheFrozenResults) {
  startRace();
  crash();
  seconds(2.05);
  decline();
  tap("btnRestart");
  EXPECT_FALSE(frozen());
  // The restarted scene sets itself up in its first frame; rules() is of use only after that.
  frame();
  ASSERT_NE(rules(), nullptr);
  EXPECT_FALSE(game::GameMgr::Instance->over) << "a fresh run";
  // The run must be under way before it can crash. The frame limit keeps a start that never comes
  // from hanging the test.
  for (int i = 0; i < 600 && !rules()->start; ++i) frame();
  crash();
  seconds(2.05);
  decline();
  tap("btnMenu");
  EXPECT_EQ(world->activeScene(), "Garage");
  EXPECT_FALSE(frozen()) << "the garage runs at normal speed";
}

TEST_F(OverTest, TheLeaderboardButtonSignsInFirstThenReportsEveryBoard) {
  startRace();
  rules()->score = 4321;
  crash();
  seconds(2.05);
  decline();
  auto& services = platform::DesktopGameServices::instance();
  services.setAccountName("racer");
  // The first press only signs in and does not go on to the boards by itself, so the button is
  // pressed again afterwards.
  tap("btnRank");
  EXPECT_TRUE(services.isShowingSignIn()) << "signed out: the button starts the sign-in";
  EXPECT_FALSE(services.isShowingLeaderboards());
  tap("btnSignInAccept");
  EXPECT_EQ(platform::Notice::shown().back(), "Logged in successfully");
  tap("btnRank");
  ASSERT_TRUE(services.isShowingLeaderboards());
  auto* p = game::PlayerManager::Instance;
  EXPECT_EQ(services.table().score("Leve1", "racer"), p->Score0());
  EXPECT_EQ(services.table().score("CoinKing", "racer"), p->Coins());
  EXPECT_EQ(text("Board_Leve1/Row1/txtScore"), std::to_string(p->Score0()));
}

TEST_F(OverTest, ShareCopiesTheShareTextAndSaysSo) {
  startRace();
  crash();
  seconds(2.05);
  decline();
  tap("btnShare");
  EXPECT_EQ(analytics("ShareOther"), 1);
  const std::string message = game::GameSettings::get().ShareMessage();
  EXPECT_EQ(platform::DesktopSharing::instance().lastShared(), message);
  EXPECT_NE(message.find("play.google.com"), std::string::npos) << "the store page goes with the sentence";
  // Searches the notice for the message, since the notice may put words of its own around it.
  EXPECT_NE(platform::Notice::shown().back().find(message), std::string::npos);
}

TEST_F(OverTest, TheRatingRequestWinsOverACarOfferAndAnswersOnce) {
  startRace();
  game::OverArgs args(game::ModeType::One, 2500, 1, 3, 20, 0);
  // Both flags are set so that the two pop-ups compete for the one place.
  args.showRate = true;
  args.showCar3 = true;
  gameOver(args);
  decline();
  EXPECT_TRUE(visible("RateRequest"));
  EXPECT_FALSE(visible("CarOffer3")) << "at most one pop-up";
  tap("btnRate");
  EXPECT_FALSE(visible("RateRequest"));
  EXPECT_TRUE(game::PlayerManager::Instance->RateShowed()) << "never asked again";
  EXPECT_TRUE(opened(platform::DesktopSharing::storePageUrl(game::GameYm::packageName)));
}

TEST_F(OverTest, ACarOfferCountsVideosUntilTheCarUnlocks) {
  startRace();
  game::Car* car3 = game::CarManager::Instance->cars[3].get();
  ASSERT_EQ(car3->UnLockType(), game::UnLockType::Ads);
  // For a car unlocked by adverts the price is a number of videos, and the offer shows price less
  // videos watched: at a price of 5, a count of 3 leaves "x 2".
  car3->AdNum(static_cast<int>(car3->price) - 2);  // two videos to go
  game::OverArgs args(game::ModeType::One, 100, 0.5f, 0, 0, 0);
  args.showCar3 = true;
  gameOver(args);
  decline();
  ASSERT_TRUE(visible("CarOffer3"));
  EXPECT_EQ(text("carPrice"), "x 2");
  tap("btnBuy");
  seconds(1.1);
  EXPECT_EQ(text("carPrice"), "x 1");
  EXPECT_TRUE(car3->Locked());
  tap("btnBuy");
  seconds(1.1);
  EXPECT_FALSE(car3->Locked()) << "unlocked, and stored";
  EXPECT_FALSE(visible("CarOffer3"));
}

TEST_F(OverTest, TheSecondOfferIsForCarSevenAndClosesWithItsButton) {
  startRace();
  game::OverArgs args(game::ModeType::One, 100, 0.5f, 0, 0, 0);
  args.showCar7 = true;
  gameOver(args);
  decline();
  ASSERT_TRUE(visible("CarOffer7"));
  EXPECT_EQ(text("carName"), game::CarManager::Instance->cars[7]->CarnName()) << "the offer names its car";
  // No video has been counted for this car yet, so the offer shows the full price.
  EXPECT_EQ(text("carPrice"), "x " + std::to_string(static_cast<int>(game::CarManager::Instance->cars[7]->Price())));
  // Spelled this way in the offer's widgets; btnCancel is the button of the continue box.
  tap("btnCanel");
  EXPECT_FALSE(visible("CarOffer7"));
  EXPECT_TRUE(visible("imgOver"));
}

// The keys at the end of a run: Escape declines the continue (the interstitial in front takes
// the next press), then closes the results' pop-up and leaves the results; Enter on the crash
// box watches the video.
TEST_F(OverTest, EscapeDeclinesTheContinueAndClosesThePopUpEnterWatches) {
  // The frame after the release matters: without it the next press of the same key would look like
  // one long hold.
  auto key = [this](engine::Key k) {
    engine::Input::setKey(k, true);
    frame();
    engine::Input::setKey(k, false);
    frame();
  };
  startRace();
  game::OverArgs args(game::ModeType::One, 100, 0.5f, 0, 0, 0);
  args.showCar3 = true;
  gameOver(args);
  ASSERT_TRUE(visible("imgCrashed"));
  key(engine::Key::Escape);
  EXPECT_EQ(analytics("GameOver"), 1) << "declined";
  ASSERT_TRUE(ads().isShowingInterstitialAd());
  key(engine::Key::Escape);
  EXPECT_FALSE(ads().isShowingInterstitialAd());
  ASSERT_TRUE(visible("CarOffer3"));
  key(engine::Key::Escape);
  EXPECT_FALSE(visible("CarOffer3"));
  key(engine::Key::Escape);
  EXPECT_TRUE(visible("imgOver")) << "nothing left to close: the results stay";

  tap("btnRestart");
  frame();
  for (int i = 0; i < 600 && !rules()->start; ++i) frame();
  crash();
  seconds(2.05);
  key(engine::Key::Return);
  EXPECT_TRUE(ads().isShowingRewardedAd()) << "the continue's video";
}

}  // namespace
}  // namespace screens_test
