// The sound-file reader of the browser build: the game's sounds are all OGG Vorbis, and
// stb_vorbis (one header, already a dependency) decodes them with no codec libraries to build
// for the browser. Same contract as the desktop's libsndfile reader (audio_file_reader.cpp):
// 16-bit samples, more than two channels mixed down to mono, floats clipped at full scale or a
// whole clip scaled to its loudest sample.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/audio/audio_file_reader.h"

#define STB_VORBIS_NO_PUSHDATA_API
#include <stb/stb_vorbis.h>

namespace engine {

namespace {
// The header names libsndfile's handle; in this build it holds the Vorbis decoder.
stb_vorbis* decoder(SNDFILE* file) { return reinterpret_cast<stb_vorbis*>(file); }

// The loudest sample of the whole file (read once, then back to the start).
float peakOf(stb_vorbis* v, int channels) {
  std::vector<float> block(4096 * static_cast<size_t>(channels));
  float peak = 0;
  int got = 0;
  while ((got = stb_vorbis_get_samples_float_interleaved(v, channels, block.data(), static_cast<int>(block.size()))) > 0)
    for (size_t i = 0; i < static_cast<size_t>(got) * static_cast<size_t>(channels); ++i)
      peak = std::max(peak, std::fabs(block[i]));
  stb_vorbis_seek_start(v);
  return peak;
}
}  // namespace

AudioFileReader::AudioFileReader(const std::filesystem::path& file, FloatSamples floats) {
  int error = 0;
  stb_vorbis* v = stb_vorbis_open_filename(file.string().c_str(), &error, nullptr);
  if (!v) return;
  const stb_vorbis_info info = stb_vorbis_get_info(v);
  if (info.channels < 1 || info.sample_rate == 0) {
    stb_vorbis_close(v);
    return;
  }
  file_ = reinterpret_cast<SNDFILE*>(v);
  fileChannels_ = info.channels;
  outChannels_ = info.channels <= 2 ? info.channels : 1;
  sampleRate_ = static_cast<int>(info.sample_rate);
  headerFrames_ = stb_vorbis_stream_length_in_samples(v);
  clipFloats_ = floats == FloatSamples::Clip;
  // A whole clip is scaled so its loudest sample is full scale; the scale is kept in the float
  // scratch's first element (the streamed, clipped reader never uses it).
  if (!clipFloats_) {
    const float peak = peakOf(v, fileChannels_);
    floatScratch_.assign(1, peak > 0 ? 1.0f / peak : 1.0f);
  }
}

AudioFileReader::~AudioFileReader() {
  if (file_) stb_vorbis_close(decoder(file_));
}

size_t AudioFileReader::read(std::vector<int16_t>& out, size_t frames) {
  if (!file_ || frames == 0) return 0;
  const auto fileChannels = static_cast<size_t>(fileChannels_);
  const float scale = clipFloats_ ? 1.0f : floatScratch_[0];
  std::vector<float> block;
  size_t total = 0;
  while (total < frames) {
    const size_t want = std::min<size_t>(frames - total, 4096);
    block.resize(want * fileChannels);
    const int got = stb_vorbis_get_samples_float_interleaved(decoder(file_), fileChannels_, block.data(),
                                                             static_cast<int>(block.size()));
    if (got <= 0) break;
    scratch_.resize(static_cast<size_t>(got) * fileChannels);
    for (size_t i = 0; i < scratch_.size(); ++i)
      scratch_[i] = static_cast<int16_t>(std::lrint(std::clamp(block[i] * scale, -1.0f, 1.0f) * 32767.0f));
    appendScratch(out, static_cast<size_t>(got));
    total += static_cast<size_t>(got);
  }
  return total;
}

bool AudioFileReader::seek(size_t frame) {
  if (!file_) return false;
  return stb_vorbis_seek(decoder(file_), static_cast<unsigned int>(frame)) != 0;
}

}  // namespace engine
