#include "app/backends.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/event_pump.h"
#include "engine/platform/user_folders.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/program_cache.h"
#include "engine/render/renderer.h"
#include "engine/ui/event_system.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/overlay.h"

namespace app {

namespace {
// Where the GL driver's binaries of the game's shader programs are kept between runs (a cache:
// anything in it may go).
std::filesystem::path shaderCacheDir() {
  const std::filesystem::path cache = engine::userCacheFolder("highway");
  return cache.empty() ? cache : cache / "shaders";
}
}  // namespace

Backends::Backends() = default;

Backends::~Backends() {
  if (uiOverlay) engine::removeOverlaySource(uiOverlay.get());
}

bool Backends::open(const Options& o, engine::World& world) {
  if (!o.headless) {
    if (!openWindow(o, world)) return false;
  } else {
    world.addSystem(&headlessInput);
  }
  // The UI routes pointers after the input backend has read them, in both modes; the menu
  // focus goes first, so that a press of its lands in the same frame.
  uiFocus = std::make_unique<engine::FocusNavigator>(world);
  uiEvents = std::make_unique<engine::EventSystem>(world);
  uiOverlay = std::make_unique<engine::UiOverlay>(world);
  engine::addOverlaySource(uiOverlay.get());
  openAudio(o, world);
  if (window)
    openRenderer(o, world);
  else
    engine::log::info("running headless: no window, no sound");
  return true;
}

bool Backends::openWindow(const Options& o, engine::World& world) {
  engine::WindowConfig config;
  config.width = o.width;
  config.height = o.height;
  config.fullscreen = o.fullscreen;
  config.gles = o.gles;
  std::string error;
  window = engine::Window::open(config, &error);
  if (!window) {
    std::fprintf(stderr, "highway: cannot open a window: %s (try --headless, or SDL_VIDEODRIVER=offscreen)\n",
                 error.c_str());
    return false;
  }
  events = std::make_unique<engine::EventPump>(*window);
  world.addSystem(events.get());
  return true;
}

void Backends::openAudio(const Options& o, engine::World& world) {
  engine::AudioDevice::open(o.headless);
  audio.setListenerFallback([](engine::World&) -> engine::Object* {
    engine::Camera* cam = engine::Camera::main();
    return cam ? &cam->object() : nullptr;
  });
  world.addSystem(&audio);
}

void Backends::openRenderer(const Options& o, engine::World& world) {
  engine::ProgramCache::setFolder(shaderCacheDir());
  renderer = std::make_unique<engine::Renderer>(*window);
  // A player's frames choose the scale (dynamic resolution, as its setting says); the pictures
  // of a screenshot or a script are the same on every run unless asked otherwise.
  renderer->adaptsScale = (o.screenshot.empty() && o.script.empty()) || o.dynamicResolution == "on";
  world.addSystem(renderer.get());
  engine::log::info("window: " + window->rendererName() + ", " + window->glVersion());
}

}  // namespace app
