/*
 * Splits each frame's time among named phases and keeps running totals per phase instead of single
 * samples. Between beginFrame() and endFrame(), lap() charges the time since last_ to a slot of
 * current_; endFrame() charges the rest to "loop", and close() adds the slots to each phase's
 * histogram and, for a slow frame, to slowest_. names_, current_, perPhase_ and each slow frame's
 * phaseMs share one index, so indexOf() grows them together.
 */
#include "engine/core/frame_phases.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

namespace engine {

namespace {
// The histogram's steps: below a microsecond, then steps of 2 % up to about ten seconds.
constexpr double kFirstMs = 0.001;
constexpr double kStepRatio = 1.02;
constexpr size_t kSteps = 820;
size_t stepOf(double ms) {
  // Written as a negation so that NaN also lands in step 0 and never reaches the cast below.
  if (!(ms >= kFirstMs)) return 0;
  // For 1 ms, ln(1000) / ln(1.02) is 348.8, giving step 349, whose top is about 1.003 ms. The last
  // step also takes everything longer.
  const size_t i = 1 + static_cast<size_t>(std::log(ms / kFirstMs) / std::log(kStepRatio));
  return std::min(i, kSteps - 1);
}
// The top of a step: a percentile read off it is at most 2 % high (below a microsecond: 0).
double topOf(size_t step) { return step == 0 ? 0.0 : kFirstMs * std::pow(kStepRatio, static_cast<double>(step)); }
}  // namespace

FramePhases::FramePhases(Clock clock) : clock_(std::move(clock)) {
  if (!clock_)
    clock_ = [] {
      return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
}

void FramePhases::Spread::add(double ms) {
  sum += ms;
  max = std::max(max, ms);
  ++counts[stepOf(ms)];
}

FrameStats::Summary FramePhases::Spread::summary(size_t frames) const {
  FrameStats::Summary s;
  s.frames = frames;
  if (frames == 0) return s;
  s.mean = sum / static_cast<double>(frames);
  s.max = max;
  auto rank = [&](double p) {
    // For p99 of 150 frames k is ceil(148.5) = 149, so the step holding the 149th smallest time
    // answers.
    const size_t k = std::max<size_t>(1, static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(frames))));
    size_t seen = 0;
    for (size_t i = 0; i < counts.size(); ++i)
      if ((seen += counts[i]) >= k) return std::min(topOf(i), max);
    return max;
  };
  s.p50 = rank(50);
  s.p90 = rank(90);
  s.p99 = rank(99);
  return s;
}

size_t FramePhases::indexOf(const char* phase) {
  // Equal literals may have different addresses, so the text is compared when the pointers differ.
  for (size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == phase || std::strcmp(names_[i], phase) == 0) return i;
  names_.push_back(phase);
  current_.push_back(0);
  // A phase first seen now took nothing in the frames before.
  perPhase_.emplace_back();
  perPhase_.back().counts.assign(kSteps, 0);
  // Backfilled zeros keep the counts adding up to framesClosed_, which the ranks in summary() rely
  // on: a phase first marked in frame 101 starts with 100 zeros.
  perPhase_.back().counts[0] = static_cast<uint32_t>(framesClosed_);
  for (SlowFrame& s : slowest_) s.phaseMs.push_back(0);
  return names_.size() - 1;
}

void FramePhases::beginFrame(double gameSeconds) {
  // The frame before ends where this one starts, so the frames add up to the run.
  if (inFrame_)
    endFrame();
  else
    last_ = clock_();
  inFrame_ = true;
  frameStart_ = last_;
  frameGameSeconds_ = gameSeconds;
}

void FramePhases::lap(const char* phase) {
  if (!inFrame_) return;
  const double now = clock_();
  current_[indexOf(phase)] += now - last_;
  last_ = now;
}

void FramePhases::endFrame() {
  if (!inFrame_) return;
  lap("loop");
  close(last_);
}

void FramePhases::close(double now) {
  inFrame_ = false;
  const double total = now - frameStart_;
  for (size_t i = 0; i < names_.size(); ++i) perPhase_[i].add(current_[i]);
  ++framesClosed_;
  // Once the list is full, a frame that only ties with the last one kept is left out.
  if (slowest_.size() < kSlowestKept || total > slowest_.back().ms) {
    SlowFrame s{total, frameGameSeconds_, current_};
    // The first strictly faster frame marks the place, so the list stays slowest first and equal
    // frames keep their order of arrival.
    auto at = std::find_if(slowest_.begin(), slowest_.end(), [&](const SlowFrame& f) { return f.ms < total; });
    slowest_.insert(at, std::move(s));
    if (slowest_.size() > kSlowestKept) slowest_.pop_back();
  }
  std::fill(current_.begin(), current_.end(), 0.0);
}

std::vector<FramePhases::Phase> FramePhases::summary() const {
  std::vector<Phase> out;
  for (size_t i = 0; i < names_.size(); ++i) out.push_back({names_[i], perPhase_[i].summary(framesClosed_)});
  return out;
}

std::string FramePhases::format() const {
  std::string out = "phases (mean / p50 / p99 ms):";
  char part[160];
  for (const Phase& p : summary()) {
    std::snprintf(part, sizeof part, "  %s %.2f / %.2f / %.2f", p.name, p.ms.mean, p.ms.p50, p.ms.p99);
    out += part;
  }
  for (const SlowFrame& s : slowest_) {
    std::snprintf(part, sizeof part, "\nslow frame %.2f ms at %.2f s:", s.ms, s.gameSeconds);
    out += part;
    for (size_t i = 0; i < names_.size(); ++i)
      if (s.phaseMs[i] >= 1.0) {
        std::snprintf(part, sizeof part, "  %s %.2f", names_[i], s.phaseMs[i]);
        out += part;
      }
  }
  return out;
}

}  // namespace engine
