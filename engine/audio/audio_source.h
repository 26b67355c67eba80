#pragma once
// A sound emitter on an object: one clip at a time, looping or not, with volume, pitch and
// mute. Sources with spatialBlend 1 are heard from their object's position; 0 is flat.
// playClipAtPoint() is the positioned one-shot: a temporary emitter that removes itself.
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  std::shared_ptr<AudioClip> clip() const { return clip_; }
  void setClip(std::shared_ptr<AudioClip> clip);
  bool loop() const { return loop_; }
  void setLoop(bool loop);
  float volume() const { return volume_; }
  void setVolume(float v);
  float pitch() const { return pitch_; }
  void setPitch(float p);
  bool mute() const { return mute_; }
  void setMute(bool m);
  float spatialBlend() const { return spatialBlend_; }
  void setSpatialBlend(float b);
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool p) { playOnAwake_ = p; }

  void play();
  void stop();
  void pause();
  bool isPlaying() const;
  // Seconds into the clip.
  float time() const;
  void setTime(float seconds);

  // Plays a clip once at a world position and forgets it.
  static void playClipAtPoint(std::shared_ptr<AudioClip> clip, const Vec3& position, float volume = 1.0f);

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  struct Voice;  // the device's side of this source

 private:
  std::shared_ptr<AudioClip> clip_;
  bool loop_ = false;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool mute_ = false;
  float spatialBlend_ = 0.0f;
  bool playOnAwake_ = false;
  std::unique_ptr<Voice> voice_;
};

}  // namespace engine
