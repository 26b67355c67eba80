/*
 * Runs the garage's map page, where the player picks a map, then a mode, and starts the race. Both
 * choices live outside the page, in MapManager's currentMap and that map's type: the Selected
 * methods write them, and the frames, the loading cover and the play button read them back.
 * FirstShow has to run before any card moves, so each method that shows the page or a step calls
 * it first. Unlocking a map goes through MapManager, and the page then only redraws the result.
 * Play asks RunEntry to take payment, and only an accepted run opens the cover and loads the game.
 */
#include "game/screens/garage/map_view_presenter.h"

#include <string>

#include "engine/core/weak.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "game/core/sound_manager.h"
#include "game/profile/map_manager.h"
#include "game/profile/player_manager.h"
#include "game/profile/run_entry.h"
#include "game/screens/garage/car_main_view_presenter.h"
#include "game/screens/garage/car_page.h"
#include "game/screens/garage/car_top_ui.h"
#include "game/screens/garage/cars_view_presenter.h"
#include "game/screens/garage/message_window.h"
#include "game/screens/garage/scene_lookup.h"
#include "game/screens/garage/top_panel_manager.h"
#include "game/services/ads_manager.h"
#include "game/services/game_manager.h"
#include "game/ui/anim/color_ani.h"
#include "game/ui/anim/map_unlock_ani.h"
#include "game/ui/anim/position_ani.h"
#include "game/ui/ui_animation.h"

