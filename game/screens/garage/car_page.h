#pragma once
// The car page's widgets and rules, shared by the garage's car list (CarsViewPresenter) and the
// single-screen garage (CarMainViewPresenter): the current car on its showroom stand, its four
// value bars with their upgrade prices, its unlock price, browsing with wrap, unlocking with
// coins or videos, upgrades to the cap, and the paint swatches. Each screen derives from this
// and from its own PanelBase, and says where the two layouts differ.
//
// Every price, level and lock lives in the car records (CarManager); the page only shows them,
// spends through PlayerManager and changes the records through their setters, which persist.
#include <optional>
#include <string>
#include <vector>

#include <utility>

#include "engine/core/component.h"
#include "engine/core/weak.h"
#include "engine/math/math.h"
#include "game/profile/car_manager.h"

namespace engine {
class Button;
class Image;
class Object;
class Text;
}  // namespace engine

namespace game {


class CameraRotate;
class DragCamera;
class IGetCoinsUpdate;
class PlayShare;
class UnLockAni;
class UpSuccessAni;

class CarPage {
 public:
  virtual ~CarPage() = default;

  // --- widgets and objects (set by the page's builder) ---
  engine::Button* btnBack = nullptr;
  engine::Button* btnNext = nullptr;
  engine::Button* btnNextCar = nullptr;
  engine::Button* btnPreCar = nullptr;
  engine::Button* btnBuyCar = nullptr;
  engine::Button* btnGetFree = nullptr;
  engine::Button* btnUpSpeed = nullptr;
  engine::Button* btnUpBrake = nullptr;
  engine::Button* btnUpFuel = nullptr;
  engine::Button* btnUpAcc = nullptr;
  engine::Button* btnColor = nullptr;
  engine::Button* btnApplyColor = nullptr;
  std::vector<engine::Button*> btnColors;  // the swatches; each one's image colour is its paint
  engine::Button* btnShare = nullptr;
  engine::Image* imgData = nullptr;
  engine::Object* imgColor = nullptr;  // the colour panel: colour mode is on while it is active
  engine::Image* imgColorSelect = nullptr;
  engine::Image* imgSpeed = nullptr;
  engine::Image* imgBrake = nullptr;
  engine::Image* imgFuel = nullptr;
  engine::Image* imgAcc = nullptr;
  engine::Image* imgMaxSpeed = nullptr;
  engine::Image* imgMaxBrake = nullptr;
  engine::Image* imgMaxFuel = nullptr;
  engine::Image* imgMaxAcc = nullptr;
  UpSuccessAni* upSpeed = nullptr;
  UpSuccessAni* upBrake = nullptr;
  UpSuccessAni* upFuel = nullptr;
  UpSuccessAni* upAcc = nullptr;
  engine::Text* txtPlayerCoin = nullptr;
  engine::Text* txtCarCoinC = nullptr;  // unlock price in coins (its parent is the price row)
  engine::Text* txtCarCoinA = nullptr;  // unlock price in videos
  engine::Text* txtCarName = nullptr;
  engine::Text* txtSpeed = nullptr;
  engine::Text* txtBrake = nullptr;
  engine::Text* txtFuel = nullptr;
  engine::Text* txtAcc = nullptr;
  engine::Text* txtSpeedUpCoins = nullptr;
  engine::Text* txtBrakeUpCoins = nullptr;
  engine::Text* txtFuelUpCoins = nullptr;
  engine::Text* txtAccUpCoins = nullptr;
  engine::Object* objLock = nullptr;
  engine::Object* objNext = nullptr;
  engine::Object* CarPos = nullptr;  // the showroom stand; found by name when unset
  UnLockAni* unLockAni = nullptr;
  CameraRotate* cameraRotate = nullptr;  // found in the scene when unset
  DragCamera* dragCamera = nullptr;      // the showroom's touch area; found when unset
  engine::Object* goldCoinsPF = nullptr;
  engine::Object* ggo = nullptr;  // the cover shown while the garage is left

