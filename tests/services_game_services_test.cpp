// Game services: the leaderboards' table in the profile's file, sign-in and what it fills in
// on the garage's texts, sign-out, the session across starts, and the order in which the
// game-over screen reports before it opens the leaderboards.
#include <map>

#include "engine/ui/builder.h"
#include "game/screens/garage/top_panel_manager.h"
#include "game/services/sdk_game_services.h"
#include "platform/desktop_game_services.h"
#include "platform/dispatcher.h"
#include "platform/game_services.h"
#include "platform/leaderboard_table.h"
#include "platform/notice.h"
#include "screens_fixture.h"

namespace screens_test {
namespace {

using game::SdkGameServices;

// A game-services package that records what the game asks of it.
class RecordingServices : public platform::GameServices {
 public:
  // Set by the tests themselves: signIn() records the call but signs nobody in.
  bool signedIn = false;
  std::string name = "ace";
  // What the boards answer with. reportScore() does not write here, so a reported score and a
  // loaded one can be told apart.
  std::map<std::string, int64_t> own;
  // One list for all calls, so that the order between reports, loads and the leaderboard screen
  // can be checked.
  std::vector<std::string> calls;

  void signIn() override { calls.push_back("signIn"); }
  bool isSignedIn() const override { return signedIn; }
  void signOut() override {
    calls.push_back("signOut");
    signedIn = false;
  }
  std::string localUserName() const override { return signedIn ? name : ""; }
  void reportScore(const std::string& board, int64_t score) override {
    calls.push_back("report " + board + " " + std::to_string(score));
  }
  void loadLocalUserScore(const std::string& board, ScoreLoaded done) override {
    calls.push_back("load " + board);
    auto it = own.find(board);
    // Answers inside the call, with no frame in between. A board the player has no score on gives
    // nullopt, not 0.
    done(board, it == own.end() ? std::nullopt : std::optional<int64_t>(it->second));
  }
  void showLeaderboardUI() override { calls.push_back("show"); }
};

class GameServicesTest : public ScreensTest {
 protected:
  RecordingServices fake;
  void TearDown() override {
    // The fake is a member of this fixture, so it is taken out before the base class tears down
    // the game and before the fake itself is destroyed.
    platform::GameServices::install(nullptr);
    ScreensTest::TearDown();
  }
  void useFake() {
    // The component listens to the package it found when it became active.
    platform::GameServices::install(&fake);
    engine::Object* o = world->findByName("SdkGameServices");
    ASSERT_NE(o, nullptr);
    // Going inactive and active again makes the component look for the package once more;
    // installing the fake alone would leave it listening to the one before.
    o->setActive(false);
    o->setActive(true);
  }
  engine::Text* text(const char* name, const char* shown) {
    // Each text gets a canvas of its own, named after it, so a test can have the garage's texts
    // without opening the garage.
    engine::Canvas* c = ui::makeCanvas(*world, std::string("Canvas") + name);
    return ui::makeText(&c->object(), name, ui::Place::centre(Vec2(0), Vec2(200, 40)), shown);
  }
  // back() must not be called on an empty list, which is the case until a first notice is shown.
  std::string lastNotice() { return platform::Notice::shown().empty() ? "" : platform::Notice::shown().back(); }
};

TEST(LeaderboardTableTest, KeepsEachPlayersBestNotTheLastAndRanksThem) {
  // With no store behind it the table still keeps its scores for as long as it lives.
  platform::LeaderboardTable table(nullptr);
  struct Report {
    const char* board;
    const char* player;
    int64_t score;
    bool changes;
  };
  // Ann's 500 is new, then 300 is lower and the second 500 only equal, so neither changes
  // anything; 650 does. Board Leve1 ends with bob 800, ann 650, cid 500.
  for (Report r : {Report{"Leve1", "ann", 500, true}, Report{"Leve1", "ann", 300, false},
                   Report{"Leve1", "ann", 500, false}, Report{"Leve1", "bob", 800, true},
                   Report{"Leve1", "cid", 500, true}, Report{"leve2", "ann", 40, true},
                   Report{"Leve1", "ann", 650, true}})
    EXPECT_EQ(table.report(r.board, r.player, r.score), r.changes) << r.player << " " << r.score;
  EXPECT_EQ(table.score("Leve1", "ann"), 650);
  EXPECT_EQ(table.score("leve2", "ann"), 40) << "boards are apart";
  // An unknown board and an unknown player both give nullopt, which a caller can tell from a score
  // of 0.
  EXPECT_EQ(table.score("leve3", "ann"), std::nullopt);
  EXPECT_EQ(table.score("Leve1", "zed"), std::nullopt);
  auto top = table.top("Leve1", 10);
  ASSERT_EQ(top.size(), 3u);
  EXPECT_EQ(top[0].player, "bob");
  EXPECT_EQ(top[1].player, "ann");
  EXPECT_EQ(top[2].player, "cid");
  EXPECT_EQ(top[2].rank, 3);
  // The second argument is an upper limit: with three players on the board, 10 gives three rows
  // and 2 gives two.
  EXPECT_EQ(table.top("Leve1", 2).size(), 2u);
  // The order becomes bob 800, ann 650, dee 650, cid 500. Dee sits at index 2 but has rank 2, the
  // same as ann at index 1.
  table.report("Leve1", "dee", 650);
  EXPECT_EQ(table.top("Leve1", 10)[2].rank, 2) << "an equal score shares the rank";
  EXPECT_EQ(table.top("Leve1", 10)[2].player, "dee") << "and comes after the first to reach it";
}

TEST_F(GameServicesTest, TheTableLivesInTheProfileFileApartFromThePrefs) {
  auto& services = platform::DesktopGameServices::instance();
  services.setStore(store.get());
  services.setAccountName("racer");
  services.setAskOnSignIn(false);
  services.signIn();
  services.reportScore("Leve1", 1200);
  services.reportScore("Leve1", 900);
  store->deleteAll();  // the profile's own keys go; the leaderboards are not among them
  // The services are detached before the store is destroyed, so they are not left pointing at it.
  services.setStore(nullptr);
  store.reset();
  // Opening the same file again makes sure the score is read from disk, not from the memory of the
  // old store.
  store = std::make_unique<engine::KeyValueStore>(dir / "profile.db");
  engine::KeyValueStore::setCurrent(store.get());
  platform::LeaderboardTable reopened(store.get());
  // The later 900 was lower than 1200, so the best stayed.
  EXPECT_EQ(reopened.score("Leve1", "racer"), 1200);
  EXPECT_EQ(reopened.sessionPlayer(), "racer") << "signed in when the game last ran";
}

TEST_F(GameServicesTest, TheGameOverButtonReportsEveryBoardInOrderBeforeTheScreen) {
  useFake();
  startRace();
  auto* p = game::PlayerManager::Instance;
  // Three different numbers show which score goes to which board; equal ones would hide a mix-up.
  p->Score0(111);
  p->Score1(222);
  p->Score2(333);
  crashAndWait();
  tap("btnCancel");
  // The results open under the interstitial, which has to be closed before their buttons can be
  // pressed.
  tap("btnCloseInterstitial");

  tap("btnRank");
  EXPECT_EQ(fake.calls, (std::vector<std::string>{"signIn"})) << "signed out: sign-in only";
  fake.calls.clear();
  // The fake does not sign in by itself, so the second press needs this to take the signed-in
  // path.
  fake.signedIn = true;
  tap("btnRank");
  // The reports come before the loads, so what is loaded can already include them, and the screen
  // opens last. Board leve3 is reported but not loaded.
  EXPECT_EQ(fake.calls, (std::vector<std::string>{"report Leve1 111", "report leve2 222", "report leve3 333",
                                                  "report CoinKing " + std::to_string(p->Coins()), "load CoinKing",
                                                  "load Leve1", "load leve2", "show"}));
  EXPECT_EQ(analytics("ShowRanking"), 1);
}

TEST_F(GameServicesTest, SignInFillsTheNameAndTheOwnScoresItHas) {
  useFake();
  engine::Text* name = text("_textPlayName", "Player");
  engine::Text* coinking = text("_textCoinking", "-");
  engine::Text* leve1 = text("_textLeve1", "-");
  engine::Text* leve2 = text("_textLeve2", "-");
  // The texts are handed over before the login, which then fills them in; the test never passes
  // them again.
  SdkGameServices::ShowPlayerNameIn(name);
  SdkGameServices::ShowOwnScoresIn(coinking, leve1, leve2);
  // Board leve2 is left out to show a text with no score behind it, and leve3 has a score but no
  // text.
  fake.own = {{"CoinKing", 7500}, {"Leve1", 4200}, {"leve3", 99}};
  auto* p = game::PlayerManager::Instance;
  p->Score0(111);
  p->Score1(222);
  p->Score2(333);
  // The state is set before the event is raised, because the handlers ask the package whether the
  // player is signed in and under what name.
  fake.signedIn = true;
  fake.userLoginSucceeded.invoke();
  EXPECT_EQ(lastNotice(), "Logged in successfully");
  // The same calls as for the leaderboard button, without the final "show": a login opens no
  // screen.
  EXPECT_EQ(fake.calls, (std::vector<std::string>{"report Leve1 111", "report leve2 222", "report leve3 333",
                                                  "report CoinKing " + std::to_string(p->Coins()), "load CoinKing",
                                                  "load Leve1", "load leve2"}))
      << "the profile's scores reach the boards before the own scores are loaded";
  EXPECT_EQ(name->text(), "ace");
  // These are the fake's own scores. The profile's 111 was reported as well, but the fake does not
  // feed reports back into its answers.
  EXPECT_EQ(coinking->text(), "7500");
  EXPECT_EQ(leve1->text(), "4200");
  EXPECT_EQ(leve2->text(), "-") << "no score on that board: the text stays";
  EXPECT_EQ(analytics("UserLogin"), 1);

  // A home page made later fills in from what is known.
  engine::Text* later = text("_textLeve1Later", "-");
  // Null stands for a text the page does not have. The remaining one is filled in at once, without
  // another login.
  SdkGameServices::ShowOwnScoresIn(nullptr, later, nullptr);
  EXPECT_EQ(later->text(), "4200");
  EXPECT_EQ(SdkGameServices::PlayerScore("CoinKing"), 7500);

  fake.userLoginFailed.invoke();
  EXPECT_EQ(lastNotice(), "Login failed");
  EXPECT_EQ(analytics("UserLoginFailed"), 1);

  SdkGameServices::GameServSignOut();
  EXPECT_EQ(lastNotice(), "Sign Out!!");
  EXPECT_FALSE(SdkGameServices::IsSign());
  EXPECT_EQ(name->text(), "ace") << "the texts keep their last values";
  EXPECT_EQ(SdkGameServices::PlayerName(), "");
}

// The first sign-in ever, from the home page's leaderboard button: the boards have never
// heard of the player, yet the home page shows the profile's scores as soon as it completes.
TEST_F(GameServicesTest, TheFirstSignInShowsTheProfilesScoresOnTheHomePageAtOnce) {
  // The desktop's own services are used here instead of the fake, because the test needs reports
  // to end up in a table that the loads then read.
  auto& services = platform::DesktopGameServices::instance();
  services.setStore(store.get());
  services.setAccountName("racer");
  auto* p = game::PlayerManager::Instance;
  p->Score0(4200);
  p->Score1(1300);
  engine::Text* coinking = text("_textCoinking", "-");
  engine::Text* leve1 = text("_textLeve1", "-");
  engine::Text* leve2 = text("_textLeve2", "-");
  SdkGameServices::ShowOwnScoresIn(coinking, leve1, leve2);
  // With nothing on the board beforehand, the numbers shown later can only have come from the
  // profile.
  ASSERT_EQ(services.table().score("Leve1", "racer"), std::nullopt) << "a new player";
  game::TopPanelManager::ReportScores();  // what the button does first: nothing while signed out
  SdkGameServices::ShowRanking();
  tap("btnSignInAccept");
  ASSERT_TRUE(SdkGameServices::IsSign());
  // The login reports the profile's scores first and loads the own scores afterwards, so the empty
  // board already holds 4200 when it is asked.
  EXPECT_EQ(leve1->text(), "4200");
  EXPECT_EQ(leve2->text(), "1300");
  EXPECT_EQ(coinking->text(), std::to_string(p->Coins()));
  EXPECT_EQ(services.table().score("leve3", "racer"), p->Score2()) << "every board has the profile's score";

  // A new best later in the session shows as soon as it is reported (the tabs report).
  p->Score0(5100);
  game::TopPanelManager::ReportScores();
  // The report alone refreshes the text: no new login and no frame are needed.
  EXPECT_EQ(leve1->text(), "5100");
}

TEST_F(GameServicesTest, ASignedInPlayerIsSignedInAgainAtTheNextStartUntilSigningOut) {
  auto& services = platform::DesktopGameServices::instance();
  services.setStore(store.get());
  services.setAccountName("racer");
  SdkGameServices::ShowRanking();
  ASSERT_TRUE(services.isShowingSignIn()) << "the first sign-in asks";
  tap("btnSignInCancel");
  // Cancelling the question counts as a failed login, and the next request may ask again.
  EXPECT_EQ(lastNotice(), "Login failed");
  SdkGameServices::ShowRanking();
  tap("btnSignInAccept");
  EXPECT_TRUE(SdkGameServices::IsSign());

  // The next start: the package signs in by itself, before the next frame.
  services.reset();
  services.setStore(store.get());
  services.setAccountName("racer");
  // Without this the notice from the first sign-in could pass for the one expected after the
  // restart.
  platform::Notice::reset();
  services.resumeSession();
  // Resuming only starts the sign-in; it completes during the next frame.
  EXPECT_FALSE(SdkGameServices::IsSign());
  frame();
  EXPECT_TRUE(SdkGameServices::IsSign());
  EXPECT_EQ(lastNotice(), "Logged in successfully");
  EXPECT_FALSE(services.isShowingSignIn());

  SdkGameServices::GameServSignOut();
  services.reset();
  services.setStore(store.get());
  services.setAccountName("racer");
  services.resumeSession();
  // The frame gives a resumed session the same time it needed above, so being signed out here is
  // not just a matter of looking too early.
  frame();
  EXPECT_FALSE(SdkGameServices::IsSign()) << "signed out: the next start asks again";
}

}  // namespace
}  // namespace screens_test
