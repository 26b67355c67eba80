#pragma once
// The loading picture of a race: shows the current map's picture and a progress bar, loads
// "Play" + the map id in the background with the switch held back, and lets the race scene in
// on the frame after the bar is full, or once the advert that came with the play press is
// closed. The bar climbs at most one percent a frame and never moves back; a held load reports
// at most 0.9, which counts as done.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene.h"

namespace engine {
class Image;
struct Sprite;
}  // namespace engine

namespace game {

class LoadImg : public engine::Component {
 public:
  std::shared_ptr<engine::SceneLoad> asyncOperation;
  engine::Image* imgload = nullptr;  // the bar, filled 0..1
  std::vector<std::shared_ptr<const engine::Sprite>> mapSprite;  // by map id
  int mProgress = 0;
  int mCur = 0;
  bool loading = false;

  // A load's progress as the bar counts it: percent, halves to even, 90 taken as 100.
  static int ProgressPercent(float progress);

  void onEnable() override;
  void update() override;
};

}  // namespace game
