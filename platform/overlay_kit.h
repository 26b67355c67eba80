#pragma once
// The look of the desktop stand-ins' own screens (adverts, sign-in, leaderboards, notices):
// canvases above everything the game draws, kept across scene changes, with plain panels,
// labels and buttons. These screens belong to the "phone", not to the game, so they do not
// use the game's UI kit.
#include <functional>
#include <string>

#include "engine/core/world.h"
#include "engine/ui/builder.h"

namespace platform::overlay {

// Above every canvas of the game (its drop-down lists sort at 30000).
inline constexpr int kBannerOrder = 31000;
inline constexpr int kScreenOrder = 31500;
inline constexpr int kAdvertOrder = 32000;
inline constexpr int kNoticeOrder = 32500;

inline const engine::Vec4 kInk{0.95f, 0.96f, 0.98f, 1};
inline const engine::Vec4 kMuted{0.68f, 0.71f, 0.78f, 1};
inline const engine::Vec4 kSheet{0.1f, 0.11f, 0.14f, 0.98f};
inline const engine::Vec4 kCard{0.16f, 0.18f, 0.23f, 1};
inline const engine::Vec4 kAccent{0.26f, 0.52f, 0.96f, 1};
inline const engine::Vec4 kGold{1, 0.8f, 0.2f, 1};

// A root canvas of the given name and order on a 1280x720 reference, kept across scenes.
engine::Object* makeRoot(engine::World& world, const std::string& name, int sortOrder);
// A full-screen backdrop that takes every touch (nothing underneath can be pressed).
engine::Image* backdrop(engine::Object* root, const engine::Vec4& color);
engine::Text* label(engine::Object* parent, const std::string& name, const engine::ui::Place& place,
                    const std::string& text, int size, const engine::Vec4& color = kInk,
                    engine::TextAnchor align = engine::TextAnchor::MiddleCenter);
engine::Button* button(engine::Object* parent, const std::string& name, const engine::ui::Place& place,
                       const std::string& text, const engine::Vec4& color = kAccent, int size = 28);
// What the back key does to the overlay of this root (see OverlayKeys); a full-screen overlay
// also keeps every other key press from the game under it.
void onBack(engine::Object* root, std::function<void()> back, bool fullScreen = true);
// The round close button in a corner of a sheet.
engine::Button* closeButton(engine::Object* parent, const std::string& name, engine::Vec2 corner = engine::Vec2(1, 1));

}  // namespace platform::overlay
