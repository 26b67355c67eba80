#include "engine/audio/audio_source.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_stream_queue.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

namespace {

// Never freed, so sources destroyed during program exit still find it.
std::vector<AudioSource*>& registry() {
  static auto* r = new std::vector<AudioSource*>;
  return *r;
}

// Any program that has audio sources can load sound files by name.
const bool kLoaderRegistered = (AudioClip::registerLoader(), true);

// OpenAL refuses a pitch of 0; a very slow rate is as good as still.
float devicePitch(float p) { return std::max(p, 1e-3f); }

}  // namespace

struct AudioSource::Voice {
  enum class State { Stopped, Playing, Paused };
  State state = State::Stopped;
  // Silent twin: the clip position was anchorPos seconds at unscaled clock anchorClock and
  // advances at the pitch from there (while Playing). Paused keeps the position in anchorPos.
  double anchorClock = 0;
  double anchorPos = 0;
  float pendingStart = 0;  // setTime while stopped: where the next play begins
  uint32_t al = 0;         // the OpenAL source, made on first play on a device
  bool onDevice = false;   // the current play runs on the OpenAL source
  std::unique_ptr<AudioStreamQueue> stream;  // a long clip playing from its file
  bool oneShot = false;
  bool playWhenAwake = false;
  size_t slot = 0;         // index in the registry
};

AudioSource::AudioSource() : voice_(std::make_unique<Voice>()) {
  (void)kLoaderRegistered;
  voice_->slot = registry().size();
  registry().push_back(this);
}

AudioSource::~AudioSource() {
  voice_->stream.reset();
  if (voice_->al) AudioDevice::deleteSource(voice_->al);
  auto& r = registry();
  size_t slot = voice_->slot;
  if (slot < r.size() && r[slot] == this) {
    r[slot] = r.back();
    r[slot]->voice_->slot = slot;
    r.pop_back();
  }
}

const std::vector<AudioSource*>& AudioSource::all() { return registry(); }

bool AudioSource::isOneShot() const { return voice_->oneShot; }

bool AudioSource::oneShotDone() const {
  // A start deferred to the end of a build has not begun yet.
  return voice_->oneShot && !voice_->playWhenAwake && !isPlaying();
}

double AudioSource::clockNow() const { return object().world().clock().unscaledTime; }

// ---------------------------------------------------------------- parameters

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
  stop();
  if (voice_->al) alSourcei(voice_->al, AL_BUFFER, 0);
  clip_ = std::move(clip);
}

namespace {
// The twin's position right now, unwrapped (it may exceed the length of a looping clip).
double twinPosition(const AudioSource::Voice& v, double now, float pitch) {
  if (v.state != AudioSource::Voice::State::Playing) return v.anchorPos;
  return v.anchorPos + (now - v.anchorClock) * static_cast<double>(pitch);
}
}  // namespace

void AudioSource::setLoop(bool loop) {
  if (loop == loop_) return;
  // Re-anchor at the wrapped position so the twin does not see a looped-past clip as ended.
  if (!voice_->onDevice && voice_->state != Voice::State::Stopped) {
    float t = time();
    voice_->anchorPos = t;
    voice_->anchorClock = clockNow();
  }
  loop_ = loop;
  if (voice_->stream) voice_->stream->setLoop(loop);
  applyParams();
}

void AudioSource::setVolume(float v) {
  volume_ = std::clamp(v, 0.0f, 1.0f);
  applyParams();
}

void AudioSource::setPitch(float p) {
  p = std::clamp(p, 0.0f, 8.0f);
  if (!voice_->onDevice && voice_->state == Voice::State::Playing) {
    double now = clockNow();
    voice_->anchorPos = twinPosition(*voice_, now, pitch_);
    voice_->anchorClock = now;
  }
  pitch_ = p;
  applyParams();
}

void AudioSource::setMute(bool m) {
  mute_ = m;
  applyParams();
}

void AudioSource::setSpatialBlend(float b) {
  spatialBlend_ = std::clamp(b, 0.0f, 1.0f);
  applyParams();
}

void AudioSource::setMinDistance(float d) {
  minDistance_ = std::max(d, 0.0f);
  applyParams();
}

void AudioSource::setMaxDistance(float d) {
  maxDistance_ = std::max(d, 0.0f);
  applyParams();
}

