#pragma once
// A decoded sound, loaded by name from the assets (WAV, OGG or FLAC through libsndfile).
#include <cstdint>
#include <vector>

#include "engine/assets/assets.h"

namespace engine {

class AudioClip : public Asset {
 public:
  AudioClip(std::vector<int16_t> samples, int channels, int sampleRate)
      : samples_(std::move(samples)), channels_(channels), sampleRate_(sampleRate) {}
  const std::vector<int16_t>& samples() const { return samples_; }  // interleaved
  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  size_t frames() const { return channels_ > 0 ? samples_.size() / static_cast<size_t>(channels_) : 0; }
  float length() const { return sampleRate_ > 0 ? static_cast<float>(frames()) / static_cast<float>(sampleRate_) : 0.0f; }
  // The audio device's buffer for this clip (set by the device on first play).
  uint32_t deviceBuffer = 0;

 private:
  std::vector<int16_t> samples_;
  int channels_;
  int sampleRate_;
};

}  // namespace engine
