#pragma once
// The one look of every screen, race and garage alike: the colours, and the helpers that build
// the widgets in that look (panels, labels, buttons with a bold label, round icon buttons,
// dimming pop-up roots). Screens are laid out on a 1280x720 reference canvas for a landscape
// phone; sizes here are in that canvas's units.
#include <string>

#include "engine/core/world.h"
#include "engine/ui/builder.h"
#include "game/ui/kit_art.h"

namespace game::kit {

using engine::Object;
using engine::Vec2;
using engine::Vec4;
using Place = engine::ui::Place;

// ---------------------------------------------------------------- colours

inline const Vec4 kWhite{1, 1, 1, 1};
inline const Vec4 kShadow{0, 0, 0, 0.75f};
inline const Vec4 kPanel{0.09f, 0.1f, 0.13f, 0.97f};
inline const Vec4 kRow{0.16f, 0.18f, 0.22f, 1};
inline const Vec4 kHudBox{0.04f, 0.05f, 0.07f, 0.6f};
inline const Vec4 kAmber{1, 0.78f, 0.16f, 1};
inline const Vec4 kGreen{0.16f, 0.66f, 0.3f, 1};
inline const Vec4 kRed{0.86f, 0.2f, 0.16f, 1};
inline const Vec4 kBlue{0.2f, 0.42f, 0.78f, 1};
inline const Vec4 kGrey{0.32f, 0.35f, 0.4f, 1};
inline const Vec4 kDim{0, 0, 0, 0.55f};
// Captions and secondary text on dark panels.
inline const Vec4 kCaption{0.8f, 0.84f, 0.9f, 1};
// The dark round look of icon buttons over the 3D picture.
inline const Vec4 kIconButton{0.08f, 0.1f, 0.13f, 0.62f};

// ---------------------------------------------------------------- placing

// Centred at an offset from an anchor point of the parent.
inline Place at(Vec2 anchor, Vec2 offset, Vec2 size) { return Place{anchor, anchor, Vec2(0.5f), offset, size}; }

// ---------------------------------------------------------------- widgets

// Touches pass through the graphic (a label or a decoration over a button).
void noTouch(engine::Graphic* g);

// An image showing a picture, tinted by color.
engine::Image* picture(Object* parent, std::string name, const Place& place, SpritePtr sprite, Vec4 color = kWhite);

// A rounded panel of a colour (sliced, so any size keeps its corners).
engine::Image* box(Object* parent, std::string name, const Place& place, Vec4 color);

// A text that never wraps or clips and lets touches through; bold and outlined on request.
engine::Text* label(Object* parent, std::string name, const Place& place, std::string text, int size,
                    Vec4 color = kWhite, engine::TextAnchor align = engine::TextAnchor::MiddleCenter, bool bold = false,
                    bool outline = false);

// A button with a sliced panel look and a bold label.
engine::Button* textButton(Object* parent, std::string name, const Place& place, std::string text, Vec4 color,
                           int size = 30);

// A round button showing an icon (its picture tinted by color).
engine::Button* iconButton(Object* parent, std::string name, const Place& place, SpritePtr icon,
                           Vec4 color = kIconButton, float iconScale = 0.6f);

// A button that is its own picture (arrows, pedals).
engine::Button* pictureButton(Object* parent, std::string name, const Place& place, SpritePtr sprite);

// A settings toggle: a 520-wide row button `height` tall hung y below its parent's top, with a
// caption and an ON and an OFF pill, the ON one shown.
engine::Button* settingToggle(Object* parent, const char* name, const char* caption, float y, engine::Image*& on,
                              engine::Image*& off, float height = 64);

// A full-screen root for a pop-up, dimming and blocking what is under it.
Object* popUpRoot(engine::World& w, std::string name);

// The label text of a button made by textButton (its "Text" child), or null.
engine::Text* buttonLabel(engine::Button* b);

// ---------------------------------------------------------------- the pad's menu focus

// The obvious button of its dialog or page: the pad's focus goes to it when it shows.
void takesFocus(engine::Selectable* s);
// The widgets under root are controls, not menu items: the pad's focus never goes to them.
void notMenuItems(Object* root);

}  // namespace game::kit
