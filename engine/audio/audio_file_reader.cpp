#include "engine/audio/audio_file_reader.h"

#include <sndfile.h>

#include <algorithm>

namespace engine {

AudioFileReader::AudioFileReader(const std::filesystem::path& file) {
  SF_INFO info{};
  file_ = sf_open(file.string().c_str(), SFM_READ, &info);
  if (!file_) return;
  if (info.channels < 1 || info.samplerate <= 0 || info.frames < 0) {
    sf_close(file_);
    file_ = nullptr;
    return;
  }
  // Float sources are scaled to the full 16-bit range rather than clipped.
  sf_command(file_, SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);
  fileChannels_ = info.channels;
  outChannels_ = info.channels <= 2 ? info.channels : 1;
  sampleRate_ = info.samplerate;
  headerFrames_ = static_cast<size_t>(info.frames);
}

AudioFileReader::~AudioFileReader() {
  if (file_) sf_close(file_);
}

size_t AudioFileReader::read(std::vector<int16_t>& out, size_t frames) {
  if (!file_ || frames == 0) return 0;
  const auto fileChannels = static_cast<size_t>(fileChannels_);
  size_t total = 0;
  // In blocks: some formats report frame counts that are only estimates, and a short read
  // in the middle of a compressed file is not its end.
  while (total < frames) {
    size_t want = std::min<size_t>(frames - total, 4096);
    if (outChannels_ == fileChannels_) {
      size_t at = out.size();
      out.resize(at + want * fileChannels);
      sf_count_t got = sf_readf_short(file_, out.data() + at, static_cast<sf_count_t>(want));
      out.resize(at + static_cast<size_t>(std::max<sf_count_t>(got, 0)) * fileChannels);
      if (got <= 0) break;
      total += static_cast<size_t>(got);
      continue;
    }
    scratch_.resize(want * fileChannels);
    sf_count_t got = sf_readf_short(file_, scratch_.data(), static_cast<sf_count_t>(want));
    if (got <= 0) break;
    for (sf_count_t f = 0; f < got; ++f) {
      int sum = 0;
      for (size_t c = 0; c < fileChannels; ++c) sum += scratch_[static_cast<size_t>(f) * fileChannels + c];
      out.push_back(static_cast<int16_t>(sum / fileChannels_));
    }
    total += static_cast<size_t>(got);
  }
  return total;
}

bool AudioFileReader::seek(size_t frame) {
  if (!file_) return false;
  return sf_seek(file_, static_cast<sf_count_t>(frame), SEEK_SET) >= 0;
}

}  // namespace engine
