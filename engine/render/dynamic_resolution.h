#pragma once
// Dynamic resolution: the 3D picture's scale chosen from the frames' times, so that a GL that
// cannot shade every pixel at the frame rate draws fewer of them instead of dropping frames.
// The scale never rises above the one in force (RenderScale::current(): the player's setting,
// or the GL's automatic scale), the ceiling, nor falls below a floor. Pure logic on the times
// it is handed, one frame after another: the renderer feeds it, tests feed it tables.
//
// Frames are judged a window at a time by the window's 75th percentile, so a hitch (a scene
// load, a page fault) does not move the scale. A window too slow for the frame rate lowers the
// scale at once, as far as the square root of the two times says (the pixels shaded go with
// the square of the scale), at least one step; a run of windows fast enough that the next step
// up would still keep the frame rate with room to spare raises it one step. A rise that has to
// be taken back within a few windows doubles the wait before the next one, so a scale on the
// edge of the budget does not flicker.
//
//   DynamicResolution dyn;          each frame: scale = dyn.next(frameMs, busyMs, ceiling);
#include <array>

namespace engine {

class DynamicResolution {
 public:
  // The scale moves in steps of this much (and the picture's size with it: few reallocations).
  static constexpr float kStep = 0.05f;
  // Frames judged together: half a second at 60 frames a second.
  static constexpr int kWindow = 30;
  // Windows in a row with room to spare before a rise; before a rise onto a scale that had to
  // be taken back, twice as many as the last time, up to the most.
  static constexpr int kRiseAfter = 4;
  static constexpr int kRiseAfterMost = 128;

  // `budgetMs`: the frame time aimed at; `floor`: the least scale drawn.
  explicit DynamicResolution(double budgetMs = 1000.0 / 60.0, float floor = 0.5f);

  // One frame: `frameMs` from one frame shown to the next (what the player sees, whatever held
  // it up: a GL still shading, vsync, a browser's frame pacing) and `busyMs`, the part of it the
  // game and its GL were at work (without a wait for the display). Returns the scale to draw
  // the next frame at, within floor..ceiling.
  float next(double frameMs, double busyMs, float ceiling);
  // The scale now (the ceiling until the first frame).
  float scale(float ceiling) const;

 private:
  void judgeWindow(float ceiling);

  double budgetMs_;
  float floor_;
  float scale_ = -1;  // none yet: the ceiling
  std::array<double, kWindow> frameMs_{}, busyMs_{};
  int filled_ = 0;
  int roomyWindows_ = 0;       // windows in a row with room for a step up
  int windowsSinceRise_ = -1;  // since the last rise while it is on trial; -1: none on trial
  float beforeRise_ = 0;       // the scale before it
  // The least scale a rise to which had to be taken back (2: none), and how many roomy windows
  // a step onto it or above waits for.
  float edge_ = 2;
  int edgeWait_ = kRiseAfter;
};

}  // namespace engine
