#pragma once
// The slide and fade of the menu pages: the two animation states "Panel In" and "Panel Out"
// on a panel's animation player. "Panel In" shows the panel's content, slides it in from the
// side and fades it in, making it interactive; "Panel Out" slides and fades it away, stops it
// taking touches and, at its end, hides the content. The panel object itself stays active, so
// its animation player (and anything else on it) keeps running.
#include "engine/anim/animator.h"
#include "engine/core/object.h"

namespace game {

inline constexpr const char* kPanelIn = "Panel In";
inline constexpr const char* kPanelOut = "Panel Out";

struct PanelMotion {
  float slide = 160;       // canvas units the panel travels along x (positive: in from the right)
  float inSeconds = 0.3f;  // length of "Panel In"
  float outSeconds = 0.22f;
};

// Adds a transparency group (when missing) and an animation player with the two states to
// panel. content (may be null) is the object shown and hidden; shown says which end state the
// panel starts in.
engine::Animator* AddPanelInOut(engine::Object* panel, engine::Object* content, bool shown, PanelMotion motion = {});

// Plays a state on the panel's animation player, if it has one.
void PlayPanel(engine::Object* panel, const char* state);
// The panel is showing or sliding in ("Panel In" is its state).
bool PanelIn(const engine::Object* panel);

}  // namespace game
