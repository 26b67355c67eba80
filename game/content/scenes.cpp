#include "game/content/scenes.h"

#include <functional>
#include <string>
#include <utility>

#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "game/content/car_templates.h"
#include "game/content/garage_scene.h"
#include "game/content/race_scene.h"
#include "game/content/showcase_scene.h"
#include "game/content/title_scene.h"
#include "game/content/traffic_templates.h"
#include "game/core/art_cache.h"
#include "game/core/game_context.h"
#include "game/core/sound_manager.h"
#include "game/core/time_wj.h"
#include "game/profile/car_manager.h"
#include "game/race/replay/run_recorder.h"
#include "game/screens/garage/consent_dialog.h"

namespace game::content {

void buildBootObject(engine::World& world) {
  // The roster reads each car's unpainted colour from its template as the boot creates it.
  CarManager::templateColor = carTemplateColor;
  engine::World::BuildScope scope(world);
  engine::Object* boot = world.create("GameContext");
  // GameContext first: it must be the first script of the first scene to wake.
  auto* context = boot->add<GameContext>();
  context->prefabs = carTemplates();
  context->ais = trafficTemplates();
  boot->add<SoundManager>();
  boot->add<TimeWJ>();
  BuildConsentDialog(world);
}

void registerScenes(engine::World& world) {
  // Each scene starts by letting the art cache free what the two scenes before it did not use.
  auto add = [&world](std::string name, std::function<void(engine::World&)> build) {
    world.scenes().add(std::move(name), [build = std::move(build)](engine::World& w) {
      ArtCache::shared().sceneStarted();
      build(w);
    });
  };
  // The game opens on the title menu; its play button loads the garage.
  add("Start", [](engine::World& w) {
    buildBootObject(w);
    buildTitleScene(w);
  });
  add("Garage", [](engine::World& w) { buildGarageScene(w); });
  // A developer's shortcut (--picker): pick a map, a mode and a car and drive.
  add("Picker", [](engine::World& w) { buildShowcase(w); });
  for (int map = 0; map < kMapCount; ++map)
    add("Play" + std::to_string(map), [map](engine::World& w) { buildRaceScene(w, map); });
  // Every race is recorded: the recorder takes part from before the first is built.
  RunRecorder::Of(world);
}

}  // namespace game::content
