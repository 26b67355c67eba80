#include "engine/audio/audio_file_reader.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {

AudioFileReader::AudioFileReader(const std::filesystem::path& file, FloatSamples floats) {
  SF_INFO info{};
  file_ = sf_open(file.string().c_str(), SFM_READ, &info);
  if (!file_) return;
  if (info.channels < 1 || info.samplerate <= 0 || info.frames < 0) {
    sf_close(file_);
    file_ = nullptr;
    return;
  }
  // Float sources scaled to the full 16-bit range: libsndfile decodes the whole file here to
  // find its peak. Otherwise they are read as floats and clipped at full scale (libsndfile's
  // own float-to-short conversion would wrap a sample past full scale round to the other side).
  const int stored = info.format & SF_FORMAT_SUBMASK;
  const bool floatData = stored == SF_FORMAT_FLOAT || stored == SF_FORMAT_DOUBLE || stored == SF_FORMAT_VORBIS ||
                         stored == SF_FORMAT_OPUS;
  clipFloats_ = floatData && floats == FloatSamples::Clip;
  if (floatData && floats == FloatSamples::ScaleToPeak) sf_command(file_, SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);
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
    sf_count_t got = 0;
    if (clipFloats_) {
      floatScratch_.resize(want * fileChannels);
      got = sf_readf_float(file_, floatScratch_.data(), static_cast<sf_count_t>(want));
      scratch_.resize(static_cast<size_t>(std::max<sf_count_t>(got, 0)) * fileChannels);
      for (size_t i = 0; i < scratch_.size(); ++i)
        scratch_[i] = static_cast<int16_t>(std::lrint(std::clamp(floatScratch_[i], -1.0f, 1.0f) * 32767.0f));
    } else {
      scratch_.resize(want * fileChannels);
      got = sf_readf_short(file_, scratch_.data(), static_cast<sf_count_t>(want));
    }
    if (got <= 0) break;
    appendScratch(out, static_cast<size_t>(got));
    total += static_cast<size_t>(got);
  }
  return total;
}

bool AudioFileReader::seek(size_t frame) {
  if (!file_) return false;
  return sf_seek(file_, static_cast<sf_count_t>(frame), SEEK_SET) >= 0;
}

}  // namespace engine
