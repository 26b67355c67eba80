#pragma once
// A restart the race screens could not pay for (mode No with no key left): the "error" sound,
// and the restart button says why and stops taking presses.
namespace engine {
class Button;
}

namespace game {

inline constexpr const char* kNoKeyLabel = "NO KEY";
void RefuseRestart(engine::Button* restart);

}  // namespace game
