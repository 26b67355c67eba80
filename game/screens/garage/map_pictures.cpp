#include "game/screens/garage/map_pictures.h"

#include <filesystem>
#include <string>

#include "engine/assets/assets.h"
#include "engine/render/texture.h"
#include "engine/render/texture_io.h"
#include "engine/ui/graphic.h"
#include "game/core/art_cache.h"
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

// The file's picture, or the drawn card.
std::shared_ptr<const engine::Sprite> readPicture(int mapId) {
  std::shared_ptr<const engine::Sprite> sprite;
  // Read from the file when a page first shows it (the home page shows none), and freed from
  // the CPU once uploaded.
  std::shared_ptr<engine::Texture> tex;
  for (const char* ext : {".jpg", ".png"}) {
    const auto file = engine::Assets::pathOf("pictures/map" + std::to_string(mapId) + ext);
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec) && (tex = engine::loadTextureOnUse(file))) break;
  }
  if (tex) {
    tex->wrap = engine::Texture::Wrap::Clamp;
    tex->mipmaps = true;  // as loaded pictures have
    tex->freesPixelsOnUpload = true;
    tex->setName("pictures/map" + std::to_string(mapId));
    sprite = engine::Sprite::fromTexture(tex);
  } else {
    sprite = drawnCard(mapId);
  }
  return sprite;
}
}  // namespace

std::shared_ptr<const engine::Sprite> MapPicture(int mapId) {
  if (mapId < 0) return readPicture(mapId);
  // A picture lives with the scene that shows it (read afresh for each garage scene), and the
  // scene's map list and loading cover share it.
  return ArtCache::shared().getWhileShown<const engine::Sprite>("garage/map-picture/" + std::to_string(mapId),
                                                                [mapId] { return readPicture(mapId); });
}

}  // namespace game
