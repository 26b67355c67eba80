#pragma once
// The OpenAL side of a streamed clip: a few small buffers queued on a source, each refilled
// from the clip's AudioStream as the source finishes it (the audio system's update calls
// refill() every frame). The source itself never loops: the stream wraps at the clip's end.
// If the game stalls long enough for the source to play every queued buffer it stops; the
// next refill queues the pieces that follow and starts it again where it was.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "engine/audio/audio_stream.h"

namespace engine {

class AudioClip;

class AudioStreamQueue {
 public:
  static constexpr int kBuffers = 4;
  static constexpr float kPieceSeconds = 0.25f;

  // Opens the clip's file at `fromSeconds` and queues the first pieces on the source (which
  // is stopped and emptied first); pieceFrames 0 means kPieceSeconds of the clip.
  AudioStreamQueue(uint32_t source, const AudioClip& clip, float fromSeconds, bool loop, size_t pieceFrames = 0);
  // Stops the source, takes the buffers off it and frees them.
  ~AudioStreamQueue();
  AudioStreamQueue(const AudioStreamQueue&) = delete;
  AudioStreamQueue& operator=(const AudioStreamQueue&) = delete;

  // The file opened and the first piece is queued.
  bool ok() const { return ok_; }
  void setLoop(bool loop) { stream_.setLoop(loop); }

  // Takes the buffers the source has played off it and queues fresh pieces in them; when
  // `playing` and the source ran dry, starts it again.
  void refill(bool playing);
  // Everything up to the clip's end has been played (never, when looping).
  bool playedOut() const;
  // Seconds into the clip of what is being heard.
  float time() const;

  // Buffers refilled and restarts after running dry, since the start.
  size_t refills() const { return refills_; }
  size_t restarts() const { return restarts_; }

 private:
  bool queue(uint32_t buffer);  // the next ready piece into that buffer, onto the source

  uint32_t source_;
  AudioStream stream_;
  bool ok_ = false;
  int format_ = 0;
  std::vector<uint32_t> buffers_;
  std::vector<uint32_t> idle_;       // unqueued, waiting for a piece
  std::deque<size_t> queuedStarts_;  // the clip frame each queued buffer starts at, oldest first
  size_t refills_ = 0;
  size_t restarts_ = 0;
};

}  // namespace engine
