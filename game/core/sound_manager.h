#pragma once
// Plays every sound of the game that is not the car's engine or skid: one-shot effects and
// clicks, the looping music, one looping effect (the barrier scrape) and positioned impacts.
// Sounds are clips found by the folder prefix ResDir plus the sound's name, through the asset
// cache. It sits on the boot object, which initialises it once.
//
// The mute flag follows the stored mute setting (SetManager): whenever the setting has changed
// since the last call, the next call takes it over; Mute(bool) sets the flag by hand until the
// setting changes again. Sounds asked for while muted are dropped, not queued.
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/math/math.h"

namespace game {

// The sound names, each equal to its own name.
namespace MusicName {
inline constexpr const char* BGM0 = "BGM0";
inline constexpr const char* BGM1 = "BGM1";
inline constexpr const char* ButtonClick = "ButtonClick";
inline constexpr const char* NoUse = "NoUse";
inline constexpr const char* buy = "buy";
inline constexpr const char* ZQ = "ZQ";
inline constexpr const char* Moca = "Moca";
inline constexpr const char* CarUp = "CarUp";
inline constexpr const char* error = "error";
inline constexpr const char* medium_horn_0 = "medium_horn_0";
inline constexpr const char* medium_horn_1 = "medium_horn_1";
inline constexpr const char* Collsion = "Collsion";
inline constexpr const char* dq = "dq";
inline constexpr const char* gear = "gear";
inline constexpr const char* CC = "CC";
inline constexpr const char* ClockTicking = "ClockTicking";
inline constexpr const char* Unlocked = "Unlocked";
inline constexpr const char* UnlockAni = "UnlockAni";
inline constexpr const char* FreeCoins = "FreeCoins";
inline constexpr const char* Du = "Du";
inline constexpr const char* Da = "Da";
inline constexpr const char* PlayClick = "PlayClick";
}  // namespace MusicName

class SoundManager : public engine::Component {
 public:
  static constexpr const char* STR_MUTE = "Mute";
  static SoundManager* Instance;

  // Folder prefix of every sound; the name is appended directly.
  std::string ResDir = "sounds/";

  void Init();
  void PlayAudio(const std::string& name);
  void PlayAudio(const std::string& name, const engine::Vec3& pos);
  // A crash's sound, on a voice of its own: the clicks and ticks that follow never cut it off.
  void PlayImpact(const std::string& name);
  void PlayLoopAuido(const std::string& name);
  void StopLoopAudio();
  void StopBtnSource();
  void PlayBGM(const std::string& name);
  void PlayBGM();
  void StopBGM();
  bool isBGMPlaying() const;
  // The garage's music: the music source back on and `name` started unless music already plays
  // (so moving between garage pages never restarts the track).
  void KeepBGMPlaying(const std::string& name);
  float BGMVolume() const;
  void BGMVolume(float v);
  bool Mute() const;
  void Mute(bool m);

  engine::AudioSource* btnAudioSource = nullptr;
  engine::AudioSource* musicAudioCSource = nullptr;
  engine::AudioSource* loopAudioSource = nullptr;
  engine::AudioSource* impactAudioSource = nullptr;

  void onDestroy() override;

 private:
  std::shared_ptr<engine::AudioClip> findClip(const std::string& name);
  // Takes over the stored mute setting when it has changed since it was last seen.
  void refreshMute() const;
  mutable bool mute = false;
  mutable int seenSetting = -1;  // the stored setting last taken over: 0, 1, or -1 for none
};

}  // namespace game
