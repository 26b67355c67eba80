#pragma once
// The rush of air and road round the player car: a looping clip, silent at a crawl, that grows
// louder and higher as the car goes faster (a cockpit's strongest cue of speed after the
// engine). It follows the car's speed after a crash too, so it dies away as the car stops.
#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"

namespace game {

class LineCarControl;

class WindNoise : public engine::Component {
 public:
  std::shared_ptr<engine::AudioClip> clip;
  float quietBelow = 30;  // km/h: no wind at or below this
  float fullAt = 220;     // km/h: the loudest and highest from here on
  float loudest = 0.6f;   // the source's volume at fullAt
  float lowPitch = 0.75f, highPitch = 1.25f;

  // The volume and pitch at a speed (km/h).
  float VolumeAt(float kmh) const;
  float PitchAt(float kmh) const;
  engine::AudioSource* Source() const { return source; }

  void start() override;
  void update() override;

 private:
  LineCarControl* car = nullptr;
  engine::AudioSource* source = nullptr;
};

}  // namespace game
