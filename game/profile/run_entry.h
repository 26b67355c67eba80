#pragma once
// The price of starting a run: a locked car or a locked map never races, and a run in mode No
// takes one key. Every way a player starts a run goes through here: the mode list's play
// button, and the restart buttons of the pause and game-over screens (each restart is a new
// run). The command line's developer route (--play) marks its race as a developer run, which
// stays free across its restarts until the garage starts a run again.
namespace game {

enum class RunRefusal {
  None,       // the run may start (and has been paid for, where paying)
  CarLocked,  // the current car is not owned
  MapLocked,  // the current map is not unlocked
  NoKey,      // mode No with no key left
};

class RunEntry {
 public:
  static constexpr int kNoModeKeys = 1;
  // Set by the developer route for the race it starts.
  static inline bool developerRun = false;

  // Whether the current car and map may start a run now; spends nothing.
  static RunRefusal Check();
  // Checks and pays: on None, mode No's key has been taken (and committed).
  static RunRefusal Pay();
  // A run started from the garage: the developer run is over, and the run is paid as usual.
  static RunRefusal PayFromGarage();
  // A restart of the race under way: free for a developer run, paid otherwise.
  static RunRefusal PayRestart();
};

}  // namespace game
