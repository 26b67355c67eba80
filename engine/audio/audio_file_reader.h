#pragma once
// Reads a sound file (WAV, OGG or FLAC through libsndfile) as 16-bit samples, a piece at a
// time: the whole-clip decode reads it to the end, a streamed clip reads pieces as it plays.
// Files with more than two channels are mixed down to mono.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

typedef struct sf_private_tag SNDFILE;

namespace engine {

class AudioFileReader {
 public:
  // How samples stored as floats (OGG Vorbis, float WAV) become 16-bit ones: at the level they
  // were written at, clipping what lies beyond full scale (what clips and streams use: the
  // sounds are mixed at the levels they were made at), or scaled so that the loudest sample is
  // full scale (libsndfile measures that by decoding the whole file once, when the reader
  // opens).
  enum class FloatSamples { ScaleToPeak, Clip };

  explicit AudioFileReader(const std::filesystem::path& file, FloatSamples floats = FloatSamples::Clip);
  ~AudioFileReader();
  AudioFileReader(const AudioFileReader&) = delete;
  AudioFileReader& operator=(const AudioFileReader&) = delete;

  // The file opened and is a sound libsndfile can read.
  bool ok() const { return file_ != nullptr; }
  // Channels of the samples read (1 or 2, after mixing down).
  int channels() const { return outChannels_; }
  int sampleRate() const { return sampleRate_; }
  // The file's own frame count (some formats only estimate it).
  size_t headerFrames() const { return headerFrames_; }

  // Appends up to `frames` frames to `out` (interleaved); returns the frames read, fewer
  // than asked only at the end of the file.
  size_t read(std::vector<int16_t>& out, size_t frames);
  // Moves to a frame from the start; false when the file cannot seek there.
  bool seek(size_t frame);

 private:
  // Appends the first `frames` frames held in scratch_ to `out`, mixed down when the file has
  // more channels than are read (the same on every decoder).
  void appendScratch(std::vector<int16_t>& out, size_t frames) const {
    const auto fileChannels = static_cast<size_t>(fileChannels_);
    if (outChannels_ == fileChannels_) {
      out.insert(out.end(), scratch_.begin(), scratch_.begin() + static_cast<std::ptrdiff_t>(frames * fileChannels));
      return;
    }
    for (size_t f = 0; f < frames; ++f) {
      int sum = 0;
      for (size_t c = 0; c < fileChannels; ++c) sum += scratch_[f * fileChannels + c];
      out.push_back(static_cast<int16_t>(sum / fileChannels_));
    }
  }

  SNDFILE* file_ = nullptr;
  int fileChannels_ = 0;
  int outChannels_ = 0;
  int sampleRate_ = 0;
  size_t headerFrames_ = 0;
  bool clipFloats_ = true;
  std::vector<int16_t> scratch_;
  std::vector<float> floatScratch_;
};

}  // namespace engine
