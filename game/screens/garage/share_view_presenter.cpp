/*
 * Switches one panel between the more-games face and the quit face and carries out the quit
 * itself. Each opening method turns the other face off before its own on, then sets the yes and no
 * buttons and the title to match. The ad banner goes with the quit face: ShowPanel asks for it,
 * while HideYesNo, HidePanel and the two tiles hide it and EixtGame destroys it.
 */
#include "game/screens/garage/share_view_presenter.h"

#include "engine/core/world.h"
#include "game/profile/typed_prefs.h"
#include "game/services/ads_manager.h"
#include "game/services/game_manager.h"
#include "game/services/sdk_game_services.h"

namespace game {

void ShareViewPresenter::awake() {
  PanelBase::awake();
  RegisterBtn(btnNo, RegisterNull([this] { HidePanel(); }));
  RegisterBtn(btnClose, RegisterNull([this] { HidePanel(); }));
  RegisterBtn(btnGame1, RegisterNull([this] { DownGame1(); }));
  RegisterBtn(btnGame2, RegisterNull([this] { DownGame2(); }));
  RegisterBtn(btnYes, RegisterNull([this] { EixtGame(); }));
}

void ShareViewPresenter::ShowPanelAndMore() {
  SetShown(true);
  if (_objQuit) _objQuit->setActive(false);
  if (_objMore) _objMore->setActive(true);
  HideYesNo();
}

void ShareViewPresenter::ShowPanel() {
  AdsManager::ShowBanner();
  SetShown(true);
  if (_objMore) _objMore->setActive(false);
  if (_objQuit) _objQuit->setActive(true);
  ShowYesNo();
}

DialogKeys::Layer ShareViewPresenter::KeyLayer() {
  // The callbacks hold this presenter's address, so the layer must not be used after the presenter
  // is gone.
  return {"share", [this] { return Shown(); }, [this] { HidePanel(); },
          [this] {
            // Enter presses the button itself and so takes the same route as a click; without a
            // yes button it closes the screen.
            if (QuitShown() && btnYes)
              btnYes->press();
            else
              HidePanel();
          }};
}

void ShareViewPresenter::HidePanel() {
  AdsManager::HideBanner();
  if (_objMore) _objMore->setActive(false);
  if (_objQuit) _objQuit->setActive(false);
  SetShown(false);
}

void ShareViewPresenter::HideYesNo() {
  AdsManager::HideBanner();
  if (btnYes) btnYes->object().setActive(false);
  if (btnNo) btnNo->object().setActive(false);
  if (txtTitle) txtTitle->setText("MORE");
}

void ShareViewPresenter::ShowYesNo() {
  if (btnYes) btnYes->object().setActive(true);
  if (btnNo) btnNo->object().setActive(true);
  if (txtTitle) txtTitle->setText("QUIT");
}

void ShareViewPresenter::DownGame1() {
  AdsManager::HideBanner();
  GameManager::OpenDownload(game1);
}

void ShareViewPresenter::DownGame2() {
  AdsManager::HideBanner();
  GameManager::OpenDownload(game2);
}

void ShareViewPresenter::EixtGame() {
  AdsManager::DestroyBanner();
  SdkGameServices::GameServSignOut();
  TypedPrefs::Flush();
  // The request comes last, after the profile has been flushed.
  world().requestQuit();
}

}  // namespace game
