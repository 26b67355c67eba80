/*
 * Represents a sound whose samples are decoded only when asked for. Opening a file takes just its
 * format and frame count; samples() decodes under the mutex, and releaseSamples() returns the clip
 * to its undecoded state. Length and the choice to stream come from the frame count, so neither
 * triggers a decode.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_file_reader.h"

namespace engine {

// The device keeps a raw pointer to the clip beside its buffer, so that entry must go first.
AudioClip::~AudioClip() { AudioDevice::releaseBuffer(*this); }

std::shared_ptr<AudioClip> AudioClip::decode(const std::filesystem::path& file) {
  AudioFileReader reader(file);
  if (!reader.ok()) return nullptr;
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->file_ = file;
  clip->channels_ = reader.channels();
  clip->sampleRate_ = reader.sampleRate();
  clip->headerFrames_ = reader.headerFrames();
  return clip;
}

void AudioClip::decodeNow() const {
  if (decoded_) return;
  // At the level the file was written at: the mix plans every sound's level, and a clip
  // scaled up to full scale would sum over it with whatever else plays.
  AudioFileReader reader(file_, AudioFileReader::FloatSamples::Clip);
  samples_.clear();
  samples_.reserve(reader.headerFrames() * static_cast<size_t>(std::max(reader.channels(), 1)));
  // Reads to the end of the file, since the header's count may be only an estimate.
  reader.read(samples_, SIZE_MAX);
  decoded_ = true;
}

const std::vector<int16_t>& AudioClip::samples() const {
  std::lock_guard<std::mutex> lock(mutex_);
  decodeNow();
  return samples_;
}

void AudioClip::releaseSamples() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Clips made in code have no file to decode from again.
  if (file_.empty() || !decoded_) return;
  // Keeps the decoded count, so frames() stays the same afterwards: 88200 stereo samples give
  // 44100 frames.
  headerFrames_ = channels_ > 0 ? samples_.size() / static_cast<size_t>(channels_) : 0;
  samples_ = {};
  decoded_ = false;
}

bool AudioClip::streams() const { return !file_.empty() && length() > kStreamLongerThan; }

size_t AudioClip::frames() const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!decoded_) return headerFrames_;
  return channels_ > 0 ? samples_.size() / static_cast<size_t>(channels_) : 0;
}

void AudioClip::registerLoader() {
  static std::once_flag once;
  std::call_once(once, [] {
    Assets::addLoader({".ogg", ".wav", ".flac"},
                      [](const std::filesystem::path& p) -> std::shared_ptr<Asset> { return decode(p); });
  });
}

}  // namespace engine
