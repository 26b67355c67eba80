/*
 * Opens a promotion panel with a randomly picked pair of pictures, counting the requests in
 * GameMgr so that those past kMaxShows do nothing.
 */
#include "game/screens/garage/popularize_view_presenter.h"

#include "engine/core/random.h"
#include "game/core/game_mgr.h"
#include "game/core/sound_manager.h"

namespace game {

namespace {
void click() {
  if (SoundManager::Instance) SoundManager::Instance->PlayAudio(MusicName::ButtonClick);
}
}  // namespace

void PopularizeViewPresenter::awake() {
  PanelBase::awake();
  RegisterBtn(btnClose, RegisterNull([this] {
                click();
                HidePanel();
              }));
  RegisterBtn(btnGame3, RegisterNull([this] { OpenDownLoad(); }));
}

void PopularizeViewPresenter::ShowPanel() {
  if (!GameMgr::Instance) return;
  // The count goes up before the test: with tgcount at 2 a request makes it 3 and still opens the
  // panel, at 3 it makes it 4 and returns.
  if (++GameMgr::Instance->tgcount > kMaxShows) return;
  // The shorter list sets the range, so one index fits both; if either is empty the pictures stay
  // as they are and the panel still opens.
  const size_t pairs = std::min(icons.size(), xcs.size());
  if (pairs > 0) {
    index = engine::Random::range(0, static_cast<int>(pairs));
    if (TGIcon) TGIcon->setSprite(icons[static_cast<size_t>(index)]);
    if (TGXc) TGXc->setSprite(xcs[static_cast<size_t>(index)]);
  }
  SetShown(true);
}

void PopularizeViewPresenter::OpenDownLoad() { click(); }

}  // namespace game
