// The host facade: the order of its steps at each change of screen, its outward calls through
// the desktop's host side, share sheet and browser, test mode, and analytics as JSON lines.
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "game/services/game_manager.h"
#include "game/services/game_settings.h"
#include "game/services/logs.h"
#include "platform/desktop_game_services.h"
#include "platform/notice.h"
#include "screens_fixture.h"

namespace screens_test {
namespace {

using game::GameManager;
using game::GameStateYm;

// Calls the game's static host facade directly and reads the effects from the desktop side:
// analytics events, adverts, opened pages, shared text and host call counts. Those desktop objects
// are single instances shared by the whole process, so the tables of cases reset them before each
// call and then compare exact contents. eventNames() copies the event names in the order they were
// sent, which lets a callback take a snapshot in the middle of a report.
class FacadeTest : public ScreensTest {
 protected:
  platform::DesktopHost& host() { return platform::DesktopHost::instance(); }
  platform::DesktopSharing& sharing() { return platform::DesktopSharing::instance(); }
  std::vector<std::string> eventNames() {
    std::vector<std::string> out;
    for (auto& e : platform::DesktopAnalytics::instance().events()) out.push_back(e.name);
    return out;
  }
};

// The callback records what has happened by the time it runs. A step that came after it would be
// absent from the snapshot, so comparing the full list proves both the order of the steps and that
// the callback is last.
TEST_F(FacadeTest, EachStateReportRunsItsStepsInOrderThenTheCallback) {
  using Report = std::function<void(const GameManager::Callback&)>;
  struct Case {
    const char* name;
    Report report;
    const char* interstitial;  // its analytics event, or none
    GameStateYm state;
  };
  // GameStart and LoadGame take no callback, so their lambdas call it right after the report
  // returns and the same checks fit all six cases.
  const std::vector<Case> cases = {
      {"GamePause", GameManager::GamePause, "ShowInterstitial", GameStateYm::PAUSE},
      {"GameOver", GameManager::GameOver, "ShowTesselInterstitial", GameStateYm::GAMEOVER},
      {"ExitGame", GameManager::ExitGame, "ShowInterstitial", GameStateYm::EXIT},
      {"MoreGame", GameManager::MoreGame, nullptr, GameStateYm::MORE},
      {"GameStart", [](const GameManager::Callback& a) { GameManager::GameStart(), a(); }, nullptr, GameStateYm::MENU},
      {"LoadGame", [](const GameManager::Callback& a) { GameManager::LoadGame(), a(); }, nullptr, GameStateYm::GAMEPLAY},
  };
  for (const Case& c : cases) {
    platform::resetDesktop();
    // The reset comes first, then units for every kind of advert, so that GameOver finds a Tessel
    // unit and has no reason to fall back to another interstitial.
    ads().initialize({"r", "i", "t", "b"});
    std::vector<std::string> seenByCallback;
    bool advertUp = false;
    c.report([&] {
      seenByCallback = eventNames();
      advertUp = ads().isShowingInterstitialAd();
    });
    // For GameOver this gives GameOver, ShowTesselInterstitial, SetGameState; for MoreGame, which
    // has no advert, MoreGame, SetGameState.
    std::vector<std::string> expected = {c.name};
    if (c.interstitial) expected.push_back(c.interstitial);
    expected.push_back("SetGameState");
    EXPECT_EQ(seenByCallback, expected) << c.name << ": the callback runs last";
    EXPECT_EQ(advertUp, c.interstitial != nullptr) << c.name << ": it does not wait for the advert to close";
    EXPECT_EQ(platform::DesktopAnalytics::instance().events().back().label, game::gameStateName(c.state));
    EXPECT_EQ(game::GameYm::gameState, c.state) << c.name;
  }
  platform::resetDesktop();
  // Without advert units and without a callback the state must still change.
  ads().initialize({});
  GameManager::GameOver(nullptr);
  EXPECT_EQ(game::GameYm::gameState, GameStateYm::GAMEOVER) << "no callback: nothing to run";
}

TEST_F(FacadeTest, OutwardCallsReachTheHostSideAndTestModeSkipsThem) {
  const std::string pkg = game::GameYm::packageName;
  // The expected store page is built from pkg, so the facade's package name and the one in the
  // settings must agree before the cases mean anything.
  ASSERT_EQ(pkg, game::GameSettings::get().packageName);
  host().setPrivacyPolicyUrl("https://example.com/privacy");
  struct Case {
    const char* event;  // "" when the call sends none
    std::function<void()> call;
    std::function<bool()> happened;
  };
  // Whole lists and exact counts are compared, so a page opened twice fails as surely as one not
  // opened at all.
  const std::vector<Case> cases = {
      {"RateGame", GameManager::RateGame,
       [&] { return sharing().opened() == std::vector<std::string>{platform::DesktopSharing::storePageUrl(pkg)}; }},
      {"OpenDownload", [] { GameManager::OpenDownload("com.example.other"); },
       [&] { return sharing().opened() == std::vector<std::string>{sharing().storePageUrl("com.example.other")}; }},
      {"ShareOther", GameManager::ShareOther,
       [&] { return sharing().lastShared() == game::GameSettings::get().ShareMessage(); }},
      {"", GameManager::ShowLeaderboardsRequested, [&] { return host().count("showLeaderboard") == 1; }},
      {"", GameManager::ShowAchievementsRequested, [&] { return host().count("showAchievements") == 1; }},
      {"", GameManager::OpenPrivateURL,
       [&] { return sharing().opened() == std::vector<std::string>{"https://example.com/privacy"}; }},
  };
  // The normal mode runs first and test mode second; the trace check after the loops depends on
  // this order.
  for (bool testMode : {false, true}) {
    for (const Case& c : cases) {
      host().reset();
      // The policy address is set again after each host reset, so OpenPrivateURL has a page to
      // open.
      host().setPrivacyPolicyUrl("https://example.com/privacy");
      sharing().reset();
      platform::DesktopAnalytics::instance().reset();
      game::LogsYm::logstr.clear();
      GameManager::SetTestMode(testMode);
      c.call();
      // Test mode is static state of the facade, so it is switched off before the checks and
      // cannot leak into the next case.
      GameManager::SetTestMode(false);
      EXPECT_EQ(c.happened(), !testMode) << c.event << (testMode ? " in test mode" : "");
      if (*c.event) {
        EXPECT_EQ(analytics(c.event), 1) << c.event << ": the event goes in every mode";
      }
    }
  }
  // The log is cleared before every call, so it holds the trace of the last one alone:
  // OpenPrivateURL in test mode.
  EXPECT_EQ(game::LogsYm::logstr, "OpenPrivateURL\r\n") << "test mode traces the privacy request instead";
}

TEST_F(FacadeTest, ThePrivacyRequestInsideTheAreaOpensTheHostsConsentDialog) {
  // With no delay, the single frame below is enough for the answer to arrive.
  host().setConsentAnswer(true, 0);
  host().newConsent()->checkConsentStatus();
  frame();
  ASSERT_TRUE(host().isLocationInEea());
  GameManager::OpenPrivateURL();
  // Inside the area the request leads to the dialog instead of the policy page, even if an address
  // was set.
  EXPECT_TRUE(sharing().opened().empty());
  ASSERT_TRUE(host().isShowingConsentDialog());
  tap("btnHostConsentNo");
  EXPECT_EQ(host().adConsent(), platform::DesktopHost::AdConsent::NonPersonalised);
  EXPECT_FALSE(host().isShowingConsentDialog());
}

TEST_F(FacadeTest, AnalyticsGoToTheDataFolderAsJsonLinesWithoutTheKey) {
  auto& analytics = platform::DesktopAnalytics::instance();
  std::filesystem::path file = dir / "analytics.jsonl";
  analytics.setFile(file);
  analytics.start("0123456789abcdef01234567", "Android");
  analytics.profileSignIn("pixel42");
  analytics.event("SetGameState", "PAUSE");
  analytics.event("GameStart", "");
  // The file is read while analytics still has it set, so each call must have its line on disk by
  // the time it returns.
  std::ifstream in(file);
  std::string line, all;
  std::vector<nlohmann::json> lines;
  while (std::getline(in, line)) {
    all += line;
    // parse throws on a line that is not complete JSON, which fails the test.
    lines.push_back(nlohmann::json::parse(line));
  }
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]["call"], "start");
  EXPECT_EQ(lines[0]["channel"], "Android");
  // The search is for the first sixteen characters of the key, so a shortened key in the file is
  // caught too.
  EXPECT_EQ(all.find("0123456789abcdef"), std::string::npos) << "the application key is never written";
  EXPECT_EQ(lines[1]["profile"], "pixel42");
  EXPECT_EQ(lines[2]["name"], "SetGameState");
  EXPECT_EQ(lines[2]["label"], "PAUSE");
  // An empty label is left out of the object, not written as an empty text.
  EXPECT_FALSE(lines[3].contains("label"));
  EXPECT_GT(lines[3]["t"].get<int64_t>(), 0);
}

}  // namespace
}  // namespace screens_test
