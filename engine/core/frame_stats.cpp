/*
 * Sorts a copy of the recorded frame times, reads mean, percentiles and worst frame from it, and
 * prints such a summary as one line.
 */
#include "engine/core/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace engine {

FrameStats::Summary FrameStats::summary() const {
  Summary s;
  s.frames = ms_.size();
  // An empty run returns zeros here, because the division and back() below need at least one
  // frame.
  if (ms_.empty()) return s;
  std::vector<double> sorted = ms_;
  std::sort(sorted.begin(), sorted.end());
  auto rank = [&](double p) {
    // With 10 frames, p99 gives ceil(9.9) = 10, so index 9, the slowest frame.
    size_t k = static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(sorted.size())));
    return sorted[std::clamp<size_t>(k, 1, sorted.size()) - 1];
  };
  s.mean = std::accumulate(sorted.begin(), sorted.end(), 0.0) / static_cast<double>(sorted.size());
  s.p50 = rank(50);
  s.p90 = rank(90);
  s.p99 = rank(99);
  s.max = sorted.back();
  return s;
}

std::string FrameStats::format(const Summary& s) {
  char line[200];
  std::snprintf(line, sizeof line, "frames %zu  mean %.2f ms  p50 %.2f  p90 %.2f  p99 %.2f  max %.2f  (%.0f fps)", s.frames,
                s.mean, s.p50, s.p90, s.p99, s.max, s.mean > 0 ? 1000.0 / s.mean : 0.0);
  return line;
}

}  // namespace engine
