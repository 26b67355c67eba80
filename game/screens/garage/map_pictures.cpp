#include "game/screens/garage/map_pictures.h"

#include <string>

#include "engine/assets/assets.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"
#include "game/profile/map_manager.h"
#include "game/ui/picture.h"

namespace game {

namespace {
std::shared_ptr<const engine::Sprite> drawnCard(int mapId) {
  Picture p(320, 180);
  p.clear(engine::Vec4(0.12f, 0.14f, 0.18f, 1));
  p.shade(engine::Vec4(0.6f, 0.6f, 0.6f, 1), engine::Vec4(1.2f, 1.2f, 1.25f, 1));
  std::string name = "MAP " + std::to_string(mapId + 1);
  if (MapManager* maps = MapManager::Instance; maps && mapId >= 0 && mapId < static_cast<int>(maps->mapList.size()))
    name = maps->mapList[static_cast<size_t>(mapId)]->MapName();
  p.text(name, p.centre(), 30, engine::Vec4(0.9f, 0.92f, 0.96f, 1));
  return p.sprite();
}
}  // namespace

std::shared_ptr<const engine::Sprite> MapPicture(int mapId) {
  // Read afresh for each garage scene: a picture lives with the scene that shows it.
  if (auto tex = engine::Assets::loadAs<engine::Texture>("pictures/map" + std::to_string(mapId))) {
    tex->wrap = engine::Texture::Wrap::Clamp;
    return engine::Sprite::fromTexture(tex);
  }
  return drawnCard(mapId);
}

}  // namespace game
