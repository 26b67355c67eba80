#pragma once
// The title menu's and the garage shell's screens, built in code in the race screens' style:
// the title menu with its loading cover, the share screen ("MORE" and "QUIT"), the garage's top
// bar, home page and car page sub-tabs, the daily sign-in panel, the lucky wheel, the settings
// window, the message window (toasts and the free-coins offer) and the promotion panel. Laid
// out for a landscape phone on the 1280x720 reference canvas; wider screens widen the canvas,
// and everything hangs from the edges or the centre, so it stays legible from 1280x720 to
// 2400x1080.
//
// Widgets carry the names their screens' fields have (btnPlay, _btnGarage, btnSign, ...), so a
// script reaches every control by name. Each builder returns its screen with every reference
// wired; the scenes ("Start", "Garage") put them together.
#include <vector>

#include "engine/core/world.h"

namespace game {

class Bonus;
class CarTopUI;
class GargaeMainView;
class MenuViewPresenter;
class MessageWindow;
class PopularizeViewPresenter;
class SetViewPresenter;
class ShareViewPresenter;
class SignPanel;
class TopPanelManager;

namespace garage_screens {

// A root canvas on the 1280x720 reference, matched to the screen's aspect by the 854:480 rule.
engine::Object* canvas(engine::World& world, const char* name, int sortOrder);

// --- the title ---
MenuViewPresenter* buildTitleMenu(engine::World& world, engine::Object* canvas);
ShareViewPresenter* buildShareScreen(engine::World& world, engine::Object* canvas);

// --- the garage ---
// A page of the garage: a full-screen panel with the "Panel In"/"Panel Out" slide, and the
// content object its widgets go under. `shown` is the page the garage opens on.
struct Page {
  engine::Object* panel = nullptr;
  engine::Object* content = nullptr;
};
Page buildPage(engine::World& world, engine::Object* parent, const char* name, bool shown);

// The top bar over the two pages; it sets up messageWindow as the scene starts.
TopPanelManager* buildTopBar(engine::World& world, engine::Object* canvas, const std::vector<engine::Object*>& pages,
                             MessageWindow* messageWindow);
// The home page's widgets under parent (page 0's content).
GargaeMainView* buildHomePage(engine::World& world, engine::Object* parent, SignPanel* sign, Bonus* wheel);
// The car page's sub-tab bar under parent (page 1's content); pages are the top bar's.
CarTopUI* buildCarTopUI(engine::World& world, engine::Object* parent);

SignPanel* buildSignPanel(engine::World& world, engine::Object* canvas);
Bonus* buildLuckyWheel(engine::World& world, engine::Object* canvas);
SetViewPresenter* buildSettings(engine::World& world, engine::Object* canvas);
MessageWindow* buildMessageWindow(engine::World& world, engine::Object* canvas);
PopularizeViewPresenter* buildPopularize(engine::World& world, engine::Object* canvas);

}  // namespace garage_screens
}  // namespace game
