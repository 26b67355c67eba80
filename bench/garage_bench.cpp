// The garage: entering it (building the "Garage" scene and its first frames, the showroom car
// included), browsing to the next car (a car template copied onto the stand), and the way from
// the mode list's play button to the race's first frame: the one-second fade, the loading bar
// (at least a hundred frames by its rule) and the race scene's build, headless and drawn
// offscreen at 1280x720.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/shared_renderer.h"
#include "engine/assets/assets.h"
#include "engine/core/device.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_frame.h"
#include "engine/render/renderer.h"
#include "engine/store/kv_store.h"
#include "game/content/scenes.h"
#include "game/core/game_context.h"
#include "game/profile/player_manager.h"
#include "game/screens/garage/cars_view_presenter.h"
#include "game/screens/garage/map_view_presenter.h"
#include "game/screens/garage/top_panel_manager.h"
#include "game/screens/race/pause_view_presenter.h"
#include "platform/desktop_ad_network.h"
#include "test_support/booted_game.h"

namespace {

using engine::World;

struct Garage : test_support::BootedGame {
  // No adverts: the race would wait for the play press's interstitial to be closed.
  Garage() : BootedGame("highway-garage-bench") {
    engine::log::setQuiet(true);
    engine::Device::setScreenSize(1280, 720);
    boot(game::content::registerScenes, "Start");
    platform::DesktopAdNetwork::instance().setFill(platform::AdFill::None);
  }
  void frame() { world->frame(1.0 / 60); }
  void enter() {
    world->loadScene("Garage");
    for (int i = 0; i < 3; ++i) frame();
  }
  // From the car page to the mode list, as the go-on buttons take the player.
  void toModeList() {
    game::TopPanelManager::Instance->OnBtnGarageClick();  // the garage tab: page 1 slides in
    for (int i = 0; i < 30; ++i) frame();
    game::MapViewPresenter* maps = game::MapViewPresenter::Instance;
    maps->ShowPanel();
    maps->ShowScene(false);
    maps->ShowType(false);
    frame();
  }
  // The play button, then frames until the race scene has run its first frame; returns them.
  int pressPlayUntilRace(engine::Renderer* renderer) {
    game::MapViewPresenter::Instance->OnBtnPlayClick();
    int frames = 0;
    while (world->activeScene() == "Garage" && frames < 1000) {
      frame();
      if (renderer) renderer->finish();
      ++frames;
    }
    frame();  // the race's first frame
    if (renderer) renderer->finish();
    return frames + 1;
  }
};

void BM_EnterGarage(benchmark::State& state) {
  Garage g;
  for (auto _ : state) g.enter();
  state.counters["objects"] = static_cast<double>(g.world->objectCount());
}
BENCHMARK(BM_EnterGarage)->Unit(benchmark::kMillisecond);

void BM_BrowseToNextCar(benchmark::State& state) {
  Garage g;
  g.enter();
  game::TopPanelManager::Instance->OnBtnGarageClick();
  for (auto _ : state) {
    game::CarsViewPresenter::Instance->ShowNextCar();
    g.frame();
  }
}
BENCHMARK(BM_BrowseToNextCar)->Unit(benchmark::kMillisecond);

// Headless (argument 0) and drawn offscreen at 1280x720 (argument 1): the player's wait from
// the press to the race, most of it the fade and the bar's hundred frames.
void BM_ModeListPlayToFirstRaceFrame(benchmark::State& state) {
  const bool drawn = state.range(0) == 1;
  engine::Renderer* renderer = nullptr;
  if (drawn) {
    renderer = bench::sharedRenderer(state);
    if (!renderer) return;
  }
  Garage g;
  if (renderer) g.world->addSystem(renderer);
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    g.enter();
    g.toModeList();
    state.ResumeTiming();
    frames = g.pressPlayUntilRace(renderer);
  }
  state.counters["frames"] = frames;
  if (renderer) g.world->removeSystem(renderer);
}
BENCHMARK(BM_ModeListPlayToFirstRaceFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
