#pragma once
// The profile service the rest of the game talks to: balances, spending, best scores and the
// small per-profile flags. Created once at boot (after the car roster, before the settings);
// it owns the one Player record.
#include <memory>

#include "game/profile/player.h"

namespace game {

class PlayerManager {
 public:
  static PlayerManager* Instance;

  // Registers itself as Instance, then loads the Player.
  PlayerManager();
  // Clears Instance when it points here (tests create and delete the services).
  ~PlayerManager();
  PlayerManager(const PlayerManager&) = delete;
  PlayerManager& operator=(const PlayerManager&) = delete;

  std::unique_ptr<Player> player;

  int Coins() const { return player->coins; }
  // Adds (any amount, also negative; the balance stays within 0..INT_MAX) and commits the store.
  void AddCoins(int num);
  // Spends: false and nothing changed when the balance is below num; otherwise takes the coins,
  // commits the store and returns true.
  bool GetCoins(int num);

  int Tickets() const { return player->tickets; }
  // Tickets ("Keys") are committed as durably as coins.
  void AddTickets(int num);
  bool GetTickets(int num);

  // Best scores of the modes One, Two and Timer. A write is kept only when it beats the best.
  int Score0() const { return player->score0; }
  void Score0(int value);
  int Score1() const { return player->score1; }
  void Score1(int value);
  int Score2() const { return player->score2; }
  void Score2(int value);
  // The largest of the three best scores.
  int BasetScore() const;

  int PlayGameNum() const { return player->playGameNum; }
  void PlayGameNum(int value) { player->PlayGameNum(value); }
  bool FristCC() const { return player->fristCC; }
  void FristCC(bool value) { player->FristCC(value); }
  bool FristHS() const { return player->fristHS; }
  void FristHS(bool value) { player->FristHS(value); }
  bool FristCCombo() const { return player->fristCCombo; }
  void FristCCombo(bool value) { player->FristCCombo(value); }
  bool FristErrorRoad() const { return player->fristErrorRoad; }
  void FristErrorRoad(bool value) { player->FristErrorRoad(value); }
  bool RateShowed() const { return player->rateShowed; }
  void RateShowed(bool value) { player->RateShowed(value); }
};

}  // namespace game
