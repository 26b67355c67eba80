/*
 * Builds the widgets of the race's heads-up display, pause screen and end-of-run screen and hands
 * them to the presenters that run them. Each screen follows one pattern: a holder, a page under it
 * that can be hidden, then a presenter on the holder whose fields receive the page and its
 * widgets. Tips, the reminder, the rating request and the car offers are stored as Prefab builders
 * instead, to be run when one is wanted. Presenters are added before their fields are set, so the
 * builders rely on the BuildScope that buildRaceScreens holds around them.
 */
#include "game/screens/race/race_screens.h"

#include <string>

#include "engine/core/device.h"
#include "engine/ui/builder.h"
#include "game/profile/set_manager.h"
#include "game/race/steering_wheel.h"
#include "game/screens/race/game_info_view_presenter.h"
#include "game/screens/race/game_view_presenter.h"
#include "game/screens/race/hud_animations.h"
#include "game/screens/race/over_view_presenter.h"
#include "game/screens/race/pause_view_presenter.h"
#include "game/screens/race/race_art.h"
#include "game/screens/race/rate_panel.h"
#include "game/ui/dialog_keys.h"
#include "game/ui/kit.h"

namespace game {

using engine::Object;
using engine::Vec2;
using engine::Vec4;
namespace ui = engine::ui;
namespace art = race_art;
using Place = ui::Place;
// The shared look: colours, at(), box(), label(), textButton(), iconButton(), popUpRoot(), ...
using namespace kit;

namespace {

// ---------------------------------------------------------------- heads-up display: read-outs

void buildReadouts(Object* canvas) {
  // The presenter goes on the holder and gets the root as its UIGameObject. Hiding the root thus
  // hides the read-outs without deactivating the object the presenter itself lives on.
  Object* holder = &ui::makeNode(canvas, "GameInfo", Place::fill())->object();
  Object* root = &ui::makeNode(holder, "Readouts", Place::fill())->object();

  // The top row keeps its middle free: the pause screen's banner shows there, over the race.
  // Score and distance, top left.
  Object* board = &box(root, "Board", at(Vec2(0, 1), Vec2(143, -70), Vec2(246, 116)), kHudBox)->object();
  noTouch(board->get<engine::Image>());
  // at() takes the anchor as a fraction of the parent, then the offset of the widget's centre from
  // it, then the size, with y pointing up. This caption is centred 72 right of and 22 below the
  // board's top left corner, so it covers x 12 to 132 and 8 to 36 units down.
  label(board, "ScoreCaption", at(Vec2(0, 1), Vec2(72, -22), Vec2(120, 28)), "SCORE", 20, Vec4(0.8f, 0.84f, 0.9f, 1),
        engine::TextAnchor::MiddleLeft, true);
  engine::Text* score = label(board, "txtScore", at(Vec2(0, 1), Vec2(124, -56), Vec2(212, 44)), "0", 40, kWhite,
                              engine::TextAnchor::MiddleLeft, true, true);
  engine::Text* distance = label(board, "txtDistance", at(Vec2(0, 0), Vec2(108, 24), Vec2(176, 32)), "0.00", 26, kAmber,
                                 engine::TextAnchor::MiddleLeft, true, true);
  label(board, "DistanceUnit", at(Vec2(1, 0), Vec2(-40, 24), Vec2(60, 30)), "KM", 20, Vec4(0.8f, 0.84f, 0.9f, 1),
        engine::TextAnchor::MiddleRight, true);

  // The timed mode's clock in the top right corner, above the pause and camera buttons (which
  // take its place in the other modes).
  engine::Image* clock = box(root, "imgTime", at(Vec2(1, 1), Vec2(-128, -58), Vec2(200, 84)), kHudBox);
  noTouch(clock);
  noTouch(picture(&clock->object(), "ClockIcon", at(Vec2(0, 0.5f), Vec2(42, 0), Vec2(56, 56)), art::icon(art::Icon::Clock),
                  kAmber));
  engine::Text* time = label(&clock->object(), "txtTime", at(Vec2(0.5f, 0.5f), Vec2(28, 0), Vec2(120, 60)), "60", 46,
                             kWhite, engine::TextAnchor::MiddleCenter, true, true);
  // Built hidden, for the timed mode to show. Its box ends 58 + 42 = 100 units below the top edge
  // and the buttons under it begin at 156 - 44 = 112, so the two never overlap when both show.
  clock->object().setActive(false);

  // The two badges and their two slots, top centre, below the banner's strip.
  Object* badges = &ui::makeNode(root, "Badges", at(Vec2(0.5f, 1), Vec2(0, -160), Vec2(360, 150)))->object();
  // Makes one badge in its slot, given relative to the middle of the Badges node, and returns the
  // box to show or hide together with the label for its number. The slots 38 and -36 are 74 apart
  // and a badge is 58 high, which leaves a gap of 16 when both are up.
  auto badge = [&](const char* name, Vec2 slot, const char* caption, Vec4 color, const char* valueName) {
    engine::Image* b = box(badges, name, Place::centre(slot, Vec2(320, 58)), color);
    noTouch(b);
    label(&b->object(), "Caption", at(Vec2(0, 0.5f), Vec2(112, 0), Vec2(200, 40)), caption, 26, kWhite,
          engine::TextAnchor::MiddleLeft, true, true);
    engine::Text* value = label(&b->object(), valueName, at(Vec2(1, 0.5f), Vec2(-54, 0), Vec2(90, 40)), "0.0", 30, kWhite,
                                engine::TextAnchor::MiddleRight, true, true);
    return std::pair{b, value};
  };
  auto [hsBadge, hsText] = badge("imgHighSpeed", Vec2(0, 38), "HIGH SPEED", Vec4(0.95f, 0.5f, 0.08f, 0.92f), "txtHighSpeed");
  auto [erBadge, erText] = badge("imgErrorRoad", Vec2(0, -36), "WRONG LANE", Vec4(0.86f, 0.14f, 0.14f, 0.92f),
                                 "txtErrorRoadTime");

  // The combo badge and its ring, at the right edge under the buttons: clear of the mirror.
  engine::Image* combo = picture(root, "imgOverTake", at(Vec2(1, 1), Vec2(-120, -266), Vec2(124, 124)), art::disc(),
                                 Vec4(0.1f, 0.12f, 0.16f, 0.8f));
  noTouch(combo);
  // Negative insets push the ring 6 units past the disc on each side, 136 across against 124. As a
  // radial filled image starting at the top, it can show a share of the combo's time through its
  // fill amount alone.
  engine::Image* comboRing = picture(&combo->object(), "imgComboTime", Place::fill(Vec4(-6)), art::ring(), kAmber);
  comboRing->setType(engine::Image::Type::Filled);
  comboRing->setFillMethod(engine::Image::FillMethod::Radial360);
  comboRing->setFillOrigin(engine::Image::RadialTop);
  noTouch(comboRing);
  engine::Text* comboCaption = label(&combo->object(), "ComboCaption", at(Vec2(0.5f, 0.5f), Vec2(0, 30), Vec2(110, 24)),
                                     "COMBO", 16, kAmber, engine::TextAnchor::MiddleCenter, true);
  engine::Text* comboText = label(&combo->object(), "txtCombo", at(Vec2(0.5f, 0.5f), Vec2(0, -8), Vec2(110, 50)), "X2", 40,
                                  kWhite, engine::TextAnchor::MiddleCenter, true, true);

  // The floating overtake scores, left and right of the road ahead.
  auto popUp = [&](const char* side, Vec2 where) {
    // The spot fixes the place on the screen and the animated object sits at its centre. The
    // animation can then work in offsets from zero, and one set of curves serves both sides.
    Object* spot = &ui::makeNode(root, std::string(side) + "ScoreSpot", at(Vec2(0.5f, 0.5f), where, Vec2(10, 10)))->object();
    Object* o = &ui::makeNode(spot, std::string(side) + "ScoreAni", Place::centre(Vec2(0), Vec2(240, 64)))->object();
    auto* a = o->add<ScoreAni>();
    a->txt = label(o, "Text", Place::fill(), "", 46, kAmber, engine::TextAnchor::MiddleCenter, true, true);
    // The curves run over 0 to 1 of the animation. The rise has three quarters of its way behind
    // it at 0.35 and then slows down; the opacity keys stay at 1 until 0.6 and reach 0 at the end,
    // so the number can be read before it fades.
    a->positionAc = engine::AnimationCurve::smooth({{0, 0}, {0.35f, 0.75f}, {1, 1}});
    a->alphaAc = engine::AnimationCurve::smooth({{0, 1}, {0.6f, 1}, {1, 0}});
    a->posY = 90;
    o->setActive(false);
    return a;
  };
  ScoreAni* left = popUp("Left", Vec2(-290, -20));
  ScoreAni* right = popUp("Right", Vec2(290, -20));

  // The add-time strip: chevrons climbing the right edge, between the nitro and the clock,
  // while the car is in a zone. The pieces wrap at the top of the window the mask shows.
  engine::RectTransform* strip = ui::makeNode(root, "AddTimeStrip", at(Vec2(1, 0.5f), Vec2(-30, 60), Vec2(56, 130)));
  // The pivot lies 28.5 units above the strip's lower edge. The 130 repeats the height given to
  // the strip above, so the two have to change together.
  strip->setPivot(Vec2(0.5f, 28.5f / 130.0f));
  strip->object().add<engine::RectMask2D>();
  auto* move = strip->object().add<UIMoveAni>();
  // Six chevrons 71 apart, lowest first, centred from -300.5 to 54.5 about the strip's middle. The
  // window reaches only 65 up and down, so the last two start in it and the others wait below for
  // their turn. BGs keeps this order from bottom to top.
  for (int i = 0; i < 6; ++i) {
    engine::Image* piece = picture(&strip->object(), "Chevron" + std::to_string(i),
                                   Place::centre(Vec2(0, -300.5f + 71.0f * i), Vec2(48, 48)), art::icon(art::Icon::Chevron),
                                   Vec4(0.3f, 1, 0.45f, 0.95f));
    noTouch(piece);
    piece->object().setActive(false);
    move->BGs.push_back(&piece->object());
  }
  // The pieces and their mover both start switched off, so nothing climbs until the car enters a
  // zone.
  move->setEnabled(false);

  // The speedometer, bottom centre: the dial, the needle, the digits and the gear. Drawn at
  // 0.62 of its size and low, below the cockpit's own instruments; in the cockpit view only the
  // digits show, on a small backing, since the dashboard has its own dials.
  // In the views from outside the car sits low in the middle of the picture: there the dial is
  // half size at the bottom edge, below the car.
  const float dialSize = 310;
  // The meter is laid out at its full 310 units and shrunk by its local scale, so its height on
  // screen is 310 times the scale. In the cockpit the centre is at 96.1 - 6 = 90.1, which lets the
  // lower edge hang 6 units off the screen; outside it is at 77.5 + 8, which leaves 8 units below.
  // Each place has to be used with its own scale.
  const float dialScale = 0.62f, outsideDialScale = 0.5f;
  const Place cockpitMeter = at(Vec2(0.5f, 0), Vec2(0, dialSize * dialScale * 0.5f - 6), Vec2(dialSize, dialSize));
  const Place outsideMeter = at(Vec2(0.5f, 0), Vec2(0, dialSize * outsideDialScale * 0.5f + 8), Vec2(dialSize, dialSize));
  Object* meter = &ui::makeNode(root, "Speedometer", cockpitMeter)->object();
  meter->setLocalScale(engine::Vec3(dialScale, dialScale, 1));
  engine::Image* compact = box(meter, "CompactSpeed", Place::centre(Vec2(0, -88), Vec2(196, 138)), kHudBox);
  noTouch(compact);
  compact->object().setActive(false);
  engine::Image* dial = picture(meter, "Dial", Place::fill(), art::dial());
  noTouch(dial);
  // The factor from the dial picture's pixels to layout units: 310 / 420, about 0.74. Sizing the
  // needle's 200 by 32 picture with it keeps the two in proportion, and the pivot at kNeedleHub
  // puts the needle's hub on the dial's centre, about which it turns.
  const float k = dialSize / art::kDialSize;
  engine::Image* needle = picture(&dial->object(), "imgIndic", Place::centre(Vec2(0), Vec2(200 * k, 32 * k)), art::needle());
  needle->rectTransform()->setPivot(Vec2(art::kNeedleHub, 0.5f));
  // 165° is where the dial has its 0; a needle left at 0° would point past the top of the scale.
  needle->object().setLocalEulerAngles(engine::Vec3(0, 0, 165));
  noTouch(needle);
  engine::Text* speed = label(meter, "txtCurrentSpeed", Place::centre(Vec2(0, -58), Vec2(180, 64)), "00", 58, kWhite,
                              engine::TextAnchor::MiddleCenter, true, true);
  label(meter, "SpeedUnit", Place::centre(Vec2(0, -96), Vec2(100, 24)), "km/h", 20, Vec4(0.75f, 0.8f, 0.86f, 1));
  engine::Image* gearBox = box(meter, "GearBox", Place::centre(Vec2(0, -128), Vec2(44, 40)), Vec4(0.18f, 0.2f, 0.25f, 0.95f));
  noTouch(gearBox);
  engine::Text* gear = label(&gearBox->object(), "txtCurrentGear", Place::fill(), "1", 28, kAmber,
                             engine::TextAnchor::MiddleCenter, true);

  // add() comes before the fields are set. That works because the BuildScope in buildRaceScreens
  // holds the wake-up back until all the widgets are wired; without it the presenter would wake
  // with its pointers still null.
  auto* info = holder->add<GameInfoViewPresenter>();
  info->UIGameObject = root;
  info->txtCurrentSpeed = speed;
  info->imgIndic = needle;
  info->imgDial = dial;
  info->imgCompactSpeed = compact;
  info->speedometer = meter;
  info->cockpitMeter = cockpitMeter;
  info->outsideMeter = outsideMeter;
  info->cockpitMeterScale = dialScale;
  info->outsideMeterScale = outsideDialScale;
  info->txtCurrentGear = gear;
  info->txtScore = score;
  info->txtDistance = distance;
  info->txtTime = time;
  info->imgTime = clock;
  info->imgHighSpeed = hsBadge;
  info->txtHighSpeed = hsText;
  info->imgErrorRoad = erBadge;
  info->txtErrorRoadTime = erText;
  info->imgOverTake = combo;
  info->txtCombo = comboText;
  info->txtComboCaption = comboCaption;
  info->imgComboTime = comboRing;
  info->LeftScoreAni = left;
  info->RightScoreAni = right;
  info->uiMoveAni = move;
}

// ---------------------------------------------------------------- heads-up display: controls

void buildControls(Object* canvas) {
  Object* holder = &ui::makeNode(canvas, "GameView", Place::fill())->object();
  Object* root = &ui::makeNode(holder, "Controls", Place::fill())->object();
  const Vec2 bottomLeft(0, 0), bottomRight(1, 0), topRight(1, 1);

  // The pedals stand in the same places in every layout: throttle in the corner, brake beside it.
  auto pedals = [&](Object* group, const char* brake, const char* throttle, bool brakeLeft) {
    // Makes a group's brake and throttle and returns them in that order, the same as the name
    // arguments; swapping them at a call would wire the pedals crosswise. brakeLeft moves the
    // brake to the left corner for tilt, where no steering control needs the room, and makes it
    // larger: 170 by 136 has the same 5 to 4 shape as 150 by 120, so the shared picture is not
    // stretched.
    engine::Button* t = pictureButton(group, throttle, at(bottomRight, Vec2(-92, 128), Vec2(130, 210)), art::throttlePedal());
    Place bp = brakeLeft ? at(bottomLeft, Vec2(112, 88), Vec2(170, 136)) : at(bottomRight, Vec2(-258, 86), Vec2(150, 120));
    engine::Button* b = pictureButton(group, brake, bp, art::brakePedal());
    return std::pair{b, t};
  };

  // Tilt: steering by the phone, brake bottom left, throttle bottom right.
  Object* g = &ui::makeNode(root, "gControll", Place::fill())->object();
  auto [brakeG, throttleG] = pedals(g, "btnBrakeG", "btnThrottleG", true);

  // Arrows: left and right bottom left, the pedals bottom right.
  Object* a = &ui::makeNode(root, "aControll", Place::fill())->object();
  engine::Button* left = pictureButton(a, "btnSteerLeft", at(bottomLeft, Vec2(100, 100), Vec2(160, 160)), art::arrow(false));
  engine::Button* right = pictureButton(a, "btnSteerRight", at(bottomLeft, Vec2(282, 100), Vec2(160, 160)), art::arrow(true));
  auto [brakeA, throttleA] = pedals(a, "btnBrakeA1", "btnThrottleA", false);

  // Steering wheel: the wheel bottom left, the pedals bottom right.
  Object* wgroup = &ui::makeNode(root, "wControll", Place::fill())->object();
  engine::Image* wheelPicture = picture(wgroup, "SteeringWheel", at(bottomLeft, Vec2(196, 180), Vec2(300, 300)),
                                        art::steeringWheel());
  auto* wheel = wheelPicture->object().add<SteeringWheel>();
  // The component sits on the wheel's picture and also gets that same object as the element it
  // works on.
  wheel->UI_Element = &wheelPicture->object();
  auto [brakeW, throttleW] = pedals(wgroup, "btnBrakeW", "btnThrottleW", false);

  // Shown by the driver input for the stored control type.
  a->setActive(false);
  // Only the tilt group is left active here, so exactly one layout shows even before the stored
  // choice is applied.
  wgroup->setActive(false);

  // Nitro with its fuel bar, above the throttle; the horn above the brake.
  engine::Button* nitro = iconButton(root, "btnFull", at(bottomRight, Vec2(-92, 322), Vec2(124, 124)),
                                     art::icon(art::Icon::Nitro), Vec4(0.08f, 0.1f, 0.13f, 0.7f), 0.72f);
  engine::Image* fuelBack = box(root, "FuelBar", at(bottomRight, Vec2(-176, 322), Vec2(26, 124)), kHudBox);
  noTouch(fuelBack);
  engine::Image* fuel = ui::makeImage(&fuelBack->object(), "imgFull", Place::fill(Vec4(5)), Vec4(0.25f, 0.75f, 1, 1));
  // The bar empties by its fill amount, from the top down since the fill starts at the bottom. The
  // inset of 5 leaves a rim of the backing visible around it.
  fuel->setType(engine::Image::Type::Filled);
  fuel->setFillMethod(engine::Image::FillMethod::Vertical);
  fuel->setFillOrigin(engine::Image::Bottom);
  noTouch(fuel);
  // The horn above the brake; in the views from outside, right of the speedometer in the strip
  // below the car (the car drives through the band where it stands in the cockpit).
  const Place cockpitHorn = at(bottomRight, Vec2(-258, 232), Vec2(100, 100));
  // In that view the dial reaches 77.5 units to each side of the middle, and the horn begins at
  // 152 - 50 = 102, so it stands clear of the dial.
  const Place outsideHorn = at(Vec2(0.5f, 0), Vec2(152, 64), Vec2(100, 100));
  engine::Button* horn = iconButton(root, "btnHorn", cockpitHorn, art::icon(art::Icon::Horn));

  // Pause and camera in the top right corner, under the timed mode's clock; in the other modes
  // the race rules move them up into the clock's place.
  engine::Button* pause = iconButton(root, "btnPause", at(topRight, Vec2(-72, -156), Vec2(88, 88)), art::icon(art::Icon::Pause));
  engine::Button* camera = iconButton(root, "btnCamera", at(topRight, Vec2(-174, -156), Vec2(88, 88)),
                                      art::icon(art::Icon::Camera));

  auto* view = holder->add<GameViewPresenter>();
  view->UIGameObject = root;
  view->btnSteerLeft = left;
  view->btnSteerRight = right;
  view->btnFull = nitro;
  view->btnBrakeW = brakeW;
  view->btnThrottleW = throttleW;
  view->btnBrakeG = brakeG;
  view->btnThrottleG = throttleG;
  view->btnThrottleA = throttleA;
  view->btnBrakeA = brakeA;
  view->btnHorn = horn;
  view->cockpitHorn = cockpitHorn;
  view->outsideHorn = outsideHorn;
  view->btnCamera = camera;
  view->btnPause = pause;
  view->imgFull = fuel;
  view->gControll = g;
  view->aControll = a;
  view->wControll = wgroup;
  view->steeringWheel = wheel;
  // The pad drives with its own buttons: its menu focus stays off the driving controls.
  notMenuItems(root);
}

// ---------------------------------------------------------------- pause screen

// A row of the pause screen's run summary: a caption on the left, the value on the right.
engine::Text* summaryRow(Object* parent, const char* caption, const char* valueName, float y) {
  // The row's object is named after its caption, so "Score" gives "ScoreRow". Caption and value
  // both fill the whole row, with 20 units of inset at their own end, and differ only in
  // alignment. Callers place the 50-unit rows 56 apart. Only the value label is returned, since
  // the caption never changes.
  engine::Image* row = box(parent, std::string(caption) + "Row", at(Vec2(0.5f, 1), Vec2(0, y), Vec2(520, 50)), kRow);
  noTouch(row);
  label(&row->object(), "Caption", Place::fill(Vec4(20, 0, 0, 0)), caption, 26, Vec4(0.8f, 0.84f, 0.9f, 1),
        engine::TextAnchor::MiddleLeft);
  return label(&row->object(), valueName, Place::fill(Vec4(0, 0, 20, 0)), "0", 28, kWhite, engine::TextAnchor::MiddleRight,
               true);
}

// Describes a tip without building it: the lambda runs each time the prefab is instantiated, long
// after this call has returned. The three strings are therefore taken and captured by value;
// captured by reference they would dangle by then.
engine::Prefab tipTemplate(std::string name, std::string title, std::string body) {
  return {name, [name, title, body](engine::World& w) {
            Object* root = popUpRoot(w, name);
            engine::Image* card = box(root, "Card", Place::centre(Vec2(0, 20), Vec2(640, 340)), kPanel);
            label(&card->object(), "Title", at(Vec2(0.5f, 1), Vec2(0, -48), Vec2(580, 50)), title, 40, kAmber,
                  engine::TextAnchor::MiddleCenter, true);
            // The insets keep the text off its neighbours: the button's top is 56 + 36 = 92 units
            // above the card's lower edge and the title ends 73 below the upper one, inside the 96
            // and 86 left free. Longer text wraps at the card's width less 40 on each side.
            engine::Text* t = label(&card->object(), "Body", Place::fill(Vec4(40, 96, 40, 86)), body, 28, kWhite,
                                    engine::TextAnchor::MiddleCenter);
            t->setHorizontalOverflow(engine::Text::HorizontalOverflow::Wrap);
            engine::Button* ok = textButton(&card->object(), "btnOk", at(Vec2(0.5f, 0), Vec2(0, 56), Vec2(240, 72)), "OK", kGreen, 34);
            takesFocus(ok);
            root->add<FristTs>()->btnOk = ok;
            return root;
          }};
}

// Both pages are cards of the same size in the same place under one root. Neither is hidden here;
// which one shows is left to FristReminder, which gets both cards and both buttons.
engine::Prefab reminderTemplate() {
  return {"Reminder", [](engine::World& w) {
            Object* root = popUpRoot(w, "Reminder");
            // Captures by reference, which is fine because it is called only inside this builder,
            // while root is alive. The card and its button come back as a pair, since
            // FristReminder needs both.
            auto page = [&](const char* name, const char* title, const char* body, const char* button, Vec4 color) {
              engine::Image* card = box(root, name, Place::centre(Vec2(0, 10), Vec2(760, 440)), kPanel);
              label(&card->object(), "Title", at(Vec2(0.5f, 1), Vec2(0, -50), Vec2(700, 50)), title, 40, kAmber,
                    engine::TextAnchor::MiddleCenter, true);
              engine::Text* t = label(&card->object(), "Body", Place::fill(Vec4(44, 100, 44, 94)), body, 28, kWhite,
                                      engine::TextAnchor::MiddleCenter);
              t->setHorizontalOverflow(engine::Text::HorizontalOverflow::Wrap);
              t->setLineSpacing(1.15f);
              engine::Button* b =
                  textButton(&card->object(), button, at(Vec2(0.5f, 0), Vec2(0, 58), Vec2(260, 74)), "OK", color, 34);
              takesFocus(b);
              return std::pair{card, b};
            };
            // On a desktop the keys work too, whatever touch controls are chosen.
            const char* howTo = engine::Device::isAndroid()
                                    ? "Hold the green pedal in the bottom right corner to speed up and the red one "
                                      "to brake.\nSteer by tilting the phone, with the arrows, or with the wheel."
                                    : "Hold the green pedal (or W) to speed up and the red one (or S, Space) to "
                                      "brake.\nSteer with the arrow keys or A and D. Shift burns nitro.";
            auto [input, inputOk] = page("imgReminderInput", "HOW TO DRIVE", howTo, "btnInputOk", kBlue);
            auto [control, controlOk] = page("imgReminderControl", "CHOOSE YOUR CONTROLS",
                                             "Pause the race and open SETTINGS to change the controls and the camera.\n"
                                             "Over 100 km/h every second and every overtake scores more.",
                                             "btnControlOk", kGreen);
            auto* r = root->add<FristReminder>();
            r->btnInputOk = inputOk;
            r->btnControlOk = controlOk;
            r->imgReminderInput = input;
            r->imgReminderControl = control;
            return root;
          }};
}

void buildPause(Object* canvas) {
  Object* holder = &ui::makeNode(canvas, "Pause", Place::fill())->object();
  engine::Image* page = ui::makeImage(holder, "PausePage", Place::fill(), kDim);
  Object* root = &page->object();

  // The main page: the run so far and the four ways on. Both pages sit low enough to clear the
  // banner the pause brings at the top of the screen.
  engine::Image* main = box(root, "imgPause", Place::centre(Vec2(0, -35), Vec2(600, 560)), kPanel);
  Object* m = &main->object();
  label(m, "Title", at(Vec2(0.5f, 1), Vec2(0, -46), Vec2(500, 56)), "PAUSED", 46, kAmber, engine::TextAnchor::MiddleCenter, true);
  engine::Text* score = summaryRow(m, "Score", "txtScore", -110);
  engine::Text* distance = summaryRow(m, "Distance", "txtDistance", -166);
  engine::Text* miss = summaryRow(m, "Overtakes", "txtMiss", -222);
  engine::Text* high = summaryRow(m, "High speed", "txtHightSpeed", -278);
  engine::Button* resume = textButton(m, "btnResume", at(Vec2(0.5f, 0), Vec2(0, 170), Vec2(520, 80)), "RESUME", kGreen, 36);
  // Three buttons of 168 at a spacing of 176 span 176 * 2 + 168 = 520 units, the width of RESUME
  // above them, with 8 between neighbours.
  engine::Button* restart = textButton(m, "btnRestart", at(Vec2(0.5f, 0), Vec2(-176, 70), Vec2(168, 72)), "RESTART", kBlue, 24);
  engine::Button* settings = textButton(m, "btnShowSet", at(Vec2(0.5f, 0), Vec2(0, 70), Vec2(168, 72)), "SETTINGS", kGrey, 24);
  engine::Button* quit = textButton(m, "btnQuit", at(Vec2(0.5f, 0), Vec2(176, 70), Vec2(168, 72)), "GARAGE", kRed, 24);
  takesFocus(resume);

  // The settings page.
  engine::Image* set = box(root, "imgSet", Place::centre(Vec2(0, -35), Vec2(600, 560)), kPanel);
  Object* s = &set->object();
  label(s, "Title", at(Vec2(0.5f, 1), Vec2(0, -46), Vec2(500, 56)), "SETTINGS", 46, kAmber, engine::TextAnchor::MiddleCenter, true);
  label(s, "CameraCaption", at(Vec2(0.5f, 1), Vec2(-160, -118), Vec2(200, 40)), "Camera", 28, kWhite,
        engine::TextAnchor::MiddleLeft, true);
  // A dropdown reports an index, and the index is the stored setting: camera view 0 to 3 here, and
  // 0 tilt, 1 buttons, 2 wheel below. The order of the names in Set thus carries meaning, and
  // reordering them would relabel the choices players have already saved.
  engine::Dropdown* camera = ui::makeDropdown(s, "dropCamera", at(Vec2(0.5f, 1), Vec2(100, -118), Vec2(320, 60)),
                                              {Set::kCameraNames.begin(), Set::kCameraNames.end()}, 28);
  label(s, "ControlCaption", at(Vec2(0.5f, 1), Vec2(-160, -196), Vec2(200, 40)), "Controls", 28, kWhite,
        engine::TextAnchor::MiddleLeft, true);
  engine::Dropdown* control = ui::makeDropdown(s, "dropControl", at(Vec2(0.5f, 1), Vec2(100, -196), Vec2(320, 60)),
                                               {Set::kControlNames.begin(), Set::kControlNames.end()}, 28);
  // settingToggle returns the button and fills in these two pointers per row, the picture for on
  // and the one for off, which the presenter later switches between.
  engine::Image *mirrorsOn = nullptr, *mirrorsOff = nullptr, *soundOn = nullptr, *soundOff = nullptr;
  engine::Button* mirrors = settingToggle(s, "btnMirrors", "Mirrors", -284, mirrorsOn, mirrorsOff);
  engine::Button* sound = settingToggle(s, "btnSound", "Sound", -362, soundOn, soundOff);
  engine::Button* close = textButton(s, "btnCloseSet", at(Vec2(0.5f, 0), Vec2(0, 70), Vec2(300, 76)), "BACK", kBlue, 34);
  // The settings page is hidden within a page that is itself hidden, so when the pause screen
  // opens it is the main page that shows.
  s->setActive(false);
  root->setActive(false);

  // The countdown, over everything of the race but never over the road ahead: the player sees
  // what the run goes on into. In the cockpit it stands on the dashboard; in the views from
  // outside, in the strip below the car, left of the speedometer (the controls it covers are
  // hidden while it counts).
  engine::RectTransform* spot = ui::makeNode(holder, "CountdownSpot", Place::centre(Vec2(0), Vec2(256, 256)));
  // The scale brings the 256-unit picture down to about 154 on screen. At the outside spot, 190
  // left of the middle, it therefore ends some 113 left of it, clear of the dial's 77.5.
  spot->object().setLocalScale(engine::Vec3(0.6f, 0.6f, 1));
  engine::Image* stepPicture = ui::makeImage(&spot->object(), "Countdown", Place::centre(Vec2(0), Vec2(256, 256)));
  noTouch(stepPicture);
  // The countdown lives on the picture it changes, and Running() is simply whether that object is
  // active. Its spot hangs from the holder and not from the pause page, because the page closes
  // before the countdown starts and would take it along.
  auto* countdown = stepPicture->object().add<PauseAni>();
  countdown->img = stepPicture;
  // The index is the number still to count, with GO at 0, which suits PauseAni's order of 3, 2, 1,
  // 0.
  countdown->daosu = art::countdownSteps();
  countdown->spot = spot;
  countdown->cockpitSpot = Vec2(0, -150);
  countdown->outsideSpot = Vec2(-190, -280);
  // Has to start inactive, or Running() would report a countdown before anyone asked for one.
  stepPicture->object().setActive(false);

  // On the holder because this component is also the service behind Pause() and Resume(): it has
  // to wake, and to go on reading keys, while the page is hidden.
  auto* pause = holder->add<PauseViewPresenter>();
  pause->UIGameObject = root;
  pause->pauseAni = countdown;
  pause->btnResume = resume;
  pause->btnQuit = quit;
  pause->btnShowSet = settings;
  pause->btnRestart = restart;
  pause->btnMirrors = mirrors;
  pause->btnSound = sound;
  pause->btnCloseSet = close;
  pause->txtScore = score;
  pause->txtDistance = distance;
  pause->txtMiss = miss;
  pause->txtHightSpeed = high;
  pause->imgSet = set;
  pause->imgPause = main;
  pause->imgonmirrors = mirrorsOn;
  pause->imgoffmirrors = mirrorsOff;
  pause->imgonsound = soundOn;
  pause->imgoffsound = soundOff;
  pause->dropCamera = camera;
  pause->dropControl = control;
  pause->Reminder = reminderTemplate();
  // The figures in these tips are plain text. They do not follow the scoring rules, so a change to
  // a threshold, a score or a time there has to be repeated here by hand.
  pause->tsHighSpeed = tipTemplate("TipHighSpeed", "HIGH SPEED!",
                                   "Over 100 km/h you score 50 points a second instead of 30, and the seconds count "
                                   "toward your high-speed coins.");
  pause->tsOverTake = tipTemplate("TipOverTake", "OVERTAKE!",
                                  "Passing a car at over 100 km/h scores bonus points. Keep going!");
  pause->tsOverTakeCombo = tipTemplate("TipOverTakeCombo", "COMBO!",
                                       "Overtake again within 3 seconds to build a combo: each pass is worth 100 "
                                       "points more than the one before.");
  pause->tsErrorRoad = tipTemplate("TipErrorRoad", "WRONG LANE!",
                                   "Time on the oncoming side earns extra coins, but touching an oncoming car ends "
                                   "the run.");
}

// ---------------------------------------------------------------- game-over screen

// A row of the results: caption, the run's figure and the coins it earned.
std::pair<engine::Text*, engine::Text*> resultRow(Object* parent, const char* name, const char* caption, const char* value,
                                                  const char* coins, float y, Vec4 color = kRow) {
  // The figure is optional: with a null value no label is made and the first of the pair is null,
  // which the total row uses. The figure's right edge is 120 units right of the middle and the
  // coins begin at 310 - 130 = 180, so the two right-aligned columns keep apart.
  engine::Image* row = box(parent, name, at(Vec2(0.5f, 1), Vec2(0, y), Vec2(620, 50)), color);
  noTouch(row);
  label(&row->object(), "Caption", at(Vec2(0, 0.5f), Vec2(130, 0), Vec2(230, 40)), caption, 26, Vec4(0.82f, 0.86f, 0.92f, 1),
        engine::TextAnchor::MiddleLeft);
  engine::Text* v = value ? label(&row->object(), value, at(Vec2(0.5f, 0.5f), Vec2(40, 0), Vec2(160, 40)), "0", 28, kWhite,
                                  engine::TextAnchor::MiddleRight, true)
                          : nullptr;
  engine::Text* c = label(&row->object(), coins, at(Vec2(1, 0.5f), Vec2(-70, 0), Vec2(120, 40)), "0", 28, kAmber,
                          engine::TextAnchor::MiddleRight, true);
  return {v, c};
}

// The pop-up keeps its two answers in RatePanel. addOverKeys finds them through that component, so
// Escape and Enter keep working only as long as it sits on the pop-up's root or below it.
engine::Prefab rateTemplate() {
  return {"RateRequest", [](engine::World& w) {
            Object* root = popUpRoot(w, "RateRequest");
            engine::Image* card = box(root, "Card", Place::centre(Vec2(0, 10), Vec2(600, 320)), kPanel);
            label(&card->object(), "Title", at(Vec2(0.5f, 1), Vec2(0, -50), Vec2(560, 50)), "ENJOYING THE RIDE?", 38, kAmber,
                  engine::TextAnchor::MiddleCenter, true);
            engine::Text* t = label(&card->object(), "Body", Place::fill(Vec4(40, 100, 40, 90)),
                                    "A rating in the store helps us a lot.", 28, kWhite);
            t->setHorizontalOverflow(engine::Text::HorizontalOverflow::Wrap);
            auto* rp = root->add<RatePanel>();
            rp->btnCanel = textButton(&card->object(), "btnCanel", at(Vec2(0.5f, 0), Vec2(-140, 58), Vec2(240, 70)), "NOT NOW", kGrey);
            rp->btnRate = textButton(&card->object(), "btnRate", at(Vec2(0.5f, 0), Vec2(140, 58), Vec2(240, 70)), "RATE", kGreen);
            takesFocus(rp->btnRate);
            return root;
          }};
}

// Used for two offers that differ only in the root's name. The car's name starts empty and the
// price is just an initial text; both labels are handed to OverTanKuang to be filled.
engine::Prefab carOfferTemplate(std::string name) {
  return {name, [name](engine::World& w) {
            Object* root = popUpRoot(w, name);
            engine::Image* card = box(root, "Card", Place::centre(Vec2(0, 10), Vec2(600, 400)), kPanel);
            Object* c = &card->object();
            label(c, "Title", at(Vec2(0.5f, 1), Vec2(0, -46), Vec2(520, 50)), "NEW CAR!", 40, kAmber,
                  engine::TextAnchor::MiddleCenter, true);
            // From here on `name` is this label and hides the captured string, which popUpRoot has
            // already used above. Code that needs the string has to come before this line.
            engine::Text* name = label(c, "carName", at(Vec2(0.5f, 1), Vec2(0, -100), Vec2(520, 50)), "", 38, kWhite,
                                       engine::TextAnchor::MiddleCenter, true);
            label(c, "Body", at(Vec2(0.5f, 1), Vec2(0, -150), Vec2(540, 40)), "Watch videos to unlock it:", 26, kWhite);
            noTouch(picture(c, "VideoIcon", at(Vec2(0.5f, 0.5f), Vec2(-60, -20), Vec2(80, 80)), art::icon(art::Icon::Video), kAmber));
            engine::Text* price = label(c, "carPrice", at(Vec2(0.5f, 0.5f), Vec2(40, -20), Vec2(120, 60)), "x 3", 44, kWhite,
                                        engine::TextAnchor::MiddleLeft, true);
            auto* offer = root->add<OverTanKuang>();
            offer->carPrice = price;
            offer->carName = name;
            offer->btnBuy = textButton(c, "btnBuy", at(Vec2(0.5f, 0), Vec2(0, 56), Vec2(280, 72)), "WATCH", kGreen, 32);
            takesFocus(offer->btnBuy);
            offer->btnCanel = iconButton(c, "btnCanel", at(Vec2(1, 1), Vec2(-36, -36), Vec2(60, 60)), art::icon(art::Icon::Close),
                                         Vec4(0.3f, 0.32f, 0.36f, 1));
            return root;
          }};
}

void buildOver(Object* canvas) {
  Object* holder = &ui::makeNode(canvas, "Over", Place::fill())->object();
  Object* root = &ui::makeNode(holder, "OverPage", Place::fill())->object();

  // The crash box: the continue offer behind its countdown.
  engine::Image* crashed = ui::makeImage(root, "imgCrashed", Place::fill(), Vec4(0.2f, 0, 0, 0.45f));
  Object* cb = &box(&crashed->object(), "CrashCard", Place::centre(Vec2(0, 10), Vec2(620, 430)), kPanel)->object();
  label(cb, "Title", at(Vec2(0.5f, 1), Vec2(0, -50), Vec2(560, 56)), "CRASHED!", 50, Vec4(1, 0.35f, 0.3f, 1),
        engine::TextAnchor::MiddleCenter, true);
  label(cb, "Question", at(Vec2(0.5f, 1), Vec2(0, -104), Vec2(560, 40)), "Watch a video and drive on?", 28, kWhite);
  engine::Image* ringBack = picture(cb, "CountdownBack", at(Vec2(0.5f, 0.5f), Vec2(0, 10), Vec2(124, 124)), art::ring(),
                                    Vec4(1, 1, 1, 0.15f));
  noTouch(ringBack);
  engine::Image* ring = picture(&ringBack->object(), "imgCountdown", Place::fill(), art::ring(), kAmber);
  ring->setType(engine::Image::Type::Filled);
  ring->setFillMethod(engine::Image::FillMethod::Radial360);
  ring->setFillOrigin(engine::Image::RadialTop);
  noTouch(ring);
  noTouch(picture(&ringBack->object(), "Clock", Place::centre(Vec2(0), Vec2(64, 64)), art::icon(art::Icon::Clock)));
  // The countdown component sits on the faint full ring and drives the amber one inside it. The
  // full ring stays behind as the track, so the time already gone can be seen as well.
  auto* countdown = ringBack->object().add<TangkuangAni>();
  countdown->img = ring;
  engine::Button* freeBtn = textButton(cb, "btnFree", at(Vec2(0.5f, 0), Vec2(0, 130), Vec2(420, 80)), "CONTINUE", kGreen, 36);
  noTouch(picture(&freeBtn->object(), "VideoIcon", at(Vec2(0, 0.5f), Vec2(50, 0), Vec2(52, 52)), art::icon(art::Icon::Video)));
  engine::Button* cancel = textButton(cb, "btnCancel", at(Vec2(0.5f, 0), Vec2(0, 48), Vec2(260, 60)), "NO THANKS", kGrey, 26);
  takesFocus(freeBtn);
  // The crash box and the results box are siblings under one page, and both start hidden. Showing
  // either takes two steps, the page and then the box.
  crashed->object().setActive(false);

  // The results box.
  engine::Image* over = ui::makeImage(root, "imgOver", Place::fill(), kDim);
  Object* rb = &box(&over->object(), "ResultsCard", Place::centre(Vec2(0, 0), Vec2(680, 640)), kPanel)->object();
  label(rb, "Title", at(Vec2(0.5f, 1), Vec2(0, -44), Vec2(600, 56)), "RESULTS", 46, kAmber, engine::TextAnchor::MiddleCenter, true);
  label(rb, "CoinsCaption", at(Vec2(1, 1), Vec2(-100, -86), Vec2(140, 30)), "COINS", 20, kAmber, engine::TextAnchor::MiddleRight, true);
  auto [score, scoreCoins] = resultRow(rb, "ScoreRow", "Score", "txtScore", "txtScoreCoins", -122);
  auto [distance, distanceCoins] = resultRow(rb, "DistanceRow", "Distance (km)", "txtDistance", "txtDistanceCoins", -178);
  auto [miss, missCoins] = resultRow(rb, "OvertakesRow", "Overtakes", "txtMiss", "txtMissCoins", -234);
  auto [high, highCoins] = resultRow(rb, "HighSpeedRow", "High speed (s)", "txtHighSpeedTime", "txtHighSpeedCoins", -290);
  auto [wrong, wrongCoins] = resultRow(rb, "ErrorRoadRow", "Wrong lane (s)", "txtErrorRoadTime", "txtErrorRoadCoins", -346);
  // No figure adds up across rows of points, kilometres and seconds, so the total has coins only
  // and its first pointer is null. It stands 68 below the last row instead of 56, which sets it
  // apart along with its own colour.
  auto [unused, total] = resultRow(rb, "TotalRow", "Total", nullptr, "txtTotalCoins", -414, Vec4(0.3f, 0.24f, 0.08f, 1));
  (void)unused;
  engine::Button* restart = textButton(rb, "btnRestart", at(Vec2(0.5f, 0), Vec2(-150, 124), Vec2(280, 80)), "RESTART", kGreen, 34);
  takesFocus(restart);
  engine::Button* menu = textButton(rb, "btnMenu", at(Vec2(0.5f, 0), Vec2(150, 124), Vec2(280, 80)), "GARAGE", kBlue, 34);
  engine::Button* rank =
      textButton(rb, "btnRank", at(Vec2(0.5f, 0), Vec2(-210, 44), Vec2(200, 60)), "LEADERBOARDS", kGrey, 19);
  engine::Button* replay =
      textButton(rb, "btnReplay", at(Vec2(0.5f, 0), Vec2(0, 44), Vec2(200, 60)), "REPLAY", kGrey, 24);
  engine::Button* share =
      textButton(rb, "btnShare", at(Vec2(0.5f, 0), Vec2(210, 44), Vec2(200, 60)), "SHARE", kGrey, 24);
  // Hidden last, after its buttons and their focus are set up, as is the page around it.
  over->object().setActive(false);
  root->setActive(false);

  auto* screen = holder->add<OverViewPresenter>();
  screen->UIGameObject = root;
  screen->btnCancel = cancel;
  screen->btnFree = freeBtn;
  screen->btnRank = rank;
  screen->btnReplay = replay;
  screen->btnMenu = menu;
  screen->btnRestart = restart;
  screen->btnShare = share;
  screen->imgCrashed = crashed;
  screen->imgOver = over;
  screen->txtScore = score;
  screen->txtScoreCoins = scoreCoins;
  screen->txtDistance = distance;
  screen->txtDistanceCoins = distanceCoins;
  screen->txtMiss = miss;
  screen->txtMissCoins = missCoins;
  screen->txtHighSpeedTime = high;
  screen->txtHighSpeedCoins = highCoins;
  screen->txtErrorRoadTime = wrong;
  screen->txtErrorRoadCoins = wrongCoins;
  screen->txtTotalCoins = total;
  screen->tangkuangAni = countdown;
  // Only the builders are stored here. Each pop-up is made from its template when it is needed, so
  // a run that ends without one builds none.
  screen->rate = rateTemplate();
  screen->car3 = carOfferTemplate("CarOffer3");
  screen->car7 = carOfferTemplate("CarOffer7");
}

// Escape and Enter on the end of a run (the driving screens and the pause screen read their
// own keys): the results' pop-up closes with Escape and Enter presses its button; on the crash
// box Escape declines the continue and Enter watches the video.
void addOverKeys(Object* root) {
  // The handlers live on an object of their own under the screens' root and so go away with the
  // screens. They are kept after this function returns, which is why the lambdas below copy the
  // two helpers and look the presenter up at each key press.
  auto* keys = root->world().create("OverKeys", root)->add<DialogKeys>();
  // The pop-up's close and its obvious button: the rating request's or the car offer's.
  auto popUpButton = [](bool close) -> engine::Button* {
    // Either kind of pop-up may be open, so the component found on it decides which buttons are
    // meant. Without a presenter, without a pop-up, or with one of another kind the result is
    // null, and press() then does nothing.
    Object* popUp = OverViewPresenter::Instance ? OverViewPresenter::Instance->PopUp() : nullptr;
    if (!popUp) return nullptr;
    if (auto* rate = popUp->getInChildren<RatePanel>(true)) return close ? rate->btnCanel : rate->btnRate;
    if (auto* offer = popUp->getInChildren<OverTanKuang>(true)) return close ? offer->btnCanel : offer->btnBuy;
    return nullptr;
  };
  auto press = [](engine::Button* b) {
    // A key may do no more than a finger could: a button that is hidden, itself or through a
    // parent, is not pressed.
    if (b && b->object().activeInHierarchy()) b->press();
  };
  // A layer is a name, a test for being open, the action for Escape and the action for Enter. The
  // pop-up is listed ahead of the crash box.
  keys->layers.push_back({"results pop-up",
                          [] {
                            OverViewPresenter* over = OverViewPresenter::Instance;
                            return over && over->PopUp() && over->PopUp()->activeInHierarchy();
                          },
                          [=] { press(popUpButton(true)); }, [=] { press(popUpButton(false)); }});
  keys->layers.push_back({"crash box",
                          [] {
                            OverViewPresenter* over = OverViewPresenter::Instance;
                            // This test also covers the two actions that follow it: they use
                            // Instance directly and count on the layer being open, and so on the
                            // presenter being there. The results box has no layer of its own here.
                            return over && over->imgCrashed && over->imgCrashed->object().activeInHierarchy();
                          },
                          [=] { press(OverViewPresenter::Instance->btnCancel); },
                          [=] { press(OverViewPresenter::Instance->btnFree); }});
}

// A root canvas of the race screens at a sort order, matched to the screen's aspect.
Object* canvas(engine::World& w, Object* root, const char* name, int sortOrder) {
  // All three canvases share a 1280 by 720 reference, the unit of every position in these
  // builders, so a size means the same on each of them. The match value weighs width against
  // height for the actual aspect. The screen's size is read once, while the canvas is built.
  float match = AspectMatchValue(static_cast<float>(engine::Device::screenWidth()),
                                 static_cast<float>(engine::Device::screenHeight()), kAspect854x480);
  engine::Canvas* c = ui::makeCanvas(w, name, Vec2(1280, 720), match, sortOrder);
  c->object().setParent(root, false);
  return &c->object();
}

}  // namespace

// Builds everything under one root object and returns that root. The scope is declared first and
// so ends last, when the function returns; a presenter added outside it would not have its wake-up
// held back. The sort orders 0, 10 and 20 put the pause screen over the heads-up display and the
// end of the run over both, with room between them for further canvases.
Object* buildRaceScreens(engine::World& world) {
  // The screens wake together once every widget is wired, as a scene's objects do.
  engine::World::BuildScope scope(world);
  Object* root = world.create("RaceScreens");
  Object* hud = canvas(world, root, "HudCanvas", 0);
  buildReadouts(hud);
  // Goes on the same canvas as the read-outs and after them, so where the two overlap the controls
  // are drawn on top.
  buildControls(hud);
  buildPause(canvas(world, root, "PauseCanvas", 10));
  buildOver(canvas(world, root, "OverCanvas", 20));
  addOverKeys(root);
  return root;
}

}  // namespace game
