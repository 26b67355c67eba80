/*
 * Loads the settings, writes each change through to the store and applies the mute and mirror
 * settings to registered objects. Set deals only with the fields and the store; SetManager owns
 * one Set and two lists of weak references, and carries a mute change on to the sources.
 */
#include "game/profile/set_manager.h"

#include "game/profile/typed_prefs.h"

namespace game {

SetManager* SetManager::Instance = nullptr;

Set::Set() {
  mute = TypedPrefs::GetBool(STR_MUTE, false);
  useMirrors = TypedPrefs::GetBool(STR_MIRRORS, true);
  // A damaged choice reads as the nearest one the game has.
  controlType = TypedPrefs::GetInt(STR_CONTROL, 0, 0, 2);
  cameraPoint = TypedPrefs::GetInt(STR_CAMERA, 0, 0, 3);
  ghost = TypedPrefs::GetBool(STR_GHOST, false);
}

void Set::Ghost(bool value) {
  ghost = value;
  TypedPrefs::SetBool(STR_GHOST, value);
  TypedPrefs::Flush();
}

void Set::Mute(bool value) {
  mute = value;
  TypedPrefs::SetBool(STR_MUTE, value);
  TypedPrefs::Flush();
}

void Set::UseMirrors(bool value) {
  useMirrors = value;
  TypedPrefs::SetBool(STR_MIRRORS, value);
  TypedPrefs::Flush();
}

void Set::ControlType(int value) {
  controlType = value;
  TypedPrefs::SetInt(STR_CONTROL, value);
  TypedPrefs::Flush();
}

void Set::CameraPoint(int value) {
  cameraPoint = value;
  TypedPrefs::SetInt(STR_CAMERA, value);
  TypedPrefs::Flush();
}

SetManager::SetManager() { Instance = this; }

SetManager::~SetManager() {
  // A manager built later has already replaced Instance, and destroying the older one must not
  // clear it.
  if (Instance == this) Instance = nullptr;
}

void SetManager::SoundMute(bool value) {
  set.Mute(value);
  // SetMetu also ends by storing the value, so this path writes it twice.
  SetMetu(value);
}

void SetManager::AddAudioSource(engine::AudioSource* source) {
  // Comes before the null check, so even a call with null clears out the dead entries.
  std::erase_if(audioList, [](const engine::Weak<engine::AudioSource>& s) { return !s; });
  if (!source) return;
  for (auto& s : audioList)
    if (s == source) return;
  audioList.emplace_back(source);
}

void SetManager::SetMetu(bool b) {
  std::erase_if(audioList, [](const engine::Weak<engine::AudioSource>& s) { return !s; });
  // The entries need no check here because the dead ones were erased just above.
  for (auto& source : audioList) source->setMute(b);
  set.Mute(b);
}

void SetManager::UseMirrors(bool value) { set.UseMirrors(value); }

void SetManager::SetUseMirrors(bool b) {
  // This list is not purged, so each entry is tested before use.
  for (auto& mirror : mirrorList)
    if (auto* m = mirror.get()) m->setActive(b);
}

void SetManager::ControlType(int value) { set.ControlType(value); }

void SetManager::CameraType(int value) { set.CameraPoint(value); }

}  // namespace game
