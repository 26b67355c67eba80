/*
 * Starts one race outside the menus and watches it to its end. begin() either starts the tape's
 * replay or selects map, mode and car and loads the scene. finished() is then polled and fills the
 * shared state in one direction: startedAt_ when the rules start, reason_ and record_ when the
 * race ends, an empty reason_ meaning it is still on. printReport() and divergence() read what the
 * polling left, so they belong after finished() has returned true.
 */
#include "app/direct_race.h"

#include <nlohmann/json.hpp>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/core/game_mgr.h"
#include "game/profile/car_manager.h"
#include "game/profile/map_manager.h"
#include "game/profile/run_entry.h"
#include "game/race/game_controller.h"
#include "game/race/replay/replay_run.h"
#include "game/race/replay/run_playback.h"
#include "game/race/replay/run_recorder.h"
#include "game/screens/race/over_view_presenter.h"
#include "game/screens/race/pause_view_presenter.h"
#include "game/screens/race/replay_viewer.h"

namespace app {

namespace {
game::ModeType modeFromName(const std::string& m) {
  if (m == "Two") return game::ModeType::Two;
  if (m == "Timer") return game::ModeType::Timer;
  if (m == "No") return game::ModeType::No;
  return game::ModeType::One;
}
const char* modeName(game::ModeType m) {
  switch (m) {
    case game::ModeType::One: return "One";
    case game::ModeType::Two: return "Two";
    case game::ModeType::Timer: return "Timer";
    case game::ModeType::No: return "No";
  }
  return "One";
}
}  // namespace

DirectRace::DirectRace(const Options& o, std::shared_ptr<const game::RunTape> tape)
    : options_(o), tape_(std::move(tape)) {}

// Map 2 gives "Play2". The tape's map wins over --play; with neither, the name is "Play0".
std::string DirectRace::sceneName() const {
  return "Play" + std::to_string(tape_ ? tape_->setup.map : options_.playMap.value_or(0));
}

bool DirectRace::endsTheRun() const { return options_.json || options_.seconds || (tape_ && options_.headless); }

std::optional<std::string> DirectRace::begin(engine::World& world) {
  if (tape_) {
    std::string problem;
    const bool begun = options_.headless ? game::ReplayRun::Begin(world, tape_, &problem) != nullptr
                                         : game::ReplayViewer::Watch(world, tape_, "Start", &problem) != nullptr;
    if (!begun) return "--replay " + options_.replay + ": " + problem;
    return std::nullopt;
  }
  auto* maps = game::MapManager::Instance;
  auto* cars = game::CarManager::Instance;
  const int map = *options_.playMap;
  // Each check returns before anything is selected, so a refused race leaves the current map, mode
  // and car as they were.
  if (!maps || map < 0 || map >= static_cast<int>(maps->mapList.size()))
    return "--play " + std::to_string(map) + ": no such map";
  const std::string scene = sceneName();
  if (!world.scenes().has(scene)) return "--play " + std::to_string(map) + ": the map has no race scene";
  // --car comes first, then the current car, then id 0. With no car manager the count is 0 and
  // every id is refused, which is why cars can be used without a null test further down.
  int car = options_.car.value_or(cars && cars->currentCar ? cars->currentCar->id : 0);
  int carCount = cars ? static_cast<int>(cars->cars.size()) : 0;
  if (car < 0 || car >= carCount)
    return "--car " + std::to_string(car) + ": no such car (the cars are 0 to " + std::to_string(carCount - 1) + ")";
  maps->currentMap = maps->mapList[static_cast<size_t>(map)].get();
  maps->currentMap->type = modeFromName(options_.mode);
  cars->currentCar = cars->cars[static_cast<size_t>(car)].get();
  // The developer route races any map and mode without their price, and so do its restarts.
  game::RunEntry::developerRun = true;
  // A reported race is not watched: tips and the first-run reminder would wait for a button.
  if (options_.json || options_.seconds) game::PauseViewPresenter::showTips = false;
  world.loadScene(scene);
  return std::nullopt;
}

namespace {
game::RunEnd::Reason endReason(const std::string& reason) {
  return reason == "time"    ? game::RunEnd::Reason::Time
         : reason == "clock" ? game::RunEnd::Reason::Clock
                             : game::RunEnd::Reason::Crash;
}
}  // namespace

// Reaching --seconds finishes within the same call. A crash or the clock first only notes the
// record and returns false; later calls then wait for the coins to be credited.
bool DirectRace::finished(engine::World&) {
  if (tape_) return replayFinished();
  game::GameMgr* mgr = game::GameMgr::Instance;
  game::GameController* rules = mgr ? mgr->GameController : nullptr;
  if (!rules) return false;
  const double now = engine::Time::time();
  // Set once, so time spent in the scene before the start does not count; driven_ stops growing as
  // soon as a reason is set.
  if (rules->start && !startedAt_) startedAt_ = now;
  if (startedAt_ && reason_.empty()) driven_ = now - *startedAt_;
  // The bot of a timed report goes on through its crashes (continuing them); the others end
  // with their first.
  const bool onThroughCrashes = options_.autopilot && options_.seconds;
  if (auto* over = game::OverViewPresenter::Instance) crashes_ = over->timesShown;
  if (reason_.empty()) {
    const game::OverArgs* over = rules->lastOverArgs();
    // The clock ends the bot's timed run too. A crash the bot drives on from falls through to the
    // --seconds test, so it cannot hide the time running out.
    if (over && (over->timeOver || !onThroughCrashes)) {
      reason_ = over->timeOver ? "clock" : "crash";
      record_ = *over;
      endedAt_ = engine::Time::unscaledTime();  // (the wait below is in real time: the game freezes)
    } else if (startedAt_ && options_.seconds && driven_ >= *options_.seconds - 1e-9) {
      // The 1e-9 absorbs floating-point rounding: with --seconds 10, a driven_ of 9.9999999999
      // already counts and no extra frame is driven.
      reason_ = "time";
      record_ = game::OverArgs(rules->mode(), static_cast<int>(rules->score), rules->distance, rules->miss,
                               rules->highSpeedAll, rules->onErrorRoadAllTime);
      if (game::RunRecorder* recorder = game::RunRecorder::current)
        recorder->EndRun(endReason(reason_), *record_, crashes_);
      return true;
    }
    return false;
  }
  // After a crash or the clock: the game-over screen credits the run's coins first.
  auto* over = game::OverViewPresenter::Instance;
  // Three ways out: there is no game-over screen, it has credited the coins, or five real seconds
  // have passed. With endedAt_ at 100, the wait is given up just after 105.
  const bool done = !over || over->Credited() || engine::Time::unscaledTime() > endedAt_ + 5;
  // The reported run ends here: its recording with it.
  if (done && record_)
    if (game::RunRecorder* recorder = game::RunRecorder::current)
      recorder->EndRun(endReason(reason_), *record_, crashes_);
  return done;
}

// Fills the same state as finished(), but the tape decides which ending to look for, and the
// playback supplies the record count and says when the recording is over.
bool DirectRace::replayFinished() {
  // The run's report, worked out as the run worked it out, from what the replay re-drives.
  game::GameMgr* mgr = game::GameMgr::Instance;
  game::GameController* rules = mgr ? mgr->GameController : nullptr;
  game::RunPlayback* playback = game::RunPlayback::current;
  if (!rules || !playback) return false;
  const double now = engine::Time::time();
  if (rules->start && !startedAt_) startedAt_ = now;
  if (startedAt_ && reason_.empty()) driven_ = now - *startedAt_;
  crashes_ = playback->TimesShown();
  const game::RunTape& tape = *tape_;
  if (reason_.empty()) {
    const game::OverArgs* over = rules->lastOverArgs();
    if (tape.end.reason == game::RunEnd::Reason::Time) {
      if (!playback->Ended()) return false;
      reason_ = "time";
      record_ = game::OverArgs(rules->mode(), static_cast<int>(rules->score), rules->distance, rules->miss,
                               rules->highSpeedAll, rules->onErrorRoadAllTime);
      return true;
    }
    // The run's last record ends its report (earlier ones it continued).
    if (!over || crashes_ < tape.end.records) return playback->Ended();
    // With three records on the tape, counts 1 and 2 are crashes the run continued from, and only
    // the third gets here. If the playback ends sooner, record_ stays empty and divergence() has
    // something to report.
    reason_ = over->timeOver ? "clock" : "crash";
    record_ = *over;
  }
  return playback->CrashPlayedOn() || playback->Ended();
}

// The playback's own message wins. If it has none, or no playback is left, the final records are
// compared, and a replay that reached no record counts as diverged.
std::string DirectRace::divergence() const {
  if (!tape_) return {};
  if (game::RunPlayback* playback = game::RunPlayback::current; playback && !playback->Divergence().empty())
    return playback->Divergence();
  if (!record_ || !(game::tapeRecord(*record_) == tape_->end.record))
    return "its end-of-run record is not the one the run had";
  return {};
}

void DirectRace::printReport(std::FILE* out) const {
  // ordered_json writes the keys in the order they are added, so moving a line changes the
  // report's bytes.
  nlohmann::ordered_json j;
  j["reason"] = reason_;
  j["seconds"] = driven_;
  if (record_) {
    const game::OverArgs& r = *record_;
    j["modeType"] = modeName(r.modeType);
    j["score"] = r.score;
    j["scoreCoins"] = r.scoreCoins;
    j["distance"] = r.distance;
    j["distanceCoins"] = r.distanceCoins;
    j["miss"] = r.miss;
    j["missCoins"] = r.missCoins;
    j["highSpeedTime"] = r.highSpeedTime;
    j["highSppedTimeCoins"] = r.highSppedTimeCoins;
    j["errorRoadTime"] = r.errorRoadTime;
    j["errorRoadTimeCoins"] = r.errorRoadTimeCoins;
    j["totalCoins"] = r.totalCoins;
    j["showRate"] = r.showRate;
    j["showCar3"] = r.showCar3;
    j["showCar7"] = r.showCar7;
  }
  // The clock's end is counted in crashes_ but is no crash: three records ending with "clock"
  // print 2. For a replay the tape, not the command line, says whether the bot drove.
  if (tape_ ? tape_->setup.autopilot : options_.autopilot) j["crashes"] = crashes_ - (reason_ == "clock" ? 1 : 0);
  std::fprintf(out, "%s\n", j.dump().c_str());
  std::fflush(out);
}

}  // namespace app
