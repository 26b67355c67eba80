/*
 * Feeds one OpenAL source from an AudioStream. The constructor waits for the worker's first
 * pieces, so it can hold up its caller; after that refill() takes only pieces that are ready. Each
 * buffer handed to the source has its start frame in queuedStarts_, in the same order, and time()
 * depends on that match. Buffers without a piece wait in idle_. The source belongs to the caller:
 * it is stopped and emptied here, not deleted.
 */
#include "engine/audio/audio_stream_queue.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"

namespace engine {

namespace {
size_t pieceFramesFor(const AudioClip& clip, size_t asked) {
  if (asked > 0) return asked;
  // At 44100 Hz a quarter second is 11025 frames, so the four buffers together hold one second of
  // sound.
  return std::max<size_t>(1, static_cast<size_t>(AudioStreamQueue::kPieceSeconds * static_cast<float>(clip.sampleRate())));
}
size_t frameAt(const AudioClip& clip, float seconds) {
  return static_cast<size_t>(std::max(0.0, std::floor(static_cast<double>(seconds) * clip.sampleRate())));
}
}  // namespace

AudioStreamQueue::AudioStreamQueue(uint32_t source, const AudioClip& clip, float fromSeconds, bool loop,
                                   size_t pieceFrames)
    : source_(source), stream_(clip.file(), frameAt(clip, fromSeconds), loop, pieceFramesFor(clip, pieceFrames), kBuffers) {
  alSourceStop(source_);
  alSourcei(source_, AL_BUFFER, 0);
  // A looping source would not report its buffers as processed, and refill() would get none back.
  alSourcei(source_, AL_LOOPING, AL_FALSE);
  if (!stream_.ok() || stream_.channels() < 1 || stream_.channels() > 2) return;
  format_ = stream_.channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
  // Clears any older error, so the check below sees only what alGenBuffers did.
  alGetError();
  buffers_.resize(kBuffers);
  alGenBuffers(kBuffers, buffers_.data());
  if (alGetError() != AL_NO_ERROR) {
    buffers_.clear();
    return;
  }
  // The first pieces are waited for: the music starts with a full queue.
  for (uint32_t b : buffers_) {
    auto piece = stream_.next();
    if (!piece || piece->samples.empty()) {
      // A 0.6 s clip that does not loop fills three buffers; the fourth stays idle.
      idle_.push_back(b);
      continue;
    }
    alBufferData(b, format_, piece->samples.data(), static_cast<ALsizei>(piece->samples.size() * sizeof(int16_t)),
                 stream_.sampleRate());
    alSourceQueueBuffers(source_, 1, &b);
    queuedStarts_.push_back(piece->startFrame);
  }
  // While ok_ is false, refill() does nothing and playedOut() is true, so a clip that failed to
  // open counts as finished.
  ok_ = !queuedStarts_.empty() && alGetError() == AL_NO_ERROR;
}

AudioStreamQueue::~AudioStreamQueue() {
  alSourceStop(source_);
  alSourcei(source_, AL_BUFFER, 0);  // unqueues them all
  // OpenAL refuses to delete a buffer still attached to a source, so this comes after the
  // emptying.
  if (!buffers_.empty()) alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
}

bool AudioStreamQueue::queue(uint32_t buffer) {
  auto piece = stream_.tryNext();
  // The end may fall on a piece's edge: an empty last piece plays nothing.
  while (piece && piece->samples.empty()) piece = stream_.tryNext();
  if (!piece) return false;
  alBufferData(buffer, format_, piece->samples.data(), static_cast<ALsizei>(piece->samples.size() * sizeof(int16_t)),
               stream_.sampleRate());
  alSourceQueueBuffers(source_, 1, &buffer);
  queuedStarts_.push_back(piece->startFrame);
  ++refills_;
  return true;
}

void AudioStreamQueue::refill(bool playing) {
  if (!ok_) return;
  ALint state = AL_STOPPED;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  ALint processed = 0;
  alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
  for (ALint i = 0; i < processed; ++i) {
    ALuint b = 0;
    alSourceUnqueueBuffers(source_, 1, &b);
    // OpenAL gives buffers back oldest first, so dropping the front keeps both queues in step.
    if (!queuedStarts_.empty()) queuedStarts_.pop_front();
    idle_.push_back(b);
  }
  while (!idle_.empty()) {
    uint32_t b = idle_.back();
    // With no piece ready the buffer stays in idle_ and is tried again at the next refill.
    if (!queue(b)) break;
    idle_.pop_back();
  }
  // Ran dry while the game was held up: carry on from the pieces that follow.
  if (playing && state != AL_PLAYING && state != AL_PAUSED && !queuedStarts_.empty()) {
    alSourcePlay(source_);
    ++restarts_;
  }
}

bool AudioStreamQueue::playedOut() const {
  if (!ok_) return true;
  if (!stream_.finished()) return false;
  ALint state = AL_STOPPED;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  if (state == AL_PLAYING || state == AL_PAUSED) return false;
  // Stopped with buffers still to play is a stall, not the end.
  ALint processed = 0, queued = 0;
  alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
  alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
  // Once refill() has taken every buffer off, both counts are 0 and this still holds.
  return processed >= queued;
}

float AudioStreamQueue::time() const {
  if (queuedStarts_.empty() || stream_.sampleRate() <= 0) return 0.0f;
  ALint offset = 0;
  alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
  // The offset counts from the start of the oldest buffer still queued. In a looping clip of
  // 100000 frames, a front of 95000 plus an offset of 8000 gives 103000, which wraps to 3000.
  size_t frame = queuedStarts_.front() + static_cast<size_t>(std::max(offset, 0));
  size_t clipFrames = stream_.clipFrames();
  if (clipFrames > 0) frame %= clipFrames;
  return static_cast<float>(frame) / static_cast<float>(stream_.sampleRate());
}

}  // namespace engine
