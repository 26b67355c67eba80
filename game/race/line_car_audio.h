#pragma once
// The player car's engine note: a looping clip whose pitch follows the revs and the gear, with
// a short dip in volume at each upshift.
#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"

namespace game {

class LineCarControl;

class LineCarAudio : public engine::Component {
 public:
  std::shared_ptr<engine::AudioClip> m_AudioClip;
  float pitchMultiplier = 1;
  float pitchMin = 1;
  float pitchMax = 2;
  engine::AudioSource* source = nullptr;
  float p = 0;  // extra pitch on top, faded in by the throttle

  void OnGearChange(int gare, bool up);
  float CurrentPitch() const { return pitch; }

  void awake() override;
  void update() override;

 private:
  engine::Routine Dip();
  LineCarControl* lineCarControl = nullptr;
  float pitch = 1;
};

}  // namespace game
