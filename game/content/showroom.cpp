#include "game/content/showroom.h"

#include "engine/core/world.h"

namespace game::content {

void buildShowroom(engine::World& world) { world.create("Showroom"); }

}  // namespace game::content
