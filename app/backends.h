#pragma once
// The backends of one run, plugged into its world: a window with its renderer and event pump,
// or none (headless, where input comes from a plain input frame); the UI's menu focus, event
// system and overlay, and the audio system in both modes.
#include <memory>

#include "app/options.h"
#include "engine/audio/audio_system.h"
#include "engine/input/input_frame.h"

namespace engine {
class EventPump;
class EventSystem;
class FocusNavigator;
class Renderer;
class UiOverlay;
class Window;
class World;
}  // namespace engine

namespace app {

struct Backends {
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::EventPump> events;
  std::unique_ptr<engine::Renderer> renderer;
  engine::InputFrame headlessInput;
  engine::AudioSystem audio;
  std::unique_ptr<engine::FocusNavigator> uiFocus;
  std::unique_ptr<engine::EventSystem> uiEvents;
  std::unique_ptr<engine::UiOverlay> uiOverlay;

  Backends();
  ~Backends();
  Backends(const Backends&) = delete;
  Backends& operator=(const Backends&) = delete;

  // Returns false (with the reason on stderr) when a window was wanted and none could be had.
  bool open(const Options& o, engine::World& world);

 private:
  bool openWindow(const Options& o, engine::World& world);
  void openAudio(const Options& o, engine::World& world);
  void openRenderer(const Options& o, engine::World& world);
};

}  // namespace app
