#include "engine/audio/audio_clip.h"

#include <sndfile.h>

#include <algorithm>
#include <mutex>

#include "engine/audio/audio_device.h"

namespace engine {

AudioClip::~AudioClip() { AudioDevice::releaseBuffer(*this); }

namespace {
// The samples of a sound file as 16-bit integers, mixed down to mono past two channels.
std::vector<int16_t> readSamples(const std::filesystem::path& file, int& channelsOut) {
  SF_INFO info{};
  SNDFILE* sf = sf_open(file.string().c_str(), SFM_READ, &info);
  if (!sf) return {};
  // Float sources are scaled to the full 16-bit range rather than clipped.
  sf_command(sf, SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);
  const int channels = std::max(info.channels, 1);
  std::vector<int16_t> raw;
  raw.reserve(static_cast<size_t>(std::max<sf_count_t>(info.frames, 0)) * static_cast<size_t>(channels));
  // Read in blocks: some formats report frame counts that are only estimates.
  std::vector<int16_t> block(4096 * static_cast<size_t>(channels));
  for (;;) {
    sf_count_t got = sf_readf_short(sf, block.data(), 4096);
    if (got <= 0) break;
    raw.insert(raw.end(), block.begin(), block.begin() + got * channels);
  }
  sf_close(sf);
  channelsOut = channels <= 2 ? channels : 1;
  if (channels <= 2) return raw;
  size_t frames = raw.size() / static_cast<size_t>(channels);
  std::vector<int16_t> mono(frames);
  for (size_t f = 0; f < frames; ++f) {
    int sum = 0;
    for (int c = 0; c < channels; ++c) sum += raw[f * static_cast<size_t>(channels) + static_cast<size_t>(c)];
    mono[f] = static_cast<int16_t>(sum / channels);
  }
  return mono;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::decode(const std::filesystem::path& file) {
  SF_INFO info{};
  SNDFILE* sf = sf_open(file.string().c_str(), SFM_READ, &info);
  if (!sf) return nullptr;
  sf_close(sf);
  if (info.channels < 1 || info.samplerate <= 0 || info.frames < 0) return nullptr;
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->file_ = file;
  clip->channels_ = info.channels <= 2 ? info.channels : 1;
  clip->sampleRate_ = info.samplerate;
  clip->headerFrames_ = static_cast<size_t>(info.frames);
  return clip;
}

void AudioClip::decodeNow() const {
  if (decoded_) return;
  int channels = channels_;
  samples_ = readSamples(file_, channels);
  decoded_ = true;
}

const std::vector<int16_t>& AudioClip::samples() const {
  std::lock_guard<std::mutex> lock(mutex_);
  decodeNow();
  return samples_;
}

void AudioClip::releaseSamples() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (file_.empty() || !decoded_) return;
  headerFrames_ = channels_ > 0 ? samples_.size() / static_cast<size_t>(channels_) : 0;
  samples_ = {};
  decoded_ = false;
}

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
