/*
 * Assembles the user interface of the title menu and the garage in code: pages, bars and dialogs.
 * Each builder makes nodes under the parent it is given, adds the component that runs them, stores
 * pointers to the widgets in that component's fields and returns the component. Most put the
 * component on a holder and the visuals on a child root, so the root can be switched off while the
 * holder stays active; the lucky wheel keeps both on one object. Some builders take the results of
 * others: the home page needs the sign panel and wheel, the top bar needs the pages and message
 * window, so those come first.
 */
#include "game/screens/garage/garage_screens.h"

#include <cmath>
#include <string>

#include "engine/core/device.h"
#include "engine/ui/builder.h"
#include "game/core/sound_manager.h"
#include "game/profile/render_scale_setting.h"
#include "game/profile/set_manager.h"
#include "game/profile/sign.h"
#include "game/services/ads_manager.h"
#include "game/screens/garage/bonus.h"
#include "game/screens/garage/car_top_ui.h"
#include "game/screens/garage/garage_art.h"
#include "game/screens/garage/garage_layout.h"
#include "game/screens/garage/gargae_main_view.h"
#include "game/screens/garage/menu_view_presenter.h"
#include "game/screens/garage/message_window.h"
#include "game/screens/garage/popularize_view_presenter.h"
#include "game/screens/garage/set_view_presenter.h"
#include "game/screens/garage/share_view_presenter.h"
#include "game/screens/garage/sign_panel.h"
#include "game/screens/garage/top_panel_manager.h"
#include "game/ui/anim/coin_partic.h"
#include "game/ui/kit.h"
#include "game/ui/panel_animations.h"

