#pragma once
// The ears of the scene: where positioned sounds are heard from. Content puts one on the
// active camera (the player car's template carries one on its cockpit camera). The first
// active and enabled listener is used; with none, the audio system falls back (AudioSystem).
#include <vector>

#include "engine/core/component.h"

namespace engine {

class AudioListener : public Component {
 public:
  AudioListener();
  ~AudioListener() override;
  // Every listener that exists, oldest first.
  static const std::vector<AudioListener*>& all();
  // The first active and enabled listener of that world, or null.
  static AudioListener* active(const World& world);
};

}  // namespace engine
