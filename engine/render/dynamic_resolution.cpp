#include "engine/render/dynamic_resolution.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Too slow: the window's frames over the budget by more than this share.
constexpr double kSlowAbove = 1.05;
// Room to spare: the next step up is predicted under this share of the budget.
constexpr double kRoomBelow = 0.85;
// A drop aims this far under the budget.
constexpr double kDropTo = 0.95;
// A rise taken back within this many windows was too much for the GL.
constexpr int kTrialWindows = 6;

// The 75th percentile (nearest rank) of a window's times.
double upperQuartile(std::array<double, DynamicResolution::kWindow> ms) {
  constexpr size_t rank = (3 * DynamicResolution::kWindow + 3) / 4 - 1;
  std::nth_element(ms.begin(), ms.begin() + rank, ms.end());
  return ms[rank];
}

// Down onto the grid of steps (a little slack for the float's last bits).
float onGrid(float scale) { return std::floor(scale / DynamicResolution::kStep + 1e-3f) * DynamicResolution::kStep; }
}  // namespace

DynamicResolution::DynamicResolution(double budgetMs, float floor) : budgetMs_(budgetMs), floor_(floor) {}

float DynamicResolution::scale(float ceiling) const {
  return scale_ < 0 ? ceiling : std::clamp(scale_, std::min(floor_, ceiling), ceiling);
}

float DynamicResolution::next(double frameMs, double busyMs, float ceiling) {
  // A ceiling lowered (the player's setting) holds at once; one raised is climbed to in steps.
  scale_ = scale(ceiling);
  frameMs_[static_cast<size_t>(filled_)] = std::isfinite(frameMs) ? std::max(frameMs, 0.0) : budgetMs_;
  busyMs_[static_cast<size_t>(filled_)] =
      std::isfinite(busyMs) ? std::clamp(busyMs, 0.0, frameMs_[static_cast<size_t>(filled_)]) : 0.0;
  if (++filled_ == kWindow) {
    judgeWindow(ceiling);
    filled_ = 0;
  }
  return scale_;
}

void DynamicResolution::judgeWindow(float ceiling) {
  const double frame = upperQuartile(frameMs_);
  const double busy = upperQuartile(busyMs_);
  const float low = std::min(floor_, ceiling);
  const bool onTrial = windowsSinceRise_ >= 0;
  if (frame > budgetMs_ * kSlowAbove && scale_ > low) {
    // Too slow. When the work itself is over budget: down as far as its pixels say. When the
    // frames are late but the work was not (vsync's whole frames, a GL that works on after the
    // frame is handed over): a step at a time.
    float aimed = scale_ - kStep;
    if (busy > budgetMs_ * kSlowAbove)
      aimed = std::min(aimed, scale_ * static_cast<float>(std::sqrt(budgetMs_ * kDropTo / busy)));
    if (onTrial) {
      // The rise was too much: back to the scale that held, and the next try at this one waits
      // twice as long.
      aimed = std::max(aimed, beforeRise_);
      edge_ = scale_;
      edgeWait_ = std::min(edgeWait_ * 2, kRiseAfterMost);
    }
    scale_ = std::max(low, onGrid(aimed + 1e-4f));
    windowsSinceRise_ = -1;
    roomyWindows_ = 0;
    return;
  }
  if (onTrial && ++windowsSinceRise_ >= kTrialWindows) {
    // The rise held: the edge, if it was this scale or below, is no more.
    windowsSinceRise_ = -1;
    if (scale_ >= edge_) {
      edge_ = 2;
      edgeWait_ = kRiseAfter;
    }
  }
  // Room for a step up: the busy time, grown with the pixels of the next step, under budget.
  const float up = std::min(ceiling, onGrid(scale_ + kStep + 1e-4f));
  const double grown = busy * static_cast<double>(up * up) / static_cast<double>(scale_ * scale_);
  if (up <= scale_ || grown >= budgetMs_ * kRoomBelow) {
    roomyWindows_ = 0;
    return;
  }
  // A step onto a scale that failed waits longer than one below it.
  if (++roomyWindows_ >= (up + 1e-4f >= edge_ ? edgeWait_ : kRiseAfter)) {
    beforeRise_ = scale_;
    scale_ = up;
    roomyWindows_ = 0;
    windowsSinceRise_ = 0;
  }
}

}  // namespace engine
