#pragma once
// The end-of-run record: what the run achieved and the coins each part of it earns.
#include "game/profile/types.h"

namespace game {

class OverArgs {
 public:
  OverArgs(ModeType modeType, int score, float distance, int miss, float highSpeedTime, float errorRoadTime);

  ModeType modeType;
  int score;
  int scoreCoins;          // score / 100
  float distance;          // km
  int distanceCoins;       // one coin per 10 metres
  int miss;                // overtakes at high speed
  int missCoins;           // 20 a overtake
  float highSpeedTime;     // seconds at or above 100 km/h
  int highSppedTimeCoins;  // 10 a whole second
  float errorRoadTime;     // seconds on the oncoming side
  int errorRoadTimeCoins;  // 5 a whole second
  int totalCoins;

  bool showRate = false;
  bool showCar3 = false;
  bool showCar7 = false;
  // The timed mode's clock ran out (no crash): the game-over screen offers no continue.
  bool timeOver = false;
};

}  // namespace game
