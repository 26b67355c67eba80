// The audio system's share of a frame: placing the listener, moving positioned sources and
// looking for finished one-shots, with a race's worth of sources (engine, skid, traffic,
// the sound service's three, impacts). Runs on the silent twin.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"

namespace {

void BM_AudioSystemFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  engine::World world;
  engine::AudioSystem audio;
  auto clip = std::make_shared<engine::AudioClip>(std::vector<int16_t>(44100, 0), 1, 44100);
  engine::Object* cam = world.create("camera");
  cam->add<engine::AudioListener>();
  std::vector<engine::Object*> movers;
  for (int i = 0; i < count; ++i) {
    engine::Object* o = world.create("car");
    o->setPosition(engine::Vec3(static_cast<float>(i % 4) * 3.5f, 0, static_cast<float>(i) * 10));
    auto* s = o->add<engine::AudioSource>();
    s->setClip(clip);
    s->setLoop(true);
    s->setSpatialBlend(i % 3 == 0 ? 0.0f : 1.0f);
    s->play();
    movers.push_back(o);
  }
  float z = 0;
  for (auto _ : state) {
    z += 0.5f;
    cam->setPosition(engine::Vec3(0, 1.2f, z));
    for (auto* o : movers) o->translate(engine::Vec3(0, 0, 0.4f));
    audio.endFrame(world);
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AudioSystemFrame)->Arg(30)->Arg(100);

void BM_DecodeMenuMusic(benchmark::State& state) {
  auto root = engine::Assets::findRoot(".");
  if (!root) {
    state.SkipWithError("no assets folder");
    return;
  }
  auto file = *root / "sounds" / "BGM0.ogg";
  for (auto _ : state) {
    auto clip = engine::AudioClip::decode(file);
    if (!clip) {
      state.SkipWithError("BGM0 did not decode");
      return;
    }
    benchmark::DoNotOptimize(clip->samples().data());
  }
}
BENCHMARK(BM_DecodeMenuMusic)->Unit(benchmark::kMillisecond);

}  // namespace
