/*
 * Assembles the garage: the tween component, then the showroom, then one of two user interfaces
 * over it, picked by the current layout. Each interface builds its canvases and screens and then
 * fills a DialogKeys list. An entry there holds a name, a test for being open, the Back action and
 * the Enter action. The list runs from the topmost layer down, so the order of the pushes is the
 * order of priority, and backWhenClear takes a Back that no layer claims. Some screens are
 * captured by pointer, others are looked up through their static Instance when a key is handled.
 */
#include "game/content/garage_scene.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/weak.h"
#include "engine/core/world.h"
#include "engine/ui/builder.h"
#include "game/content/showroom.h"
#include "game/core/sound_manager.h"
#include "game/screens/garage/bonus.h"
#include "game/screens/garage/car_main_view_presenter.h"
#include "game/screens/garage/car_top_ui.h"
#include "game/screens/garage/cars_view_presenter.h"
#include "game/screens/garage/garage_layout.h"
#include "game/screens/garage/garage_pages.h"
#include "game/screens/garage/garage_screens.h"
#include "game/screens/garage/gargae_main_view.h"
#include "game/screens/garage/map_view_presenter.h"
#include "game/screens/garage/message_window.h"
#include "game/screens/garage/popularize_view_presenter.h"
#include "game/screens/garage/set_view_presenter.h"
#include "game/screens/garage/share_view_presenter.h"
#include "game/screens/garage/sign_panel.h"
#include "game/screens/garage/top_panel_manager.h"
#include "game/screens/race/camera_rotate.h"
#include "game/services/game_manager.h"
#include "game/ui/dialog_keys.h"
#include "game/ui/ui_animation.h"

namespace game::content {

using engine::Object;
namespace gs = garage_screens;

namespace {

// The quit confirmation, after the exit report and its interstitial.
void askToQuit() {
  // The click is optional: without a sound manager the exit still goes ahead.
  if (SoundManager::Instance) SoundManager::Instance->PlayAudio(MusicName::ButtonClick);
  // ExitGame decides when the callback runs, and ShareViewPresenter::Instance is read at that
  // moment, not when the callback is handed over.
  GameManager::ExitGame([] {
    if (ShareViewPresenter::Instance) ShareViewPresenter::Instance->ShowPanel();
  });
}

// Null counts as hidden, so callers can pass a widget that was never set.
bool shown(const Object* o) { return o && o->activeInHierarchy(); }

// Keeps the showroom car clear of each page's widgets: right of centre behind the home page
// (its tiles are on the left), where the car page wants it beside its value panel on page 1.
// The orbit camera's sideways offset eases over as the pages slide.
class ShowroomFraming : public engine::Component {
 public:
  // Held weakly because the camera belongs to the showroom, while this component sits on the top
  // bar's object; update() does nothing once the camera is gone.
  engine::Weak<CameraRotate> orbit;
  TopPanelManager* top = nullptr;
  float homeOffset = 1.4f;
  float carPageOffset = 0;  // the showroom's own framing

