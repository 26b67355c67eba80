// Placeholder bodies so the garage's screens link while they are being built.
#include "engine/core/world.h"
#include "game/screens/garage/car_main_view_presenter.h"
#include "game/screens/garage/cars_view_presenter.h"
#include "game/screens/garage/garage_layout.h"
#include "game/screens/garage/garage_pages.h"
#include "game/screens/garage/load_img.h"
#include "game/screens/garage/map_view_presenter.h"

namespace game {

void CarPage::ShowCurrCar() {}
void CarPage::UpdateCoins(bool) {}
void CarPage::ShowCarColor() {}
void CarPage::DestroyCar() {}
// Colour mode has no flag of its own: it is read from whether imgColor is active, so switching
// that object on or off changes the answer. The null test comes first, so a page without imgColor
// reports false.
bool CarPage::InColorMode() const { return imgColor && imgColor->activeSelf(); }
void CarPage::ShowNextCar() {}
void CarPage::ShowPreCar() {}
void CarPage::OnBtnBuyCarClick() {}
void CarPage::OnBtnGetFreeClick() {}
void CarPage::OnBtnUpSpeedClick() {}
void CarPage::OnBtnUpBrakeClick() {}
void CarPage::OnBtnUpFuelClick() {}
void CarPage::OnBtnUpAccClick() {}
void CarPage::OnBtnColorClick(engine::Button*) {}
void CarPage::OnBtnApplyColorClick() {}
void CarPage::OnBtnShareClick() {}
void CarPage::UpdateInfo(Car*) {}
void CarPage::Lock(bool) {}

void CarsViewPresenter::ShowPanel() { SetShown(true); }
void CarsViewPresenter::LeaveColorMode() {}
void CarsViewPresenter::ShowColor() {}
void CarsViewPresenter::OnBtnBackClick() {}
void CarsViewPresenter::OnBtnNextClick() {}
// An override replaces the base version, so PanelBase::awake() has to be called by hand or the
// panel's own setup would not run.
void CarsViewPresenter::awake() { PanelBase::awake(); }
// Null means there is no listener, so a caller has to test the result before using it.
IGetCoinsUpdate* CarsViewPresenter::CoinsListener() { return nullptr; }

void MapViewPresenter::ShowPanel() { SetShown(true); }
// Goes through SetShown like ShowPanel(), so showing and hiding share one path and differ only in
// the flag.
void MapViewPresenter::HidePanel() { SetShown(false); }
void MapViewPresenter::ShowScene(bool) {}
void MapViewPresenter::ShowType(bool) {}
void MapViewPresenter::UpdateCoins(bool) {}
void MapViewPresenter::UpdateMapinfo() {}
void MapViewPresenter::SelectedMap(int) {}
void MapViewPresenter::SelectedType(int) {}
void MapViewPresenter::UnLockedMap(int) {}
void MapViewPresenter::OnBtnNextClick() {}
void MapViewPresenter::OnBtnPlayClick() {}
void MapViewPresenter::awake() { PanelBase::awake(); }
void MapViewPresenter::start() {}


void CarMainViewPresenter::ShowPanel() { SetShown(true); }
void CarMainViewPresenter::ShowColor() {}
void CarMainViewPresenter::OnBtnBackClick() {}
void CarMainViewPresenter::OnBtnNextClick() {}
void CarMainViewPresenter::OnBtnRankClick() {}
void CarMainViewPresenter::OnBtnLevelClick() {}
void CarMainViewPresenter::OnBtnSetClick() {}
void CarMainViewPresenter::awake() { PanelBase::awake(); }
void CarMainViewPresenter::start() {}
void CarMainViewPresenter::AfterColorBought() {}

namespace {
// Makes the root object for the three builders below and leaves it inactive, so a new page stays
// hidden until something activates it.
engine::Object* page(engine::World& world, engine::Object* parent, const char* name) {
  engine::Object* root = world.create(name, parent);
  root->setActive(false);
  return root;
}
}  // namespace

engine::Object* buildCarPage(engine::World& world, engine::Object* parent) {
  engine::Object* root = page(world, parent, "CarsView");
  // The presenter sits on a sibling of root, not on root itself, so deactivating the page does not
  // deactivate the object that has to show it again. UIGameObject is set only after add() returns,
  // so code run inside add() cannot rely on it.
  world.create("CarsViewPresenter", parent)->add<CarsViewPresenter>()->UIGameObject = root;
  return root;
}
// Returns the page root, not the presenter; the two are linked through UIGameObject.
engine::Object* buildMapPage(engine::World& world, engine::Object* parent) {
  engine::Object* root = page(world, parent, "MapView");
  world.create("MapViewPresenter", parent)->add<MapViewPresenter>()->UIGameObject = root;
  return root;
}
// Creates the root alone, with no CarMainViewPresenter attached or pointed at it.
engine::Object* buildSingleScreenGarage(engine::World& world, engine::Object* parent) {
  return page(world, parent, "CarMainView");
}


}  // namespace game
