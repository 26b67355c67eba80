// The platform services played end to end, as scripts against the game: a race straight from
// the command line on a profile past its first race, driven flat out into the traffic, and the
// garage's free coins, kept across a restart.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app_runner.h"
#include "engine/store/kv_store.h"

namespace {

namespace fs = std::filesystem;

class ServicesScriptTest : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("highway-services-script-" + std::to_string(getpid()));
  fs::path data = dir / "data";

  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(data);
    // Past the first race: no reminder and no first-time tips to wait for a button.
    engine::KeyValueStore store(data / "profile.db");
    store.setInt("STR_PLAY_GAME_NUM", 2);
    for (const char* flag : {"STR_FRIST_CC", "STR_FRIST_HS", "STR_FRIST_CCOMBO", "STR_FRIST_ERRORROAD"})
      store.setString(flag, "false");
    store.flush();
  }
  void TearDown() override { fs::remove_all(dir); }

  // The race on map 0 in mode One, headless; returns the exit code, stderr in `err`. The ad
  // network runs in its test mode (every request served, five-second videos) unless `extra`
  // names another.
  int play(const std::string& script, const std::string& extra, std::string& err) {
    fs::path file = dir / "test.script";
    std::ofstream(file) << script;
    const std::string ads = extra.find("--ads") == std::string::npos ? " --ads test" : "";
    app_runner::Run r = app_runner::runApp("--headless --seed 3 --play 0 --mode One --car 0 --script " +
                                               file.string() + " --data-dir " + data.string() + " " + extra + ads,
                                           app_runner::Capture::Stderr, "USER=racer");
    err = r.text;
    return r.code;
  }
  // The game from its title, headless, the ad network in its test mode; returns the exit code,
  // stderr in `err`.
  int game(const std::string& script, std::string& err) {
    fs::path file = dir / "garage.script";
    std::ofstream(file) << script;
    app_runner::Run r = app_runner::runApp("--headless --seed 3 --ads test --script " + file.string() + " --data-dir " +
                                           data.string());
    err = r.text;
    return r.code;
  }
  // How many analytics events of that name the runs so far wrote.
  int analytics(const std::string& name) {
    std::ifstream in(data / "analytics.jsonl");
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
      auto j = nlohmann::json::parse(line, nullptr, false);
      n += j.is_object() && j.value("name", "") == name ? 1 : 0;
    }
    return n;
  }
  std::string widgetText(const fs::path& dump, const std::string& pathEnd) {
    std::ifstream in(dump);
    auto j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object()) return "<no dump>";
    for (auto& w : j["widgets"]) {
      std::string path = w.value("path", "");
      if (path.size() >= pathEnd.size() && path.compare(path.size() - pathEnd.size(), pathEnd.size(), pathEnd) == 0)
        return w.value("text", "<no text>");
    }
    return "<none>";
  }
  int storedInt(const std::string& key) {
    engine::KeyValueStore store(data / "profile.db");
    return store.getInt(key, -1);
  }

  // Flat out from the start until the crash box offers the continue.
  static constexpr const char* kToTheCrash =
      "wait 4\n"
      "key w down\n"
      "wait-for btnFree 120\n";
};

TEST_F(ServicesScriptTest, ASkippedContinueVideoGrantsNothing) {
  std::string err;
  int code = play(std::string(kToTheCrash) +
                      "click btnFree\n"
                      "wait-for btnCloseVideo 2\n"
                      "wait 1\n"
                      "click btnCloseVideo\n"
                      "wait 0.2\n"
                      "expect-text txtNotice You lost the reward. Because you quit the reward video\n"
                      "wait-for imgOver 10\n",
                  "", err);
  EXPECT_EQ(code, 0) << err;
  EXPECT_EQ(analytics("ShowRewarded"), 1);
  EXPECT_EQ(analytics("GetLife"), 0);
  EXPECT_EQ(analytics("GameOver"), 1) << "the countdown ran out: the run ended";
}

TEST_F(ServicesScriptTest, AWatchedVideoContinuesTheCrashedRun) {
  std::string err;
  int code = play(std::string(kToTheCrash) +
                      "click btnFree\n"
                      "wait-for txtVideoCountdown 2\n"
                      "expect-text txtVideoCountdown Reward in 5\n"
                      "wait 5.2\n"
                      "wait-for btnPause 5\n",  // the driving controls are back after the countdown
                  "", err);
  EXPECT_EQ(code, 0) << err;
  EXPECT_EQ(analytics("GetLife"), 1);
  EXPECT_EQ(analytics("GameOver"), 0);
}

TEST_F(ServicesScriptTest, AHostRewardMessageContinuesWhenTheVideoFailsToLoad) {
  std::string err;
  int code = play(std::string(kToTheCrash) +
                      "click btnFree\n"
                      "wait-for btnCloseVideo 2\n"
                      "host-message Reward\n"
                      "wait 0.2\n"
                      "click btnCloseVideo\n"
                      "wait-for btnPause 5\n",
                  "--ads fail", err);
  EXPECT_EQ(code, 0) << err;
  EXPECT_EQ(analytics("GetLife"), 0) << "a host reward sends no event";
  EXPECT_EQ(analytics("GameOver"), 0);
}

