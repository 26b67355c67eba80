#include "game/content/scenes.h"

#include <string>

#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "game/content/car_templates.h"
#include "game/content/garage_scene.h"
#include "game/content/race_scene.h"
#include "game/content/showcase_scene.h"
#include "game/content/title_scene.h"
#include "game/content/traffic_templates.h"
#include "game/core/game_context.h"
#include "game/core/sound_manager.h"
#include "game/core/time_wj.h"
#include "game/profile/car_manager.h"
#include "game/services/consent_dialog.h"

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
  // The game opens on the title menu; its play button loads the garage.
  world.scenes().add("Start", [](engine::World& w) {
    buildBootObject(w);
    buildTitleScene(w);
  });
  world.scenes().add("Garage", [](engine::World& w) { buildGarageScene(w); });
  // A developer's shortcut (--picker): pick a map, a mode and a car and drive.
  world.scenes().add("Picker", [](engine::World& w) { buildShowcase(w); });
  for (int map = 0; map < kMapCount; ++map)
    world.scenes().add("Play" + std::to_string(map), [map](engine::World& w) { buildRaceScene(w, map); });
}

}  // namespace game::content
