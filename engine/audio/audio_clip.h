#pragma once
// A decoded sound, loaded by name from the assets (WAV, OGG or FLAC through libsndfile).
// Assets::load("sounds/ButtonClick") yields one once the loader is registered (it registers
// itself in any program that uses audio sources; registerLoader() does it by hand).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/assets/assets.h"

namespace engine {

class AudioClip : public Asset {
 public:
  AudioClip(std::vector<int16_t> samples, int channels, int sampleRate)
      : samples_(std::move(samples)), channels_(channels), sampleRate_(sampleRate) {}
  ~AudioClip() override;
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::vector<int16_t>& samples() const { return samples_; }  // interleaved
  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  size_t frames() const { return channels_ > 0 ? samples_.size() / static_cast<size_t>(channels_) : 0; }
  float length() const { return sampleRate_ > 0 ? static_cast<float>(frames()) / static_cast<float>(sampleRate_) : 0.0f; }
  // The audio device's buffer for this clip (set by the device on first play).
  uint32_t deviceBuffer = 0;

  // Decodes a sound file; null when it is not a sound libsndfile can read. Files with more
  // than two channels are mixed down to mono.
  static std::shared_ptr<AudioClip> decode(const std::filesystem::path& file);
  // Registers the ".ogg", ".wav" and ".flac" loaders with Assets (once; later calls do nothing).
  static void registerLoader();

 private:
  std::vector<int16_t> samples_;
  int channels_;
  int sampleRate_;
};

}  // namespace engine