TEST_F(ServicesScriptTest, TheRunsBestScoreIsOnTheLeaderboardsAndTheSignInLastsAcrossStarts) {
  std::string err;
  fs::path dump = dir / "leaderboards.json";
  const std::string toTheResults = std::string(kToTheCrash) +
                                   "click btnCancel\n"
                                   "wait-for btnCloseInterstitial 2\n"
                                   "click btnCloseInterstitial\n"
                                   "wait 0.2\n";
  int code = play(toTheResults +
                      "click btnRank\n"
                      "wait-for btnSignInAccept 2\n"
                      "click btnSignInAccept\n"
                      "wait 0.2\n"
                      "click btnRank\n"
                      "wait-for Leaderboards 2\n"
                      "dump-ui " + dump.string() + "\n",
                  "", err);
  ASSERT_EQ(code, 0) << err;
  const int best = storedInt("STR_TYPESCORE0");
  ASSERT_GT(best, 0) << "the run scored";
  EXPECT_EQ(widgetText(dump, "Board_Leve1/Row1/txtScore"), std::to_string(best));
  EXPECT_EQ(widgetText(dump, "Board_Leve1/Row1/txtPlayer"), "racer");

  // The next start signs in by itself: the button opens the leaderboards at once.
  fs::remove(dump);
  code = play(toTheResults +
                  "click btnRank\n"
                  "wait-for Leaderboards 2\n"
                  "dump-ui " + dump.string() + "\n",
              "", err);
  ASSERT_EQ(code, 0) << err;
  EXPECT_EQ(widgetText(dump, "Board_Leve1/Row1/txtScore"), std::to_string(storedInt("STR_TYPESCORE0")));
  EXPECT_EQ(analytics("UserLogin"), 2);
}

// The "+" beside the coins offers a video; watched to the end it pays 3000 coins with the
// "+3000" toast, which takes the offer's place. The coins are in the store, and the next start
// of the game shows them.
TEST_F(ServicesScriptTest, FreeCoinsFromTheGarageVideoAreKeptAfterARestart) {
  std::string err;
  fs::path dump = dir / "after-video.json";
  const std::string toTheGarage =
      "wait-for btnPlay 5\n"
      "click btnPlay\n"
      "wait-for _btnMm 10\n"
      "wait 1.5\n";  // the counters' opening roll
  int code = game(toTheGarage +
                      "expect-text _textcoin 2500\n"
                      "click _btnMm\n"
                      "wait-for btnFree 2\n"
                      "click btnFree\n"
                      "wait-for txtVideoCountdown 2\n"
                      "wait 5.2\n"
                      "expect-text txtMessageTuSi +3000\n"
                      "expect-text _textcoin 5500\n"
                      "dump-ui " + dump.string() + "\n",
                  err);
  ASSERT_EQ(code, 0) << err;
  EXPECT_EQ(widgetText(dump, "/btnFree"), "<none>") << "the offer went with the reward's toast";
  EXPECT_EQ(storedInt("STR_COINS"), 5500);
  EXPECT_EQ(analytics("AddCoins"), 1);

  code = game(toTheGarage + "expect-text _textcoin 5500\n", err);
  EXPECT_EQ(code, 0) << err;
  EXPECT_EQ(storedInt("STR_COINS"), 5500);
}

// The game's own network, as it answers by default: paced as a publisher's real units are.
// The first pause of a session brings no interstitial (none in its first minutes), the end of
// the run neither; the continue's video runs its half minute and counts toward the day.
TEST_F(ServicesScriptTest, TheDefaultNetworkIsPacedAsARealOne) {
  std::string err;
  int code = play("wait 5\n"
                  "key escape down\n"
                  "key escape up\n"
                  "wait 0.3\n"
                  "expect-text txtScore 0\n"  // the pause screen, with no advert in front
                  "key escape down\n"
                  "key escape up\n"
                  "wait 2.5\n" +
                      std::string(kToTheCrash) +
                      "click btnFree\n"
                      "wait-for txtVideoCountdown 2\n"
                      "expect-text txtVideoCountdown Reward in 30\n"
                      "click btnCloseVideo\n"
                      "wait 0.2\n"
                      "click btnCancel\n"
                      "wait-for imgOver 2\n",
                  "--ads ready", err);
  EXPECT_EQ(code, 0) << err;
  EXPECT_EQ(analytics("ShowInterstitial"), 0);
  EXPECT_EQ(analytics("ShowTesselInterstitial") + analytics("ShowTesselElse"), 0);
  EXPECT_EQ(storedInt("AdsRewardedCount"), 1) << "the video counts toward the day's limit";
}

}  // namespace
