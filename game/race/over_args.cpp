#include "game/race/over_args.h"

namespace game {

OverArgs::OverArgs(ModeType mode, int s, float d, int m, float high, float error)
    : modeType(mode),
      score(s),
      scoreCoins(s / 100),
      distance(d),
      // The hundredfold is formed in double: a float product like 2.347f × 100 lands a hair
      // below 234.7 and 0.29f × 100 below 29, which would drop a coin on exact distances.
      distanceCoins(static_cast<int>(static_cast<double>(d) * 100.0 + 1e-6)),
      miss(m),
      missCoins(m * 20),
      highSpeedTime(high),
      highSppedTimeCoins(static_cast<int>(high) * 10),
      errorRoadTime(error),
      errorRoadTimeCoins(static_cast<int>(error) * 5),
      totalCoins(scoreCoins + errorRoadTimeCoins + distanceCoins + missCoins + highSppedTimeCoins) {}

}  // namespace game
