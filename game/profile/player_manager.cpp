#include "game/profile/player_manager.h"

#include <algorithm>
#include <climits>

namespace game {

PlayerManager* PlayerManager::Instance = nullptr;

namespace {
// Balances live in the store's 32-bit integers and are never negative: a sum past either end
// sticks there instead of wrapping round or going below nothing.
int saturatingAdd(int a, int b) {
  long long s = static_cast<long long>(a) + b;
  return static_cast<int>(std::clamp<long long>(s, 0, INT_MAX));
}
}  // namespace

PlayerManager::PlayerManager() {
  Instance = this;
  player = std::make_unique<Player>();
}

PlayerManager::~PlayerManager() {
  if (Instance == this) Instance = nullptr;
}

void PlayerManager::AddCoins(int num) { player->Coins(saturatingAdd(player->coins, num)); }

bool PlayerManager::GetCoins(int num) {
  if (player->coins < num) return false;
  player->Coins(saturatingAdd(player->coins, num == INT_MIN ? INT_MAX : -num));
  return true;
}

void PlayerManager::AddTickets(int num) { player->Tickets(saturatingAdd(player->tickets, num)); }

bool PlayerManager::GetTickets(int num) {
  if (player->tickets < num) return false;
  player->Tickets(saturatingAdd(player->tickets, num == INT_MIN ? INT_MAX : -num));
  return true;
}

void PlayerManager::Score0(int value) {
  if (value > player->score0) player->Score0(value);
}

void PlayerManager::Score1(int value) {
  if (value > player->score1) player->Score1(value);
}

void PlayerManager::Score2(int value) {
  if (value > player->score2) player->Score2(value);
}

int PlayerManager::BasetScore() const { return std::max({player->score0, player->score1, player->score2}); }

}  // namespace game
