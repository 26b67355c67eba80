/*
 * Gives each service component a root object of its own; the message object is marked here to
 * outlive scene changes, while SdkGameServices marks its own in awake.
 */
#include "game/services/service_objects.h"

#include "engine/core/world.h"
#include "game/services/ads.h"
#include "game/services/android_rec_msg.h"
#include "game/services/sdk_game_services.h"
#include "platform/host.h"

namespace game {

void BuildServiceObjects(engine::World& world) {
  engine::World::BuildScope scope(world);
  world.create("Ads")->add<Ads>();
  engine::Object* messages = world.create(platform::kHostMessageObject);
  messages->add<AndroidRecMsg>();
  world.dontDestroyOnLoad(messages);
  world.create("SdkGameServices")->add<SdkGameServices>();
}

}  // namespace game
