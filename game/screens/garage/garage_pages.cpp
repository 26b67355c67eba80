/*
 * Builds the object trees of the car page, the map page and the single-screen garage, and stores
 * pointers to the widgets in the components that drive them. A page's component sits on a holder
 * object apart from the page, while the widgets hang under a root that the component knows as
 * UIGameObject. Both garages share the car widgets through CarPage, so a change there shows in
 * both. Siblings created later lie above earlier ones, which makes the order of creation part of
 * the layout. Full-screen covers get canvases of their own, sorted by number.
 */
#include "game/screens/garage/garage_pages.h"

#include <array>
#include <string>

#include "engine/core/world.h"
#include "engine/ui/builder.h"
#include "engine/ui/canvas.h"
#include "game/profile/map_manager.h"
#include "game/screens/garage/car_main_view_presenter.h"
#include "game/screens/garage/cars_view_presenter.h"
#include "game/screens/garage/garage_screens.h"
#include "game/screens/garage/load_img.h"
#include "game/screens/garage/map_pictures.h"
#include "game/screens/garage/map_view_presenter.h"
#include "game/screens/race/drag_camera.h"
#include "game/ui/anim/coin_partic.h"
#include "game/ui/anim/color_ani.h"
#include "game/ui/anim/img_ani.h"
#include "game/ui/anim/map_unlock_ani.h"
#include "game/ui/anim/position_ani.h"
#include "game/ui/anim/rotation_ani.h"
#include "game/ui/anim/unlock_ani.h"
#include "game/ui/anim/up_success_ani.h"
#include "game/ui/kit.h"

