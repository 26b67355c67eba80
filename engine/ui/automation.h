#pragma once
// Driving and reading the UI from scripts and end-to-end tests.
//
// Widgets are named by object name ("btnResume") or by path from a root object
// ("Canvas/Pause/btnResume"; a path may also start at any object of that name). Clicks,
// presses and releases go through the event system as a finger at the widget's centre would,
// so they take effect during the next frame, exactly like a player's touch.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/world.h"

namespace engine::ui {

// Active widgets are preferred over inactive ones of the same name.
Object* findWidget(const World& world, std::string_view nameOrPath);
// "Root/Child/Widget".
std::string pathOf(const Object* object);

// Each returns an empty string on success, else what went wrong (unknown name, the widget is
// hidden, another widget covers its centre, no event system).
std::string click(World& world, std::string_view nameOrPath);
// Down only: the synthesised finger stays on the widget until release().
std::string press(World& world, std::string_view nameOrPath);
std::string release(World& world, std::string_view nameOrPath);

// The widget's text: its own Text, else the first shown Text under it (a button's label).
std::optional<std::string> textOf(const World& world, std::string_view nameOrPath);
// The shown UI as JSON: dumpUi in ui_dump.h.

}  // namespace engine::ui
