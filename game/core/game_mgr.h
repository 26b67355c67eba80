#pragma once
// The race service: the scoring speed thresholds, the traffic-pool size, the current run's
// rules object, the flag that the run has ended by a crash, and three counters that live as
// long as the program. It knows the race only as the RaceSession it forwards to; the rules
// object is the race's own type, which the race sets and reads here.
#include <string>

namespace game {

class GameController;

class GameMgr {
 public:
  static GameMgr* Instance;
  static inline float HighSpeed = 100;   // km/h: 50 points a second, high-speed time, overtakes
  static inline float MiddleSpeed = 60;  // km/h: 30 points a second

  int tgcount = 0;
  std::string garageName;
  game::GameController* GameController = nullptr;  // the rules of the current run (set by the race)
  int aiNum = 0;
  bool over = false;
  int showOverRateNum = 0;
  float lastGameTime = 0;

  GameMgr();
  ~GameMgr();

  // Has the race scene fill its traffic pool (aiNum cars); called once by the race scene before
  // the player car is set up.
  void LoadGame();
  // Back to normal speed and the race scene again from the start: a new run, paid as any run
  // (mode No takes a key), and the stored controls applied. Returns false, changing nothing,
  // when the run cannot be paid.
  bool RestartGame();
  // Forwarded to the race scene's rules each physics step and after each frame's movement.
  void GameUpdate();
  void ChangeCameraPosition();
};

}  // namespace game