namespace game {

using engine::Object;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
using kit::at;
using kit::Icon;
using kit::Place;
namespace ui = engine::ui;

namespace {

// ---------------------------------------------------------------- the garage's own colours

const Vec4 kPanelGlass{0.07f, 0.08f, 0.11f, 0.88f};
const Vec4 kTrack{0.2f, 0.22f, 0.27f, 1};
const Vec4 kCoin{1, 0.8f, 0.2f, 1};
const Vec4 kBuy{0.92f, 0.56f, 0.08f, 1};
const Vec4 kCover{0.02f, 0.03f, 0.05f, 0.72f};
// The paints on offer: the garage's swatches.
const std::array<Vec4, 8> kPaints{Vec4(0.78f, 0.08f, 0.07f, 1), Vec4(0.95f, 0.45f, 0.05f, 1), Vec4(0.96f, 0.8f, 0.1f, 1),
                                  Vec4(0.1f, 0.55f, 0.2f, 1),   Vec4(0.08f, 0.3f, 0.75f, 1), Vec4(0.45f, 0.15f, 0.6f, 1),
                                  Vec4(0.92f, 0.92f, 0.9f, 1),  Vec4(0.08f, 0.08f, 0.09f, 1)};
// The top of the page content, below the top bar (canvas units from the top).
constexpr float kTitleY = -180;

engine::Text* text(Object* parent, std::string name, const Place& place, std::string s, int size, Vec4 color = kit::kWhite,
                   engine::TextAnchor align = engine::TextAnchor::MiddleCenter, bool bold = false, bool outline = false) {
  return kit::label(parent, std::move(name), place, std::move(s), size, color, align, bold, outline);
}

Object* node(Object* parent, std::string name, const Place& place) { return &ui::makeNode(parent, std::move(name), place)->object(); }

// A layer that draws over the whole garage (covers and fades): its own canvas, sorted high.
Object* overlay(engine::World& w, Object* parent, std::string name, int sortOrder) {
  Object* o = node(parent, std::move(name), Place::fill());
  auto* c = o->add<engine::Canvas>();
  // Takes the layer out of its parent's drawing order, so the number alone places it. The covers
  // here use 880 for leaving, 900 for the fade and 910 for the loading picture, so the loading
  // picture hides the black fade beneath it.
  c->setOverrideSorting(true);
  c->setSortOrder(sortOrder);
  (void)w;
  return o;
}

// A button with an icon to the left of its label.
engine::Button* iconTextButton(Object* parent, std::string name, const Place& place, Icon icon, std::string label, Vec4 color,
                               int size = 28) {
  engine::Button* b = kit::textButton(parent, std::move(name), place, std::move(label), color, size);
  if (engine::Text* t = kit::buttonLabel(b)) {
    // Keeps the label clear of the icon. On a button 80 high the icon is centred at 40 and 44.8
    // wide, so it ends at 62.4, and the label's area starts at 64.
    ui::apply(ui::rectOf(&t->object()), Place::fill(Vec4(place.size.y * 0.8f, 0, 10, 0)));
  }
  kit::noTouch(kit::picture(&b->object(), "Icon", at(Vec2(0, 0.5f), Vec2(place.size.y * 0.5f, 0), Vec2(place.size.y * 0.56f)),
                            kit::icon(icon)));
  return b;
}

// A dark pill with a coin and the balance, and the burst of coins that plays over it.
engine::Text* coinPill(Object* parent, const Place& place, Object*& burst) {
  engine::Image* pill = kit::box(parent, "CoinPill", place, kit::kHudBox);
  kit::noTouch(pill);
  kit::noTouch(kit::picture(&pill->object(), "Coin", at(Vec2(0, 0.5f), Vec2(28, 0), Vec2(34, 34)), kit::icon(Icon::Coin), kCoin));
  engine::Text* t = text(&pill->object(), "txtPlayerCoin", at(Vec2(0, 0.5f), Vec2(54, 0), Vec2(place.size.x - 64, 40)), "0", 28,
                         kit::kWhite, engine::TextAnchor::MiddleLeft, true);
  // With the pivot on the left edge, 54 is where the text begins. In a pill 220 wide the text is
  // 156 wide and ends at 210, which leaves a margin of 10.
  ui::rectOf(&t->object())->setPivot(Vec2(0, 0.5f));
  // The burst is a sibling of the pill at the same place, not its child, so it can be switched on
  // and off while the balance stays in view. The caller receives it through the reference
  // argument.
  burst = node(parent, "goldCoinsPF", place);
  const Vec2 spots[] = {{-70, 40}, {-20, 62}, {30, 48}, {75, 70}, {5, 92}, {-55, 86}};
  for (size_t i = 0; i < std::size(spots); ++i)
    kit::noTouch(kit::picture(burst, "Coin", at(Vec2(0.5f), spots[i], Vec2(30, 30)), kit::icon(Icon::Coin), kCoin));
  // Plain text, not derived from a constant. The free coins button in the car widgets carries the
  // same figure, so the two have to be changed together.
  text(burst, "Plus", at(Vec2(0.5f), Vec2(0, 122), Vec2(200, 40)), "+3000", 30, kCoin, engine::TextAnchor::MiddleCenter, true, true);
  burst->add<CoinPartic>();
  burst->setActive(false);
  return t;
}

// A frame of four edges over its parent (the selected map or mode).
engine::Image* frame(Object* parent, std::string name, Vec4 color) {
  // The negative inset makes the frame 6 units larger than its parent on every side, so edges 6
  // thick lie just outside the parent's area instead of over its content.
  engine::Image* f = ui::makeImage(parent, std::move(name), Place::fill(Vec4(-6)), Vec4(1, 1, 1, 0));
  kit::noTouch(f);
  Object* o = &f->object();
  const float t = 6;
  // The edges are anchored to the frame's sides, so they follow when the frame is given another
  // size: the top and bottom stretch in width, the left and right in height, and the thickness
  // stays at 6.
  kit::noTouch(ui::makeImage(o, "Top", Place{Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1), Vec2(0), Vec2(0, t)}, color));
  kit::noTouch(ui::makeImage(o, "Bottom", Place{Vec2(0, 0), Vec2(1, 0), Vec2(0.5f, 0), Vec2(0), Vec2(0, t)}, color));
  kit::noTouch(ui::makeImage(o, "Left", Place{Vec2(0, 0), Vec2(0, 1), Vec2(0, 0.5f), Vec2(0), Vec2(t, 0)}, color));
  kit::noTouch(ui::makeImage(o, "Right", Place{Vec2(1, 0), Vec2(1, 1), Vec2(1, 0.5f), Vec2(0), Vec2(t, 0)}, color));
  return f;
}

// The cover shown while the garage is left for the title.
Object* leavingCover(engine::World& w, Object* parent) {
  Object* cover = overlay(w, parent, "ggo", 880);
  ui::makeImage(cover, "Dim", Place::fill(), Vec4(0.02f, 0.03f, 0.05f, 0.96f));
  text(cover, "Caption", Place::centre(Vec2(0), Vec2(600, 60)), "LOADING...", 40, kit::kCaption, engine::TextAnchor::MiddleCenter,
       true);
  engine::Image* spinner = kit::picture(cover, "Spinner", Place::centre(Vec2(0, 80), Vec2(56, 56)), kit::icon(Icon::Wheel), kit::kAmber);
  kit::noTouch(spinner);
  spinner->object().add<RotationAni>();
  // Hidden but fully built, so that showing it takes a single setActive, with the spinner already
  // in place.
  cover->setActive(false);
  return cover;
}

// ---------------------------------------------------------------- the car page's widgets

struct ValueRow {
  // Apart from caption and unit, which the player reads, the strings in a row are names for the
  // objects built from it.
  const char* rowName;
  const char* caption;
  const char* unit;
  const char* value;
  const char* bar;
  const char* badge;
  const char* button;
  const char* price;
  const char* floatName;
};

// Builds the performance panel with one row for each of the four values and fills the matching
// fields of the page. A row holds the caption, number and bar; its upgrade button and rising "+1"
// are children of the panel instead, so they can move or fade without taking the row along.
void buildValues(CarPage& page, Object* root) {
  engine::Image* data = kit::box(root, "imgData", at(Vec2(1, 0.5f), Vec2(-268, -22), Vec2(480, 404)), kPanelGlass);
  // Cuts the children off at the panel's edges, so an upgrade button that slides out does not show
  // beyond the panel.
  data->object().add<engine::RectMask2D>();
  page.imgData = data;
  Object* d = &data->object();
  text(d, "Caption", at(Vec2(0, 1), Vec2(140, -32), Vec2(240, 30)), "PERFORMANCE", 20, kit::kCaption, engine::TextAnchor::MiddleLeft,
       true);
  // The order counts: the switch at the end of the loop assigns widgets to page fields by row
  // index. A row moved here without its case would show one value under another's caption.
  const ValueRow rows[] = {
      {"SPD", "TOP SPEED", "km/h", "txtSpeed", "imgSpeed", "imgMaxSpeed", "btnUpSpeed", "txtSpeedUpCoins", "upSpeed"},
      {"ACC", "ACCELERATION", "m/s\u00B2", "txtAcc", "imgAcc", "imgMaxAcc", "btnUpAcc", "txtAccUpCoins", "upAcc"},
      {"BRAKE", "BRAKES", "m/s\u00B2", "txtBrake", "imgBrake", "imgMaxBrake", "btnUpBrake", "txtBrakeUpCoins", "upBrake"},
      {"FUEL", "NITRO", "s", "txtFuel", "imgFuel", "imgMaxFuel", "btnUpFuel", "txtFuelUpCoins", "upFuel"}};
  for (int i = 0; i < 4; ++i) {
    const ValueRow& r = rows[i];
    // Rows are 84 apart and 72 high, which leaves gaps of 12. The centres are at -98, -182, -266
    // and -350, so the last row ends at -386, inside the panel's height of 404.
    const float y = -98.0f - 84.0f * static_cast<float>(i);
    // The row covers 16 to 336 across the panel. The button at its right covers 350 to 470 of the
    // panel's 480, so the two do not touch.
    Object* row = node(d, r.rowName, at(Vec2(0, 1), Vec2(176, y), Vec2(320, 72)));
    text(row, "Caption", at(Vec2(0, 1), Vec2(90, -16), Vec2(180, 26)), r.caption, 18, kit::kCaption, engine::TextAnchor::MiddleLeft,
         true);
    engine::Text* value = text(row, r.value, at(Vec2(1, 1), Vec2(-122, -18), Vec2(120, 34)), "0", 28, kit::kWhite,
                               engine::TextAnchor::MiddleRight, true);
    text(row, "Unit", at(Vec2(1, 1), Vec2(-30, -20), Vec2(56, 26)), r.unit, 16, kit::kCaption, engine::TextAnchor::MiddleLeft);
    kit::noTouch(kit::box(row, "Track", at(Vec2(0.5f, 0), Vec2(0, 16), Vec2(310, 14)), kTrack));
    // The bar has the same place and size as the track made just before it, so the unfilled part
    // shows as the darker track. Its length is changed through the fill amount and not through its
    // size.
    engine::Image* bar = kit::picture(row, r.bar, at(Vec2(0.5f, 0), Vec2(0, 16), Vec2(310, 14)), kit::panel(), kit::kAmber);
    bar->setType(engine::Image::Type::Filled);
    bar->setFillMethod(engine::Image::FillMethod::Horizontal);
    bar->setFillOrigin(engine::Image::Left);
    kit::noTouch(bar);

    const Vec2 buttonAt(-70, y);
    // The button's own label stays empty because the coin and the price below are separate
    // children.
    engine::Button* up = kit::textButton(d, r.button, at(Vec2(1, 1), buttonAt, Vec2(120, 60)), "", kit::kGreen, 24);
    // Fades with its slide: a locked car's upgrades go out of sight, price and all.
    up->object().add<engine::CanvasGroup>();
    kit::noTouch(kit::picture(&up->object(), "Coin", at(Vec2(0, 0.5f), Vec2(24, 0), Vec2(26, 26)), kit::icon(Icon::Coin), kCoin));
    engine::Text* price = text(&up->object(), r.price, at(Vec2(0, 0.5f), Vec2(74, 0), Vec2(80, 32)), "0", 22, kit::kWhite,
                               engine::TextAnchor::MiddleCenter, true);
    // An opaque plate over the full button, added after the coin and the price so that it hides
    // both once it is switched on.
    engine::Image* badge = kit::box(&up->object(), r.badge, Place::fill(), Vec4(0.1f, 0.42f, 0.22f, 1));
    text(&badge->object(), "Text", Place::fill(), "MAX", 24, kit::kWhite, engine::TextAnchor::MiddleCenter, true);
    badge->object().setActive(false);
    engine::Text* plus = text(d, r.floatName, at(Vec2(1, 1), buttonAt, Vec2(120, 40)), "+1", 30, Vec4(0.45f, 1, 0.5f, 1),
                              engine::TextAnchor::MiddleCenter, true, true);
    auto* rise = plus->object().add<UpSuccessAni>();
    // Read after the text has been placed, since the start and end of the rise are fixed from
    // here. The end is 46 units above the start; if the layout moves the text later, both have to
    // be set again.
    rise->currentPos = plus->object().localPosition();
    rise->targetPos = rise->currentPos + Vec3(0, 46, 0);
    plus->object().setActive(false);

    // Picks the page's animation field for this row, so that the one assignment after the switch
    // serves all four rows. The default case is the fourth row, the nitro.
    UpSuccessAni** ani = nullptr;
    switch (i) {
      case 0: page.txtSpeed = value, page.imgSpeed = bar, page.imgMaxSpeed = badge, page.btnUpSpeed = up, page.txtSpeedUpCoins = price; ani = &page.upSpeed; break;
      case 1: page.txtAcc = value, page.imgAcc = bar, page.imgMaxAcc = badge, page.btnUpAcc = up, page.txtAccUpCoins = price; ani = &page.upAcc; break;
      case 2: page.txtBrake = value, page.imgBrake = bar, page.imgMaxBrake = badge, page.btnUpBrake = up, page.txtBrakeUpCoins = price; ani = &page.upBrake; break;
      default: page.txtFuel = value, page.imgFuel = bar, page.imgMaxFuel = badge, page.btnUpFuel = up, page.txtFuelUpCoins = price; ani = &page.upFuel; break;
    }
    *ani = rise;
  }
}

// Builds the paint shop at exactly the place and size of the performance panel, so the two are
// alternatives and must not be visible together. It starts hidden, which leaves the performance
// panel as the first view.
void buildPaint(CarPage& page, Object* root) {
  engine::Image* panel = kit::box(root, "imgColor", at(Vec2(1, 0.5f), Vec2(-268, -22), Vec2(480, 404)), kPanelGlass);
  page.imgColor = &panel->object();
  Object* p = page.imgColor;
  text(p, "Caption", at(Vec2(0, 1), Vec2(140, -32), Vec2(240, 30)), "PAINT SHOP", 20, kit::kCaption, engine::TextAnchor::MiddleLeft,
       true);
  text(p, "Hint", at(Vec2(0, 1), Vec2(210, -64), Vec2(380, 26)), "Pick a colour, see it on the car, then buy it.", 17,
       kit::kCaption, engine::TextAnchor::MiddleLeft);
  // The ring has the same parent and anchor as the swatches, so a swatch's anchored position can
  // be used for it unchanged. At 100 wide it goes round the rim of 90 and the paint of 82.
  engine::Image* select = kit::picture(p, "imgColorSelect", at(Vec2(0, 1), Vec2(0), Vec2(100, 100)), kit::ring(), kit::kAmber);
  kit::noTouch(select);
  page.imgColorSelect = select;
  for (size_t i = 0; i < kPaints.size(); ++i) {
    const float x = 78.0f + 108.0f * static_cast<float>(i % 4), y = -140.0f - 106.0f * static_cast<float>(i / 4);
    kit::noTouch(kit::picture(p, "SwatchRim", at(Vec2(0, 1), Vec2(x, y), Vec2(90, 90)), kit::disc(), Vec4(0.4f, 0.43f, 0.5f, 1)));
    engine::Button* swatch = kit::pictureButton(p, "btnColor" + std::to_string(i), at(Vec2(0, 1), Vec2(x, y), Vec2(82, 82)), kit::disc());
    swatch->image()->setColor(kPaints[i]);
    // The buttons are added in the order of the paints, so btnColors[i] is the button that shows
    // kPaints[i].
    page.btnColors.push_back(swatch);
  }
  // The ring was created before the swatches and would lie under them; this brings it to the
  // front.
  select->object().setAsLastSibling();
  // The price on the button comes from CarPage's constant, so the label follows when the constant
  // changes.
  engine::Button* buy = iconTextButton(p, "btnApplyColor", at(Vec2(0.5f, 0), Vec2(0, 56), Vec2(300, 72)), Icon::Coin,
                                       std::to_string(CarPage::kColorPrice), kBuy, 30);
  page.btnApplyColor = buy;
  text(p, "BuyCaption", at(Vec2(0.5f, 0), Vec2(0, 112), Vec2(300, 26)), "BUY THIS PAINT", 18, kit::kCaption,
       engine::TextAnchor::MiddleCenter, true);
  page.imgColor->setActive(false);
}

// Builds the bar that a locked car shows: a padlock, the price and the buy button. Everything
// hangs under objLock, so one switch shows or hides the lot. It shares the position of objNext, so
// showing both would put one over the other.
void buildLock(CarPage& page, Object* root) {
  // In the go-on button's place: where the player reaches for NEXT, a locked car offers its price.
  Object* lock = node(root, "objLock", at(Vec2(1, 0), Vec2(-210, 60), Vec2(360, 84)));
  page.objLock = lock;
  kit::noTouch(kit::box(lock, "Back", Place::fill(), kit::kHudBox));
  // The padlock, opening when the car is bought.
  Object* padlock = node(lock, "Padlock", at(Vec2(0, 0.5f), Vec2(44, 0), Vec2(68, 68)));
  engine::Image* glow = kit::picture(padlock, "Glow", Place::fill(), kit::ring(), Vec4(1, 0.8f, 0.2f, 0.6f));
  engine::Image* body = kit::picture(padlock, "Lock", Place::fill(Vec4(12)), kit::icon(Icon::Lock), kit::kWhite);
  kit::noTouch(glow);
  kit::noTouch(body);
  auto* opening = padlock->add<UnLockAni>();
  opening->image0 = &body->object();
  opening->image1 = &glow->object();
  // Disabled until it is wanted; otherwise the padlock could start opening as soon as the page is
  // shown.
  opening->setEnabled(false);
  page.unLockAni = opening;

  // The price in coins and the price in videos have the same place, and both rows are left active
  // here. Only one of them may be visible for a car; switching the row object takes its icon along
  // with the number.
  Object* coinRow = node(lock, "PriceCoin", at(Vec2(0, 0.5f), Vec2(150, 10), Vec2(140, 36)));
  kit::noTouch(kit::picture(coinRow, "Coin", at(Vec2(0, 0.5f), Vec2(14, 0), Vec2(28, 28)), kit::icon(Icon::Coin), kCoin));
  page.txtCarCoinC = text(coinRow, "txtCarCoinC", at(Vec2(0, 0.5f), Vec2(86, 0), Vec2(110, 34)), "0", 28, kit::kWhite,
                          engine::TextAnchor::MiddleLeft, true);
  Object* adRow = node(lock, "PriceAd", at(Vec2(0, 0.5f), Vec2(150, 10), Vec2(140, 36)));
  kit::noTouch(kit::picture(adRow, "Video", at(Vec2(0, 0.5f), Vec2(14, 0), Vec2(28, 28)), kit::icon(Icon::Video), kit::kWhite));
  page.txtCarCoinA = text(adRow, "txtCarCoinA", at(Vec2(0, 0.5f), Vec2(52, 0), Vec2(36, 34)), "0", 28, kit::kWhite,
                          engine::TextAnchor::MiddleLeft, true);
  text(adRow, "Videos", at(Vec2(0, 0.5f), Vec2(106, 0), Vec2(70, 26)), "VIDEOS", 16, kit::kCaption, engine::TextAnchor::MiddleLeft,
       true);
  text(lock, "Locked", at(Vec2(0, 0.5f), Vec2(150, -20), Vec2(140, 22)), "LOCKED", 15, kit::kCaption,
       engine::TextAnchor::MiddleLeft, true);
  page.btnBuyCar = kit::textButton(lock, "btnBuyCar", at(Vec2(1, 0.5f), Vec2(-72, 0), Vec2(128, 66)), "BUY", kBuy, 26);
}

// The car page's widgets, for either garage; `single` lays them out for the single-screen one
// (no top bar above, its own back button and side buttons).
void buildCarWidgets(engine::World& w, CarPage& page, Object* root, bool single) {
  // The showroom's touch area under everything else: drags turn the orbit camera.
  engine::Image* area = ui::makeImage(root, "DragArea", Place::fill(), Vec4(1, 1, 1, 0));
  // The image is fully clear but, unlike the decorations, is not passed to noTouch, because it has
  // to receive the drags. It is created first so that the widgets made after it get their touches
  // before it does.
  area->object().add<DragCamera>();

  page.txtCarName = text(root, "txtCarName", at(Vec2(0, 1), Vec2(single ? 340 : 330, kTitleY - 42), Vec2(480, 56)), "", 44,
                         kit::kWhite, engine::TextAnchor::MiddleLeft, true, true);
  ui::rectOf(&page.txtCarName->object())->setPivot(Vec2(0, 0.5f));
  // The pivot is now on the left edge, so x is where the name begins: 150 in the single-screen
  // garage and 90 in the tabbed one. This replaces the position given when the text was made.
  ui::rectOf(&page.txtCarName->object())->setAnchoredPosition(Vec2(single ? 150 : 90, kTitleY - 42));

  page.btnPreCar = kit::iconButton(root, "btnPreCar", at(Vec2(0, 0.5f), Vec2(single ? 150 : 70, -10), Vec2(84, 84)),
                                   kit::icon(Icon::Back));
  // Stands just left of the panel. The panel's left edge is at -268 - 240 = -508 from the right
  // side, and the button covers -612 to -528, which leaves 20 units between them.
  page.btnNextCar = kit::iconButton(root, "btnNextCar", at(Vec2(1, 0.5f), Vec2(-570, -10), Vec2(84, 84)), kit::icon(Icon::Next));

  buildValues(page, root);
  buildPaint(page, root);
  buildLock(page, root);

  page.objNext = node(root, "objNext", at(Vec2(1, 0), Vec2(-210, 60), Vec2(360, 80)));
  page.btnNext = iconTextButton(page.objNext, "btnNext", Place::fill(), Icon::Next, "NEXT", kit::kGreen, 32);
  kit::takesFocus(page.btnNext);
  // Covers -560 to -400 from the right side, while NEXT and the lock bar start at -390, so there
  // is a gap of 10. Widening either one needs the other moved.
  page.btnColor = iconTextButton(root, "btnColor", at(Vec2(1, 0), Vec2(-480, 60), Vec2(160, 80)), Icon::Paint, "PAINT", kit::kBlue, 26);
  page.btnShare = kit::iconButton(root, "btnShare", at(Vec2(1, 1), Vec2(-52, kTitleY + 12), Vec2(56, 56)), kit::icon(Icon::Share));
  // In the tabbed garage BACK covers -270 to -30 from the right, which lies inside NEXT's -390 to
  // -30, so the two must not be visible together. In the single-screen garage it has its own place
  // at the top left.
  page.btnBack = iconTextButton(root, "btnBack", single ? at(Vec2(0, 1), Vec2(110, -56), Vec2(170, 64))
                                                        : at(Vec2(1, 0), Vec2(-150, 60), Vec2(240, 80)),
                                Icon::Back, "BACK", kit::kGrey, 28);

  // The function returns the balance text and stores the coin burst in goldCoinsPF. At the bottom
  // left the pill covers 20 to 240 and the free coins button starts at 246; at the top right the
  // button ends at -260 and the pill starts at -250.
  page.txtPlayerCoin = coinPill(root, single ? at(Vec2(1, 1), Vec2(-140, -56), Vec2(220, 60)) : at(Vec2(0, 0), Vec2(130, 60), Vec2(220, 60)),
                                page.goldCoinsPF);
  page.btnGetFree = iconTextButton(root, "btnGetFree", single ? at(Vec2(1, 1), Vec2(-350, -56), Vec2(180, 60))
                                                              : at(Vec2(0, 0), Vec2(336, 60), Vec2(180, 60)),
                                   Icon::Video, "+3000", kit::kGreen, 26);
  (void)w;
}

Object* pageRoot(engine::World& w, Object* parent, const char* name) {
  Object* root = node(parent, name, Place::fill());
  (void)w;
  return root;
}

// The screen component lives on an object of its own outside the page's widgets, so it wakes
// (and is reachable) even while the page it drives is hidden.
Object* screenHolder(engine::World& w, const char* name) { return w.create(name); }

// The outermost canvas above parent: covers shown over the whole garage hang there.
Object* rootCanvasOf(Object* parent) {
  Object* top = parent;
  // Walks up to the very top and keeps the last canvas found instead of stopping at the first.
  // With a canvas inside another canvas the outer one wins; with none at all the result is the
  // parent itself.
  for (Object* o = parent; o; o = o->parent())
    if (o->get<engine::Canvas>()) top = o;
  return top;
}

// ---------------------------------------------------------------- the map page's widgets

struct ModeCard {
  Icon icon;
  const char* name;
  const char* line1;
  const char* line2;
};
// The position in this table is the mode's number and matches btnType0 to btnType3. The last entry
// is treated differently when the cards are built: it shows keys where the others show a best
// score.
const ModeCard kModes[4] = {{Icon::Flag, "ONE WAY", "All traffic your way.", "Overtake at speed."},
                            {Icon::Map, "TWO WAY", "Oncoming lanes pay", "for every second."},
                            {Icon::Clock, "TIME ATTACK", "60 seconds on the clock;", "pick up more on the road."},
                            {Icon::Key, "NO LIMITS", "Contact never ends the run.", "Costs a key to start."}};

// Centres at -441, -147, 147 and 441, even about the middle. Cards are 270 wide and 294 apart,
// which leaves gaps of 24. Map and mode cards share this, so both steps line up.
float cardX(int i) { return -441.0f + 294.0f * static_cast<float>(i); }

// Builds four map cards, each with its picture, name, lock bars and lock cover. The named button
// fields are reached through arrays of pointers so that one loop can fill them. The lists on the
// page grow in the same loop, so index i means the same map in the pictures, both price lists and
// the covers.
void buildMapCards(MapViewPresenter& page, Object* list) {
  const std::array<engine::Button**, 4> maps{&page.btnMap0, &page.btnMap1, &page.btnMap2, &page.btnMap3};
  const std::array<engine::Button**, 4> locks{&page.btnLocked0, &page.btnLocked1, &page.btnLocked2, &page.btnLocked3};
  for (int i = 0; i < 4; ++i) {
    engine::Button* card = kit::textButton(list, "btnMap" + std::to_string(i), at(Vec2(0.5f), Vec2(cardX(i), -40), Vec2(270, 310)), "",
                                           kit::kRow);
    *maps[static_cast<size_t>(i)] = card;
    Object* c = &card->object();
    engine::Image* pic = kit::picture(c, "imgMap", at(Vec2(0.5f, 1), Vec2(0, -86), Vec2(254, 143)), MapPicture(i));
    kit::noTouch(pic);
    page.imgMaps.push_back(pic);
    std::string name = "MAP " + std::to_string(i + 1);
    // The numbered name stays when there is no map manager or its list is too short for this card.
    // The name is read once while building and does not follow later changes.
    if (MapManager* mm = MapManager::Instance; mm && i < static_cast<int>(mm->mapList.size())) name = mm->mapList[static_cast<size_t>(i)]->MapName();
    text(c, "Name", at(Vec2(0.5f, 1), Vec2(0, -188), Vec2(250, 36)), name, 26, kit::kWhite, engine::TextAnchor::MiddleCenter, true);
    text(c, "Number", at(Vec2(0.5f, 0), Vec2(0, 78), Vec2(250, 24)), "MAP " + std::to_string(i + 1), 16, kit::kCaption,
         engine::TextAnchor::MiddleCenter, true);

    // The lock bars and the lock cover.
    Object* holder = node(c, "LockHolder" + std::to_string(i), Place::fill());
    auto* bars = holder->add<MapUnLockAni>();
    // Both bars stand on the same line, 8 units above the card's lower edge. OPEN starts with
    // height 0 and LOCKED with 33.3, so one can grow as the other shrinks. The width of -16 is
    // relative to the stretched anchors: 270 - 16 = 254, the width of the picture.
    engine::Image* upBar = ui::makeImage(holder, "Up", Place{Vec2(0, 0), Vec2(1, 0), Vec2(0.5f, 0), Vec2(0, 8), Vec2(-16, 0)},
                                         Vec4(0.12f, 0.55f, 0.28f, 1));
    upBar->object().add<engine::RectMask2D>();
    kit::noTouch(upBar);
    text(&upBar->object(), "Open", Place::fill(), "OPEN", 20, kit::kWhite, engine::TextAnchor::MiddleCenter, true);
    engine::Image* downBar = ui::makeImage(holder, "Down", Place{Vec2(0, 0), Vec2(1, 0), Vec2(0.5f, 0), Vec2(0, 8), Vec2(-16, 33.3f)},
                                           Vec4(0.45f, 0.1f, 0.08f, 1));
    // Each bar clips its own word: the opening squeezes the lower one to nothing, and its
    // LOCKED must go with it rather than spill over the OPEN that grows in its place.
    downBar->object().add<engine::RectMask2D>();
    kit::noTouch(downBar);
    text(&downBar->object(), "Closed", Place::fill(), "LOCKED", 20, kit::kWhite, engine::TextAnchor::MiddleCenter, true);
    bars->UpRectTransform = ui::rectOf(&upBar->object());
    bars->DownRectTransform = ui::rectOf(&downBar->object());

    // The cover has the picture's exact place and size and lies above the card, so while it is
    // active a tap there reaches the cover and not the card's own button.
    engine::Button* cover = ui::makeButton(holder, "btnLocked" + std::to_string(i), at(Vec2(0.5f, 1), Vec2(0, -86), Vec2(254, 143)), "",
                                           20, kCover);
    if (engine::Image* img = cover->image()) {
      img->setSprite(kit::panel());
      img->setType(engine::Image::Type::Sliced);
    }
    *locks[static_cast<size_t>(i)] = cover;
    Object* cv = &cover->object();
    kit::noTouch(kit::picture(cv, "Lock", at(Vec2(0.5f, 0.5f), Vec2(0, 34), Vec2(58, 58)), kit::icon(Icon::Lock)));
    // As on the car page, the coin row and the video row share one place and both start active, so
    // one has to be hidden for each map. Both lists get an entry for every map, whichever way it
    // is paid for, which keeps their indices equal to the map's number.
    Object* coinRow = node(cv, "PriceCoin", at(Vec2(0.5f, 0.5f), Vec2(0, -16), Vec2(200, 40)));
    kit::noTouch(kit::picture(coinRow, "Coin", at(Vec2(0, 0.5f), Vec2(22, 0), Vec2(32, 32)), kit::icon(Icon::Coin), kCoin));
    page.txtMapPricesCoin.push_back(text(coinRow, "txtMapPricesCoin" + std::to_string(i), at(Vec2(0, 0.5f), Vec2(118, 0), Vec2(150, 36)),
                                         "0", 30, kit::kWhite, engine::TextAnchor::MiddleLeft, true, true));
    Object* adRow = node(cv, "PriceAd", at(Vec2(0.5f, 0.5f), Vec2(0, -16), Vec2(200, 40)));
    kit::noTouch(kit::picture(adRow, "Video", at(Vec2(0, 0.5f), Vec2(22, 0), Vec2(32, 32)), kit::icon(Icon::Video)));
    page.txtMapPricesAd.push_back(text(adRow, "txtMapPricesAd" + std::to_string(i), at(Vec2(0, 0.5f), Vec2(66, 0), Vec2(50, 36)), "0",
                                       30, kit::kWhite, engine::TextAnchor::MiddleLeft, true, true));
    text(adRow, "Videos", at(Vec2(0, 0.5f), Vec2(136, 0), Vec2(100, 30)), "VIDEOS", 18, kit::kCaption, engine::TextAnchor::MiddleLeft,
         true);
    text(cv, "Tap", at(Vec2(0.5f, 0), Vec2(0, 18), Vec2(240, 24)), "TAP TO UNLOCK", 17, kit::kAmber, engine::TextAnchor::MiddleCenter,
         true);
    page.btnLockeds.push_back(cover);
  }
  // One frame serves the whole list. It is made after the cards so that it lies above them, and it
  // belongs to the list and not to a card, so here it still spans the full list.
  page.imgMapbg = frame(list, "imgMapbg", kit::kAmber);
}

// Builds the four mode cards at the same places as the map cards, taking their words from kModes.
// The cards differ only in the icon's colour for the last one and in what the foot shows.
void buildModeCards(MapViewPresenter& page, Object* list) {
  const std::array<engine::Button**, 4> modes{&page.btnType0, &page.btnType1, &page.btnType2, &page.btnType3};
  for (int i = 0; i < 4; ++i) {
    const ModeCard& m = kModes[i];
    engine::Button* card = kit::textButton(list, "btnType" + std::to_string(i), at(Vec2(0.5f), Vec2(cardX(i), -40), Vec2(270, 310)),
                                           "", kit::kRow);
    *modes[static_cast<size_t>(i)] = card;
    Object* c = &card->object();
    kit::noTouch(kit::picture(c, "Icon", at(Vec2(0.5f, 1), Vec2(0, -62), Vec2(76, 76)), kit::icon(m.icon), i == 3 ? kit::kAmber : kit::kWhite));
    text(c, "Name", at(Vec2(0.5f, 1), Vec2(0, -136), Vec2(250, 36)), m.name, 28, kit::kWhite, engine::TextAnchor::MiddleCenter, true);
    text(c, "Line1", at(Vec2(0.5f, 1), Vec2(0, -178), Vec2(250, 24)), m.line1, 17, kit::kCaption);
    text(c, "Line2", at(Vec2(0.5f, 1), Vec2(0, -200), Vec2(250, 24)), m.line2, 17, kit::kCaption);
    engine::Image* foot = kit::box(c, "Foot", at(Vec2(0.5f, 0), Vec2(0, 50), Vec2(234, 72)), kit::kHudBox);
    kit::noTouch(foot);
    Object* f = &foot->object();
    // Only modes 0 to 2 add a score text, so txtTypeScores has three entries and must not be
    // indexed with mode 3. That mode shows the number of keys through txtTickets instead.
    if (i < 3) {
      text(f, "Best", at(Vec2(0.5f, 1), Vec2(0, -18), Vec2(220, 22)), "BEST SCORE", 16, kit::kCaption, engine::TextAnchor::MiddleCenter,
           true);
      page.txtTypeScores.push_back(text(f, "txtTypeScore" + std::to_string(i), at(Vec2(0.5f, 0), Vec2(0, 24), Vec2(220, 36)), "0", 30,
                                        kit::kAmber, engine::TextAnchor::MiddleCenter, true));
    } else {
      // Mode No's price: one key, beside the keys the player holds.
      kit::noTouch(kit::picture(f, "Key", at(Vec2(0, 0.5f), Vec2(30, 0), Vec2(40, 40)), kit::icon(Icon::Key), kit::kAmber));
      text(f, "Cost", at(Vec2(0, 0.5f), Vec2(98, 10), Vec2(100, 30)), "1 KEY", 26, kit::kWhite, engine::TextAnchor::MiddleCenter, true);
      text(f, "Have", at(Vec2(0, 0.5f), Vec2(98, -18), Vec2(100, 22)), "YOU HAVE", 14, kit::kCaption);
      page.txtTickets = text(f, "txtTickets", at(Vec2(1, 0.5f), Vec2(-34, -4), Vec2(60, 40)), "0", 30, kit::kAmber,
                             engine::TextAnchor::MiddleCenter, true);
    }
  }
  page.imgMapbg2 = frame(list, "imgMapbg2", kit::kAmber);
}

// A slide in from the right for a go-on button.
void slideIn(engine::Button* b) {
  auto* s = b->object().add<PositionAni>();
  s->x = 420;
  // The curve falls from 1 to 0 and has done most of its way early: at 0.7 it is at 0.06, which as
  // a share of 420 is about 25 units from the resting place.
  s->positionAc = engine::AnimationCurve::smooth({{0, 1}, {0.7f, 0.06f}, {1, 0}});
}

// The loading picture: the map's picture over the screen, its name and the progress bar.
Object* buildLoadCover(engine::World& w, Object* root, MapViewPresenter& page) {
  Object* cover = overlay(w, root, "load", 910);
  engine::Image* picture = ui::makeImage(cover, "imgLoadPicture", Place::fill(), kit::kWhite);
  kit::noTouch(picture);
  auto* loader = picture->object().add<LoadImg>();
  // Pictures are added in map order, so the index of a sprite is the number of its map.
  for (int i = 0; i < MapManager::MapCount; ++i) loader->mapSprite.push_back(MapPicture(i));
  // A dark strip 230 high along the lower edge, stretched over the full width. The name, the
  // progress bar and the tip lie on it and stay readable over a bright picture.
  engine::Image* shade = ui::makeImage(&picture->object(), "Shade", Place{Vec2(0, 0), Vec2(1, 0), Vec2(0.5f, 0), Vec2(0), Vec2(0, 230)},
                                       Vec4(0, 0, 0, 0.7f));
  kit::noTouch(shade);
  engine::Text* name = text(&picture->object(), "txtLoadMapName", at(Vec2(0, 0), Vec2(0, 176), Vec2(700, 56)), "", 46, kit::kWhite,
                            engine::TextAnchor::MiddleLeft, true, true);
  ui::rectOf(&name->object())->setPivot(Vec2(0, 0.5f));
  ui::rectOf(&name->object())->setAnchoredPosition(Vec2(80, 176));
  page.txtLoadMapName = name;
  engine::Text* loading = text(&picture->object(), "Loading", at(Vec2(0, 0), Vec2(0, 134), Vec2(320, 30)), "LOADING", 22, kit::kCaption,
                               engine::TextAnchor::MiddleLeft, true, true);
  ui::rectOf(&loading->object())->setPivot(Vec2(0, 0.5f));
  ui::rectOf(&loading->object())->setAnchoredPosition(Vec2(82, 134));
  // A spinner beside the word, turning while the race loads.
  engine::Image* spinner = kit::picture(&picture->object(), "Spinner", at(Vec2(0, 0), Vec2(216, 134), Vec2(30, 30)),
                                        kit::icon(Icon::Wheel), kit::kAmber);
  kit::noTouch(spinner);
  spinner->object().add<RotationAni>();
  kit::noTouch(kit::box(&picture->object(), "Track", at(Vec2(0.5f, 0), Vec2(0, 96), Vec2(1120, 26)), kTrack));
  engine::Image* bar = kit::picture(&picture->object(), "imgload", at(Vec2(0.5f, 0), Vec2(0, 96), Vec2(1120, 26)), kit::panel(),
                                    kit::kAmber);
  bar->setType(engine::Image::Type::Filled);
  bar->setFillMethod(engine::Image::FillMethod::Horizontal);
  bar->setFillOrigin(engine::Image::Left);
  // Starts empty, so that no old or full bar shows before the first progress arrives.
  bar->setFillAmount(0);
  kit::noTouch(bar);
  loader->imgload = bar;
  text(&picture->object(), "Tip", at(Vec2(0.5f, 0), Vec2(0, 44), Vec2(1100, 30)),
       "Overtake close and fast for combos; the faster you pass, the more it pays.", 20, kit::kWhite,
       engine::TextAnchor::MiddleCenter, false, true);
  cover->setActive(false);
  page.load = cover;
  return cover;
}

}  // namespace

