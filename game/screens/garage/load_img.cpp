#include "game/screens/garage/load_img.h"

#include <cfenv>
#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "engine/ui/graphic.h"
#include "game/profile/map_manager.h"
#include "game/services/ads_manager.h"

namespace game {

int LoadImg::ProgressPercent(float progress) {
  // Halves go to the even neighbour (the usual rounding of the platform's maths library).
  const int saved = std::fegetround();
  std::fesetround(FE_TONEAREST);
  int p = static_cast<int>(std::nearbyint(static_cast<double>(progress) * 100.0));
  std::fesetround(saved);
  // A load held back from switching never reports more than 0.9: that is done.
  return p == 90 ? 100 : p;
}

void LoadImg::onEnable() {
  const MapManager* maps = MapManager::Instance;
  const int id = maps && maps->currentMap ? maps->currentMap->id : 0;
  if (auto* picture = get<engine::Image>(); picture && id >= 0 && id < static_cast<int>(mapSprite.size()))
    picture->setSprite(mapSprite[static_cast<size_t>(id)]);
  if (imgload) imgload->setFillAmount(0);
  loading = false;
  mProgress = 0;
  mCur = 0;
}

void LoadImg::update() {
  if (!loading) {
    const MapManager* maps = MapManager::Instance;
    const int id = maps && maps->currentMap ? maps->currentMap->id : 0;
    asyncOperation = world().loadSceneAsync("Play" + std::to_string(id));
    asyncOperation->allowActivation = false;
    loading = true;
    return;
  }
  const int shown = mProgress;
  mCur = ProgressPercent(asyncOperation ? asyncOperation->progress() : 0.0f);
  if (shown == 100) {
    // The race waits behind an advert the play press brought up: it starts when the player
    // has closed it, never unseen beneath it (the bar stays full meanwhile).
    if (asyncOperation && !AdsManager::IsShowingFullScreen()) asyncOperation->allowActivation = true;
  } else if (shown < mCur) {
    ++mProgress;
    if (imgload) imgload->setFillAmount(static_cast<float>(mProgress) / 100.0f);
  }
}

}  // namespace game
