// sound_check: plays the game's sounds through the engine's audio on the real device, to hear
// (or, with OpenAL Soft's wave writer, to measure) that they play, loop, pitch and pan.
//
//   ALSOFT_CONF=wave.conf build/tools/synth/sound_check [assets folder]
//
// Timeline (seconds): 0-6 menu music; 0.5 a click; 1-4 the engine loop in front, its pitch
// rising 1 to 2; 4.5 an impact 6 m to the left; 5.5 an impact 6 m to the right.
#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"

int main(int argc, char** argv) {
  engine::Assets::setRoot(argc > 1 ? argv[1] : "assets");
  engine::AudioClip::registerLoader();
  if (!engine::AudioDevice::open()) {
    std::fprintf(stderr, "sound_check: no sound device\n");
    return 1;
  }
  std::printf("sound_check: playing on %s\n", engine::AudioDevice::name().c_str());
  auto load = [](const char* n) { return engine::Assets::loadAs<engine::AudioClip>(std::string("sounds/") + n); };
  {
    engine::World world;
    engine::AudioSystem audio;
    world.addSystem(&audio);
    world.create("camera")->add<engine::AudioListener>();

    auto* music = world.create("music")->add<engine::AudioSource>();
    music->setClip(load("BGM0"));
    music->setLoop(true);
    music->setVolume(0.3f);
    music->play();
    auto* click = world.create("click")->add<engine::AudioSource>();
    click->setClip(load("ButtonClick"));
    engine::Object* car = world.create("car");
    car->setPosition(engine::Vec3(0, 0, 3));
    auto* engineSound = car->add<engine::AudioSource>();
    engineSound->setClip(load("engine_loop"));
    engineSound->setLoop(true);
    engineSound->setSpatialBlend(1);

    const double step = 1.0 / 60.0;
    auto next = std::chrono::steady_clock::now();
    bool clicked = false, started = false, stopped = false, left = false, right = false;
    for (double t = 0; t < 6.5; t += step) {
      if (!clicked && t >= 0.5) clicked = (click->play(), true);
      if (!started && t >= 1.0) started = (engineSound->play(), true);
      if (started && !stopped) engineSound->setPitch(1.0f + static_cast<float>((t - 1.0) / 3.0));
      if (!stopped && t >= 4.0) {
        stopped = true;
        engineSound->stop();
        music->setVolume(0.0f);
      }
      if (!left && t >= 4.5) left = (engine::AudioSource::playClipAtPoint(load("ZQ"), engine::Vec3(-6, 0, 0)), true);
      if (!right && t >= 5.5) right = (engine::AudioSource::playClipAtPoint(load("ZQ"), engine::Vec3(6, 0, 0)), true);
      world.frame(step);
      next += std::chrono::microseconds(16667);
      std::this_thread::sleep_until(next);
    }
  }
  engine::AudioDevice::close();
  return 0;
}
