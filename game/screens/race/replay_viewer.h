#pragma once
// The replay viewer (in progress).
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "game/race/replay/run_tape.h"

namespace engine {
class World;
}

namespace game {

class ReplayViewer : public engine::Component {
 public:
  static ReplayViewer* Watch(engine::World& world, std::shared_ptr<const RunTape> tape, std::string* problem = nullptr);
};

}  // namespace game
