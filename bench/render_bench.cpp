// Frames of a highway scene drawn offscreen at 1280x720 on whatever GL the machine has (Mesa's
// llvmpipe on the build machines): 200 meshes, a mirror camera, fog, and 100 UI widgets
// (images, labelled buttons, texts) on top. Reports frames per second and CPU time per frame, and the time
// from nothing to the first frame drawn.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/ui/builder.h"
#include "engine/ui/overlay.h"

using namespace engine;

namespace {

// 100 real widgets on a canvas: 40 images, 30 buttons with labels and 30 texts.
void buildWidgets(World& world) {
  Canvas* canvas = ui::makeCanvas(world, "Canvas");
  Object* root = &canvas->object();
  for (int i = 0; i < 100; ++i) {
    Vec2 pos(static_cast<float>((i % 10) * 128 + 8), static_cast<float>((i / 10) * 72 + 8));
    ui::Place place = ui::Place::at(Vec2(0), pos, Vec2(110, 56));
    std::string name = "w" + std::to_string(i);
    if (i < 40)
      ui::makeImage(root, name, place, Vec4(0.1f, 0.1f, 0.2f, 0.7f));
    else if (i < 70)
      ui::makeButton(root, name, place, "Button " + std::to_string(i), 20);
    else
      ui::makeText(root, name, place, "Score " + std::to_string(i * 137), 22);
  }
}

struct Scene {
  std::unique_ptr<Window> window;
  std::unique_ptr<World> world;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<UiOverlay> overlay;

  // Opens the window and builds the scene; `hidden` more objects are made and deactivated.
  bool open(benchmark::State& state, int hidden = 0, int msaa = 4) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    log::setQuiet(true);
    WindowConfig cfg;
    cfg.vsync = false;
    cfg.msaa = msaa;
    std::string err;
    window = Window::open(cfg, &err);
    if (!window) {
      state.SkipWithError(("no window: " + err).c_str());
      return false;
    }
    world = std::make_unique<World>();
    renderer = std::make_unique<Renderer>(*window);
    build(hidden);
    buildWidgets(*world);
    overlay = std::make_unique<UiOverlay>(*world);
    addOverlaySource(overlay.get());
    return true;
  }
  ~Scene() {
    if (overlay) removeOverlaySource(overlay.get());
  }

  void build(int hidden) {
    RenderSettings& rs = RenderSettings::current();
    rs.fog = true;
    rs.fogStart = 40;
    rs.fogEnd = 300;
    world->create("Sun")->add<Light>(Vec3(1), 0.9f)->object().setEulerAngles({50, -30, 0});
    auto road = std::make_shared<Material>(ShaderKind::Lit, Vec4(0.25f, 0.25f, 0.27f, 1));
    auto paint = std::make_shared<Material>(ShaderKind::Lit, Vec4(1));
    paint->glossiness = 0.5f;
    MeshBuilder car;
    car.add(shapes::bevelBox({1.8f, 0.7f, 4.2f}, 0.12f), trs({0, 0.6f, 0}), {0.8f, 0.1f, 0.1f, 1});
    car.add(shapes::bevelBox({1.5f, 0.5f, 2}, 0.12f), trs({0, 1.15f, -0.3f}), {0.2f, 0.2f, 0.3f, 1});
    for (float x : {-0.85f, 0.85f})
      for (float z : {-1.3f, 1.3f}) car.add(shapes::wheel(0.35f, 0.3f), trs({x, 0.35f, z}), {0.1f, 0.1f, 0.1f, 1});
    auto carMesh = car.build();
    auto tile = std::make_shared<Mesh>(shapes::plane(16, 20));
    // 40 road tiles and 160 cars: 200 meshes, most of them in view.
    for (int i = 0; i < 40; ++i) {
      Object* o = world->create("Road");
      o->setPosition({0, 0, static_cast<float>(i) * 20.0f});
      o->add<MeshRenderer>(tile, road);
    }
    for (int i = 0; i < 160; ++i) {
      Object* o = world->create("Car");
      o->setPosition({-6.0f + 4.0f * static_cast<float>(i % 4), 0, 8.0f + 5.0f * static_cast<float>(i)});
      o->add<MeshRenderer>(carMesh, paint);
    }
    for (int i = 0; i < hidden; ++i) {
      Object* o = world->create("Parked");
      o->add<MeshRenderer>(carMesh, paint);
      o->setActive(false);
    }
    Object* eye = world->create("Main Camera");
    eye->setPosition({2, 1.3f, 0});
    eye->setTag("MainCamera");
    eye->add<Camera>()->farClip = 400;
    Object* back = world->create("Mirror", eye);
    back->setLocalEulerAngles({0, 180, 0});
    Camera* mirror = back->add<Camera>();
    mirror->targetTexture = std::make_shared<Texture>(256, 96);
    auto glass = std::make_shared<Material>(ShaderKind::Unlit);
    glass->mainTexture = mirror->targetTexture;
    Object* quad = world->create("Mirror Glass", eye);
    quad->setLocalPosition({0, 0.3f, 1});
    quad->add<MeshRenderer>(std::make_shared<Mesh>(shapes::quad(0.5f, 0.19f)), glass);
  }
};

void reportFrames(benchmark::State& state, const Renderer& r) {
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draws"] = r.stats().drawCalls;
  state.counters["triangles"] = r.stats().triangles;
}

// A whole frame: draw, show, and wait for the GPU, so the figure is what a player would get.
// The argument is the multisample count (4, the window's default, or 0).
void BM_RenderFrame_200Meshes_100Widgets(benchmark::State& state) {
  Scene scene;
  if (!scene.open(state, 0, static_cast<int>(state.range(0)))) return;
  for (auto _ : state) {
    scene.world->frame(1.0 / 60.0);
    scene.renderer->endFrame(*scene.world);
    scene.renderer->finish();
  }
  reportFrames(state, *scene.renderer);
}
BENCHMARK(BM_RenderFrame_200Meshes_100Widgets)->Arg(4)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frame with the CPU time of every thread counted (llvmpipe rasterises on its own threads).
BENCHMARK(BM_RenderFrame_200Meshes_100Widgets)
    ->Name("BM_RenderFrame_200Meshes_100Widgets_AllThreadsCpu")
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// 2000 more objects, all deactivated: they should cost nothing.
void BM_RenderFrame_With2000HiddenObjects(benchmark::State& state) {
  Scene scene;
  if (!scene.open(state, 2000)) return;
  for (auto _ : state) {
    scene.world->frame(1.0 / 60.0);
    scene.renderer->endFrame(*scene.world);
    scene.renderer->finish();
  }
  reportFrames(state, *scene.renderer);
}
BENCHMARK(BM_RenderFrame_With2000HiddenObjects)->Unit(benchmark::kMillisecond)->UseRealTime();

// From no window to the first frame of the scene drawn and shown.
void BM_StartToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    Scene scene;
    if (!scene.open(state)) return;
    scene.world->frame(1.0 / 60.0);
    scene.renderer->endFrame(*scene.world);
    scene.renderer->finish();
  }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
