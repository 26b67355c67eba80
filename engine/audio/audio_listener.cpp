#include "engine/audio/audio_listener.h"

#include <algorithm>

namespace engine {

namespace {
// Never freed, so listeners destroyed during program exit still find it.
std::vector<AudioListener*>& registry() {
  static auto* r = new std::vector<AudioListener*>;
  return *r;
}
}  // namespace

AudioListener::AudioListener() { registry().push_back(this); }

AudioListener::~AudioListener() {
  auto& r = registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const std::vector<AudioListener*>& AudioListener::all() { return registry(); }

AudioListener* AudioListener::active(const World& world) {
  for (AudioListener* l : registry())
    if (&l->world() == &world && l->isActiveAndEnabled()) return l;
  return nullptr;
}

}  // namespace engine
