// A frame of the engine loop with 1,000 scene objects, each with a frame-step and a
// physics-step component; and a store flush after one changed value, waiting for the disk or not.
#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "engine/store/background_sync.h"
#include "engine/store/kv_store.h"
#include "test_support/temp_folder.h"

using namespace engine;

namespace {

struct Spinner : Component {
  float angle = 0;
  void update() override {
    angle += 90.0f * Time::delta();
    object().setLocalRotation(euler(0, angle, 0));
  }
};

struct Mover : Component {
  void fixedUpdate() override { object().translate(Vec3(0, 0, 10.0f * Time::delta())); }
};

void FrameOf1000Objects(benchmark::State& state) {
  World world;
  for (int i = 0; i < 1000; ++i) {
    Object* o = world.create("o" + std::to_string(i));
    o->setPosition(Vec3(static_cast<float>(i % 40), 0, static_cast<float>(i / 40)));
    o->add<Spinner>();
    o->add<Mover>();
  }
  world.frame(0.02);  // starts
  for (auto _ : state) world.frame(0.02);  // one frame = one physics step
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(FrameOf1000Objects)->Unit(benchmark::kMicrosecond);

// Arg 0: the commit waits for the disk; 1: the game's way, the disk's sync on a thread of its own
// (KeyValueStore::syncInBackground): what the frame that commits waits for.
void StoreFlushAfterOneChange(benchmark::State& state) {
  test_support::TempFolder dir("highway-store-bench");
  BackgroundSync sync;
  {
    KeyValueStore store(dir / "profile.db");
    if (state.range(0)) store.syncInBackground(&sync);
    for (int i = 0; i < 100; ++i) store.setInt("key" + std::to_string(i), i);
    store.flush();
    int coins = 0;
    for (auto _ : state) {
      store.setInt("STR_COINS", ++coins);
      store.flush();
    }
  }
}
BENCHMARK(StoreFlushAfterOneChange)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
