#pragma once
// A long clip read from its sound file a piece at a time, a few pieces ahead of playback, on
// a small worker thread so a slow disk or decoder never holds up the game's frame. A looping
// stream wraps to the file's start inside a piece: the pieces joined end to end are the clip
// played over and over with no gap. Nothing here touches the audio device.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace engine {

class AudioFileReader;

class AudioStream {
 public:
  struct Piece {
    size_t startFrame = 0;         // the clip frame its first sample plays
    std::vector<int16_t> samples;  // interleaved
    bool last = false;             // the clip's end (not looping): nothing follows
  };

  // Starts reading at startFrame (clamped to the clip), pieces of pieceFrames frames, at
  // most `ahead` of them decoded and waiting.
  AudioStream(const std::filesystem::path& file, size_t startFrame, bool loop, size_t pieceFrames, size_t ahead);
  ~AudioStream();
  AudioStream(const AudioStream&) = delete;
  AudioStream& operator=(const AudioStream&) = delete;

  // The file opened as a sound.
  bool ok() const { return channels_ > 0; }
  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  // Frames in one pass of the clip: the file's own count until the reader has met the end.
  size_t clipFrames() const { return clipFrames_.load(); }

  // Looping may be switched while playing; pieces already read keep what they were read as.
  void setLoop(bool loop) { loop_ = loop; }

  // The next piece if it is ready, without waiting.
  std::optional<Piece> tryNext();
  // The next piece, waiting for the worker; empty once the last piece has been handed out.
  std::optional<Piece> next();
  // The last piece has been handed out.
  bool finished() const;

 private:
  void work();
  Piece readPiece();

  std::filesystem::path file_;
  std::unique_ptr<AudioFileReader> reader_;  // the worker's only
  size_t pieceFrames_;
  size_t ahead_;
  int channels_ = 0;
  int sampleRate_ = 0;
  size_t position_ = 0;  // the next frame the reader reads, in the clip (worker's only)
  std::atomic<bool> loop_;
  std::atomic<size_t> clipFrames_{0};

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Piece> ready_;
  bool readAll_ = false;  // the worker has read the last piece
  bool handedLast_ = false;
  bool quit_ = false;
  std::thread worker_;
};

}  // namespace engine
