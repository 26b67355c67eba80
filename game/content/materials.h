#pragma once
// The shared materials of the procedural art and the colours they are built with. Most
// meshes carry their colours per vertex and share one of the few white materials below, so a
// whole car or a whole stretch of roadside draws with a handful of materials.
#include <memory>

#include "engine/math/math.h"
#include "engine/render/material.h"

namespace game::content {

namespace mat {
// Lit, white: the colour comes from the vertex colours (matte).
std::shared_ptr<engine::Material> matte();
// Lit, white, with a highlight (chrome, lacquer, wet stone).
std::shared_ptr<engine::Material> glossy();
// Unlit, white: self-lit surfaces (lamps, signs, lit windows, dashboard marks).
std::shared_ptr<engine::Material> selfLit();
// Additive soft spots tinted by the vertex colours (lamp glows, flames, light pools).
std::shared_ptr<engine::Material> glow();
// Additive headlight beams.
std::shared_ptr<engine::Material> beam();
// Tinted glass seen from outside.
std::shared_ptr<engine::Material> glass();
// The blob shadow under a car.
std::shared_ptr<engine::Material> shadow();
// A car's own paint: a fresh material each call, so the garage can repaint one car.
std::shared_ptr<engine::Material> paint(const engine::Vec4& color);
}  // namespace mat

namespace col {
inline const engine::Vec4 black{0.04f, 0.04f, 0.045f, 1};
inline const engine::Vec4 rubber{0.07f, 0.07f, 0.075f, 1};
inline const engine::Vec4 plastic{0.12f, 0.12f, 0.13f, 1};
inline const engine::Vec4 darkGrey{0.2f, 0.2f, 0.22f, 1};
inline const engine::Vec4 grey{0.45f, 0.46f, 0.48f, 1};
inline const engine::Vec4 chrome{0.78f, 0.8f, 0.84f, 1};
inline const engine::Vec4 white{0.92f, 0.92f, 0.9f, 1};
inline const engine::Vec4 headlamp{0.95f, 0.95f, 0.85f, 1};
inline const engine::Vec4 tailLamp{0.7f, 0.04f, 0.04f, 1};
inline const engine::Vec4 amber{0.95f, 0.55f, 0.05f, 1};
inline const engine::Vec4 skin{0.85f, 0.64f, 0.5f, 1};
inline const engine::Vec4 glove{0.3f, 0.25f, 0.22f, 1};
inline const engine::Vec4 sleeve{0.16f, 0.2f, 0.3f, 1};
}  // namespace col

}  // namespace game::content
