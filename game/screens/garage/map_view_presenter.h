#pragma once
// The garage's map-and-mode page. Its map list ("MAP SELECTION") shows the four maps with a
// picture of each, a lock cover with the price on each locked map; its mode list ("MODE
// SELECTION") the four modes with the best scores of three and the key cost of mode No. From
// the mode list the run starts: the page fades, and the loading cover's LoadImg loads the race.
//
// The maps, locks, prices and chosen modes belong to MapManager; the page changes them only
// through the map records' fields and setters.
#include <array>
#include <memory>
#include <vector>

#include "engine/math/math.h"
#include "game/core/game_context.h"
#include "game/ui/panel_base.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class ColorAni;
class MapUnLockAni;
class PositionAni;

class MapViewPresenter : public PanelBase<MapViewPresenter>, public IGetCoinsUpdate {
 public:
  engine::Button* btnMap0 = nullptr;
  engine::Button* btnMap1 = nullptr;
  engine::Button* btnMap2 = nullptr;
  engine::Button* btnMap3 = nullptr;
  engine::Button* btnType0 = nullptr;
  engine::Button* btnType1 = nullptr;
  engine::Button* btnType2 = nullptr;
  engine::Button* btnType3 = nullptr;
  engine::Button* btnLocked0 = nullptr;
  engine::Button* btnLocked1 = nullptr;
  engine::Button* btnLocked2 = nullptr;
  engine::Button* btnLocked3 = nullptr;
  std::vector<engine::Button*> btnLockeds;  // the four lock covers, by map index
  engine::Button* btnPlay = nullptr;
  engine::Button* btnNext = nullptr;
  engine::Button* btnBack = nullptr;  // one page back (the single-screen garage has no sub-tabs)
  engine::Object* imgScene = nullptr;  // the map list
  engine::Object* imgType = nullptr;   // the mode list
  engine::Image* imgMapbg = nullptr;   // frame of the selected map
  engine::Image* imgMapbg2 = nullptr;  // frame of the selected mode
  engine::Text* txtBiaoTi = nullptr;   // title
  engine::Text* txtPlayerCoin = nullptr;
  std::vector<engine::Text*> txtMapPricesCoin;  // by map index; each in its own price row
  std::vector<engine::Text*> txtMapPricesAd;
  std::vector<engine::Text*> txtTypeScores;  // best scores of modes One, Two, Timer
  engine::Text* txtTickets = nullptr;        // the keys the player holds, beside mode No's cost
  std::vector<engine::Image*> imgMaps;       // the map pictures, by map index
  engine::Object* carContatiner = nullptr;   // the showroom stand, hidden while this page shows
  engine::Object* load = nullptr;            // the loading cover holding LoadImg
  engine::Text* txtLoadMapName = nullptr;    // the map's name on the loading cover
  engine::Object* goldCoinsPF = nullptr;
  ColorAni* colorAni = nullptr;
  PositionAni* positionAni = nullptr;      // on btnNext, set by code
  PositionAni* positionPlayAni = nullptr;  // on btnPlay, set by code
  std::array<engine::Vec3, 4> btnMapRctPos{};   // rest positions, set by code
  std::array<engine::Vec3, 4> btnTypeRctPos{};

  static constexpr const char* kKeyNotEnough = "Key Not Enough...";

  void ShowPanel();
  void HidePanel();
  bool Shown() const { return IsShown(); }
  // One page back: from the mode list to the map list, from the map list to the car page.
  void Back();
  void ShowScene(bool showAni);
  void ShowType(bool showAni);
  void UpdateCoins(bool showParticel) override;
  // Lock covers and prices of every map.
  void UpdateMapinfo();

  // Handlers.
  void SelectedMap(int i);
  void SelectedType(int i);
  void UnLockedMap(int i);
  void OnBtnNextClick();
  void OnBtnPlayClick();

  void awake() override;

 private:
  engine::Button* mapButton(int i) const;
  engine::Button* typeButton(int i) const;
  MapUnLockAni* lockBars(int i) const;
  // The car page under this one (either garage's).
  engine::Object* CarPageRoot() const;
  void UpdateMapbg();
  void UpdateMapbg2();
  void FlyIn(const std::array<engine::Button*, 4>& buttons, const std::array<engine::Vec3, 4>& rest);
  void OpenMap(int i);
  void FirstShow();
  void Load();
  bool firstShown = false;
  bool starting = false;  // a run is being started: the fade and the load are under way
};

}  // namespace game
