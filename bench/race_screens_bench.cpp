// The race screens: building them all (what a race scene's load pays, the pictures drawn
// once before), and one frame of the heads-up display while the race pushes its read-outs:
// the values of a physics step written, then the overlay's draw list built.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/device.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/draw_list_2d.h"
#include "engine/ui/event_system.h"
#include "engine/ui/overlay.h"
#include "game/screens/race/game_info_view_presenter.h"
#include "game/screens/race/game_view_presenter.h"
#include "game/screens/race/race_art.h"
#include "game/screens/race/race_screens.h"
#include "game/ui/picture.h"

namespace {

void BM_RaceScreensBuild(benchmark::State& state) {
  engine::Device::setScreenSize(1280, 720);
  game::race_art::dial();  // the pictures are drawn once and kept in the art cache
  game::race_art::countdownSteps();
  for (auto _ : state) {
    engine::World world;
    benchmark::DoNotOptimize(game::buildRaceScreens(world));
  }
}
BENCHMARK(BM_RaceScreensBuild)->Unit(benchmark::kMillisecond);

void BM_DialPictureDraw(benchmark::State& state) {
  // The largest picture's main shapes drawn afresh: what a race whose pictures the art cache
  // has let go of (the first race of a program) pays, a few times over, for its pictures.
  for (auto _ : state) {
    game::Picture p(game::race_art::kDialSize, game::race_art::kDialSize);
    p.circle(p.centre(), 206, engine::Vec4(0, 0, 0, 0.7f));
    p.ring(p.centre(), 207, 199, engine::Vec4(1));
    p.arc(p.centre(), 192, 170, 10, 41, engine::Vec4(1, 0, 0, 1));
    p.text("150", p.centre(), 30, engine::Vec4(1));
    benchmark::DoNotOptimize(p.texture());
  }
}
BENCHMARK(BM_DialPictureDraw)->Unit(benchmark::kMillisecond);

void BM_HudFrame(benchmark::State& state) {
  engine::Device::setScreenSize(1280, 720);
  engine::Input::reset();
  engine::World world;
  engine::EventSystem events(world);
  game::buildRaceScreens(world);
  engine::UiOverlay overlay(world);
  world.frame(1.0 / 60.0);
  world.frame(1.0 / 60.0);
  auto* info = game::GameInfoViewPresenter::Instance;
  auto* hud = game::GameViewPresenter::Instance;
  engine::DrawList2D dl;
  int n = 0;
  for (auto _ : state) {
    ++n;
    float speed = static_cast<float>(n % 180);
    info->UpdateCurrentSpeed(speed);
    info->UpdateScore(n * 3);
    info->UpdateDistance(static_cast<float>(n) * 0.001f);
    info->UpdateHighSpeed(static_cast<float>(n % 100) * 0.02f);
    info->ShowOrHideHighSpeed(speed >= 100);
    hud->UpdateImgFull(static_cast<float>(n % 10));
    dl.clear();
    overlay.build(dl);
    benchmark::DoNotOptimize(dl.vertices.data());
  }
  state.counters["quads"] = static_cast<double>(dl.vertices.size() / 4);
  state.counters["batches"] = static_cast<double>(dl.cmds.size());
}
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
