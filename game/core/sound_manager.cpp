/*
 * Plays sounds through four audio sources on one object: clicks, music, a loop and impacts. A play
 * request first syncs the mute flag with the stored setting, then finds its clip through
 * ResManager, then hands the clip to its source. Init must run first, because it creates the
 * sources; without them, requests that need one return early. The music source keeps its clip
 * while silent, which is what lets PlayBGM() resume a track.
 */
#include "game/core/sound_manager.h"

#include "engine/core/log.h"
#include "game/core/res_manager.h"
#include "game/profile/set_manager.h"

namespace game {

SoundManager* SoundManager::Instance = nullptr;

namespace {
constexpr float kMusicVolume = 0.65f;
}

void SoundManager::Init() {
  Instance = this;
  // Once per program: a second call keeps the sources it already has.
  if (!btnAudioSource) {
    musicAudioCSource = object().add<engine::AudioSource>();
    musicAudioCSource->setLoop(true);
    musicAudioCSource->setPlayOnAwake(false);
    // The music plays at 0.65 however it is started (also by PlayBGM() after unmuting).
    musicAudioCSource->setVolume(kMusicVolume);

    btnAudioSource = object().add<engine::AudioSource>();
    btnAudioSource->setLoop(false);
    btnAudioSource->setPlayOnAwake(false);
    btnAudioSource->setVolume(1.0f);

    loopAudioSource = object().add<engine::AudioSource>();
    loopAudioSource->setLoop(false);
    loopAudioSource->setPlayOnAwake(false);
    loopAudioSource->setVolume(1.0f);

    impactAudioSource = object().add<engine::AudioSource>();
    impactAudioSource->setLoop(false);
    impactAudioSource->setPlayOnAwake(false);
    impactAudioSource->setVolume(1.0f);

    // The mute setting reaches these at once when it changes.
    if (SetManager::Instance) {
      SetManager::Instance->AddAudioSource(btnAudioSource);
      SetManager::Instance->AddAudioSource(musicAudioCSource);
      SetManager::Instance->AddAudioSource(impactAudioSource);
    }
  }

  // Forgetting the last seen setting makes refreshMute read the stored one afresh, which also
  // discards a flag set by hand. Without a SetManager the flag stays false.
  seenSetting = -1;
  mute = false;
  refreshMute();
  if (mute) StopBGM();
  PlayBGM(MusicName::BGM0);
}

// Const because the Mute() getter calls it too, hence the mutable fields. Example: with 1 stored
// and seenSetting at -1, mute becomes true. After Mute(false) the setting still equals
// seenSetting, so the flag set by hand holds until the setting turns 0 and is taken over again.
void SoundManager::refreshMute() const {
  if (!SetManager::Instance) return;
  int now = SetManager::Instance->SoundMute() ? 1 : 0;
  if (now == seenSetting) return;
  seenSetting = now;
  mute = now == 1;
}

// With the default ResDir, "gear" is looked up as "sounds/gear". The result is null when there is
// no ResManager, when the asset is missing or when it is not an audio clip; callers must check for
// that.
std::shared_ptr<engine::AudioClip> SoundManager::findClip(const std::string& name) {
  std::string path = ResDir + name;
  std::shared_ptr<engine::AudioClip> clip;
  if (ResManager::Instance) clip = ResManager::Instance->LoadPrefabAs<engine::AudioClip>(path);
  if (!clip) engine::log::debug("路径存在错误: " + path);
  return clip;
}

void SoundManager::PlayAudio(const std::string& name) {
  refreshMute();
  if (mute || !btnAudioSource) return;
  auto clip = findClip(name);
  if (!clip) return;
  // One effect at a time: the new one cuts off the one before.
  btnAudioSource->setClip(std::move(clip));
  btnAudioSource->play();
}

// Uses none of this object's sources, so it does not cut off a click or an impact.
void SoundManager::PlayAudio(const std::string& name, const engine::Vec3& pos) {
  refreshMute();
  if (mute) return;
  auto clip = findClip(name);
  if (!clip) return;
  engine::AudioSource::playClipAtPoint(std::move(clip), pos, 1.0f);
}

void SoundManager::PlayImpact(const std::string& name) {
  refreshMute();
  if (mute || !impactAudioSource) return;
  auto clip = findClip(name);
  if (!clip) return;
  impactAudioSource->setClip(std::move(clip));
  impactAudioSource->play();
}

void SoundManager::PlayLoopAuido(const std::string& name) {
  refreshMute();
  if (mute || !loopAudioSource) return;
  auto clip = findClip(name);
  if (!clip) return;
  // StopLoopAudio clears the loop flag again, so it has to be set on each start.
  loopAudioSource->setLoop(true);
  loopAudioSource->setClip(std::move(clip));
  loopAudioSource->play();
}

// Does not look at mute, so a loop that began before muting can still be stopped.
void SoundManager::StopLoopAudio() {
  if (!loopAudioSource) return;
  loopAudioSource->setLoop(false);
  loopAudioSource->stop();
}

void SoundManager::StopBtnSource() {
  if (btnAudioSource) btnAudioSource->stop();
}

void SoundManager::PlayBGM(const std::string& name) {
  refreshMute();
  if (!musicAudioCSource) return;
  // Loaded whatever the mute says, so unmuting later brings this track back.
  if (auto clip = findClip(name)) musicAudioCSource->setClip(std::move(clip));
  if (!mute) {
    // Undoes any level set through BGMVolume(float); PlayBGM() without a name leaves the volume as
    // it is.
    musicAudioCSource->setVolume(kMusicVolume);
    musicAudioCSource->play();
  }
}

// Resumes or silences the current track. Muting here stops the source but keeps its clip, so a
// later call can start it again.
void SoundManager::PlayBGM() {
  refreshMute();
  if (!musicAudioCSource || !musicAudioCSource->clip()) return;
  if (mute)
    musicAudioCSource->stop();
  else
    musicAudioCSource->play();
}

// Drops the clip as well as stopping, so PlayBGM() does nothing afterwards until PlayBGM(name)
// sets a new one.
void SoundManager::StopBGM() {
  if (!musicAudioCSource) return;
  musicAudioCSource->setClip(nullptr);
  musicAudioCSource->stop();
}

bool SoundManager::isBGMPlaying() const { return musicAudioCSource && musicAudioCSource->isPlaying(); }

void SoundManager::KeepBGMPlaying(const std::string& name) {
  if (musicAudioCSource) musicAudioCSource->setEnabled(true);
  // While muted with no music playing, this still sets the clip without starting it.
  if (!isBGMPlaying()) PlayBGM(name);
}

float SoundManager::BGMVolume() const { return musicAudioCSource ? musicAudioCSource->volume() : 0.0f; }

void SoundManager::BGMVolume(float v) {
  if (musicAudioCSource) musicAudioCSource->setVolume(v);
}

bool SoundManager::Mute() const {
  refreshMute();
  return mute;
}

void SoundManager::Mute(bool m) {
  // Marks a pending change of the setting as seen; otherwise the next call would take it over and
  // overwrite the value set here.
  refreshMute();
  mute = m;
  if (m) StopBGM();
}

void SoundManager::onDestroy() {
  // The sources go with this object.
  btnAudioSource = musicAudioCSource = loopAudioSource = impactAudioSource = nullptr;
  if (Instance == this) Instance = nullptr;
}

}  // namespace game
