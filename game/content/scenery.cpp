#include "game/content/scenery.h"

namespace game::content {

const Theme& theme(int map) {
  switch (map) {
    case 1: return desertTheme();
    case 2: return cityTheme();
    case 3: return snowTheme();
    default: return countrysideTheme();
  }
}

}  // namespace game::content