  void update() override {
    CameraRotate* o = orbit.get();
    if (!o || !top) return;
    const float target = top->currentPanelIndex == 0 ? homeOffset : carPageOffset;
    // Closes a share of the remaining gap each frame. At 60 frames a second the share is 0.1, so
    // going from 1.4 to 0 gives 1.26, then 1.134. The cap at 1 makes a frame longer than a sixth
    // of a second land on the target instead of overshooting it.
    o->offsetX += (target - o->offsetX) * std::min(1.0f, 6 * engine::Time::delta());
  }
};

// The layers every garage has, topmost first: an open drop-down list, the share screen, the
// free-coins offer, the promotion panel and the settings window.
void addDialogLayers(DialogKeys* keys, SetViewPresenter* set, ShareViewPresenter* share, MessageWindow* message,
                     PopularizeViewPresenter* promo) {
  // The lists belong to the settings window, so they come before its layer: Back folds an open
  // list first and leaves the window for the next press. Enter does nothing here.
  keys->layers.push_back({"drop-down",
                          [set] {
                            return set && ((set->dropControl && set->dropControl->isExpanded()) ||
                                           (set->dropCamera && set->dropCamera->isExpanded()) ||
                                           (set->dropScale && set->dropScale->isExpanded()));
                          },
                          [set] {
                            set->dropControl->hide();
                            set->dropCamera->hide();
                            if (set->dropScale) set->dropScale->hide();
                          },
                          [] {}});
  keys->layers.push_back(share->KeyLayer());
  // The single-screen garage passes null for both `message` and `promo`, which leaves their layers
  // out; `set` and `share` are required.
  if (message)
    keys->layers.push_back({"free-coins offer", [message] { return message->OfferShowing(); },
                            [message] {
                              // Back presses the window's own cancel button, so it has the same
                              // effect as a click on it.
                              if (message->btnCanel) message->btnCanel->press();
                            },
                            [message] {
                              if (message->btnFree) message->btnFree->press();
                            }});
  if (promo)
    keys->layers.push_back({"promotion", [promo] { return promo->Shown(); }, [promo] { promo->HidePanel(); }, [] {}});
  // Back and Enter both just close the settings.
  keys->layers.push_back({"settings", [set] { return set->Shown(); }, [set] { set->HidePanel(); }, [set] { set->HidePanel(); }});
}

void buildTabbedGarage(engine::World& w) {
  Object* canvas = gs::canvas(w, "GarageCanvas", 0);
  Object* dialogs = gs::canvas(w, "DialogCanvas", 20);
  Object* messages = gs::canvas(w, "MessageCanvas", 40);

  // The pages first, the top bar over them.
  Object* pagesRoot = &engine::ui::makeNode(canvas, "Pages", engine::ui::Place::fill())->object();
  gs::Page home = gs::buildPage(w, pagesRoot, "Page0", true);
  gs::Page cars = gs::buildPage(w, pagesRoot, "Page1", false);

  // The dialogs come before the pages' contents because the home page takes the sign-in panel and
  // the wheel, and the top bar takes the message window.
  SignPanel* sign = gs::buildSignPanel(w, dialogs);
  Bonus* wheel = gs::buildLuckyWheel(w, dialogs);
  SetViewPresenter* set = gs::buildSettings(w, dialogs);
  PopularizeViewPresenter* promo = gs::buildPopularize(w, dialogs);
  ShareViewPresenter* share = gs::buildShareScreen(w, dialogs);
  MessageWindow* message = gs::buildMessageWindow(w, messages);

  gs::buildHomePage(w, home.content, sign, wheel);
  buildCarPage(w, cars.content);
  buildMapPage(w, cars.content);
  // The sub-tabs over both pages (and over the showroom's touch area).
  CarTopUI* subTabs = gs::buildCarTopUI(w, cars.content);
  // The order of the panels gives currentPanelIndex its meaning: 0 is home, 1 is the car page.
  // ShowroomFraming and the "car page" layer below both depend on it.
  TopPanelManager* top = gs::buildTopBar(w, canvas, {home.panel, cars.panel}, message);
  subTabs->panels = {cars.panel};
  if (auto* orbit = w.findFirst<CameraRotate>()) {
    auto* framing = top->object().add<ShowroomFraming>();
    framing->orbit = orbit;
    framing->top = top;
    // Save the showroom's offset before the next line overwrites it; the other way round, both
    // pages would be framed at 1.4.
    framing->carPageOffset = orbit->offsetX;
    orbit->offsetX = framing->homeOffset;  // the garage opens on its home page
  }

  auto* keys = w.create("Keys")->add<DialogKeys>();
  addDialogLayers(keys, set, share, message, promo);
  keys->layers.push_back({"sign-in", [sign] { return sign->Shown(); }, [sign] { sign->OnBtnCloseClick(); },
                          [sign] {
                            // Enter claims the reward only while the claim button is up; otherwise
                            // it does nothing.
                            if (sign->ClaimButtonShown()) sign->btnSign->press();
                          }});
  keys->layers.push_back({"lucky wheel", [wheel] { return wheel->Shown(); }, [wheel] { wheel->OnBonusBtnClose(); },
                          [wheel] {
                            if (wheel->btnStart) wheel->btnStart->press();
                          }});
  // Both actions are empty on purpose: while the top bar has an operation pending, this layer
  // takes the keys and the pages below do not react.
  keys->layers.push_back({"leaving", [top] { return top->operation != nullptr; }, [] {}, [] {}});
  // Page 1, back a step at a time: mode list to map list, map list to car page, painting to
  // browsing, car page to the home page.
  keys->layers.push_back({"map page",
                          [] {
                            MapViewPresenter* map = MapViewPresenter::Instance;
                            return map && shown(map->UIGameObject);
                          },
                          [subTabs] {
                            // Relies on the layer's test, which has already found the map
                            // presenter. If the mode list is showing, Back returns to the map list
                            // and sets the sub-tab highlight to match; otherwise it acts as a
                            // click on the garage sub-tab.
                            MapViewPresenter* map = MapViewPresenter::Instance;
                            if (shown(map->imgType)) {
                              if (SoundManager::Instance) SoundManager::Instance->PlayAudio(MusicName::ButtonClick);
                              map->ShowScene(true);
                              subTabs->Highlight(1);
                            } else {
                              subTabs->OnBtnGarageClick();
                            }
                          },
                          [] {}});
  // Must stay below the map layer: the map is also on page 1, so with the map open both tests hold
  // and the first one has to win.
  keys->layers.push_back({"car page",
                          [top] { return top->currentPanelIndex == 1; },
                          [top] {
                            CarsViewPresenter* c = CarsViewPresenter::Instance;
                            if (c && c->InColorMode())
                              c->LeaveColorMode();
                            else
                              top->OnBtnPlayClick();
                          },
                          [] {}});
  // Page 1 is caught by the layer above, so this is reached from the home page with nothing open.
  keys->backWhenClear = askToQuit;
}

// The single-screen garage has no pages, sign-in panel or lucky wheel here, so its key list is
// shorter: the common layers, the offer, then the map.
void buildSingleScreen(engine::World& w) {
  Object* canvas = gs::canvas(w, "GarageCanvas", 0);
  Object* dialogs = gs::canvas(w, "DialogCanvas", 20);
  buildSingleScreenGarage(w, canvas);
  SetViewPresenter* set = gs::buildSettings(w, dialogs);
  ShareViewPresenter* share = gs::buildShareScreen(w, dialogs);
  auto* keys = w.create("Keys")->add<DialogKeys>();
  addDialogLayers(keys, set, share, nullptr, nullptr);
  // The message window is not at hand in this function, so each action goes through Instance. Back
  // hides the window directly, where the tabbed garage presses its cancel button.
  keys->layers.push_back({"offer",
                          [] { return MessageWindow::Instance && MessageWindow::Instance->OfferShowing(); },
                          [] { MessageWindow::Instance->Hide(); },
                          [] {
                            if (MessageWindow::Instance->btnFree) MessageWindow::Instance->btnFree->press();
                          }});
  // Steps back as in the tabbed garage, mode list to map list, but with no sub-tabs to switch it
  // closes the map panel itself.
  keys->layers.push_back({"map page",
                          [] {
                            MapViewPresenter* map = MapViewPresenter::Instance;
                            return map && shown(map->UIGameObject);
                          },
                          [] {
                            MapViewPresenter* map = MapViewPresenter::Instance;
                            if (shown(map->imgType))
                              map->ShowScene(true);
                            else
                              map->HidePanel();
                          },
                          [] {}});
  // The single-screen garage's own back: leave colour mode, else back to the title.
  keys->backWhenClear = [] {
    if (CarMainViewPresenter::Instance) CarMainViewPresenter::Instance->OnBtnBackClick();
  };
}

}  // namespace

void buildGarageScene(engine::World& w) {
  // The toolkit first: every screen's creation step may tween.
  w.create("UIAnimation")->add<UIAnimation>();
  // Comes before the interface because the tabbed garage searches the world for the orbit camera
  // while it builds, and adds no framing if it finds none.
  buildShowroom(w);
  if (GarageLayoutChoice::Current() == GarageLayout::SingleScreen)
    buildSingleScreen(w);
  else
    buildTabbedGarage(w);
}

}  // namespace game::content
