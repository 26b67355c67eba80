#pragma once
// The replay viewer: a recorded run played back in a window, its race re-driven from the tape
// while the viewer watches from any camera. A bar along the bottom scrubs through the run
// (a press or a drag on it seeks there: back means the race again from its start, run ahead
// at speed until the moment asked for), pauses and plays, plays slower or faster (a quarter
// of the speed to four times it) and changes the camera; BACK leaves. Keys: Space pauses,
// Left and Right seek five seconds, Down and Up play slower and faster, C changes the camera,
// Escape leaves; on a pad, A or Start, the shoulder buttons, Y, the d-pad and B. The race's own
// driving controls are hidden: nothing the viewer does reaches the run.
//
// It lives on the replay's own object (ReplayRun), which outlasts the race scene's reloads.
// Its widgets are named for scripts: btnReplayPause, btnReplaySlower, btnReplayFaster,
// btnReplayCamera, btnReplayBack, ReplayScrub, txtReplayTime, txtReplayRate, txtReplayState.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "game/race/replay/run_tape.h"

namespace engine {
class World;
class Text;
class Image;
class Button;
}  // namespace engine

namespace game {

class ReplayRun;

class ReplayViewer : public engine::Component {
 public:
  // Starts watching the tape; when the viewer leaves, the scene `leaveTo` is loaded. Null,
  // with the problem, when this game cannot play the tape.
  static ReplayViewer* Watch(engine::World& world, std::shared_ptr<const RunTape> tape, std::string leaveTo,
                             std::string* problem = nullptr);
  static inline ReplayViewer* current = nullptr;

  static constexpr float kRates[] = {0.25f, 0.5f, 1, 2, 4};
  static constexpr int kNormalRate = 2;
  // How fast a seek runs the race ahead (game seconds per real second).
  static constexpr float kSeekRate = 60;
  static constexpr float kSeekSeconds = 5;

  void TogglePause();
  void Slower();
  void Faster();
  void NextCamera();
  // To `step` steps into the run (clamped to the run).
  void SeekTo(uint64_t step);
  void Leave();

  bool Paused() const { return paused_; }
  float Rate() const { return kRates[rate_]; }
  bool Seeking() const { return seeking_; }
  uint64_t Step() const;
  uint64_t Length() const;

  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  void Build();
  void ApplyRate();
  void Refresh();

  ReplayRun* run_ = nullptr;
  std::string leaveTo_;
  bool paused_ = false;
  int rate_ = kNormalRate;
  bool seeking_ = false;
  int camera_ = -1;  // the camera shown (-1: the one the run began in)
  engine::Text* time_ = nullptr;
  engine::Text* rateText_ = nullptr;
  engine::Text* state_ = nullptr;
  engine::Text* pauseLabel_ = nullptr;
  engine::Image* fill_ = nullptr;
};

}  // namespace game
