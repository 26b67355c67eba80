#pragma once
// A sound emitter on an object: one clip at a time, looping or not, with volume, pitch and
// mute. Sources with spatialBlend 1 are heard from their object's position; 0 is flat.
// playClipAtPoint() is the positioned one-shot: a temporary emitter that removes itself.
//
// Play state follows the usual engine rules: play() restarts the clip from the start (or from
// the time set while stopped), pause() holds the position and play()/unpause() resume it,
// stop() rewinds. Disabling the source or deactivating its object stops it; enabling it again
// plays from the start when playOnAwake is set. A source that is asked to play while its
// object is still being built starts as soon as it wakes.
//
// Clips longer than AudioClip::kStreamLongerThan play from their file through a few small
// queued buffers (AudioStreamQueue) and behave the same in every other way.
//
// With no sound device the sources run on a silent twin that keeps the play state on the
// world's unscaled clock (sounds keep playing while the game is frozen, as on a device), so
// a non-looping clip stops being isPlaying() once its length, divided by the pitch, has passed.
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  std::shared_ptr<AudioClip> clip() const { return clip_; }
  // Changing the clip stops the source and rewinds it.
  void setClip(std::shared_ptr<AudioClip> clip);
  bool loop() const { return loop_; }
  void setLoop(bool loop);
  // 0..1 (clamped).
  float volume() const { return volume_; }
  void setVolume(float v);
  // Playback rate: 2 plays an octave up and twice as fast. Clamped to 0..8.
  float pitch() const { return pitch_; }
  void setPitch(float p);
  // A muted source goes on playing, unheard.
  bool mute() const { return mute_; }
  void setMute(bool m);
  float spatialBlend() const { return spatialBlend_; }
  void setSpatialBlend(float b);
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool p) { playOnAwake_ = p; }
  // Distance roll-off of positioned sound: full volume within minDistance, then falling
  // off with distance, no further fall beyond maxDistance (metres).
  float minDistance() const { return minDistance_; }
  void setMinDistance(float d);
  float maxDistance() const { return maxDistance_; }
  void setMaxDistance(float d);

  void play();
  void stop();
  void pause();
  void unpause();
  bool isPlaying() const;
  bool isPaused() const;
  // Seconds into the clip.
  float time() const;
  void setTime(float seconds);

  // Plays a clip once at a world position and forgets it.
  static void playClipAtPoint(std::shared_ptr<AudioClip> clip, const Vec3& position, float volume = 1.0f);
  // The temporary emitters made by playClipAtPoint carry this name.
  static constexpr const char* kOneShotName = "One shot audio";
  bool isOneShot() const;

  // Every audio source that exists, in every world (the audio system walks it each frame).
  static const std::vector<AudioSource*>& all();

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  struct Voice;  // the device's side of this source

 private:
  friend class AudioSystem;
  friend class AudioDevice;
  // Pushes volume, pitch, loop and placement to the device voice.
  void applyParams();
  // Moves a positioned voice to its object (relative to the listener for flat sources).
  void applyPlacement(const Vec3& listenerPos);
  // Queues the next pieces of a streamed clip (the audio system, every frame).
  void refillStream();
  // Forgets the device voice (the device is closing).
  void dropDeviceVoice();
  // A playClipAtPoint emitter whose clip has played out.
  bool oneShotDone() const;
  // Starts the clip at `seconds`; `paused` leaves it ready there, paused.
  void startAt(float seconds, bool paused = false);
  double clockNow() const;

  std::shared_ptr<AudioClip> clip_;
  bool loop_ = false;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool mute_ = false;
  float spatialBlend_ = 0.0f;
  bool playOnAwake_ = false;
  float minDistance_ = 1.0f;
  float maxDistance_ = 500.0f;
  std::unique_ptr<Voice> voice_;
};

}  // namespace engine
