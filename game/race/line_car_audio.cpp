/*
 * Keeps one looping clip playing and reshapes its pitch each frame from the car's Revs. The car
 * calls OnGearChange at the end of a shift, which sets the gear's multiplier.
 */
#include "game/race/line_car_audio.h"

#include "engine/core/random.h"
#include "engine/store/kv_store.h"
#include "game/profile/typed_prefs.h"
#include "game/race/line_car_control.h"

namespace game {

void LineCarAudio::awake() {
  lineCarControl = get<LineCarControl>();
  if (!source) source = object().add<engine::AudioSource>();
  // Playback waits for the explicit play below, once clip, loop and start point are set.
  source->setPlayOnAwake(false);
  source->setClip(m_AudioClip);
  source->setLoop(true);
  // Each car starts somewhere in its loop, so two engines never sound in step.
  if (m_AudioClip) source->setTime(engine::Random::range(0.0f, m_AudioClip->length()));
  source->play();
  source->setMute(TypedPrefs::GetBool("Mute", false));
}

void LineCarAudio::update() {
  if (!lineCarControl || !source) return;
  // With the default limits of 1 and 2, Revs of 0.5 gives 1.5.
  pitch = std::min(pitchMax * lineCarControl->Revs + pitchMin * (1 - lineCarControl->Revs), pitchMax);
  source->setPitch(pitch * pitchMultiplier + p);
}

engine::Routine LineCarAudio::Dip() {
  if (source) source->setVolume(source->volume() - 0.25f);
  co_await engine::waitSeconds(0.1);
  if (source) source->setVolume(source->volume() + 0.25f);
}

void LineCarAudio::OnGearChange(int gare, bool up) {
  if (up && gare != 1) startRoutine(Dip());
  static constexpr float kMultiplier[5] = {0.6f, 0.75f, 0.7f, 0.75f, 0.8f};
  // A gear outside 1 to 5 has no table entry and keeps the previous multiplier.
  if (gare >= 1 && gare <= 5) pitchMultiplier = kMultiplier[gare - 1];
}

}  // namespace game
