/*
 * Puts the selected car on the showroom stand, shows its figures and prices, and handles browsing,
 * unlocking, upgrading and painting for the garage layouts built on it. ShowCar is the centre: it
 * replaces the model, paints it and calls UpdateInfo, which ends in Lock to slide the upgrade rows
 * to match. CarManager holds the shared state: currentCar is the selection and currentColor the
 * paint being previewed, which is bought only through the apply button. Self() supplies the
 * component whose world and routines the page uses. RecordRestPositions must run before the first
 * car is shown, because Lock works out its targets from those positions.
 */
#include "game/screens/garage/car_page.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/core/weak.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/core/game_context.h"
#include "game/core/sound_manager.h"
#include "game/profile/car_manager.h"
#include "game/profile/player_manager.h"
#include "game/race/line_car_audio.h"
#include "game/race/play_share.h"
#include "game/race/start_camera_ani.h"
#include "game/screens/garage/car_top_ui.h"
#include "game/screens/garage/cars_view_presenter.h"
#include "game/screens/garage/message_window.h"
#include "game/screens/garage/scene_lookup.h"
#include "game/screens/race/camera_move.h"
#include "game/screens/race/camera_rotate.h"
#include "game/screens/race/drag_camera.h"
#include "game/services/game_manager.h"
#include "game/ui/anim/unlock_ani.h"
#include "game/ui/anim/up_success_ani.h"
#include "game/ui/ui_animation.h"

