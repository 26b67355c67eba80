#include "engine/audio/audio_clip.h"

#include <sndfile.h>

#include <mutex>

#include "engine/audio/audio_device.h"

namespace engine {

AudioClip::~AudioClip() { AudioDevice::releaseBuffer(*this); }

std::shared_ptr<AudioClip> AudioClip::decode(const std::filesystem::path& file) {
  SF_INFO info{};
  SNDFILE* sf = sf_open(file.string().c_str(), SFM_READ, &info);
  if (!sf) return nullptr;
  if (info.channels < 1 || info.samplerate <= 0 || info.frames < 0) {
    sf_close(sf);
    return nullptr;
  }
  // Float sources are scaled to the full 16-bit range rather than clipped.
  sf_command(sf, SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);

  const int channels = info.channels;
  std::vector<int16_t> raw;
  raw.reserve(static_cast<size_t>(info.frames) * static_cast<size_t>(channels));
  // Read in blocks: some formats report frame counts that are only estimates.
  std::vector<int16_t> block(4096 * static_cast<size_t>(channels));
  for (;;) {
    sf_count_t got = sf_readf_short(sf, block.data(), 4096);
    if (got <= 0) break;
    raw.insert(raw.end(), block.begin(), block.begin() + got * channels);
  }
  sf_close(sf);

  if (channels <= 2) return std::make_shared<AudioClip>(std::move(raw), channels, info.samplerate);
  // More than stereo: mix down to mono, which every device can play and position.
  size_t frames = raw.size() / static_cast<size_t>(channels);
  std::vector<int16_t> mono(frames);
  for (size_t f = 0; f < frames; ++f) {
    int sum = 0;
    for (int c = 0; c < channels; ++c) sum += raw[f * static_cast<size_t>(channels) + static_cast<size_t>(c)];
    mono[f] = static_cast<int16_t>(sum / channels);
  }
  return std::make_shared<AudioClip>(std::move(mono), 1, info.samplerate);
}

void AudioClip::registerLoader() {
  static std::once_flag once;
  std::call_once(once, [] {
    Assets::addLoader({".ogg", ".wav", ".flac"},
                      [](const std::filesystem::path& p) -> std::shared_ptr<Asset> { return decode(p); });
  });
}

}  // namespace engine