  // --- set by code ---
  engine::Object* CurrCarObj = nullptr;
  PlayShare* playShare = nullptr;
  engine::Vec3 btnUpAccShowPos{0}, btnUpFuelShowPos{0}, btnUpBrakeShowPos{0}, btnUpSpeedShowPos{0};
  engine::Object* ACC = nullptr;
  engine::Object* FUEL = nullptr;
  engine::Object* BRAKE = nullptr;
  engine::Object* SPD = nullptr;
  engine::Vec3 ACCShowPos{0}, FUELShowPos{0}, BRAKEShowPos{0}, SPDShowPos{0};
  static inline const engine::Vec3 rightMove0{80, 0, 0};  // upgrade buttons slide out while locked
  static inline const engine::Vec3 rightMove1{40, 0, 0};  // value rows slide out while locked
  static constexpr const char* Max = "Max";
  static constexpr int kColorPrice = Car::ColorPrice;

  // --- operations other screens call ---
  void ShowCurrCar();
  // The coin text; with showParticel also the coin burst and "FreeCoins".
  void UpdateCoins(bool showParticel);
  // Paints the showroom car with the car's own colour and drops any previewed paint.
  void ShowCarColor();
  void DestroyCar();
  bool InColorMode() const;

  // --- handlers ---
  void ShowNextCar();
  void ShowPreCar();
  void OnBtnBuyCarClick();
  void OnBtnGetFreeClick();
  void OnBtnUpSpeedClick();
  void OnBtnUpBrakeClick();
  void OnBtnUpFuelClick();
  void OnBtnUpAccClick();
  void OnBtnColorClick(engine::Button* btn);
  void OnBtnApplyColorClick();
  void OnBtnShareClick();
  // A locked car cannot go on to the maps: "error", the toast that says so, and the buy button
  // drawing the eye (a shake and a pulse).
  void RefuseLockedCar();
  void DrawEyeToBuyButton();
  // The current car is locked.
  static bool CurrentCarLocked();

  // A number in its shortest general form: 5000 as "5000", 2.5 as "2.5".
  static std::string Shortest(float v);
  // The next level's price as shown: a diamond level is marked as such.
  static std::string UpgradePriceText(const Car& car, int figure);

  // Fills the price row, values, bars and lock state of a car.
  void UpdateInfo(Car* car);
  // The write-only lock state: lock group and sliding rows.
  void Lock(bool locked);

 protected:
  // The component the page lives on (routines, world, scene name).
  virtual engine::Component& Self() = 0;
  // The screen refreshed after a free-coins video or from the offer window.
  virtual IGetCoinsUpdate* CoinsListener() = 0;
  // The colour mode's panel switch and how each layout leaves colour mode.
  virtual void AfterColorBought() = 0;

  void ShowCar(int id, Car* car);
  // The rest positions of the four upgrade buttons and the four value rows.
  void RecordRestPositions();
  // Binds the controls both garage layouts handle alike: the swatches, browsing, buying, free
  // coins, the four upgrades, applying paint and sharing. Back, next and colour are each
  // layout's own.
  void BindCarControls();
  // Browsing panels on, colour panel off, the orbit camera back to free orbit.
  void ShowBrowsingPanels();
  void ShowColorPanels();
  // The stand and orbit camera, looked up in the scene when the builder left them unset.
  void LinkShowroom();
  void OfferFreeCoins();
  void PlayAudio(const char* name);
  // Idle wandering of the showroom camera, allowed while browsing.
  void SetWander(bool allowed);
  // The swatch marker on the swatch of the car's own paint (hidden when none is).
  void MarkCurrentSwatch();
  void PlaceSelect(engine::Button* swatch);

 private:
  enum class Figure { Speed, Brake, Fuel, Acc };
  // Slides a widget to a local position over `time` after `delay`, replacing its earlier slide;
  // with an alpha, the widget's transparency group fades to it on the way (a widget fading
  // out takes no touch from the start, one fading in takes touches again from the start).
  void Slide(engine::Object* o, const engine::Vec3& to, float time, float delay, std::optional<float> alpha = {});
  engine::Routine SlideRoutine(engine::Weak<engine::Object> target, engine::Vec3 to, float time, float delay,
                               std::optional<float> alpha);
  std::vector<std::pair<engine::Object*, engine::RoutineId>> slides;
  void Upgrade(Figure f);
  void BuildShowroomCar(int id);
};

}  // namespace game