void AudioSource::applyParams() {
  ALuint s = voice_->al;
  if (!s || !AudioDevice::hasSound()) return;
  alSourcef(s, AL_GAIN, mute_ ? 0.0f : volume_);
  alSourcef(s, AL_PITCH, devicePitch(pitch_));
  // A streamed clip loops in its stream, never on the source (that would replay the queue).
  alSourcei(s, AL_LOOPING, loop_ && !voice_->stream ? AL_TRUE : AL_FALSE);
  alSourcef(s, AL_REFERENCE_DISTANCE, std::max(minDistance_, 1e-3f));
  alSourcef(s, AL_MAX_DISTANCE, std::max(maxDistance_, minDistance_));
  alSourcef(s, AL_ROLLOFF_FACTOR, 1.0f);
  if (spatialBlend_ <= 0.0f) {
    // Flat: fixed on the listener, heard the same wherever the object is.
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(s, AL_POSITION, 0, 0, 0);
  } else {
    alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
  }
}

void AudioSource::applyPlacement(const Vec3& listenerPos) {
  if (!voice_->onDevice || spatialBlend_ <= 0.0f) return;
  // Part-positioned sources sit between the listener and their object.
  Vec3 p = toOpenAl(lerp(listenerPos, object().position(), spatialBlend_));
  alSource3f(voice_->al, AL_POSITION, p.x, p.y, p.z);
}

// ---------------------------------------------------------------- play state

void AudioSource::startAt(float seconds, bool paused) {
  Voice& v = *voice_;
  float len = clip_->length();
  seconds = len > 0 ? std::clamp(seconds, 0.0f, len) : 0.0f;
  v.onDevice = false;
  v.stream.reset();
  if (AudioDevice::hasSound()) {
    if (!v.al) {
      v.al = AudioDevice::newSource();
      applyParams();
    }
    if (v.al && clip_->streams()) {
      auto stream = std::make_unique<AudioStreamQueue>(v.al, *clip_, seconds, loop_);
      if (stream->ok()) {
        v.stream = std::move(stream);
        applyParams();
        if (spatialBlend_ > 0.0f) {
          Vec3 p = toOpenAl(object().position());
          alSource3f(v.al, AL_POSITION, p.x, p.y, p.z);
        }
        if (!paused) alSourcePlay(v.al);
        v.onDevice = true;
      } else {
        log::warn("audio: could not stream clip " + clip_->name() + "; playing it whole");
      }
    }
    ALuint buffer = v.al && !v.onDevice ? AudioDevice::bufferFor(*clip_) : 0;
    if (buffer) {
      alSourceStop(v.al);
      alSourcei(v.al, AL_BUFFER, static_cast<ALint>(buffer));
      applyParams();
      if (spatialBlend_ > 0.0f) {
        Vec3 p = toOpenAl(object().position());
        alSource3f(v.al, AL_POSITION, p.x, p.y, p.z);
      }
      alSourceRewind(v.al);
      alSourcef(v.al, AL_SEC_OFFSET, seconds);
      alSourcePlay(v.al);
      v.onDevice = true;
    }
  }
  v.anchorClock = clockNow();
  v.anchorPos = seconds;
  v.state = Voice::State::Playing;
  if (paused) {
    if (v.onDevice && !v.stream) alSourcePause(v.al);
    v.state = Voice::State::Paused;
  }
}

void AudioSource::play() {
  Voice& v = *voice_;
  if (!clip_) return;
  if (destroyed() || !enabled() || !object().activeInHierarchy()) {
    log::debug("audio: cannot play a disabled audio source (" + object().name() + ")");
    return;
  }
  if (!isActiveAndEnabled()) {
    // Still inside its object's build: it starts when it wakes.
    v.playWhenAwake = true;
    return;
  }
  if (v.state == Voice::State::Paused) {
    unpause();
    return;
  }
  float from = v.pendingStart;
  v.pendingStart = 0;
  startAt(from);
}

void AudioSource::stop() {
  Voice& v = *voice_;
  if (v.onDevice && AudioDevice::hasSound()) alSourceStop(v.al);
  v.stream.reset();
  v.state = Voice::State::Stopped;
  v.anchorPos = 0;
  v.pendingStart = 0;
  v.playWhenAwake = false;
}

