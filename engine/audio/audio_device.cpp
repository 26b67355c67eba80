#include "engine/audio/audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#endif
#ifndef ALC_OUTPUT_LIMITER_SOFT
// The browser's OpenAL has no extension header; the limiter is asked for only where a device
// offers it, so its name's value alone is needed.
#define ALC_OUTPUT_LIMITER_SOFT 0x199A
#endif

#include <algorithm>
#include <unordered_map>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"

namespace engine {

namespace {

struct DeviceState {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool opened = false;      // open() has been called (real or silent)
  bool saidSilent = false;  // the silent run has been reported
  std::string name = "silent";
  float master = 1.0f;
  // Uploaded clips by buffer, not owned; close() uses it to reset each clip's deviceBuffer.
  std::unordered_map<ALuint, AudioClip*> buffers;
};

// Never freed: clips and sources held by static objects may be destroyed after main().
DeviceState& dev() {
  static DeviceState* s = new DeviceState;
  return *s;
}

void saySilent(const char* why) {
  auto& d = dev();
  if (d.saidSilent) return;
  d.saidSilent = true;
  log::info(std::string("audio: ") + why + "; the game runs silent");
}

}  // namespace

bool AudioDevice::open(bool headless) {
  auto& d = dev();
  if (d.opened) return d.context != nullptr;
  d.opened = true;
  if (headless) {
    saySilent("headless run");
    return false;
  }
  d.device = alcOpenDevice(nullptr);
  if (!d.device) {
    saySilent("no sound device");
    return false;
  }
  // The sounds are made with headroom for what plays together; OpenAL Soft's output limiter,
  // asked for on every output (by default it only runs for integer output), turns down
  // smoothly whatever still meets over full scale instead of clipping it.
  const bool limiter = alcIsExtensionPresent(d.device, "ALC_SOFT_output_limiter") == ALC_TRUE;
  const ALCint limited[] = {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0};
  d.context = alcCreateContext(d.device, limiter ? limited : nullptr);
  if (!d.context || alcMakeContextCurrent(d.context) != ALC_TRUE) {
    if (d.context) alcDestroyContext(d.context);
    d.context = nullptr;
    alcCloseDevice(d.device);
    d.device = nullptr;
    saySilent("the sound device would not start");
    return false;
  }
  if (const ALCchar* n = alcGetString(d.device, ALC_DEVICE_SPECIFIER)) d.name = n;
  // Unity-like roll-off: full volume inside the source's minimum distance, then 1/d.
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  alDopplerFactor(0.0f);
  alListenerf(AL_GAIN, d.master);
  setListener(Vec3(0), Vec3(0, 0, 1), Vec3(0, 1, 0));
  log::info("audio: playing on " + d.name + (limiter ? " (output limiter on)" : ""));
  return true;
}

void AudioDevice::close() {
  auto& d = dev();
  if (d.context) {
    // Must come first: the sources read their playing position from the live context, and OpenAL
    // will not delete a buffer still attached to a source.
    for (AudioSource* s : AudioSource::all()) s->dropDeviceVoice();
    for (auto& [buffer, clip] : d.buffers) {
      alDeleteBuffers(1, &buffer);
      clip->deviceBuffer = 0;
    }
    d.buffers.clear();
    // A context must not be current when it is destroyed.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(d.context);
    d.context = nullptr;
  }
  if (d.device) alcCloseDevice(d.device);
  d.device = nullptr;
  d.opened = false;
  d.name = "silent";
}

bool AudioDevice::hasSound() { return dev().context != nullptr; }
std::string AudioDevice::name() { return dev().name; }

void AudioDevice::setMasterVolume(float v) {
  dev().master = std::clamp(v, 0.0f, 1.0f);
  if (hasSound()) alListenerf(AL_GAIN, dev().master);
}
float AudioDevice::masterVolume() { return dev().master; }

uint32_t AudioDevice::bufferFor(AudioClip& clip) {
  auto& d = dev();
  if (!d.context) return 0;
  if (clip.deviceBuffer) return clip.deviceBuffer;
  if (clip.frames() == 0 || clip.sampleRate() <= 0 || clip.channels() < 1 || clip.channels() > 2) return 0;
  // Clears any older error, so the check below speaks only for alGenBuffers.
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR || buffer == 0) return 0;
  ALenum format = clip.channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
  // samples() may decode the file here. The size is in bytes: 1000 stereo frames are 2000 samples,
  // so 4000 bytes.
  alBufferData(buffer, format, clip.samples().data(), static_cast<ALsizei>(clip.samples().size() * sizeof(int16_t)),
               clip.sampleRate());
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    log::warn("audio: could not upload clip " + clip.name());
    return 0;
  }
  clip.deviceBuffer = buffer;
  d.buffers[buffer] = &clip;
  clip.releaseSamples();  // OpenAL keeps its own copy
  return buffer;
}

void AudioDevice::releaseBuffer(AudioClip& clip) {
  auto& d = dev();
  if (!clip.deviceBuffer) return;
  ALuint buffer = clip.deviceBuffer;
  clip.deviceBuffer = 0;
  if (!d.context) return;
  d.buffers.erase(buffer);
  alDeleteBuffers(1, &buffer);
}

uint32_t AudioDevice::newSource() {
  if (!hasSound()) return 0;
  alGetError();
  ALuint source = 0;
  alGenSources(1, &source);
  // On 0, AudioSource plays the clip on its silent clock instead.
  if (alGetError() != AL_NO_ERROR) return 0;
  return source;
}

void AudioDevice::deleteSource(uint32_t source) {
  if (!hasSound() || source == 0) return;
  ALuint s = source;
  // Stopped first because a playing source refuses a buffer change; detaching then leaves the
  // buffer free to be deleted.
  alSourceStop(s);
  alSourcei(s, AL_BUFFER, 0);
  alDeleteSources(1, &s);
}

void AudioDevice::setListener(const Vec3& position, const Vec3& forward, const Vec3& up) {
  if (!hasSound()) return;
  Vec3 p = toOpenAl(position), f = toOpenAl(forward), u = toOpenAl(up);
  alListener3f(AL_POSITION, p.x, p.y, p.z);
  // OpenAL expects the forward vector first, then up. The default forward (0, 0, 1) arrives here
  // as (0, 0, -1).
  ALfloat orientation[6] = {f.x, f.y, f.z, u.x, u.y, u.z};
  alListenerfv(AL_ORIENTATION, orientation);
}

}  // namespace engine