namespace game {

using engine::Vec3;
using engine::Vec4;

namespace {

void show(engine::Object* o, bool shown) {
  if (o) o->setActive(shown);
}
// For widgets, which are switched through the object that carries them. An engine::Object pointer
// picks the plain overload above instead.
template <class T>
void show(T* widget, bool shown) {
  if (widget) widget->object().setActive(shown);
}
void setText(engine::Text* t, const std::string& s) {
  if (t) t->setText(s);
}
engine::Object* objectOf(engine::Component* c) { return c ? &c->object() : nullptr; }

// The largest figure any car of the roster reaches, so the bars compare the whole roster.
float rosterTop(float (Car::*figure)() const, float floor) {
  // The floor is the least this returns: with a floor of 200, a best figure of 190 gives 200 and
  // one of 240 gives 240. It also keeps the callers' divisor above zero when there is no roster.
  float top = floor;
  if (CarManager* cars = CarManager::Instance)
    for (auto& c : cars->cars) top = std::max(top, ((*c).*figure)());
  return top;
}

}  // namespace

// Seven significant digits: 1234567 prints in full, while 12345678 would turn into 1.234568e+07.
std::string CarPage::Shortest(float v) {
  std::ostringstream s;
  s.precision(7);
  s << v;  // general form: 5000 as 5000, 2.5 as 2.5
  return s.str();
}

void CarPage::PlayAudio(const char* name) {
  if (SoundManager::Instance) SoundManager::Instance->PlayAudio(name);
}

// Colour mode has no flag of its own. It is read from whether the colour panel is switched on, so
// showing or hiding that panel is what enters or leaves the mode.
bool CarPage::InColorMode() const { return imgColor && imgColor->activeSelf(); }

// Fills in only the links that are still empty, so it can be called again at no risk to links
// already set. A piece that was not found is searched for again on the next call.
void CarPage::LinkShowroom() {
  engine::World& w = Self().world();
  if (!CarPos) CarPos = FindInScene(w, "CarPos");
  if (!cameraRotate) cameraRotate = FindInScene<CameraRotate>(w);
  if (!dragCamera) dragCamera = FindInScene<DragCamera>(w);
  if (dragCamera && !dragCamera->cr) dragCamera->cr = cameraRotate;
  if (dragCamera && !dragCamera->cm) dragCamera->cm = FindInScene<CameraMove>(w);
}

void CarPage::BindCarControls() {
  using Panel = PanelBase<CarsViewPresenter>;  // the bindings are the panels' shared static ones
  // The swatches share one handler, which is given the pressed button because the paint is read
  // from that button's picture.
  for (engine::Button* swatch : btnColors)
    Panel::RegisterBtn(swatch, RegisterButton([this](engine::Button* b) { OnBtnColorClick(b); }));
  Panel::RegisterBtn(btnNextCar, RegisterNull([this] { ShowNextCar(); }));
  Panel::RegisterBtn(btnPreCar, RegisterNull([this] { ShowPreCar(); }));
  Panel::RegisterBtn(btnBuyCar, RegisterNull([this] { OnBtnBuyCarClick(); }));
  Panel::RegisterBtn(btnGetFree, RegisterNull([this] { OnBtnGetFreeClick(); }));
  Panel::RegisterBtn(btnUpSpeed, RegisterNull([this] { OnBtnUpSpeedClick(); }));
  Panel::RegisterBtn(btnUpBrake, RegisterNull([this] { OnBtnUpBrakeClick(); }));
  Panel::RegisterBtn(btnUpFuel, RegisterNull([this] { OnBtnUpFuelClick(); }));
  Panel::RegisterBtn(btnUpAcc, RegisterNull([this] { OnBtnUpAccClick(); }));
  Panel::RegisterBtn(btnApplyColor, RegisterNull([this] { OnBtnApplyColorClick(); }));
  Panel::RegisterBtn(btnShare, RegisterNull([this] { OnBtnShareClick(); }));
}

void CarPage::RecordRestPositions() {
  // Must run while the rows stand where the layout put them. Once Lock has moved them, a slid
  // position would be recorded as the resting one.
  auto rest = [](engine::Button* b) { return b ? b->object().localPosition() : Vec3(0); };
  btnUpAccShowPos = rest(btnUpAcc);
  btnUpFuelShowPos = rest(btnUpFuel);
  btnUpBrakeShowPos = rest(btnUpBrake);
  btnUpSpeedShowPos = rest(btnUpSpeed);
  // A figure's row is the parent of its value text, so that a slide moves the whole row and not
  // just the number.
  auto row = [](engine::Text* t) { return t ? t->object().parent() : nullptr; };
  ACC = row(txtAcc);
  FUEL = row(txtFuel);
  BRAKE = row(txtBrake);
  SPD = row(txtSpeed);
  auto at = [](engine::Object* o) { return o ? o->localPosition() : Vec3(0); };
  ACCShowPos = at(ACC);
  FUELShowPos = at(FUEL);
  BRAKEShowPos = at(BRAKE);
  SPDShowPos = at(SPD);
}

// ---------------------------------------------------------------- the car on show

void CarPage::DestroyCar() {
  if (CurrCarObj && !CurrCarObj->destroyed()) Self().world().destroy(CurrCarObj);
  CurrCarObj = nullptr;
  // This pointer was taken from the car's own components, so it must not outlive the car.
  playShare = nullptr;
}

// The id is an index into the prefab list. With an id out of range the stand stays empty, since
// ShowCar has already removed the previous car.
void CarPage::BuildShowroomCar(int id) {
  GameContext* boot = GameContext::gameContext;
  if (!boot || id < 0 || id >= static_cast<int>(boot->prefabs.size())) return;
  engine::World& w = Self().world();
  CurrCarObj = w.instantiate(boot->prefabs[static_cast<size_t>(id)]);
  if (!CurrCarObj) return;
  // A car on a stand: no listener, cameras or engine note of its own, and no physics of its
  // own either (the stand turns it).
  for (auto* l : CurrCarObj->getAllInChildren<engine::AudioListener>(true)) l->setEnabled(false);
  for (auto* c : CurrCarObj->getAllInChildren<engine::Camera>(true)) c->setEnabled(false);
  for (auto* f : CurrCarObj->getAllInChildren<StartCameraAni>(true)) f->setEnabled(false);
  for (auto* a : CurrCarObj->getAllInChildren<LineCarAudio>(true)) a->setEnabled(false);
  for (auto* s : CurrCarObj->getAllInChildren<engine::AudioSource>(true)) {
    s->stop();
    s->setEnabled(false);
  }
  // The headlight beams belong on a road, not on the showroom floor.
  if (engine::Object* beams = CurrCarObj->find("Body/Light/Beams")) beams->setActive(false);
  if (auto* rb = CurrCarObj->get<engine::Rigidbody>()) {
    rb->setKinematic(true);
    rb->setConstraints(engine::constraints::FreezeRotation);
  }
  // Parented before the local values are set, so that the zero position and identity rotation
  // below are relative to the stand.
  if (CarPos) CurrCarObj->setParent(CarPos, false);
  CurrCarObj->setLocalScale(Vec3(1));
  CurrCarObj->setLocalPosition(Vec3(0));
  CurrCarObj->setLocalRotation(engine::kIdentity);
}

// The model and figures come from the arguments, but the paint comes from CarManager's currentCar,
// so the two agree only when the car passed in is the current one.
void CarPage::ShowCar(int id, Car* car) {
  LinkShowroom();
  DestroyCar();
  BuildShowroomCar(id);
  // Fetched before ShowCarColor, which paints through it. Without it the new model would keep its
  // prefab's paint.
  playShare = CurrCarObj ? CurrCarObj->get<PlayShare>() : nullptr;
  ShowCarColor();
  // Both price rows are hidden first and then at most one is shown, so nothing is left over from
  // the car shown before. A car unlocked by neither coins nor videos shows no price.
  show(txtCarCoinC ? txtCarCoinC->object().parent() : nullptr, false);
  show(txtCarCoinA ? txtCarCoinA->object().parent() : nullptr, false);
  if (car && car->UnLockType() == UnLockType::Coin) show(txtCarCoinC ? txtCarCoinC->object().parent() : nullptr, true);
  if (car && car->UnLockType() == UnLockType::Ads) show(txtCarCoinA ? txtCarCoinA->object().parent() : nullptr, true);
  if (btnBuyCar)
    if (engine::Object* label = btnBuyCar->object().find("Text"))
      if (auto* t = label->get<engine::Text>()) t->setText(car && car->UnLockType() == UnLockType::Ads ? "WATCH" : "BUY");
  UpdateInfo(car);
}

void CarPage::ShowCurrCar() {
  CarManager* cars = CarManager::Instance;
  if (!cars || !cars->currentCar) return;
  ShowCar(cars->currentCar->id, cars->currentCar);
}

void CarPage::ShowCarColor() {
  CarManager* cars = CarManager::Instance;
  if (!cars || !cars->currentCar) return;
  if (playShare) playShare->SetBodyMaterialColor(cars->currentCar->Color());
  // Resetting the preview along with the body means that pressing apply straight afterwards finds
  // nothing to buy.
  cars->currentColor = cars->currentCar->Color();
}

void CarPage::ShowNextCar() {
  PlayAudio(MusicName::ButtonClick);
  CarManager* cars = CarManager::Instance;
  if (!cars) return;
  Car* car = cars->GetNextCar();
  if (!car) return;
  ShowCar(car->id, car);
  cars->currentColor = car->Color();
}

void CarPage::ShowPreCar() {
  PlayAudio(MusicName::ButtonClick);
  CarManager* cars = CarManager::Instance;
  if (!cars) return;
  Car* car = cars->GetPreCar();
  if (!car) return;
  ShowCar(car->id, car);
  cars->currentColor = car->Color();
}

// The number is refreshed either way. The coin effect and its sound are for coins gained, so the
// purchases on this page pass false.
void CarPage::UpdateCoins(bool showParticel) {
  if (PlayerManager::Instance) setText(txtPlayerCoin, std::to_string(PlayerManager::Instance->Coins()));
  if (!showParticel) return;
  show(goldCoinsPF, true);
  PlayAudio(MusicName::FreeCoins);
}

// ---------------------------------------------------------------- values and lock

std::string CarPage::UpgradePriceText(const Car& car, int figure) {
  // The figure arrives as an int and is cast back, so it has to be the value of a CarFigure, as
  // UpdateInfo passes it.
  const auto f = static_cast<CarFigure>(figure);
  std::string price = std::to_string(car.NextPrice(f));
  // A diamond level is shown for what it is: it cannot be bought with coins.
  return car.NextCurrency(f) == CoinDiamond::Diamond ? "\u25C6 " + price : price;
}

// Redraws everything that depends on the car's state and is called again after an upgrade or a
// watched video. A null car leaves the page as it was.
void CarPage::UpdateInfo(Car* car) {
  if (!car) return;
  setText(txtCarName, car->CarnName());
  // The same price goes into the coin label and the video label, and ShowCar decides which of them
  // is visible.
  setText(txtCarCoinC, Shortest(car->Price()));
  setText(txtCarCoinA, Shortest(car->Price()));
  setText(txtSpeed, Shortest(car->CurrentMaxSpeed()));
  setText(txtFuel, Shortest(car->CurrentFuel()));
  setText(txtBrake, Shortest(car->CurrentBrake()));
  setText(txtAcc, Shortest(car->CurrentAcc()));
  struct Row {
    CarFigure figure;
    engine::Text* price;
    engine::Image* badge;
    engine::Button* button;
  };
  const Row rows[] = {{CarFigure::Speed, txtSpeedUpCoins, imgMaxSpeed, btnUpSpeed},
                      {CarFigure::Brake, txtBrakeUpCoins, imgMaxBrake, btnUpBrake},
                      {CarFigure::Fuel, txtFuelUpCoins, imgMaxFuel, btnUpFuel},
                      {CarFigure::Acc, txtAccUpCoins, imgMaxAcc, btnUpAcc}};
  for (const Row& r : rows) {
    // At the cap there is no next level to price, so the row shows the maximum text and its badge
    // in place of a price and coin mark.
    const bool atCap = car->IsMax(r.figure);
    setText(r.price, atCap ? Max : UpgradePriceText(*car, static_cast<int>(r.figure)));
    show(r.badge, atCap);
    // The price's coin mark goes with the price.
    if (r.price)
      if (engine::Object* mark = r.price->object().parent() ? r.price->object().parent()->find("Coin") : nullptr)
        mark->setActive(!atCap && car->NextCurrency(r.figure) == CoinDiamond::Coin);
  }
  // The bars compare the whole roster: full is the best figure any car reaches.
  if (imgSpeed) imgSpeed->setFillAmount(car->CurrentMaxSpeed() / rosterTop(&Car::MaxSpeed, 200));
  // With a roster best of 25, a brake figure of 15 fills 0.6 of the bar. With a best of 18 the
  // floor of 20 applies and the same figure fills 0.75.
  if (imgBrake) imgBrake->setFillAmount(car->CurrentBrake() / rosterTop(&Car::MaxBrake, 20));
  if (imgFuel) imgFuel->setFillAmount(car->CurrentFuel() / rosterTop(&Car::MaxFuel, 10));
  if (imgAcc) imgAcc->setFillAmount(car->CurrentAcc() / rosterTop(&Car::MaxAcc, 10));
  // Comes last and runs on every refresh, so the rows are sent to the right place again even if
  // the lock state has not changed.
  Lock(car->Locked());
}

engine::Routine CarPage::SlideRoutine(engine::Weak<engine::Object> target, Vec3 to, float time, float delay,
                                      std::optional<float> alpha) {
  // The toolkit's position tween, kept by the page so a newer slide of a row replaces an older
  // one still waiting out its delay (browsing from an owned car to a locked one quickly).
  co_await engine::waitSeconds(delay);
  // The target may have been destroyed during a wait, so the weak reference is read again after
  // each one before the object is touched.
  engine::Object* o = target.get();
  if (!o) co_return;
  // Read after the delay, so the slide starts from wherever the object stands by then and does not
  // jump.
  const Vec3 from = o->localPosition();
  engine::CanvasGroup* group = alpha ? o->get<engine::CanvasGroup>() : nullptr;
  const float alphaFrom = group ? group->alpha() : 1;
  float timer = 0;
  // The time has to be above 0, because at 0 the loop never runs and the object is not moved.
  while (timer < time) {
    co_await engine::nextFrame();
    timer += engine::Time::delta();
    if (!(o = target.get())) co_return;
    // The last frame usually overshoots: with a time of 0.2 and a timer at 0.21 the share is held
    // at 1, which lands exactly on the target.
    const float t = std::min(1.0f, timer / time);
    o->setLocalPosition(engine::lerp(from, to, t));
    if (group) group->setAlpha(engine::lerp(alphaFrom, *alpha, t));
  }
}

// Keeps at most one slide running per object. Leaving out alpha moves the object without touching
// its transparency.
void CarPage::Slide(engine::Object* o, const Vec3& to, float time, float delay, std::optional<float> alpha) {
  if (!o) return;
  engine::Component& self = Self();
  // Two slides on one object would each write its position every frame, so the old one is stopped
  // first. Its entry stays with an id of 0, ready to be used again.
  for (auto& [target, id] : slides)
    if (target == o && id) self.stopRoutine(id), id = 0;
  engine::CanvasGroup* group = alpha ? o->get<engine::CanvasGroup>() : nullptr;
  if (group) {
    // Presses are switched at the start of the slide, not at its end: a button that is fading out
    // stops taking them at once, and one due to fade in takes them even during its delay.
    group->setInteractable(*alpha > 0);
    group->setBlocksRaycasts(*alpha > 0);
  }
  engine::RoutineId id = self.startRoutine(SlideRoutine(engine::Weak<engine::Object>(o), to, time, delay, alpha));
  if (!id) {
    // The page's object is inactive: no routine, place it at once.
    o->setLocalPosition(to);
    if (group) group->setAlpha(*alpha);
    return;
  }
  // Reusing the object's entry keeps the list at one entry per object however often the cars are
  // browsed.
  for (auto& [target, old] : slides)
    if (target == o) {
      old = id;
      return;
    }
  slides.emplace_back(o, id);
}

// Changes only what is shown. The car's own lock state is read by the caller and passed in.
void CarPage::Lock(bool locked) {
  show(objLock, locked);
  show(objNext, !locked);
  struct RowSlide {
    engine::Button* button;
    Vec3 buttonRest;
    engine::Object* row;
    Vec3 rowRest;
    float delay;
  };
  // The last value is the delay used when the rows return: they start 0.1 s apart, so the speed
  // row sets off at 0.3 s and arrives at about 0.5 s. When a car is locked they all leave
  // together.
  const RowSlide rowSlides[] = {{btnUpAcc, btnUpAccShowPos, ACC, ACCShowPos, 0.0f},
                          {btnUpFuel, btnUpFuelShowPos, FUEL, FUELShowPos, 0.1f},
                          {btnUpBrake, btnUpBrakeShowPos, BRAKE, BRAKEShowPos, 0.2f},
                          {btnUpSpeed, btnUpSpeedShowPos, SPD, SPDShowPos, 0.3f}};
  // A locked car cannot be upgraded: its upgrade buttons slide out and fade away as they go,
  // and the figures move over into the room they leave.
  for (const RowSlide& s : rowSlides) {
    if (locked) {
      // The offset is added to the recorded rest position, not to the current one, so showing
      // several locked cars in a row does not push the buttons further out each time.
      Slide(objectOf(s.button), s.buttonRest + rightMove0, 0.2f, 0, 0.0f);
      Slide(s.row, s.rowRest + rightMove1, 0.2f, 0);
    } else {
      Slide(objectOf(s.button), s.buttonRest, 0.2f, s.delay, 1.0f);
      Slide(s.row, s.rowRest, 0.2f, s.delay);
    }
  }
}

// ---------------------------------------------------------------- buying

void CarPage::OfferFreeCoins() {
  if (MessageWindow::Instance) MessageWindow::Instance->ShowMessageTangKuang(nullptr, CoinsListener());
}

void CarPage::OnBtnBuyCarClick() {
  CarManager* cars = CarManager::Instance;
  Car* car = cars ? cars->currentCar : nullptr;
  // A press on a car that is already owned does nothing, so it cannot be paid for twice.
  if (!car || !car->Locked()) return;
  if (car->UnLockType() == UnLockType::Coin) {
    // Every result other than Unlocked is treated as a refusal, and the player is offered free
    // coins.
    if (car->UnlockWithCoins() != UnlockResult::Unlocked) {
      PlayAudio(MusicName::NoUse);
      OfferFreeCoins();
      return;
    }
    if (unLockAni) unLockAni->Show();
    // Only the lock display and the coin count are refreshed, and the figures stay as they were
    // shown.
    Lock(false);
    UpdateCoins(false);
    PlayAudio(MusicName::buy);
  } else if (car->UnLockType() == UnLockType::Ads) {
    if (!GameContext::gameContext) return;
    // The video counts toward the car it was watched for, whichever car shows when it ends.
    engine::Weak<engine::Component> self(&Self());
    // The callback can run after the page is gone, so it tests the weak reference before using the
    // page. The car is held by a plain pointer, so the roster must keep it alive until then.
    GameContext::gameContext->WatchVedio(
        AdGetType::GetCar,
        [this, self, car] {
          // Counted before the page is tested, so a video watched to its end still counts when the
          // garage has been closed meanwhile.
          const bool unlocked = car->AddWatchedVideo();
          if (!self.get()) return;
          // The animation plays only if the unlocked car is still the one selected, since the
          // player may have browsed on during the video.
          if (unlocked && unLockAni && CarManager::Instance && CarManager::Instance->currentCar == car)
            unLockAni->Show();
          if (CarManager::Instance) UpdateInfo(CarManager::Instance->currentCar);
          if (unlocked && CarManager::Instance) CarManager::Instance->AwardRichieRich();
        },
        nullptr);
  } else {
    return;
  }
  // The video branch gets here too, possibly before its video has ended, so the lock is tested
  // again. Its callback makes the same call once the car is unlocked.
  if (!car->Locked()) cars->AwardRichieRich();
}

void CarPage::OnBtnGetFreeClick() {
  PlayAudio(MusicName::ButtonClick);
  if (GameContext::gameContext) GameContext::gameContext->WatchVedio(AdGetType::GetCoinInGrage, nullptr, CoinsListener());
}

// Shared by the four upgrade buttons. The switch pairs the figure with its animation, and
// car->Upgrade decides whether the level can be bought.
void CarPage::Upgrade(Figure figure) {
  CarManager* cars = CarManager::Instance;
  Car* car = cars ? cars->currentCar : nullptr;
  if (!car) return;
  CarFigure f = CarFigure::Speed;
  UpSuccessAni* ani = upSpeed;
  switch (figure) {
    case Figure::Speed: f = CarFigure::Speed, ani = upSpeed; break;
    case Figure::Brake: f = CarFigure::Brake, ani = upBrake; break;
    case Figure::Fuel: f = CarFigure::Fuel, ani = upFuel; break;
    case Figure::Acc: f = CarFigure::Acc, ani = upAcc; break;
  }
  // Each refusal returns from inside the switch, so the refresh and the success effects below run
  // only after a real upgrade.
  switch (car->Upgrade(f)) {
    case UpgradeResult::CarLocked:
    case UpgradeResult::AtTop:
      PlayAudio(MusicName::NoUse);
      return;
    case UpgradeResult::NeedsDiamonds:
      return;  // only coin levels are bought here; the press does nothing
    case UpgradeResult::NotEnoughCoins:
      PlayAudio(MusicName::NoUse);
      OfferFreeCoins();
      return;
    case UpgradeResult::Upgraded:
      break;
  }
  // Refreshes the whole page, because one level can change the figure, its bar, the next price and
  // the cap badge.
  UpdateInfo(car);
  UpdateCoins(false);
  if (ani) ani->Show();
  PlayAudio(MusicName::CarUp);
}

void CarPage::OnBtnUpSpeedClick() { Upgrade(Figure::Speed); }
void CarPage::OnBtnUpBrakeClick() { Upgrade(Figure::Brake); }
void CarPage::OnBtnUpFuelClick() { Upgrade(Figure::Fuel); }
void CarPage::OnBtnUpAccClick() { Upgrade(Figure::Acc); }

// ---------------------------------------------------------------- paint

void CarPage::ShowBrowsingPanels() {
  show(btnPreCar, true);
  show(btnNextCar, true);
  // Hiding this panel is what ends colour mode, since InColorMode reads its state.
  show(imgColor, false);
  show(imgData, true);
  show(imgColorSelect, false);
  if (cameraRotate) cameraRotate->ClearTarget();
  SetWander(true);
}

void CarPage::ShowColorPanels() {
  // With the arrows hidden the player cannot browse to another car while a paint is only being
  // previewed.
  show(btnPreCar, false);
  show(btnNextCar, false);
  show(imgColor, true);
  show(imgData, false);
  SetWander(false);
  if (cameraRotate) cameraRotate->SetTarget();
  MarkCurrentSwatch();
}

void CarPage::MarkCurrentSwatch() {
  CarManager* cars = CarManager::Instance;
  if (!cars || !cars->currentCar || !imgColorSelect) return;
  // Colours are compared by distance over all four channels, so a rounding difference of 0.0005 in
  // one channel still matches while 0.01 does not. The first match wins.
  for (engine::Button* b : btnColors)
    if (b && b->image() && glm::length(b->image()->color() - cars->currentCar->Color()) < 1e-3f) {
      PlaceSelect(b);
      return;
    }
  // The car's paint is not among the swatches, so the mark is hidden and does not stay on an
  // earlier choice.
  show(imgColorSelect, false);
}

void CarPage::PlaceSelect(engine::Button* swatch) {
  if (!imgColorSelect || !swatch) return;
  show(imgColorSelect, true);
  // World positions are used, so the mark and the swatch need not share a parent.
  imgColorSelect->object().setPosition(swatch->object().position());
}

// Only previews the paint: nothing is spent or stored on the car until the apply button is
// pressed.
void CarPage::OnBtnColorClick(engine::Button* btn) {
  PlayAudio(MusicName::ButtonClick);
  if (!btn || !btn->image()) return;
  PlaceSelect(btn);
  const Vec4 paint = btn->image()->color();
  if (playShare) playShare->SetBodyMaterialColor(paint);
  // This is the colour that OnBtnApplyColorClick compares with the car's own and then buys.
  if (CarManager::Instance) CarManager::Instance->currentColor = paint;
}

void CarPage::OnBtnApplyColorClick() {
  CarManager* cars = CarManager::Instance;
  Car* car = cars ? cars->currentCar : nullptr;
  if (!car || !PlayerManager::Instance) return;
  // The car already wears this paint: nothing to buy.
  if (glm::length(cars->currentColor - car->Color()) < 1e-4f) {
    PlayAudio(MusicName::NoUse);
    return;
  }
  // The coins and the paint commit together, so the paint is still its paint after a restart
  // and a kill between the two never takes one without the other.
  if (!car->BuyColor(cars->currentColor)) {
    OfferFreeCoins();
    PlayAudio(MusicName::NoUse);
    return;
  }
  UpdateCoins(false);
  // Each layout decides here which panels to show after the purchase.
  AfterColorBought();
  PlayAudio(MusicName::ButtonClick);
}

void CarPage::OnBtnShareClick() { GameManager::ShareOther(); }

// ---------------------------------------------------------------- a locked car

bool CarPage::CurrentCarLocked() {
  // Also false when there is no current car, so a missing selection is not refused as a locked
  // one.
  CarManager* cars = CarManager::Instance;
  return cars && cars->currentCar && cars->currentCar->Locked();
}

void CarPage::RefuseLockedCar() {
  PlayAudio(MusicName::error);
  if (MessageWindow::Instance) MessageWindow::Instance->ShowMessageTusi(CarTopUI::kUnlockFirst);
  DrawEyeToBuyButton();
}

void CarPage::DrawEyeToBuyButton() {
  UIAnimation* tween = UIAnimation::Instance;
  // The button may be hidden, and then there is nothing to draw the eye to.
  if (!tween || !btnBuyCar || !btnBuyCar->object().activeInHierarchy()) return;
  engine::Object* buy = &btnBuyCar->object();
  const Vec3 rest(1), big(1.18f, 1.18f, 1);
  tween->Rotateeee(buy);
  // The two scalings are chained by delay: growing to 1.18 takes 0.15 s, and the return starts at
  // 0.15 s and takes 0.2 s, so the pulse lasts 0.35 s and ends at normal size.
  tween->TransfromScale(buy, rest, big, 0.15f, 0);
  tween->TransfromScale(buy, big, rest, 0.2f, 0.15f);
}

void CarPage::SetWander(bool allowed) {
  // Looks for the camera itself, so it also works when LinkShowroom has not found one yet.
  if (!dragCamera) dragCamera = FindInScene<DragCamera>(Self().world());
  if (dragCamera) dragCamera->CanWander(allowed);
}

}  // namespace game
