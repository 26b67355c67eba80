/*
 * Swaps the game over to a recorded run and back. Begin checks the tape against the maps and cars
 * at hand, builds the temporary profile and then the playback, and loads the race scene; Restart
 * loads that scene again with both still in place. Finish and onDestroy share Close, so it can run
 * twice on one replay, the second time with both pointers already empty.
 */
#include "game/race/replay/replay_run.h"

#include <cstring>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/profile/car_manager.h"
#include "game/profile/map_manager.h"
#include "game/race/replay/replay_profile.h"
#include "game/race/replay/run_playback.h"

namespace game {

namespace {
std::string raceScene(int map) { return "Play" + std::to_string(map); }

// Compares bit patterns, not values: 0.0 and -0.0 differ, as do figures one rounding step apart.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

std::optional<std::string> ReplayRun::Check(engine::World& world, const RunTape& tape) {
  const RunSetup& s = tape.setup;
  const MapManager* maps = MapManager::Instance;
  const int mapCount = maps ? static_cast<int>(maps->mapList.size()) : 0;
  if (s.map >= mapCount || !world.scenes().has(raceScene(s.map)))
    return "it is a run on map " + std::to_string(s.map) + ", which this game does not have";
  const CarManager* cars = CarManager::Instance;
  const int carCount = cars ? static_cast<int>(cars->cars.size()) : 0;
  if (s.car >= carCount) return "it is a run in car " + std::to_string(s.car) + ", which this game does not have";
  const Car& car = *cars->cars[static_cast<size_t>(s.car)];
  // Same order as the tape's levels: speed, acceleration, brake, fuel.
  const CarFigure figures[] = {CarFigure::Speed, CarFigure::Acc, CarFigure::Brake, CarFigure::Fuel};
  for (size_t i = 0; i < 4; ++i) {
    if (s.levels[i] > car.level)
      return "it is a run in car " + std::to_string(s.car) + " at a level this game's car does not have";
    if (!sameBits(car.Value(figures[i], s.levels[i]), s.figures[i]))
      return "it is a run in car " + std::to_string(s.car) + " with other figures than this game's";
  }
  return std::nullopt;
}

ReplayRun* ReplayRun::Begin(engine::World& world, std::shared_ptr<const RunTape> tape, std::string* problem) {
  if (auto why = Check(world, *tape)) {
    if (problem) *problem = *why;
    return nullptr;
  }
  // The earlier replay must restore the player's profile first, or the new one would save replayed
  // levels and paint as the player's.
  if (current_) current_->Finish(world.activeScene());
  engine::Object* o = world.create("ReplayRun");
  world.dontDestroyOnLoad(o);
  auto* run = o->add<ReplayRun>();
  current_ = run;
  // Built before the playback, since the next line moves the tape away.
  run->profile_ = std::make_unique<ReplayProfile>(tape->setup);
  run->playback_ = std::make_unique<RunPlayback>(world, std::move(tape));
  run->Restart();
  return run;
}

ReplayRun* ReplayRun::Current() { return current_; }

const RunTape& ReplayRun::Tape() const { return playback_->Tape(); }

void ReplayRun::Restart() {
  // A crash that has played on leaves the time scale at 0, which would freeze the reloaded race.
  engine::Time::setScale(1);
  world().loadScene(raceScene(Tape().setup.map));
}

void ReplayRun::Close() {
  playback_.reset();
  profile_.reset();  // the player's own profile again, before anything else is built
  engine::Time::setScale(1);
  engine::Time::setPlaybackRate(1);
  // A newer replay may already be current when this one's onDestroy arrives.
  if (current_ == this) current_ = nullptr;
}

void ReplayRun::Finish(const std::string& scene) {
  Close();
  world().loadScene(scene);
  world().destroy(&object());
}

void ReplayRun::onDestroy() { Close(); }

}  // namespace game