namespace game::garage_screens {

using engine::Object;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
namespace ui = engine::ui;
namespace art = garage_art;
using namespace kit;

namespace {

const Vec4 kBar{0.05f, 0.06f, 0.08f, 0.9f};
const Vec4 kTile{0.1f, 0.12f, 0.16f, 0.92f};
const Vec4 kTab{0.13f, 0.15f, 0.19f, 0.95f};
const Vec4 kPurple{0.5f, 0.28f, 0.72f, 1};

// A strip across the whole width of the parent, `height` tall, hung from its top or bottom.
Place strip(bool top, float y, float height) {
  // Anchoring x from 0 to 1 makes size.x a difference from the parent's width, so 0 means exactly
  // as wide as the parent. The pivot lies on the same edge as the anchors, so y is the gap to that
  // edge, with negative values going down: strip(true, -96, 70) covers 96 to 166 units below the
  // parent's top.
  Place p;
  p.anchorMin = Vec2(0, top ? 1.0f : 0.0f);
  p.anchorMax = Vec2(1, top ? 1.0f : 0.0f);
  p.pivot = Vec2(0.5f, top ? 1.0f : 0.0f);
  p.position = Vec2(0, y);
  p.size = Vec2(0, height);
  return p;
}

// A big square-ish home tile: an icon over a caption, in a panel of a colour.
engine::Button* tile(Object* parent, const char* name, const Place& place, Icon icon, const char* caption, Vec4 color,
                     Vec4 iconColor = kWhite) {
  // The button's own text is left empty because the caption is a separate label under the icon.
  // The caption's width comes from place.size.x, so the place must have a fixed size: a 200-wide
  // tile gets a 188-wide caption, while a stretched place with size.x 0 would give a negative one.
  engine::Button* b = textButton(parent, name, place, "", color);
  noTouch(picture(&b->object(), "Icon", at(Vec2(0.5f, 0.5f), Vec2(0, 18), Vec2(62, 62)), kit::icon(icon), iconColor));
  label(&b->object(), "Caption", at(Vec2(0.5f, 0), Vec2(0, 26), Vec2(place.size.x - 12, 30)), caption, 22, kWhite,
        engine::TextAnchor::MiddleCenter, true);
  return b;
}

// A card in the middle of a dimmed full-screen root, with its title; returns the card.
Object* dialogCard(Object* root, const char* name, Vec2 size, const char* title, engine::Text** titleText = nullptr) {
  // The title box is 120 narrower than the card, 60 at each side, which leaves room for the close
  // button in the top right corner. A card of 680 gets a title box of 560.
  engine::Image* card = box(root, name, Place::centre(Vec2(0, 0), size), kPanel);
  engine::Text* t = label(&card->object(), "Title", at(Vec2(0.5f, 1), Vec2(0, -46), Vec2(size.x - 120, 56)), title, 42,
                          kAmber, engine::TextAnchor::MiddleCenter, true);
  // Callers whose title changes later ask for the label through titleText; the others leave it
  // null and nothing is written.
  if (titleText) *titleText = t;
  return &card->object();
}

engine::Button* closeButton(Object* card, const char* name = "btnClose") {
  return iconButton(card, name, at(Vec2(1, 1), Vec2(-40, -40), Vec2(64, 64)), kit::icon(Icon::Close), kGrey);
}

// A full-screen dim root under a canvas (created under it, not at the world's top).
Object* dimRoot(engine::World& w, Object* canvas, const char* name) {
  // popUpRoot makes the root outside the canvas, so it is moved under it and then told to fill it
  // again, because its rectangle has to be worked out against the new parent. The root comes back
  // still switched on: a builder fills it and then hides it, or leaves that to AddPanelInOut.
  Object* root = popUpRoot(w, name);
  root->setParent(canvas, false);
  ui::apply(ui::rectOf(root), Place::fill());
  return root;
}

// A coin burst over a counter: a few coins that show for a second.
Object* coinBurst(Object* parent, const char* name, Vec2 where) {
  // The 10x10 node draws nothing itself; it is the point the six coins are spread around, at
  // offsets of up to 60 units sideways and 40 upward. Moving this one node moves the whole burst.
  Object* burst = &ui::makeNode(parent, name, Place::centre(where, Vec2(10, 10)))->object();
  const Vec2 spots[6] = {{-60, 18}, {-24, 34}, {14, 26}, {46, 40}, {-40, -22}, {30, -18}};
  for (int i = 0; i < 6; ++i)
    noTouch(picture(burst, "Coin" + std::to_string(i), Place::centre(spots[i], Vec2(30, 30)), kit::icon(Icon::Coin), kAmber));
  burst->add<CoinPartic>();
  // Starts switched off, so the coins stay unseen until the owner of the returned object activates
  // it.
  burst->setActive(false);
  return burst;
}

}  // namespace

Object* canvas(engine::World& w, const char* name, int sortOrder) {
  // The width-or-height match is worked out once from the screen size at the moment of the call; a
  // later change of screen size is not followed here. The 854x480 aspect, about 1.779, is almost
  // that of the 1280x720 reference, about 1.778, so the positions in the builders can be read as
  // units of a 1280x720 screen.
  float match = AspectMatchValue(static_cast<float>(engine::Device::screenWidth()),
                                 static_cast<float>(engine::Device::screenHeight()), kAspect854x480);
  return &ui::makeCanvas(w, name, Vec2(1280, 720), match, sortOrder)->object();
}

// ---------------------------------------------------------------- the title

MenuViewPresenter* buildTitleMenu(engine::World&, Object* canvasObj) {
  // The menu component sits on the holder, with the menu and the loading cover as separate
  // children. Hiding MenuView therefore hides neither the cover nor the component.
  Object* holder = &ui::makeNode(canvasObj, "Menu", Place::fill())->object();
  Object* root = &ui::makeNode(holder, "MenuView", Place::fill())->object();
  // A dark fade behind the left-hand column keeps the text readable over the 3D view.
  engine::Image* shade = picture(root, "Shade", Place{Vec2(0, 0), Vec2(0, 1), Vec2(0, 0.5f), Vec2(0), Vec2(900, 0)},
                                 art::sideShade());
  noTouch(shade);
  label(root, "txtTitle", at(Vec2(0, 1), Vec2(330, -120), Vec2(560, 110)), "HIGHWAY", 104, kAmber,
        engine::TextAnchor::MiddleLeft, true, true);
  label(root, "txtSubtitle", at(Vec2(0, 1), Vec2(330, -196), Vec2(560, 40)), "Endless traffic. Top speed. One more run.",
        26, kCaption, engine::TextAnchor::MiddleLeft, false, true);

  auto* menu = holder->add<MenuViewPresenter>();
  menu->UIGameObject = root;
  // All of it clear of the bottom strip, where the quit question's banner shows.
  menu->btnPlay = textButton(root, "btnPlay", at(Vec2(0, 0), Vec2(250, 280), Vec2(400, 110)), "PLAY", kGreen, 52);
  // The icon is a child of the button and takes no touches, so a tap on it still lands on PLAY.
  noTouch(picture(&menu->btnPlay->object(), "Icon", at(Vec2(0, 0.5f), Vec2(62, 0), Vec2(60, 60)), kit::icon(Icon::Play)));
  // MORE and QUIT together fill the width of PLAY: PLAY runs from 50 to 450, MORE from 52 to 248
  // and QUIT from 254 to 450. Changing the width of one means moving the others to keep the
  // column's edges straight.
  menu->btnMore = textButton(root, "btnMore", at(Vec2(0, 0), Vec2(150, 164), Vec2(196, 72)), "MORE", kBlue, 28);
  menu->btnExit = textButton(root, "btnExit", at(Vec2(0, 0), Vec2(352, 164), Vec2(196, 72)), "QUIT", kRed, 28);
  takesFocus(menu->btnPlay);
  // On Android the label still exists but is empty, so a lookup by name finds it on every
  // platform.
  label(root, "txtKeys", at(Vec2(0, 0), Vec2(250, 108), Vec2(420, 30)),
        engine::Device::isAndroid() ? "" : "Enter: play    Esc: quit", 20, kCaption, engine::TextAnchor::MiddleCenter);

  // The cover while the garage loads.
  engine::Image* cover = ui::makeImage(holder, "LoadingCover", Place::fill(), Vec4(0.03f, 0.04f, 0.06f, 0.96f));
  label(&cover->object(), "txtLoading", Place::centre(Vec2(0, 0), Vec2(600, 80)), "LOADING GARAGE...", 44, kAmber,
        engine::TextAnchor::MiddleCenter, true);
  // The cover is created after MenuView, so as a later sibling it draws over the whole menu once
  // it is switched on. It is handed over through the field go.
  cover->object().setActive(false);
  menu->go = &cover->object();
  return menu;
}

ShareViewPresenter* buildShareScreen(engine::World& w, Object* canvasObj) {
  // One screen with two faces, "more games" and "quit", which share the card, the title label and
  // the close button. Whoever opens it must pick a face: switch _objMore and _objQuit, set the
  // title, and show or hide the yes and no buttons, which belong to neither face.
  Object* holder = &ui::makeNode(canvasObj, "Share", Place::fill())->object();
  Object* root = dimRoot(w, holder, "ShareView");
  engine::Text* title = nullptr;
  Object* card = dialogCard(root, "ShareCard", Vec2(680, 420), "QUIT", &title);
  auto* share = holder->add<ShareViewPresenter>();
  share->UIGameObject = root;
  share->txtTitle = title;
  share->btnClose = closeButton(card);

  // "MORE": two tiles for other games of the studio.
  Object* more = &ui::makeNode(card, "_objMore", Place::fill(Vec4(30, 40, 30, 100)))->object();
  label(more, "Body", at(Vec2(0.5f, 1), Vec2(0, -20), Vec2(560, 36)), "More games from the same garage:", 26, kCaption);
  const auto icons = art::promoIcons();
  share->btnGame1 = textButton(more, "btnGame1", at(Vec2(0.5f, 0), Vec2(-140, 110), Vec2(250, 170)), "", kTile);
  share->btnGame2 = textButton(more, "btnGame2", at(Vec2(0.5f, 0), Vec2(140, 110), Vec2(250, 170)), "", kTile);
  // The counter pairs each button with its picture and caption: 0 is the left tile and 1 the
  // right. Adding a tile needs a third icon in promoIcons and a caption choice that knows more
  // than two cases.
  int i = 0;
  for (engine::Button* b : {share->btnGame1, share->btnGame2}) {
    noTouch(picture(&b->object(), "Picture", Place::centre(Vec2(0, 14), Vec2(120, 120)), icons[static_cast<size_t>(i)]));
    label(&b->object(), "Caption", at(Vec2(0.5f, 0), Vec2(0, 20), Vec2(230, 28)), i == 0 ? "DUNE RALLY" : "ICE ROAD", 22,
          kWhite, engine::TextAnchor::MiddleCenter, true);
    ++i;
  }
  // Only the "more" face is hidden here, so the starting state is the quit question, in line with
  // the card's first title.
  more->setActive(false);

  // "QUIT": the question; yes and no sit on the card so both faces can show or hide them.
  Object* quit = &ui::makeNode(card, "_objQuit", Place::fill(Vec4(30, 120, 30, 100)))->object();
  // The margin of 120 in the face around this text keeps it above the yes and no buttons, which
  // reach 64 + 40 = 104 units up the card.
  engine::Text* q = label(quit, "Body", Place::fill(), "Leave the game? Your coins and cars are saved.", 30, kWhite);
  q->setHorizontalOverflow(engine::Text::HorizontalOverflow::Wrap);
  share->btnNo = textButton(card, "btnNo", at(Vec2(0.5f, 0), Vec2(-140, 64), Vec2(250, 80)), "STAY", kGrey, 32);
  share->btnYes = textButton(card, "btnYes", at(Vec2(0.5f, 0), Vec2(140, 64), Vec2(250, 80)), "QUIT", kRed, 32);
  takesFocus(share->btnYes);  // what Enter presses
  share->_objMore = more;
  share->_objQuit = quit;
  root->setActive(false);
  return share;
}

// ---------------------------------------------------------------- garage pages

Page buildPage(engine::World&, Object* parent, const char* name, bool shown) {
  // Two nested nodes, because AddPanelInOut takes the panel and its content separately. A page's
  // widgets belong under content; something placed directly under the panel would not be part of
  // what is passed as the content. The shown flag goes to the same call and sets how the page
  // starts.
  Object* panel = &ui::makeNode(parent, name, Place::fill())->object();
  Object* content = &ui::makeNode(panel, "Content", Place::fill())->object();
  AddPanelInOut(panel, content, shown);
  return {panel, content};
}

TopPanelManager* buildTopBar(engine::World& w, Object* canvasObj, const std::vector<Object*>& pages,
                             MessageWindow* messageWindow) {
  (void)w;
  Object* holder = &ui::makeNode(canvasObj, "Top", Place::fill())->object();
  // The bar is pushed 6 units past the top edge, so 78 of its 84 units are on screen. Children
  // anchored to its middle therefore sit 42 - 6 = 36 units below the top of the canvas.
  engine::Image* bar = box(holder, "TopBar", strip(true, 6, 84), kBar);
  Object* root = &bar->object();
  auto* top = holder->add<TopPanelManager>();
  top->UIGameObject = root;
  // The page list is copied as it is given, so its order is the caller's to keep; the tab buttons
  // below are collected in a list of their own.
  top->panels = pages;
  top->messageWindow = messageWindow;

  top->_btnBack = iconButton(root, "_btnBack", at(Vec2(0, 0.5f), Vec2(52, 0), Vec2(64, 64)), kit::icon(Icon::Back), kRow);

  // The two tabs: child 0 the label, child 1 the highlight under it.
  auto tab = [&](const char* name, const char* text, float x) {
    // textButton has to create the label before the highlight is added, since the tab's children
    // are told apart by index. Putting another child in between would shift the highlight away
    // from index 1.
    engine::Button* b = textButton(root, name, at(Vec2(0, 0.5f), Vec2(x, 0), Vec2(190, 64)), text, kTab, 28);
    engine::Image* mark = box(&b->object(), "Highlight", strip(false, 4, 8), kAmber);
    // strip gives a highlight as wide as the tab; -40 shortens it by 20 at each end, so a tab 190
    // wide has a mark of 150.
    mark->rectTransform()->setSizeDelta(Vec2(-40, 8));
    noTouch(mark);
    // Filled in the order of the calls below: HOME is index 0 and GARAGE index 1. Swapping the two
    // calls swaps the indices.
    top->buttons.push_back(&b->object());
    return b;
  };
  top->_btnPlay = tab("_btnPlay", "HOME", 200);
  top->_btnGarage = tab("_btnGarage", "GARAGE", 400);

  top->_textPlayName = label(root, "_textPlayName", at(Vec2(0.5f, 0.5f), Vec2(40, 0), Vec2(260, 40)), "Guest", 24, kCaption,
                             engine::TextAnchor::MiddleCenter, true);

  // Keys (the key button opens the lucky wheel) and coins (the "+" offers free coins).
  engine::Button* keys = textButton(root, "_btnKkey", at(Vec2(1, 0.5f), Vec2(-418, 0), Vec2(170, 60)), "", kRow);
  // The key counter spans 503 to 333 units from the right edge and the coin counter 315 to 25, so
  // 18 units separate them. Widening either one for longer numbers uses up that gap first.
  noTouch(picture(&keys->object(), "Icon", at(Vec2(0, 0.5f), Vec2(34, 0), Vec2(44, 44)), kit::icon(Icon::Key), kAmber));
  top->_textTickets = label(&keys->object(), "_textTickets", at(Vec2(1, 0.5f), Vec2(-58, 0), Vec2(100, 44)), "0", 30, kWhite,
                            engine::TextAnchor::MiddleRight, true);
  top->_btnKkey = keys;
  engine::Image* coins = box(root, "Coins", at(Vec2(1, 0.5f), Vec2(-170, 0), Vec2(290, 60)), kRow);
  noTouch(coins);
  noTouch(picture(&coins->object(), "Icon", at(Vec2(0, 0.5f), Vec2(34, 0), Vec2(44, 44)), kit::icon(Icon::Coin), kAmber));
  top->_textcoin = label(&coins->object(), "_textcoin", at(Vec2(1, 0.5f), Vec2(-145, 0), Vec2(170, 44)), "0", 30, kWhite,
                         engine::TextAnchor::MiddleRight, true);
  top->_btnMm = iconButton(&coins->object(), "_btnMm", at(Vec2(1, 0.5f), Vec2(-30, 0), Vec2(48, 48)), kit::icon(Icon::Plus),
                           kGreen, 0.55f);
  // The burst hangs on the holder rather than on the bar, after it in sibling order, so the coins
  // draw over the bar and are not tied to the bar's own root.
  top->goldCoinsPF = coinBurst(holder, "goldCoinsPF", Vec2(0, 0));
  // coinBurst can only place its node relative to the parent's centre, so the position is replaced
  // at once by one tied to the top right corner. At 250 units from the right edge it falls on the
  // coin counter.
  ui::apply(ui::rectOf(top->goldCoinsPF), at(Vec2(1, 1), Vec2(-250, -60), Vec2(10, 10)));
  return top;
}

GargaeMainView* buildHomePage(engine::World& w, Object* parent, SignPanel* sign, Bonus* wheel) {
  (void)w;
  Object* holder = &ui::makeNode(parent, "Home", Place::fill())->object();
  Object* root = &ui::makeNode(holder, "HomeView", Place::fill())->object();
  engine::Image* shade = picture(root, "Shade", Place{Vec2(0, 0), Vec2(0, 1), Vec2(0, 0.5f), Vec2(0), Vec2(700, 0)},
                                 art::sideShade());
  noTouch(shade);
  auto* home = holder->add<GargaeMainView>();
  home->UIGameObject = root;
  home->sign = sign;
  // The wheel is optional: without one the field is null. With one, its UiGameObject is read right
  // here, so the wheel must be completely built before this page.
  home->_objBonus = wheel ? wheel->UiGameObject : nullptr;

  home->_textTitle = label(root, "_textTitle", at(Vec2(0, 1), Vec2(250, -136), Vec2(440, 60)), "GARAGE", 52, kAmber,
                           engine::TextAnchor::MiddleLeft, true, true);
  home->_textWelcome = label(root, "_textWelcome", at(Vec2(0, 1), Vec2(250, -184), Vec2(440, 32)),
                             "Race, earn coins, come back every day.", 22, kCaption, engine::TextAnchor::MiddleLeft, false,
                             true);

  // The tiles: two columns, three rows, all above the bottom strip where the banner of the
  // settings, the daily reward and the quit question shows.
  const Vec2 size(200, 124);
  // Columns are 216 apart (200 wide plus a gap of 16) and rows 136 apart (124 high plus 12). For
  // the last tile, place(1, 2), the centre is at x 346 and 546 below the top; its lower edge is at
  // 608, which leaves 112 of the 720 units free at the bottom. A fourth row would not fit.
  auto place = [&](int col, int row) { return at(Vec2(0, 1), Vec2(130 + col * 216.0f, -274 - row * 136.0f), size); };
  home->_btnSign = tile(root, "_btnSign", place(0, 0), Icon::Calendar, "DAILY REWARD", kGreen);
  home->_btnWheel = tile(root, "_btnWheel", place(1, 0), Icon::Wheel, "LUCKY WHEEL", kPurple);
  home->_btnRank = tile(root, "_btnRank", place(0, 1), Icon::Trophy, "LEADERBOARDS", kBlue);
  home->_btnFreecoin = tile(root, "_btnFreecoin", place(1, 1), Icon::Video, "FREE COINS", Vec4(0.78f, 0.5f, 0.08f, 1));
  home->_btnSetting = tile(root, "_btnSetting", place(0, 2), Icon::Gear, "SETTINGS", kGrey);
  // The way on to the cars and the race: the garage tab's step, as a tile.
  engine::Button* drive = tile(root, "btnGoRace", place(1, 2), Icon::Car, "CARS & RACE", kRed);
  // The top bar is looked up at the moment of the tap instead of being captured, because it is
  // made by a separate builder that takes the finished pages. When there is no top bar the tap
  // does nothing.
  drive->onClick.addListener([] {
    if (TopPanelManager::Instance) TopPanelManager::Instance->OnBtnGarageClick();
  });
  takesFocus(drive);

  // The player's own leaderboard scores, top right.
  engine::Image* scores = box(root, "Scores", at(Vec2(1, 1), Vec2(-190, -210), Vec2(330, 200)), kTile);
  Object* s = &scores->object();
  noTouch(scores);
  label(s, "Caption", at(Vec2(0.5f, 1), Vec2(0, -28), Vec2(300, 32)), "YOUR LEADERBOARDS", 22, kAmber,
        engine::TextAnchor::MiddleCenter, true);
  // Makes a caption on the left and a value on the right, and returns only the value label, which
  // is the one that gets rewritten. The caption's name has a suffix so that a lookup of the plain
  // name finds the value. A dash stands there until a score is written.
  auto row = [&](const char* caption, const char* name, float y) {
    label(s, (std::string(name) + "Caption").c_str(), at(Vec2(0, 1), Vec2(96, y), Vec2(160, 34)), caption, 22, kCaption,
          engine::TextAnchor::MiddleLeft);
    return label(s, name, at(Vec2(1, 1), Vec2(-90, y), Vec2(150, 34)), "-", 26, kWhite, engine::TextAnchor::MiddleRight, true);
  };
  home->_textLeve1 = row("One way", "_textLeve1", -76);
  home->_textLeve2 = row("Two way", "_textLeve2", -118);
  home->_textCoinking = row("Coin king", "_textCoinking", -160);

  // More games: a strip of four tiles that scrolls by itself, and its bar.
  engine::ScrollRect* view =
      ui::makeScrollView(root, "MoreGames", at(Vec2(1, 0), Vec2(-300, 182), Vec2(560, 120)), Vec2(1040, 120), false);
  // The content is 1040 wide, four tiles at a pitch of 260, behind a window of 560, which leaves
  // 480 units of travel. Clamped movement stops the strip at its ends instead of letting it spring
  // past them.
  view->setHorizontal(true);
  view->setVertical(false);
  view->setMovementType(engine::ScrollRect::Movement::Clamped);
  Object* content = &view->content()->object();
  const auto banners = art::promoBanners();
  const char* names[4] = {"_btnGame01", "_btnGame02", "_btnGame03", "_btnGame04"};
  engine::Button* games[4];
  // Tiles are centred at 130, 390, 650 and 910, each 250 wide with a gap of 10. The banners
  // alternate through i % 2, so tiles 0 and 2 show the same picture, as do 1 and 3. A further tile
  // needs a wider content above as well.
  for (int i = 0; i < 4; ++i) {
    games[i] = textButton(content, names[i], at(Vec2(0, 1), Vec2(130 + i * 260.0f, -60), Vec2(250, 110)), "", kTile);
    noTouch(picture(&games[i]->object(), "Picture", Place::fill(Vec4(4)), banners[static_cast<size_t>(i % 2)]));
  }
  home->_btnGame01 = games[0];
  home->_btnGame02 = games[1];
  home->_btnGame03 = games[2];
  home->_btnGame04 = games[3];
  engine::Scrollbar* bar = ui::makeScrollbar(root, "_objScrollbar", at(Vec2(1, 0), Vec2(-300, 112), Vec2(560, 12)),
                                             engine::Scrollbar::Direction::LeftToRight);
  // The bar is tied to the scroll view, so that moving either moves the other, and is also given
  // to the page component, which can then drive the strip through it.
  view->setHorizontalScrollbar(bar);
  home->_objScrollbar = bar;
  label(root, "MoreCaption", at(Vec2(1, 0), Vec2(-300, 264), Vec2(560, 30)), "MORE GAMES", 22, kCaption,
        engine::TextAnchor::MiddleLeft, true);
  return home;
}

CarTopUI* buildCarTopUI(engine::World&, Object* parent) {
  Object* holder = &ui::makeNode(parent, "CarTop", Place::fill())->object();
  // Starts 96 units below the top, under the 78 visible units of the top bar, with a gap of 18
  // between them. Making the top bar taller means moving this one down too.
  Object* root = &ui::makeNode(holder, "CarTopUI", strip(true, -96, 70))->object();
  root->add<engine::CanvasGroup>();
  auto* bar = holder->add<CarTopUI>();
  bar->UIGameObject = root;
  // The sub-tabs: child 0 the highlight, child 1 the icon, then the label.
  auto sub = [&](const char* name, const char* text, Icon icon, float x) {
    // The button is put together by hand because the highlight must be child 0, drawn behind the
    // icon and text; textButton would put its label there first. The component added by hand does
    // not know its picture, so setTargetGraphic names the one that shows the pressed state.
    engine::Image* look = box(root, name, at(Vec2(0, 0.5f), Vec2(x, 0), Vec2(170, 60)), kTab);
    auto* b = look->object().add<engine::Button>();
    b->setTargetGraphic(look);
    // A negative margin makes the highlight larger than the tab by 3 units on each side, 176 by 66
    // around a tab of 170 by 60, which shows as a rim.
    engine::Image* mark = box(&look->object(), "Highlight", Place::fill(Vec4(-3)), kAmber);
    mark->setColor(Vec4(kAmber.r, kAmber.g, kAmber.b, 0.35f));
    noTouch(mark);
    noTouch(picture(&look->object(), "Icon", at(Vec2(0, 0.5f), Vec2(36, 0), Vec2(40, 40)), kit::icon(icon)));
    label(&look->object(), "Text", at(Vec2(0, 0.5f), Vec2(108, 0), Vec2(100, 40)), text, 24, kWhite,
          engine::TextAnchor::MiddleCenter, true);
    // Same order as the calls below: CAR is index 0, MAP 1 and MODE 2.
    bar->buttons.push_back(&look->object());
    return b;
  };
  bar->_btnGarage = sub("_btnGarage", "CAR", Icon::Car, 110);
  bar->_btnMap = sub("_btnMap", "MAP", Icon::Map, 290);
  bar->_btnModel = sub("_btnModel", "MODE", Icon::Flag, 470);
  root->setActive(false);
  return bar;
}

// ---------------------------------------------------------------- dialogs

SignPanel* buildSignPanel(engine::World& w, Object* canvasObj) {
  Object* holder = &ui::makeNode(canvasObj, "Sign", Place::fill())->object();
  // Sign is added before SignPanel, so it is already on the object when the panel component
  // arrives. Both live on the holder and are untouched when the dialog's root is hidden.
  holder->add<Sign>();
  auto* panel = holder->add<SignPanel>();
  Object* root = dimRoot(w, holder, "SignPanel");
  panel->root = root;
  Object* card = dialogCard(root, "SignCard", Vec2(1120, 500), "DAILY REWARDS");
  label(card, "Body", at(Vec2(0.5f, 1), Vec2(0, -92), Vec2(900, 30)), "Come back every day: one reward a day, seven in all.",
        24, kCaption);
  panel->btnClose = closeButton(card);
  const auto& rewards = Sign::Rewards();
  // The day cards are laid out for seven rewards: centres run from -456 to -456 + 6 * 152 = 456,
  // symmetric about the middle of the 1120-wide card. Another RewardCount would need a new start,
  // a new pitch and a new sentence in the text above.
  for (int i = 0; i < Sign::RewardCount; ++i) {
    const Sign::Reward& r = rewards[static_cast<size_t>(i)];
    const bool last = i == Sign::RewardCount - 1;
    engine::Image* day = box(card, "Day" + std::to_string(i + 1), at(Vec2(0.5f, 0.5f), Vec2(-456 + i * 152.0f, 10), Vec2(140, 220)),
                             last ? Vec4(0.3f, 0.24f, 0.08f, 1) : kRow);
    noTouch(day);
    Object* d = &day->object();
    label(d, "Caption", at(Vec2(0.5f, 1), Vec2(0, -26), Vec2(130, 30)), "DAY " + std::to_string(i + 1), 24, kAmber,
          engine::TextAnchor::MiddleCenter, true);
    // A car wins over keys and keys win over coins, here and in the amount below, so the two must
    // keep the same order. A reward holding 3 keys and 500 coins, for example, would show the key
    // and read "3 keys".
    Icon icon = r.unlocksCar ? Icon::Car : r.keys ? Icon::Key : Icon::Coin;
    noTouch(picture(d, "Icon", Place::centre(Vec2(0, 8), Vec2(76, 76)), kit::icon(icon), r.unlocksCar ? kWhite : kAmber));
    std::string amount = r.unlocksCar ? "NEW CAR" : r.keys ? std::to_string(r.keys) + " keys" : std::to_string(r.coins);
    label(d, "Amount", at(Vec2(0.5f, 0), Vec2(0, 34), Vec2(130, 30)), amount, 24, kWhite, engine::TextAnchor::MiddleCenter, true);
    // Claimed: a green check over the card; locked: the card dimmed behind a padlock.
    engine::Image* locked = ui::makeImage(d, "Locked", Place::fill(), Vec4(0, 0, 0, 0.55f));
    noTouch(locked);
    noTouch(picture(&locked->object(), "Lock", at(Vec2(1, 1), Vec2(-26, -60), Vec2(34, 34)), kit::icon(Icon::Lock), kCaption));
    engine::Image* claimed = ui::makeImage(d, "Geted", Place::fill(), Vec4(0.05f, 0.3f, 0.12f, 0.7f));
    noTouch(claimed);
    noTouch(picture(&claimed->object(), "Check", Place::centre(Vec2(0, 8), Vec2(90, 90)), kit::icon(Icon::Check), kGreen));
    // The slot index is the zero-based day, so the card named Day1 is at index 0. Neither overlay
    // is switched off here; these two arrays are how the panel reaches them to match each day's
    // state. The claimed overlay is created second and covers the locked one where both are on.
    panel->Locked[static_cast<size_t>(i)] = locked;
    panel->Geteds[static_cast<size_t>(i)] = claimed;
  }
  panel->btnSign = textButton(card, "btnSign", at(Vec2(0.5f, 0), Vec2(0, 62), Vec2(320, 80)), "CLAIM", kGreen, 36);
  takesFocus(panel->btnSign);
  root->setActive(false);
  return panel;
}

Bonus* buildLuckyWheel(engine::World& w, Object* canvasObj) {
  // The component sits on the panel itself, unlike in the other dialogs, so switching the panel
  // off switches Bonus off too.
  Object* panelObj = dimRoot(w, canvasObj, "BonusPanel");
  // Counts on popUpRoot having put an Image on the root; this only replaces its colour.
  panelObj->get<engine::Image>()->setColor(Vec4(0, 0, 0, 0.72f));
  panelObj->add<engine::CanvasGroup>();
  auto* wheel = panelObj->add<Bonus>();
  wheel->UiGameObject = panelObj;
  // Passing false makes the panel start closed, which is why there is no setActive(false) at the
  // end as in the other dialogs. The null content means that there is no separate inner part to
  // move.
  AddPanelInOut(panelObj, nullptr, false, PanelMotion{0, 0.25f, 0.2f});

  // The disc on the left; the prizes ride on it, upright toward the rim.
  const float size = 500;
  engine::Image* disc = picture(panelObj, "Disc", at(Vec2(0.5f, 0.5f), Vec2(-230, -20), Vec2(size, size)), art::wheelDisc());
  noTouch(disc);
  for (int i = 0; i < 8; ++i) {
    const Bonus::Prize& p = Bonus::Prizes()[static_cast<size_t>(i)];
    // Prizes run clockwise from the top in steps of 45 degrees. Index 0 is at 90 degrees, position
    // (0, 188); index 2 is at 0 degrees, position (188, 0), on the right; index 4 is at the
    // bottom. The index into Prizes is also the one into imgBonus, so a spin that lands on prize i
    // has to stop i * 45 degrees clockwise from the top.
    const float deg = 90.0f - 45.0f * i;
    const Vec2 at2 = Vec2(std::cos(deg * engine::kDeg2Rad), std::sin(deg * engine::kDeg2Rad)) * 188.0f;
    engine::Image* prize = picture(&disc->object(), "Prize" + std::to_string(i), Place::centre(at2, Vec2(66, 66)),
                                   kit::icon(p.keys ? Icon::Key : Icon::Coin), p.keys ? Vec4(0.85f, 0.95f, 1, 1) : kAmber);
    noTouch(prize);
    // Turns each picture so its top points to the rim: index 2 gets 0 - 90 = -90 degrees. The
    // label's offset of -62 is in the turned frame, so the amount lands nearer the centre, about
    // 126 units from it.
    prize->object().setLocalEulerAngles(Vec3(0, 0, deg - 90));
    label(&prize->object(), "Amount", Place::centre(Vec2(0, -62), Vec2(86, 28)), p.amount, 21, kWhite,
          engine::TextAnchor::MiddleCenter, true, true);
    wheel->imgBonus[static_cast<size_t>(i)] = prize;
  }
  engine::Image* pointer = picture(panelObj, "check", at(Vec2(0.5f, 0.5f), Vec2(-230, -20 + 20), Vec2(120, 160)),
                                   art::wheelPointer());
  // The hub sits at (60, 60) of the picture: pivot there, on the disc's centre.
  pointer->rectTransform()->setPivot(Vec2(0.5f, 60.0f / 160.0f));
  // The position refers to the pivot, so once the pivot has moved from the middle (80 up the
  // picture) to the hub (60 up), the old y of 0 would put the hub 20 too high. Setting -20 brings
  // it back onto the disc's centre, and turning the pointer then keeps the hub in place.
  pointer->rectTransform()->setAnchoredPosition(Vec2(-230, -20));
  noTouch(pointer);
  wheel->check = pointer;
  noTouch(picture(panelObj, "Marker", at(Vec2(0.5f, 0.5f), Vec2(-230, -20 + size * 0.5f + 6), Vec2(60, 60)), art::wheelMarker()));

  // The card on the right.
  engine::Image* card = box(panelObj, "BonusCard", at(Vec2(0.5f, 0.5f), Vec2(300, -20), Vec2(460, 480)), kPanel);
  Object* c = &card->object();
  label(c, "Title", at(Vec2(0.5f, 1), Vec2(-24, -50), Vec2(360, 56)), "LUCKY WHEEL", 38, kAmber,
        engine::TextAnchor::MiddleCenter, true);
  engine::Text* body = label(c, "Body", at(Vec2(0.5f, 1), Vec2(0, -140), Vec2(380, 100)),
                             "Spin for up to 5000 coins or 15 keys. One spin costs 2000 coins.", 24, kCaption);
  body->setHorizontalOverflow(engine::Text::HorizontalOverflow::Wrap);
  // The price here and the figures in the text above are fixed strings, not read from the prize
  // table or from the price Bonus charges. A change to the rules has to be repeated in both.
  wheel->btnStart = textButton(c, "btnStart", at(Vec2(0.5f, 0), Vec2(0, 200), Vec2(340, 90)), "SPIN  2000", kGreen, 36);
  takesFocus(wheel->btnStart);
  noTouch(picture(&wheel->btnStart->object(), "Coin", at(Vec2(1, 0.5f), Vec2(-40, 0), Vec2(40, 40)), kit::icon(Icon::Coin), kAmber));
  wheel->btnFreeChance = textButton(c, "btnFreeChance", at(Vec2(0.5f, 0), Vec2(0, 90), Vec2(340, 76)), "FREE COINS", kBlue, 30);
  noTouch(picture(&wheel->btnFreeChance->object(), "Video", at(Vec2(0, 0.5f), Vec2(40, 0), Vec2(44, 44)), kit::icon(Icon::Video)));
  wheel->btnClose = closeButton(c);
  // Only the two action buttons go in this list; the close button is left out.
  wheel->btnActives = {wheel->btnStart, wheel->btnFreeChance};
  // Fast at once, then slowing to rest at the end.
  wheel->ac = engine::AnimationCurve({{0, 0.3f, 0, 12}, {0.08f, 1, 0, 0}, {0.45f, 0.55f, -1.3f, -1.3f}, {1, 0, -0.4f, 0}});
  return wheel;
}

SetViewPresenter* buildSettings(engine::World& w, Object* canvasObj) {
  Object* holder = &ui::makeNode(canvasObj, "Settings", Place::fill())->object();
  Object* root = dimRoot(w, holder, "SetView");
  auto* set = holder->add<SetViewPresenter>();
  set->UIGameObject = root;
  engine::Image* body = box(root, "imgSet", Place::centre(Vec2(0, 44), Vec2(620, 632)), kPanel);
  Object* s = &body->object();
  label(s, "Title", at(Vec2(0.5f, 1), Vec2(0, -42), Vec2(500, 56)), "SETTINGS", 46, kAmber, engine::TextAnchor::MiddleCenter, true);
  set->btnClose = closeButton(s);
  // Eight rows, 58 apart (each 54 high), between the title and the buttons at the bottom (all
  // above the banner an advert may show at the foot of the screen).
  constexpr float kRow = 54;
  // Inside this function kRow is the row height and hides the kit's row colour of the same name,
  // so code moved in here cannot use that colour unqualified. settingToggle returns the button and
  // writes the on and off pictures through its reference arguments, which fills the presenter's
  // fields directly.
  set->btnSound = settingToggle(s, "btnSound", "Sound", -104, set->imgonsound, set->imgoffsound, kRow);
  set->btnMirrors = settingToggle(s, "btnMirrors", "Mirrors", -162, set->imgonmirrors, set->imgoffmirrors, kRow);
  // The ghost of the best run (Timer and One modes).
  set->btnGhost =
      settingToggle(s, "btnGhost", "Ghost of the best run", -220, set->imgonghost, set->imgoffghost, kRow);
  label(s, "ControlCaption", at(Vec2(0.5f, 1), Vec2(-160, -278), Vec2(200, 40)), "Controls", 28, kWhite,
        engine::TextAnchor::MiddleLeft, true);
  // The options are taken from the name array in its order, so an option's index is the index in
  // Set::kControlNames. The camera and resolution lists work the same way with their own arrays.
  set->dropControl = ui::makeDropdown(s, "dropControl", at(Vec2(0.5f, 1), Vec2(100, -278), Vec2(320, kRow)),
                                      {Set::kControlNames.begin(), Set::kControlNames.end()}, 28);
  label(s, "CameraCaption", at(Vec2(0.5f, 1), Vec2(-160, -336), Vec2(200, 40)), "Camera", 28, kWhite,
        engine::TextAnchor::MiddleLeft, true);
  set->dropCamera = ui::makeDropdown(s, "dropCamera", at(Vec2(0.5f, 1), Vec2(100, -336), Vec2(320, kRow)),
                                     {Set::kCameraNames.begin(), Set::kCameraNames.end()}, 28);
  label(s, "ScaleCaption", at(Vec2(0.5f, 1), Vec2(-160, -452), Vec2(200, 40)), "Resolution", 28, kWhite,
        engine::TextAnchor::MiddleLeft, true);
  set->dropScale = ui::makeDropdown(s, "dropScale", at(Vec2(0.5f, 1), Vec2(100, -452), Vec2(320, kRow)),
                                    {RenderScaleSetting::kNames.begin(), RenderScaleSetting::kNames.end()}, 28);
  for (engine::Dropdown* d : {set->dropControl, set->dropCamera, set->dropScale}) {
    d->listStyle().fontSize = 26;
    // The same 52 is written out again in the height of the resolution list below, so the two must
    // change together. Four resolutions, for example, would need 208 units plus the padding at
    // both ends.
    d->listStyle().itemHeight = 52;
  }
  // Every resolution in sight at once: the list is short.
  set->dropScale->listStyle().maxHeight = 52.0f * RenderScaleSetting::kPercents.size() + 2 * set->dropScale->listStyle().padding;
  // Below the resolution: whether it drops while the frames are too slow (dynamic resolution).
  set->btnDynamic = settingToggle(s, "btnDynamicResolution", "Dynamic resolution", -510, set->imgondynamic,
                                  set->imgoffdynamic, kRow);
  // The garage's layout: switching rebuilds the garage in the other one at once.
  engine::Image *singleOn = nullptr, *singleOff = nullptr;
  // Built last but shown between Camera and Resolution, as its offset of -394 fills the gap left
  // between -336 and -452. Its two pictures are locals, not presenter fields, because their state
  // is set once below and a switch rebuilds the scene.
  engine::Button* layout =
      settingToggle(s, "btnGarageLayout", "Single-screen garage", -394, singleOn, singleOff, kRow);
  const bool single = GarageLayoutChoice::Current() == GarageLayout::SingleScreen;
  singleOn->object().setActive(single);
  singleOff->object().setActive(!single);
  // The layout in use is captured by value when the dialog is built, and a tap stores the opposite
  // one: a single-screen garage stores Tabbed, and a tabbed one stores SingleScreen.
  layout->onClick.addListener([layout, single] {
    if (SoundManager::Instance) SoundManager::Instance->PlayAudio(MusicName::ButtonClick);
    // The override is emptied before the new choice is stored, so that it cannot go on standing in
    // for the stored value.
    GarageLayoutChoice::Override(std::nullopt);
    GarageLayoutChoice::Store(single ? GarageLayout::Tabbed : GarageLayout::SingleScreen);
    AdsManager::HideBanner();  // the settings' banner does not follow into the rebuilt garage
    engine::World& world = layout->world();
    // Reloads only when the garage is the active scene; elsewhere the choice is just stored. Keep
    // this as the last step, since the button and the dialog belong to the scene being replaced.
    if (world.activeScene() == "Garage") world.loadScene("Garage");
  });
  set->btnEixt = textButton(s, "btnEixt", at(Vec2(0.5f, 0), Vec2(-140, 48), Vec2(250, 66)), "QUIT GAME", kRed, 28);
  engine::Button* done = textButton(s, "btnDone", at(Vec2(0.5f, 0), Vec2(140, 48), Vec2(250, 66)), "DONE", kBlue, 30);
  // DONE has no field in the presenter, so its action is attached here. It closes through
  // HidePanel, leaving the presenter in charge of how the dialog goes away.
  done->onClick.addListener([set] { set->HidePanel(); });
  takesFocus(done);
  root->setActive(false);
  return set;
}

MessageWindow* buildMessageWindow(engine::World&, Object* canvasObj) {
  // Holds two independent messages, the toast and the free-coins offer, under one window node.
  // None of them is switched off here; the component gets a pointer to each and decides what
  // shows.
  Object* holder = &ui::makeNode(canvasObj, "Message", Place::fill())->object();
  auto* mw = holder->add<MessageWindow>();
  Object* window = &ui::makeNode(holder, "MessageWindow", Place::fill())->object();
  mw->window = window;

  // The toast: a pill low in the middle that never takes a touch, wide enough for the longest
  // message on one line ("You lost the reward. ..."); a longer one wraps inside it.
  engine::Image* toast = box(window, "tusi", at(Vec2(0.5f, 0), Vec2(0, 120), Vec2(980, 84)), Vec4(0.04f, 0.05f, 0.07f, 0.9f));
  noTouch(toast);
  mw->tusi = &toast->object();
  // The text fills the pill less 24 units at each side, so one line has 980 - 48 = 932 units. It
  // starts empty and gets its words when a toast is raised.
  mw->txtMessageTuSi = label(&toast->object(), "txtMessageTuSi", Place::fill(Vec4(24, 0, 24, 0)), "", 28, kWhite,
                             engine::TextAnchor::MiddleCenter, true);
  mw->txtMessageTuSi->setHorizontalOverflow(engine::Text::HorizontalOverflow::Wrap);

  // The free-coins offer.
  engine::Image* offer = ui::makeImage(window, "tanchang", Place::fill(), kDim);
  // The dim picture behind this card fills the window and, unlike the toast, keeps taking touches,
  // so the controls behind it cannot be pressed while the offer is up. The offer is created after
  // the toast and draws over it.
  Object* card = dialogCard(&offer->object(), "OfferCard", Vec2(600, 380), "FREE COINS");
  noTouch(picture(card, "Video", at(Vec2(0.5f, 0.5f), Vec2(-150, 10), Vec2(90, 90)), kit::icon(Icon::Video), kAmber));
  mw->txtMessageTanKuang = label(card, "txtMessageTanKuang", at(Vec2(0.5f, 0.5f), Vec2(50, 10), Vec2(300, 100)),
                                 "Watch a short video for 3000 coins.", 28, kWhite);
  mw->txtMessageTanKuang->setHorizontalOverflow(engine::Text::HorizontalOverflow::Wrap);
  mw->btnCanel = textButton(card, "btnCanel", at(Vec2(0.5f, 0), Vec2(-130, 62), Vec2(230, 76)), "NO THANKS", kGrey, 28);
  mw->btnFree = textButton(card, "btnFree", at(Vec2(0.5f, 0), Vec2(130, 62), Vec2(230, 76)), "WATCH", kGreen, 32);
  takesFocus(mw->btnFree);
  mw->tanchang = &offer->object();
  return mw;
}

PopularizeViewPresenter* buildPopularize(engine::World& w, Object* canvasObj) {
  Object* holder = &ui::makeNode(canvasObj, "Popularize", Place::fill())->object();
  Object* root = dimRoot(w, holder, "PopularizeView");
  auto* promo = holder->add<PopularizeViewPresenter>();
  promo->UIGameObject = root;
  Object* card = dialogCard(root, "PromoCard", Vec2(620, 440), "TRY THIS ONE");
  promo->btnClose = closeButton(card);
  // The whole advert is one button: the banner and icon inside it take no touches, so a tap
  // anywhere on them counts as a tap on btnGame3. The banner is added first so that the icon draws
  // on top of it.
  promo->btnGame3 = textButton(card, "btnGame3", at(Vec2(0.5f, 0.5f), Vec2(0, -30), Vec2(500, 260)), "", kTile);
  promo->TGXc = picture(&promo->btnGame3->object(), "TGXc", Place::fill(Vec4(6, 6, 6, 6)), art::promoBanners()[0]);
  noTouch(promo->TGXc);
  promo->TGIcon = picture(&promo->btnGame3->object(), "TGIcon", at(Vec2(0, 0), Vec2(60, 60), Vec2(96, 96)), art::promoIcons()[0]);
  noTouch(promo->TGIcon);
  // The two pictures start with entry 0 of each list, and the full lists are kept so that another
  // game can be shown later. An icon and a banner belong together by index, so both lists need the
  // same order.
  promo->icons = art::promoIcons();
  promo->xcs = art::promoBanners();
  root->setActive(false);
  return promo;
}

}  // namespace game::garage_screens