// Builds the car page of the tabbed garage. The component is added and given its root before the
// widgets, which are then stored in its fields. The root is hidden at the end while the holder
// stays active, so the component can run and open the page later. The returned root is the page,
// not the object that carries the component.
engine::Object* buildCarPage(engine::World& world, engine::Object* parent) {
  Object* holder = screenHolder(world, "CarsViewPresenter");
  Object* root = pageRoot(world, parent, "CarsView");
  auto* page = holder->add<CarsViewPresenter>();
  page->UIGameObject = root;
  page->_texttip = text(root, "_texttip", at(Vec2(0, 1), Vec2(0, kTitleY), Vec2(420, 34)), "CAR SELECTION", 22, kit::kCaption,
                        engine::TextAnchor::MiddleLeft, true);
  ui::rectOf(&page->_texttip->object())->setPivot(Vec2(0, 0.5f));
  ui::rectOf(&page->_texttip->object())->setAnchoredPosition(Vec2(92, kTitleY));
  // Lets the title's transparency be changed as a whole, apart from the text's own colour.
  page->_texttip->object().add<engine::CanvasGroup>();
  buildCarWidgets(world, *page, root, false);
  // Hung on the outermost canvas and not on the page, so that it also covers what lies outside the
  // page and stays visible when the page is hidden.
  page->ggo = leavingCover(world, rootCanvasOf(parent));
  root->setActive(false);
  return root;
}

