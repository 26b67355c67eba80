#pragma once
// Starts each frame's input (edges, the "Horizontal" axis) when no window's event pump does:
// headless runs, where scripts and tests write the input.
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace engine {

class InputFrame : public WorldSystem {
 public:
  void beginFrame(World& world) override { Input::beginFrame(world.clock().unscaledDelta); }
};

}  // namespace engine
