#pragma once
// The caption over the title menu's demo race: "DEMO" and how to get back to the title, so a
// player who walks up to the game knows the bot is driving and that any key or tap ends it.
#include "engine/core/object.h"

namespace game {

inline constexpr const char* kDemoCaption = "DEMO";
inline constexpr const char* kDemoHint = "Press any key or tap to return to the title";

// Builds the caption's canvas (in front of the race's screens) under `parent`, which carries
// it along from scene to scene and takes it away with it.
engine::Object* buildDemoCaption(engine::Object* parent);

}  // namespace game