// Builds one page with two steps, the choice of map and the choice of mode, as two full-size
// groups under the same root. The title, back button and coin pill belong to the root and so serve
// both steps. The fade and the loading picture go under the parent instead, so hiding the page
// does not hide them.
engine::Object* buildMapPage(engine::World& world, engine::Object* parent) {
  Object* holder = screenHolder(world, "MapViewPresenter");
  Object* root = pageRoot(world, parent, "MapView");
  auto* page = holder->add<MapViewPresenter>();
  page->UIGameObject = root;
  // Dims the hall under the cards, not the bars above them.
  kit::noTouch(ui::makeImage(root, "Backdrop", Place::fill(Vec4(0, 0, 0, 140)), Vec4(0.02f, 0.03f, 0.05f, 0.55f)));
  page->txtBiaoTi = text(root, "txtBiaoTi", at(Vec2(0, 1), Vec2(0, kTitleY), Vec2(520, 40)), "MAP SELECTION", 30, kit::kWhite,
                         engine::TextAnchor::MiddleLeft, true, true);
  ui::rectOf(&page->txtBiaoTi->object())->setPivot(Vec2(0, 0.5f));
  ui::rectOf(&page->txtBiaoTi->object())->setAnchoredPosition(Vec2(92, kTitleY));
  page->btnBack = kit::iconButton(root, "btnMapBack", at(Vec2(0, 1), Vec2(48, kTitleY), Vec2(60, 60)), kit::icon(Icon::Back));

  Object* maps = node(root, "imgScene", Place::fill());
  page->imgScene = maps;
  buildMapCards(*page, maps);
  page->btnNext = iconTextButton(maps, "btnNext", at(Vec2(1, 0), Vec2(-150, 60), Vec2(240, 80)), Icon::Next, "NEXT", kit::kGreen, 32);
  kit::takesFocus(page->btnNext);
  slideIn(page->btnNext);

  Object* modes = node(root, "imgType", Place::fill());
  page->imgType = modes;
  buildModeCards(*page, modes);
  page->btnPlay = iconTextButton(modes, "btnPlay", at(Vec2(1, 0), Vec2(-150, 60), Vec2(240, 80)), Icon::Play, "PLAY", kBuy, 34);
  kit::takesFocus(page->btnPlay);
  slideIn(page->btnPlay);
  // The page starts with the maps; the mode group has its button in the same corner as NEXT, so
  // the two groups must not be visible together.
  modes->setActive(false);

  page->txtPlayerCoin = coinPill(root, at(Vec2(0, 0), Vec2(130, 60), Vec2(220, 60)), page->goldCoinsPF);

  // The fade before the loading picture, then the picture itself, over everything.
  Object* fade = overlay(world, parent, "Fade", 900);
  // Made fully clear, so that nothing flashes black when the object is first switched on.
  engine::Image* black = ui::makeImage(fade, "imgFade", Place::fill(), Vec4(0, 0, 0, 0));
  auto* fadeAni = black->object().add<ColorAni>();
  fadeAni->img = black;
  fadeAni->c = Vec4(0, 0, 0, 0);
  fadeAni->b = Vec4(0, 0, 0, 1);
  page->colorAni = fadeAni;
  // The image's object is switched off, not the canvas above it, so activating the object that
  // holds the animation is enough to show the fade.
  black->object().setActive(false);
  buildLoadCover(world, parent, *page);
  root->setActive(false);
  return root;
}

