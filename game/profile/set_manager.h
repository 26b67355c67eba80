#pragma once
// The player's settings (sound muted, rear-view mirrors shown, control type, cockpit camera,
// the ghost of the best run driving beside the player),
// stored and committed at every change, and the two registers that make a change take effect
// at once: the audio sources the mute setting silences and the mirror views the mirror setting
// shows or hides. Entries of both registers belong to scenes: a source that has gone with its
// scene leaves the audio register at the next registration or mute change, so the register
// holds the live sources and does not grow race by race.
#include <array>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/weak.h"

namespace game {

class Set {
 public:
  static constexpr const char* STR_MUTE = "Mute";
  static constexpr const char* STR_MIRRORS = "STR_MIRRORS";
  static constexpr const char* STR_CONTROL = "STR_CONTROL";
  static constexpr const char* STR_CAMERA = "STR_CAMERA";
  static constexpr const char* STR_GHOST = "STR_GHOST";

  // Loads the five settings; writes nothing.
  Set();

  bool mute = false;
  bool useMirrors = true;
  int controlType = 0;  // 0 tilt, 1 on-screen buttons, 2 steering wheel
  int cameraPoint = 0;  // cockpit view index 0..3
  bool ghost = false;   // the ghost car of the best run, in the Timer and One modes (off when unset)

  // What the settings lists show, in index order: the choices of controlType and of
  // cameraPoint (each name says what that view of the race shows).
  static constexpr std::array<const char*, 3> kControlNames = {"Tilt", "Buttons", "Steering wheel"};
  static constexpr std::array<const char*, 4> kCameraNames = {"Cockpit", "Chase", "Overhead", "Far chase"};

  // Each write sets the field, stores it and commits the store.
  bool Mute() const { return mute; }
  void Mute(bool value);
  bool UseMirrors() const { return useMirrors; }
  void UseMirrors(bool value);
  int ControlType() const { return controlType; }
  void ControlType(int value);
  int CameraPoint() const { return cameraPoint; }
  void CameraPoint(int value);
  bool Ghost() const { return ghost; }
  void Ghost(bool value);
};

class SetManager {
 public:
  static SetManager* Instance;

  // Registers itself and loads the settings.
  SetManager();
  ~SetManager();
  SetManager(const SetManager&) = delete;
  SetManager& operator=(const SetManager&) = delete;

  Set set;
  std::vector<engine::Weak<engine::AudioSource>> audioList;
  std::vector<engine::Weak<engine::Object>> mirrorList;

  // Registers a source for the mute setting (once; null is ignored), dropping the entries of
  // sources that have gone since.
  void AddAudioSource(engine::AudioSource* source);
  bool SoundMute() const { return set.mute; }
  // Stores the value, then applies it to every live registered source.
  void SoundMute(bool value);
  // Mutes or unmutes every live registered source (dropping the gone ones), then stores the value.
  void SetMetu(bool b);
  bool UseMirrors() const { return set.useMirrors; }
  // Stores only; the mirrors change at the next SetUseMirrors (the next race start).
  void UseMirrors(bool value);
  // Shows or hides every live registered mirror view; stores nothing.
  void SetUseMirrors(bool b);
  int ControlType() const { return set.controlType; }
  void ControlType(int value);
  int CameraType() const { return set.cameraPoint; }
  void CameraType(int value);
};

}  // namespace game
