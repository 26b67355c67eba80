#pragma once
// The sound output: OpenAL Soft on the machine's sound device, or the silent twin when the
// game runs headless or finds no device. The app opens it once at start-up; until then (and in
// tests) every source runs on the silent twin. The game never fails for want of sound: a
// missing device is said once on the log and the game carries on silent.
//
// Clips play at the levels they were made at (which leave headroom for what plays together)
// and OpenAL Soft's output limiter is on, so that sounds which still meet over full scale are
// turned down rather than clipped.
//
// OpenAL Soft can write its mix to a WAV file instead of a card (ALSOFT_CONF with
// "drivers = wave"), which is how a machine without speakers hears the game.
#include <cstdint>
#include <string>

#include "engine/math/math.h"

namespace engine {

class AudioClip;

class AudioDevice {
 public:
  // Opens the default device (headless = false) or the silent twin. Returns whether real
  // sound is on. Calling it again while open changes nothing and returns the same answer.
  static bool open(bool headless = false);
  // Closes the device; the sources that were playing on it go on, silent, on the twin.
  static void close();
  // A device is open and mixing (false on the silent twin).
  static bool hasSound();
  // The device's name, or "silent" on the twin.
  static std::string name();

  // Loudness of everything, 0..1 (the listener's gain).
  static void setMasterVolume(float v);
  static float masterVolume();

  // --- for the audio sources, listener and system (main thread only) ---
  // The OpenAL buffer holding the clip, made on first use; 0 on the twin or on failure.
  static uint32_t bufferFor(AudioClip& clip);
  // Frees the clip's buffer (the clip is going away).
  static void releaseBuffer(AudioClip& clip);
  // A fresh OpenAL source, or 0 on the twin or when the device has none left.
  static uint32_t newSource();
  static void deleteSource(uint32_t source);
  // Places the listener (world coordinates: x right, y up, z forward).
  static void setListener(const Vec3& position, const Vec3& forward, const Vec3& up);
};

// World axes to OpenAL's right-handed axes: z is flipped, x and y stay.
inline Vec3 toOpenAl(const Vec3& v) { return Vec3(v.x, v.y, -v.z); }

}  // namespace engine
