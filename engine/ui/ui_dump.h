#pragma once
// The shown UI as JSON, for scripts and end-to-end tests that read the screen back (a script's
// dump step). Apart from automation.h, so that only its readers compile the JSON library.
#include <nlohmann/json.hpp>

#include "engine/core/world.h"

namespace engine::ui {

// The shown widgets in drawing order: name, path, kinds, screen rectangle, text, group alpha,
// and states (interactable, pressed, toggle on, drop-down value and options, scroll values).
nlohmann::ordered_json dumpUi(const World& world);

}  // namespace engine::ui
