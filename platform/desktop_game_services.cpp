/*
 * Signs one account in and out on this machine, passes its scores to a LeaderboardTable and builds
 * the sign-in and leaderboards screens in the current world. signIn() either succeeds at once or
 * opens the sheet, whose buttons and back key lead to answerSignIn(). Every successful sign-in
 * ends in succeed(), which stores the session that resumeSession() looks up at the next start.
 * Open screens are tracked by weak references, which also tell whether a screen is showing.
 */
#include "platform/desktop_game_services.h"

#include <unistd.h>

#include <cstdlib>

#include "engine/core/weak.h"
#include "engine/core/world.h"
#include "platform/dispatcher.h"
#include "platform/overlay_kit.h"

namespace platform {

namespace ui = engine::ui;
using engine::Vec2;
using engine::Vec4;

namespace {
engine::Weak<engine::Object>& signInRoot() {
  static engine::Weak<engine::Object> w;
  return w;
}
engine::Weak<engine::Object>& boardsRoot() {
  static engine::Weak<engine::Object> w;
  return w;
}
// Closing a screen twice, or one that was never opened, does nothing.
void close(engine::Weak<engine::Object>& w) {
  if (engine::Object* o = w.get()) o->world().destroy(o);
  w = {};
}
// Long names are cut to fit their column.
std::string fitted(const std::string& name, size_t most) {
  // With most = 12, a name of 15 letters keeps its first 11 and gains "~", so it is 12 long again.
  // The limit must be at least 1.
  return name.size() <= most ? name : name.substr(0, most - 1) + "~";
}
}  // namespace

std::string desktopUserName() {
  // A variable that is set but empty is passed over like a missing one.
  for (const char* var : {"USER", "LOGNAME"})
    if (const char* v = std::getenv(var); v && *v) return v;
  return "Player";
}

DesktopGameServices::DesktopGameServices() : account_(desktopUserName()) {}

DesktopGameServices& DesktopGameServices::instance() {
  static DesktopGameServices s;
  return s;
}

void DesktopGameServices::setStore(engine::KeyValueStore* store) {
  store_ = store;
  // Replacing the table drops the old one and any scores it held only in memory. Call this before
  // resumeSession(), which reads the session from the table.
  table_ = std::make_unique<LeaderboardTable>(store);
}

LeaderboardTable& DesktopGameServices::table() {
  // Without an earlier setStore() the store is null here, so the scores live in memory.
  if (!table_) table_ = std::make_unique<LeaderboardTable>(store_);
  return *table_;
}

void DesktopGameServices::reset() {
  close(signInRoot());
  close(boardsRoot());
  store_ = nullptr;
  // The next table() call builds a fresh one in memory. A session row in the old store stays
  // there, since only signOut() deletes it.
  table_.reset();
  account_ = desktopUserName();
  boards_.clear();
  ask_ = true;
  signedIn_ = false;
}

void DesktopGameServices::resumeSession() {
  auto player = table().sessionPlayer();
  // Only a session of the present account counts, so setAccountName() has to come before this
  // call. A session stored under another name leaves the player signed out.
  if (!player || *player != account_) return;
  Dispatcher::instance().post([this] {
    // The player may have signed in between the post and this call; the check keeps the success
    // event from firing twice.
    if (!signedIn_) succeed();
  });
}

bool DesktopGameServices::isShowingSignIn() const { return signInRoot().get() != nullptr; }
bool DesktopGameServices::isShowingLeaderboards() const { return boardsRoot().get() != nullptr; }

void DesktopGameServices::succeed() {
  signedIn_ = true;
  table().rememberSession(account_);
  // Fired last, so a listener already sees isSignedIn() as true and can report a score straight
  // away.
  userLoginSucceeded.invoke();
}

void DesktopGameServices::answerSignIn(bool accepted) {
  // The sheet goes before either event fires, so a listener that calls signIn() again can open a
  // new one.
  close(signInRoot());
  if (accepted)
    succeed();
  else
    userLoginFailed.invoke();
}

void DesktopGameServices::signIn() {
  // While the sheet is open, a second call adds nothing: the one answer serves both.
  if (signedIn_ || isShowingSignIn()) return;
  engine::World* world = engine::World::current();
  // With no world there is nowhere to put the sheet, so the sign-in succeeds as if asking were
  // off.
  if (!ask_ || !world) {
    succeed();
    return;
  }
  engine::Object* root = overlay::makeRoot(*world, "SignIn", overlay::kScreenOrder);
  overlay::backdrop(root, Vec4(0, 0, 0, 0.6f));
  engine::Object* sheet =
      &ui::makeImage(root, "SignInSheet", ui::Place::centre(Vec2(0), Vec2(620, 330)), overlay::kSheet)->object();
  overlay::label(sheet, "txtSignInTitle", ui::Place::at(Vec2(0.5f, 1), Vec2(0, -28), Vec2(560, 50)), "Game services", 36)
      ->setFontStyle(engine::Text::Style::Bold);
  overlay::label(sheet, "txtSignInAccount", ui::Place::at(Vec2(0.5f, 1), Vec2(0, -96), Vec2(560, 80)),
                 "Sign in as " + account_ + " to keep your scores on the leaderboards", 24, overlay::kMuted);
  overlay::button(sheet, "btnSignInCancel", ui::Place::at(Vec2(0.5f, 0), Vec2(-140, 36), Vec2(240, 70)), "Not now",
                  overlay::kCard);
  overlay::button(sheet, "btnSignInAccept", ui::Place::at(Vec2(0.5f, 0), Vec2(140, 36), Vec2(240, 70)), "Sign in");
  // The paths repeat the object names given above; renaming the sheet or a button means changing
  // them here too.
  root->find("SignInSheet/btnSignInCancel")->get<engine::Button>()->onClick.addListener([this] { answerSignIn(false); });
  root->find("SignInSheet/btnSignInAccept")->get<engine::Button>()->onClick.addListener([this] { answerSignIn(true); });
  // The back key counts as "Not now", so the caller still gets its failure event.
  overlay::onBack(root, [this] { answerSignIn(false); });
  signInRoot() = root;
}

void DesktopGameServices::signOut() {
  signedIn_ = false;
  // The scores stay in the table. Only the session goes, so the next start does not sign in by
  // itself.
  table().forgetSession();
  close(boardsRoot());
}

void DesktopGameServices::reportScore(const std::string& leaderboard, int64_t score) {
  if (signedIn_) table().report(leaderboard, account_, score);
}

void DesktopGameServices::loadLocalUserScore(const std::string& leaderboard, ScoreLoaded done) {
  if (!done) return;
  // The callback runs before this method returns. Being signed out and having no score both give
  // nullopt.
  done(leaderboard, signedIn_ ? table().score(leaderboard, account_) : std::nullopt);
}

void DesktopGameServices::showLeaderboardUI() {
  if (!signedIn_ || isShowingLeaderboards()) return;
  engine::World* world = engine::World::current();
  if (!world) return;
  engine::Object* root = overlay::makeRoot(*world, "Leaderboards", overlay::kScreenOrder);
  overlay::backdrop(root, Vec4(0, 0, 0, 0.7f));
  engine::Object* sheet =
      &ui::makeImage(root, "LeaderboardsSheet", ui::Place::centre(Vec2(0), Vec2(1180, 640)), overlay::kSheet)->object();
  overlay::label(sheet, "txtLeaderboardsTitle", ui::Place::at(Vec2(0.5f, 1), Vec2(0, -22), Vec2(900, 56)),
                 "LEADERBOARDS", 40, overlay::kGold)
      ->setFontStyle(engine::Text::Style::Bold);
  // The configured boards; without any, every board that has a score, under its name.
  std::vector<Board> boards = boards_;
  if (boards.empty())
    for (auto& name : table().leaderboards()) boards.push_back({name, name});
  // At least one column keeps the width finite when there are no boards; the loop below then draws
  // nothing.
  const int columns = std::max<int>(1, static_cast<int>(boards.size()));
  const float width = 1120.0f / static_cast<float>(columns);
  for (size_t b = 0; b < boards.size(); ++b) {
    const Board& board = boards[b];
    // The columns share 1120 units around the sheet's centre. Four boards are 280 wide each, with
    // centres at -420, -140, 140 and 420.
    const float x = -560 + width * (static_cast<float>(b) + 0.5f);
    engine::Object* col = &ui::makeImage(sheet, "Board_" + board.name,
                                         ui::Place::at(Vec2(0.5f, 1), Vec2(x, -96), Vec2(width - 16, 520)), overlay::kCard)
                               ->object();
    overlay::label(col, "txtBoardTitle", ui::Place::at(Vec2(0.5f, 1), Vec2(0, -12), Vec2(width - 30, 44)), board.title,
                   26, overlay::kInk)
        ->setFontStyle(engine::Text::Style::Bold);
    // Eight rows are what the column holds: the last one is placed 444 units down (66 + 7 * 54)
    // and is 46 high, within the column's 520.
    auto entries = table().top(board.name, 8);
    if (entries.empty())
      overlay::label(col, "txtEmpty", ui::Place::centre(Vec2(0, 0), Vec2(width - 30, 40)), "No scores yet", 22,
                     overlay::kMuted);
    for (size_t i = 0; i < entries.size(); ++i) {
      const auto& e = entries[i];
      // Compares the full name, before fitted() shortens it for display.
      const bool mine = e.player == account_;
      engine::Object* row = &ui::makeImage(col, "Row" + std::to_string(i + 1),
                                           ui::Place::at(Vec2(0.5f, 1), Vec2(0, -66 - 54.0f * static_cast<float>(i)),
                                                         Vec2(width - 28, 46)),
                                           mine ? Vec4(0.26f, 0.52f, 0.96f, 0.45f) : Vec4(1, 1, 1, 0.04f))
                                ->object();
      const float w = width - 28;
      overlay::label(row, "txtRank", ui::Place::at(Vec2(0, 0.5f), Vec2(6, 0), Vec2(40, 40)), std::to_string(e.rank), 22,
                     overlay::kGold);
      overlay::label(row, "txtPlayer", ui::Place::at(Vec2(0, 0.5f), Vec2(52, 0), Vec2(w * 0.5f - 44, 40)),
                     fitted(e.player, 12), 22, overlay::kInk, engine::TextAnchor::MiddleLeft);
      overlay::label(row, "txtScore", ui::Place::at(Vec2(1, 0.5f), Vec2(-10, 0), Vec2(w * 0.44f, 40)),
                     std::to_string(e.score), 22, overlay::kInk, engine::TextAnchor::MiddleRight);
    }
  }
  // The close button and the back key share this lambda. The weak reference makes it do nothing
  // when the screen has already gone, for example through signOut(), and boardsRoot() needs no
  // clearing because it then reads null as well.
  engine::Weak<engine::Object> self(root);
  auto close = [self] {
    if (engine::Object* o = self.get()) o->world().destroy(o);
  };
  overlay::closeButton(sheet, "btnCloseLeaderboards")->onClick.addListener(close);
  overlay::onBack(root, close);
  boardsRoot() = root;
}

}  // namespace platform