namespace game {

using engine::Vec3;

namespace {
void play(const char* sound) {
  if (SoundManager::Instance) SoundManager::Instance->PlayAudio(sound);
}
void shown(engine::Object* o, bool s) {
  if (o) o->setActive(s);
}
void toast(const std::string& text) {
  if (MessageWindow::Instance) MessageWindow::Instance->ShowMessageTusi(text);
}
// Gives null when there is no manager or the index is outside mapList, so callers need one null
// check for both cases.
Map* mapAt(int i) {
  MapManager* maps = MapManager::Instance;
  if (!maps || i < 0 || i >= static_cast<int>(maps->mapList.size())) return nullptr;
  return maps->mapList[static_cast<size_t>(i)].get();
}
Map* currentMap() { return MapManager::Instance ? MapManager::Instance->currentMap : nullptr; }
// Places a frame over a card: its child, filling it.
void frameOn(engine::Image* frame, engine::Button* card) {
  if (!frame) return;
  // With no card, as when no map is current, the frame keeps the parent it has and is only
  // recentred there.
  if (card) frame->object().setParent(&card->object(), false);
  frame->object().setLocalPosition(Vec3(0));
  frame->object().setAsLastSibling();
}
}  // namespace

void MapViewPresenter::awake() {
  PanelBase::awake();
  for (int i = 0; i < 4; ++i) {
    RegisterBtn(mapButton(i), RegisterNum([this](int32_t n) { SelectedMap(n); }), i);
    RegisterBtn(typeButton(i), RegisterNum([this](int32_t n) { SelectedType(n); }), i);
  }
  RegisterBtn(btnPlay, RegisterNull([this] { OnBtnPlayClick(); }));
  RegisterBtn(btnNext, RegisterNull([this] { OnBtnNextClick(); }));
  RegisterBtn(btnBack, RegisterNull([this] {
                play(MusicName::ButtonClick);
                Back();
              }));
  const std::array<engine::Button*, 4> locks{btnLocked0, btnLocked1, btnLocked2, btnLocked3};
  for (int i = 0; i < 4; ++i) RegisterBtn(locks[static_cast<size_t>(i)], RegisterNum([this](int32_t n) { UnLockedMap(n); }), i);
  // A list that was already filled is kept. Either way entry i must be the lock of map i, since
  // UpdateMapinfo, lockBars and OpenMap use the same index for both.
  if (btnLockeds.empty()) btnLockeds.assign(locks.begin(), locks.end());
  if (!carContatiner) carContatiner = FindInScene(world(), "CarContainer");
}

engine::Button* MapViewPresenter::mapButton(int i) const {
  const std::array<engine::Button*, 4> b{btnMap0, btnMap1, btnMap2, btnMap3};
  return i >= 0 && i < 4 ? b[static_cast<size_t>(i)] : nullptr;
}

engine::Button* MapViewPresenter::typeButton(int i) const {
  const std::array<engine::Button*, 4> b{btnType0, btnType1, btnType2, btnType3};
  return i >= 0 && i < 4 ? b[static_cast<size_t>(i)] : nullptr;
}

// The bars are found through the lock button's parent, so the MapUnLockAni must sit on the object
// that directly holds the button. Anything missing on the way gives null.
MapUnLockAni* MapViewPresenter::lockBars(int i) const {
  if (i < 0 || i >= static_cast<int>(btnLockeds.size()) || !btnLockeds[static_cast<size_t>(i)]) return nullptr;
  engine::Object* holder = btnLockeds[static_cast<size_t>(i)]->object().parent();
  return holder ? holder->get<MapUnLockAni>() : nullptr;
}

// Runs its body once, whichever of ShowPanel, ShowScene or ShowType comes first. The cards'
// resting places are recorded here, before FlyIn moves them; recorded later, a place in mid-flight
// could become the one the cards return to.
void MapViewPresenter::FirstShow() {
  if (firstShown) return;
  firstShown = true;
  for (int i = 0; i < 4; ++i) {
    if (engine::Button* b = mapButton(i)) btnMapRctPos[static_cast<size_t>(i)] = b->object().localPosition();
    if (engine::Button* b = typeButton(i)) btnTypeRctPos[static_cast<size_t>(i)] = b->object().localPosition();
  }
  positionAni = btnNext ? btnNext->object().get<PositionAni>() : nullptr;
  positionPlayAni = btnPlay ? btnPlay->object().get<PositionAni>() : nullptr;
  if (positionAni) positionAni->Init();
  if (positionPlayAni) positionPlayAni->Init();
  // A race started from the command line may have left a locked map current.
  if (MapManager* maps = MapManager::Instance; maps && maps->currentMap && maps->currentMap->Locked() && !maps->mapList.empty())
    maps->currentMap = maps->mapList[0].get();
  UpdateMapinfo();
}

// The cars view is preferred and the main car view is the fallback; with neither, the null is
// ignored by shown.
engine::Object* MapViewPresenter::CarPageRoot() const {
  if (CarsViewPresenter::Instance) return CarsViewPresenter::Instance->UIGameObject;
  if (CarMainViewPresenter::Instance) return CarMainViewPresenter::Instance->UIGameObject;
  return nullptr;
}

// Opens the page without choosing a step: whether maps or modes are seen is up to ShowScene and
// ShowType.
void MapViewPresenter::ShowPanel() {
  SetShown(true);
  FirstShow();
  shown(carContatiner, false);
  // The car page's widgets give way to this page, and come back when it closes.
  shown(CarPageRoot(), false);
  // The single-screen garage has no sub-tab bar: the page's own back button stands in.
  if (btnBack) btnBack->object().setActive(CarTopUI::Instance == nullptr);
}

void MapViewPresenter::HidePanel() {
  // Read before SetShown changes it. Hiding a page that is already hidden must not bring the car
  // page's widgets back, while the car container is shown again in both cases.
  const bool wasShown = IsShown();
  SetShown(false);
  shown(carContatiner, true);
  if (wasShown) shown(CarPageRoot(), true);
}

void MapViewPresenter::UpdateMapinfo() {
  for (int i = 0; i < static_cast<int>(btnLockeds.size()); ++i) {
    Map* map = mapAt(i);
    engine::Button* lock = btnLockeds[static_cast<size_t>(i)];
    if (!map || !lock) continue;
    if (!map->Locked()) {
      lock->object().setActive(false);
      // An open map gets its bars' final look at once: the upper one takes the open height and
      // keeps its width, the lower one is hidden. The animated version of this is in OpenMap.
      if (MapUnLockAni* bars = lockBars(i)) {
        if (bars->UpRectTransform)
          bars->UpRectTransform->setSizeDelta(engine::Vec2(bars->UpRectTransform->sizeDelta().x, MapUnLockAni::kOpenHeight));
        if (bars->DownRectTransform) bars->DownRectTransform->object().setActive(false);
      }
      continue;
    }
    lock->object().setActive(true);
    // Both labels get the same price, and the unlock type decides which label's parent is shown. A
    // type that is neither Coin nor Ads hides both.
    const std::string price = CarPage::Shortest(map->Price());
    engine::Text* coin = i < static_cast<int>(txtMapPricesCoin.size()) ? txtMapPricesCoin[static_cast<size_t>(i)] : nullptr;
    engine::Text* ad = i < static_cast<int>(txtMapPricesAd.size()) ? txtMapPricesAd[static_cast<size_t>(i)] : nullptr;
    if (coin) coin->setText(price);
    if (ad) ad->setText(price);
    if (coin && coin->object().parent()) coin->object().parent()->setActive(map->unLockType == UnLockType::Coin);
    if (ad && ad->object().parent()) ad->object().parent()->setActive(map->unLockType == UnLockType::Ads);
  }
}

// Refreshes the coin and ticket counts; showParticel adds the coin effect and its sound, for when
// coins have just been received.
void MapViewPresenter::UpdateCoins(bool showParticel) {
  if (txtPlayerCoin && PlayerManager::Instance) txtPlayerCoin->setText(std::to_string(PlayerManager::Instance->Coins()));
  if (txtTickets && PlayerManager::Instance) txtTickets->setText(std::to_string(PlayerManager::Instance->Tickets()));
  if (!showParticel) return;
  shown(goldCoinsPF, true);
  play(MusicName::FreeCoins);
}

void MapViewPresenter::FlyIn(const std::array<engine::Button*, 4>& buttons, const std::array<Vec3, 4>& rest) {
  // Half a screen to the right, whatever the screen: the canvas's own width.
  float width = 1280;
  if (UIGameObject)
    if (auto* rt = engine::ui::findRect(UIGameObject))
      if (engine::Canvas* root = rt->rootCanvas()) width = root->rectTransform()->size().x;
  const float delays[4] = {0, 0.01f, 0.03f, 0.05f};
  for (size_t i = 0; i < 4; ++i) {
    engine::Button* b = buttons[i];
    if (!b) continue;
    // Subtracting a negative half width moves the start to the right: on a 1280 canvas a card
    // resting at x = -300 starts at -300 + 640 = 340.
    Vec3 from = rest[i] - Vec3(width * -0.5f, 0, 0);
    b->object().setLocalPosition(from);
    // Without the animator the card goes straight back to its resting place, so it is not left
    // half a screen away.
    if (UIAnimation::Instance)
      UIAnimation::Instance->TransfromPosition(&b->object(), from, rest[i], 0.3f, delays[i]);
    else
      b->object().setLocalPosition(rest[i]);
  }
}

void MapViewPresenter::ShowScene(bool showAni) {
  FirstShow();
  if (txtBiaoTi) txtBiaoTi->setText("MAP SELECTION");
  UpdateCoins(false);
  UpdateMapbg();
  shown(imgScene, true);
  shown(imgType, false);
  // Without the animation the step is only refreshed, and the cards stay where they are.
  if (!showAni) return;
  FlyIn({btnMap0, btnMap1, btnMap2, btnMap3}, btnMapRctPos);
  if (positionAni) positionAni->Show();
}

void MapViewPresenter::ShowType(bool showAni) {
  FirstShow();
  if (txtBiaoTi) txtBiaoTi->setText("MODE SELECTION");
  if (PlayerManager* p = PlayerManager::Instance) {
    // Three scores for four modes: the last mode's card gets none here. The loop also stops early
    // if fewer labels are wired.
    const int best[3] = {p->Score0(), p->Score1(), p->Score2()};
    for (size_t i = 0; i < txtTypeScores.size() && i < 3; ++i)
      if (txtTypeScores[i]) txtTypeScores[i]->setText(std::to_string(best[i]));
  }
  UpdateCoins(false);
  UpdateMapbg2();
  shown(imgType, true);
  shown(imgScene, false);
  if (!showAni) return;
  FlyIn({btnType0, btnType1, btnType2, btnType3}, btnTypeRctPos);
  if (positionPlayAni) positionPlayAni->Show();
}

void MapViewPresenter::UpdateMapbg() {
  Map* map = currentMap();
  // The map's id serves as a button index here, while SelectedMap takes a place in mapList, so the
  // two must agree for the frame to land on the pressed card.
  frameOn(imgMapbg, map ? mapButton(map->id) : nullptr);
}

void MapViewPresenter::UpdateMapbg2() {
  Map* map = currentMap();
  // The mode's number picks the card, so the order of the type buttons must follow the values of
  // ModeType.
  frameOn(imgMapbg2, map ? typeButton(static_cast<int>(map->type)) : nullptr);
}

void MapViewPresenter::SelectedMap(int i) {
  play(MusicName::ButtonClick);
  Map* map = mapAt(i);
  if (!map || map->Locked()) return;
  // MapManager::Instance needs no check here, as mapAt returns a map only when the manager exists.
  MapManager::Instance->currentMap = map;
  UpdateMapbg();
}

void MapViewPresenter::SelectedType(int i) {
  play(MusicName::ButtonClick);
  Map* map = currentMap();
  if (!map || i < 0 || i > 3) return;
  // The mode is stored on the map itself, so each map keeps its own choice when the player
  // switches between them. The range check above has to come before this cast.
  map->type = static_cast<ModeType>(i);
  UpdateMapbg2();
}

// Only shows that a map has opened; the caller must have unlocked it already and checked that i is
// a valid index. It does not select the map, so the frame stays on the current one.
void MapViewPresenter::OpenMap(int i) {
  if (i < static_cast<int>(btnLockeds.size()) && btnLockeds[static_cast<size_t>(i)])
    btnLockeds[static_cast<size_t>(i)]->object().setActive(false);
  if (MapUnLockAni* bars = lockBars(i)) bars->Show();
  UpdateMapbg();
}

void MapViewPresenter::UnLockedMap(int i) {
  play(MusicName::ButtonClick);
  Map* map = mapAt(i);
  if (!map || !map->Locked()) return;
  if (map->unLockType == UnLockType::Coin) {
    if (MapManager::Instance->UnlockWithCoins(*map) != UnlockResult::Unlocked) {
      // Any result other than Unlocked ends here with the offer window, which is handed this page.
      if (MessageWindow::Instance) MessageWindow::Instance->ShowMessageTangKuang(nullptr, this);
      return;
    }
    OpenMap(i);
    UpdateCoins(false);
    play(MusicName::buy);
  } else if (map->unLockType == UnLockType::Ads) {
    if (!GameContext::gameContext) return;
    // The page may be gone by the time the video's callback runs, so it is held weakly. The map is
    // held as a plain pointer and must stay in mapList until then.
    engine::Weak<MapViewPresenter> self(this);
    GameContext::gameContext->WatchVedio(
        AdGetType::GetMap,
        [self, map, i] {
          // Counted before the page is looked up, so a watched video still goes towards the map if
          // the page has closed.
          const bool unlocked = MapManager::Instance && MapManager::Instance->AddWatchedVideo(*map);
          MapViewPresenter* page = self.get();
          if (!page) return;
          if (unlocked)
            page->OpenMap(i);
          else
            page->UpdateMapinfo();
        },
        nullptr);
  }
}

void MapViewPresenter::OnBtnNextClick() {
  play(MusicName::ButtonClick);
  // Tab 2 stands for the mode step and tab 1 for the map step, as Back sets it.
  if (CarTopUI::Instance) CarTopUI::Instance->Highlight(2);
  ShowType(true);
}

void MapViewPresenter::Back() {
  // Which step is open is read from imgType itself. From the modes, Back returns to the maps; from
  // the maps, it leaves the page, through the sub-tab bar if there is one.
  if (imgType && imgType->activeSelf()) {
    if (CarTopUI::Instance) CarTopUI::Instance->Highlight(1);
    ShowScene(true);
    return;
  }
  if (CarTopUI::Instance) {
    CarTopUI::Instance->OnBtnGarageClick();
    return;
  }
  HidePanel();
}

void MapViewPresenter::Load() {
  // The name is set before the cover appears. With no current map the old text stays, and the
  // cover still opens.
  if (txtLoadMapName && currentMap()) txtLoadMapName->setText(currentMap()->MapName());
  shown(load, true);
}

void MapViewPresenter::OnBtnPlayClick() {
  // Once a run is on its way, another press neither pays again nor starts a second load.
  if (starting) return;
  AdsManager::DestroyBanner();
  play(MusicName::PlayClick);
  Map* map = currentMap();
  // Noted before paying, because SelectedType below overwrites the map's type.
  const bool keyRun = map && map->type == ModeType::No;
  switch (RunEntry::PayFromGarage()) {
    case RunRefusal::None:
      // Set only once payment is accepted, so a refused press can be tried again.
      starting = true;
      if (keyRun) {
        // The run may have used a key, so the top bar's count is redrawn. The map is then switched
        // to mode 3 just as if that card had been pressed, click sound included.
        if (TopPanelManager::Instance) TopPanelManager::Instance->UpdateTickets();
        SelectedType(3);
      }
      if (colorAni)
        colorAni->Show([this] { Load(); });
      else
        Load();
      GameManager::LoadGame();
      break;
    case RunRefusal::NoKey:
      play(MusicName::error);
      toast(kKeyNotEnough);
      break;
    case RunRefusal::MapLocked:
      play(MusicName::error);
      toast("Error,Please unlock the map");
      break;
    case RunRefusal::CarLocked:
      play(MusicName::error);
      toast(CarTopUI::kUnlockFirst);
      break;
  }
  // Reached after every outcome above, refusals included, but not by a repeated press, which
  // returned early. When a run has started, LoadImg keeps the race from opening until the
  // full-screen advert is closed.
  AdsManager::ShowFullAds();
}

}  // namespace game
