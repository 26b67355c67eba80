#pragma once
// A sound, loaded by name from the assets (WAV, OGG or FLAC through libsndfile).
// Assets::load("sounds/ButtonClick") yields one once the loader is registered (it registers
// itself in any program that uses audio sources; registerLoader() does it by hand).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/assets/assets.h"

namespace engine {

class AudioClip : public Asset {
 public:
  // A clip made in code from its samples.
  AudioClip(std::vector<int16_t> samples, int channels, int sampleRate)
      : samples_(std::move(samples)), decoded_(true), channels_(channels), sampleRate_(sampleRate) {}
  ~AudioClip() override;
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // Interleaved. A clip from a file is decoded the first time they are asked for (a silent
  // run never asks), and again after releaseSamples().
  const std::vector<int16_t>& samples() const;
  // Frees the samples once the audio device holds its own copy; a clip read from a file
  // decodes them again if they are asked for later. Clips made in code keep theirs.
  void releaseSamples();
  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  size_t frames() const;
  float length() const { return sampleRate_ > 0 ? static_cast<float>(frames()) / static_cast<float>(sampleRate_) : 0.0f; }
  // Clips from files longer than this are streamed from the file while they play (the music)
  // instead of being held whole; short effects keep one whole buffer on the device.
  static constexpr float kStreamLongerThan = 8.0f;
  bool streams() const;
  // The sound file it was read from; empty for clips made in code.
  const std::filesystem::path& file() const { return file_; }
  // The audio device's buffer for this clip (set by the device on first play).
  uint32_t deviceBuffer = 0;

  // Opens a sound file and reads its format and length; null when it is not a sound
  // libsndfile can read. Files with more than two channels are mixed down to mono.
  static std::shared_ptr<AudioClip> decode(const std::filesystem::path& file);
  // Registers the ".ogg", ".wav" and ".flac" loaders with Assets (once; later calls do nothing).
  static void registerLoader();

 private:
  AudioClip() = default;
  void decodeNow() const;  // under mutex_

  mutable std::mutex mutex_;
  mutable std::vector<int16_t> samples_;
  mutable bool decoded_ = false;
  std::filesystem::path file_;  // empty for clips made in code
  int channels_ = 0;
  int sampleRate_ = 0;
  size_t headerFrames_ = 0;  // the file's own count, until decoded
};

}  // namespace engine
