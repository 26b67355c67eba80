#include "game/services/sdk_game_services.h"

#include <map>

#include "engine/core/weak.h"
#include "platform/host.h"

namespace game {

namespace {
struct Known {
  bool signedIn = false;
  std::string name;
  std::map<std::string, int64_t> scores;
  engine::Weak<engine::Text> playName, coinking, leve1, leve2;
};
Known& known() {
  static Known k;
  return k;
}
void fill(const engine::Weak<engine::Text>& t, const std::string& board) {
  auto it = known().scores.find(board);
  if (engine::Text* text = t.get(); text && it != known().scores.end()) text->setText(std::to_string(it->second));
}
}  // namespace

bool SdkGameServices::IsSign() { return known().signedIn; }
void SdkGameServices::ShowRanking() { platform::Host::call("gameServicesSignIn"); }
void SdkGameServices::RankingReportScore(int) {}
void SdkGameServices::LeveOneReportScore(int) {}
void SdkGameServices::LeveTwoReportScore(int) {}
void SdkGameServices::LeveThreeReportScore(int) {}
void SdkGameServices::GameServSignOut() { known().signedIn = false; }

std::string SdkGameServices::PlayerName() { return known().name; }
std::optional<int64_t> SdkGameServices::PlayerScore(const std::string& leaderboard) {
  auto it = known().scores.find(leaderboard);
  if (it == known().scores.end()) return std::nullopt;
  return it->second;
}

void SdkGameServices::ShowPlayerNameIn(engine::Text* textPlayName) {
  if (!textPlayName) return;
  known().playName = engine::Weak<engine::Text>(textPlayName);
  if (!known().name.empty()) textPlayName->setText(known().name);
}

void SdkGameServices::ShowOwnScoresIn(engine::Text* textCoinking, engine::Text* textLeve1, engine::Text* textLeve2) {
  if (textCoinking) fill(known().coinking = engine::Weak<engine::Text>(textCoinking), kCoinKing);
  if (textLeve1) fill(known().leve1 = engine::Weak<engine::Text>(textLeve1), kLeve1);
  if (textLeve2) fill(known().leve2 = engine::Weak<engine::Text>(textLeve2), kLeve2);
}

void SdkGameServices::awake() {}
void SdkGameServices::onEnable() {}
void SdkGameServices::onDisable() {}
void SdkGameServices::onDestroy() {}

}  // namespace game
