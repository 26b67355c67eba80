#include "game/screens/race/replay_viewer.h"

#include "engine/core/world.h"
#include "game/race/replay/replay_run.h"

namespace game {

ReplayViewer* ReplayViewer::Watch(engine::World& world, std::shared_ptr<const RunTape> tape, std::string* problem) {
  ReplayRun* run = ReplayRun::Begin(world, std::move(tape), problem);
  if (!run) return nullptr;
  return run->object().add<ReplayViewer>();
}

}  // namespace game
