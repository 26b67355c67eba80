#pragma once
// A cross-promotion panel: one of several promotion pictures, shown at most three times in a
// run of the program (the count lives in the race service, which lasts as long as the program).
#include <memory>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "game/ui/panel_base.h"

namespace game {

class PopularizeViewPresenter : public PanelBase<PopularizeViewPresenter> {
 public:
  static constexpr int kMaxShows = 3;

  engine::Button* btnClose = nullptr;
  engine::Button* btnGame3 = nullptr;  // the promotion picture
  engine::Image* TGIcon = nullptr;
  engine::Image* TGXc = nullptr;
  std::vector<std::shared_ptr<const engine::Sprite>> icons;  // pairwise with xcs
  std::vector<std::shared_ptr<const engine::Sprite>> xcs;
  int index = 0;

  // Shows a random promotion, on the first three requests of the program run only.
  void ShowPanel();
  void HidePanel() { SetShown(false); }
  bool Shown() const { return IsShown(); }
  void OpenDownLoad();

  void awake() override;
};

}  // namespace game
