#include "engine/audio/audio_stream.h"

#include <algorithm>

#include "engine/audio/audio_file_reader.h"

namespace engine {

namespace {
// A browser build has no threads: there each piece is read when it is asked for, on the
// game's thread (a piece decodes in well under a frame).
#ifdef __EMSCRIPTEN__
constexpr bool kWorker = false;
#else
constexpr bool kWorker = true;
#endif
}  // namespace

AudioStream::AudioStream(const std::filesystem::path& file, size_t startFrame, bool loop, size_t pieceFrames,
                         size_t ahead)
    : file_(file),
      reader_(std::make_unique<AudioFileReader>(file)),
      pieceFrames_(std::max<size_t>(pieceFrames, 1)),
      ahead_(std::max<size_t>(ahead, 1)),
      loop_(loop) {
  if (!reader_->ok()) return;
  channels_ = reader_->channels();
  sampleRate_ = reader_->sampleRate();
  clipFrames_ = reader_->headerFrames();
  position_ = std::min(startFrame, reader_->headerFrames());
  if (position_ > 0 && !reader_->seek(position_)) position_ = 0;
  if (kWorker) worker_ = std::thread([this] { work(); });
}

AudioStream::~AudioStream() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
}

AudioStream::Piece AudioStream::readPiece() {
  Piece piece;
  piece.startFrame = position_;
  piece.samples.reserve(pieceFrames_ * static_cast<size_t>(channels_));
  size_t got = 0;
  bool wrapped = false;
  while (got < pieceFrames_) {
    size_t n = reader_->read(piece.samples, pieceFrames_ - got);
    got += n;
    position_ += n;
    if (got == pieceFrames_) break;
    // The end of the file.
    if (position_ > 0) clipFrames_ = position_;
    // Wrapping twice within one piece means an empty file, or one shorter than a piece
    // that read nothing since the last wrap: stop rather than spin.
    if (!loop_ || position_ == 0 || (wrapped && n == 0)) {
      piece.last = true;
      break;
    }
    wrapped = true;
    if (!reader_->seek(0)) {
      // A file that cannot seek is read again from the start.
      reader_ = std::make_unique<AudioFileReader>(file_);
      if (!reader_->ok()) {
        piece.last = true;
        break;
      }
    }
    position_ = 0;
    if (got == 0) piece.startFrame = 0;  // the last piece ended on the clip's end
  }
  return piece;
}

void AudioStream::work() {
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [this] { return quit_ || (!readAll_ && ready_.size() < ahead_); });
      if (quit_) return;
    }
    Piece piece = readPiece();  // outside the lock: this is the slow part
    std::lock_guard<std::mutex> lock(mutex_);
    readAll_ = piece.last;
    ready_.push_back(std::move(piece));
    changed_.notify_all();
  }
}

std::optional<AudioStream::Piece> AudioStream::tryNext() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!kWorker && ready_.empty() && !readAll_ && ok()) {
    ready_.push_back(readPiece());
    readAll_ = ready_.back().last;
  }
  if (ready_.empty()) return std::nullopt;
  Piece piece = std::move(ready_.front());
  ready_.pop_front();
  handedLast_ = piece.last;
  changed_.notify_all();
  return piece;
}

std::optional<AudioStream::Piece> AudioStream::next() {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!ok() || (!kWorker && handedLast_)) return std::nullopt;
    if (kWorker) changed_.wait(lock, [this] { return !ready_.empty() || handedLast_; });
  }
  return tryNext();
}

bool AudioStream::finished() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return handedLast_ || !ok();
}

}  // namespace engine
