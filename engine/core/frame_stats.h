#pragma once
// Frame times of a run, summed up as percentiles: what a player feels is the slow frames, so
// the 99th percentile and the worst frame say more than the average.
//
//   FrameStats stats;  stats.add(ms) each frame;  stats.summary().p99
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class FrameStats {
 public:
  struct Summary {
    size_t frames = 0;
    double mean = 0, p50 = 0, p90 = 0, p99 = 0, max = 0;  // milliseconds
  };

  explicit FrameStats(size_t expectedFrames = 60 * 60) { ms_.reserve(expectedFrames); }
  void add(double milliseconds) { ms_.push_back(milliseconds); }
  size_t count() const { return ms_.size(); }

  // Nearest-rank percentiles: p is the smallest frame time that p per cent of frames do not exceed.
  Summary summary() const;
  // One line: "frames 600  mean 8.1 ms  p50 7.9  p90 9.4  p99 12.0  max 30.2  (123 fps)".
  static std::string format(const Summary& s);

 private:
  std::vector<double> ms_;
};

}  // namespace engine
