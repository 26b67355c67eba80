#include "game/race/wind_noise.h"

#include <cmath>

#include "engine/core/world.h"
#include "game/profile/set_manager.h"
#include "game/profile/typed_prefs.h"
#include "game/race/line_car_control.h"

namespace game {

namespace {
float along(float kmh, float from, float to) { return to > from ? engine::clamp01((kmh - from) / (to - from)) : 1.0f; }
}  // namespace

float WindNoise::VolumeAt(float kmh) const {
  // Rising faster than the speed: a rustle at town pace, a roar flat out.
  return loudest * std::pow(along(kmh, quietBelow, fullAt), 1.4f);
}

float WindNoise::PitchAt(float kmh) const { return engine::lerp(lowPitch, highPitch, along(kmh, quietBelow, fullAt)); }

void WindNoise::start() {
  // Only a car on the road hears the wind; the garage's show cars stand still.
  car = get<LineCarControl>();
  if (!car || !clip || world().activeScene() == "Garage") {
    setEnabled(false);
    return;
  }
  source = object().add<engine::AudioSource>();
  source->setPlayOnAwake(false);
  source->setClip(clip);
  source->setLoop(true);
  source->setVolume(0);
  source->setMute(TypedPrefs::GetBool("Mute", false));
  if (SetManager::Instance) SetManager::Instance->AddAudioSource(source);
  source->play();
}

void WindNoise::update() {
  if (!car || !source) return;
  source->setVolume(VolumeAt(car->CurrentSpeed));
  source->setPitch(PitchAt(car->CurrentSpeed));
}

}  // namespace game