void AudioSource::pause() {
  Voice& v = *voice_;
  if (!isPlaying()) return;
  float t = time();
  if (v.onDevice) alSourcePause(v.al);
  v.anchorPos = t;
  v.state = Voice::State::Paused;
}

void AudioSource::unpause() {
  Voice& v = *voice_;
  if (v.state != Voice::State::Paused) return;
  if (v.onDevice) alSourcePlay(v.al);
  v.anchorClock = clockNow();
  v.state = Voice::State::Playing;
}

bool AudioSource::isPlaying() const {
  Voice& v = *voice_;
  if (v.state != Voice::State::Playing || !clip_) return false;
  if (v.stream) {
    if (!v.stream->playedOut()) return true;
    v.stream.reset();
    v.state = Voice::State::Stopped;
    v.anchorPos = 0;
    return false;
  }
  if (v.onDevice) {
    ALint st = AL_STOPPED;
    alGetSourcei(v.al, AL_SOURCE_STATE, &st);
    if (st == AL_PLAYING) return true;
    v.state = Voice::State::Stopped;
    v.anchorPos = 0;
    return false;
  }
  if (loop_ && clip_->length() > 0) return true;
  if (twinPosition(v, clockNow(), pitch_) < static_cast<double>(clip_->length())) return true;
  v.state = Voice::State::Stopped;
  v.anchorPos = 0;
  return false;
}

bool AudioSource::isPaused() const { return voice_->state == Voice::State::Paused; }

float AudioSource::time() const {
  const Voice& v = *voice_;
  if (v.state == Voice::State::Stopped) return v.pendingStart;
  if (!clip_) return 0;
  if (v.stream) return v.stream->time();
  if (v.onDevice) {
    ALfloat t = 0;
    alGetSourcef(v.al, AL_SEC_OFFSET, &t);
    return t;
  }
  double len = clip_->length();
  double t = twinPosition(v, clockNow(), pitch_);
  if (len <= 0) return 0;
  if (loop_) t = std::fmod(t, len);
  return static_cast<float>(std::clamp(t, 0.0, len));
}

void AudioSource::setTime(float seconds) {
  Voice& v = *voice_;
  float len = clip_ ? clip_->length() : 0.0f;
  seconds = len > 0 ? std::clamp(seconds, 0.0f, len) : 0.0f;
  if (v.state == Voice::State::Stopped) {
    v.pendingStart = seconds;
    return;
  }
  if (v.stream) {
    // A stream seeks by reading again from there.
    startAt(seconds, v.state == Voice::State::Paused);
    return;
  }
  if (v.onDevice) alSourcef(v.al, AL_SEC_OFFSET, seconds);
  v.anchorPos = seconds;
  v.anchorClock = clockNow();
}

void AudioSource::dropDeviceVoice() {
  Voice& v = *voice_;
  if (!v.al) return;
  if (v.onDevice && v.state != Voice::State::Stopped) {
    // Carry on, silent, from where the device had got to.
    ALfloat t = 0;
    if (v.stream)
      t = v.stream->time();
    else
      alGetSourcef(v.al, AL_SEC_OFFSET, &t);
    v.anchorPos = t;
    v.anchorClock = clockNow();
  }
  v.stream.reset();
  AudioDevice::deleteSource(v.al);
  v.al = 0;
  v.onDevice = false;
}

void AudioSource::refillStream() {
  Voice& v = *voice_;
  if (v.stream) v.stream->refill(v.state == Voice::State::Playing);
}

// ---------------------------------------------------------------- moments

void AudioSource::awake() {}

void AudioSource::onEnable() {
  bool wanted = voice_->playWhenAwake || playOnAwake_;
  voice_->playWhenAwake = false;
  if (wanted) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() { stop(); }

void AudioSource::playClipAtPoint(std::shared_ptr<AudioClip> clip, const Vec3& position, float volume) {
  World* w = World::current();
  if (!w || !clip) return;
  Object* o = w->create(kOneShotName);
  o->setPosition(position);
  auto* s = o->add<AudioSource>();
  s->voice_->oneShot = true;
  s->setClip(std::move(clip));
  s->setSpatialBlend(1.0f);
  s->setVolume(volume);
  s->play();
}

}  // namespace engine
