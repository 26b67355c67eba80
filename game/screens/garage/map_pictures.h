#pragma once
// The picture of each map, shown in the map list and on the loading cover: rendered from the
// race scenes into assets/pictures/map<id>.jpg (tools/render_map_pictures.sh). Where the file
// cannot be read, a card with the map's name is drawn instead.
#include <memory>

namespace engine {
struct Sprite;
}

namespace game {

std::shared_ptr<const engine::Sprite> MapPicture(int mapId);

}  // namespace game
