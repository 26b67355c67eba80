#include "game/content/scenes.h"

#include "game/content/showcase_scene.h"

#include "engine/core/world.h"
#include "game/core/game_context.h"
#include "game/core/sound_manager.h"
#include "game/core/time_wj.h"

namespace game::content {

void buildBootObject(engine::World& world) {
  engine::Object* boot = world.create("GameContext");
  // GameContext first: it must be the first script of the first scene to wake.
  boot->add<GameContext>();
  boot->add<SoundManager>();
  boot->add<TimeWJ>();
}

void registerScenes(engine::World& world) {
  world.scenes().add("Start", [](engine::World& w) {
    buildBootObject(w);
    buildShowcase(w);
  });
  // Until the garage's screens exist, leaving a race returns to the same picker.
  world.scenes().add("Garage", [](engine::World& w) { buildShowcase(w); });
}

}  // namespace game::content