// Builds the garage that has no tabs: the shared car widgets in their other layout, the side
// buttons, a map page and a message window. Unlike the two page builders it leaves its root
// active, so the garage is in view from the start. The map page is built after the root under the
// same parent, which puts it above the car page when it is shown.
engine::Object* buildSingleScreenGarage(engine::World& world, engine::Object* parent) {
  Object* holder = screenHolder(world, "CarMainViewPresenter");
  Object* root = pageRoot(world, parent, "CarMainView");
  auto* page = holder->add<CarMainViewPresenter>();
  page->UIGameObject = root;
  buildCarWidgets(world, *page, root, true);
  // The side buttons: leaderboards, achievements, settings, with the pointer flash.
  page->btnRank = kit::iconButton(root, "btnRank", at(Vec2(0, 1), Vec2(60, -140), Vec2(76, 76)), kit::icon(Icon::Trophy));
  page->btnLevel = kit::iconButton(root, "btnLevel", at(Vec2(0, 1), Vec2(60, -222), Vec2(76, 76)), kit::icon(Icon::Star));
  page->btnSet = kit::iconButton(root, "btnSet", at(Vec2(0, 1), Vec2(60, -304), Vec2(76, 76)), kit::icon(Icon::Gear));
  // Starts at the leaderboard button's position and is larger than it, 100 against 76, so the ring
  // goes round the button.
  engine::Image* flash = kit::picture(root, "imgdown", at(Vec2(0, 1), Vec2(60, -140), Vec2(100, 100)), kit::ring(), kit::kAmber);
  kit::noTouch(flash);
  auto* flashAni = flash->object().add<IMGAni>();
  flashAni->img = flash;
  flashAni->alphaAc = engine::AnimationCurve::smooth({{0, 0}, {0.15f, 1}, {0.6f, 0.6f}, {1, 0}});
  // Replaces the amber given above with clear white, so the ring stays unseen until its animation
  // changes the alpha. The curve rises to 1 at 0.15 and returns to 0 at its end.
  flash->setColor(Vec4(1, 1, 1, 0));
  page->imgdown = flashAni;
  page->ggo = leavingCover(world, rootCanvasOf(parent));
  // Its own map page over it, and its own message window over everything.
  buildMapPage(world, parent);
  page->messageWindow = garage_screens::buildMessageWindow(world, garage_screens::canvas(world, "MessageCanvas", 40));
  return root;
}

}  // namespace game
