#pragma once
// A game booted on a throwaway profile, headless: its own store in a temporary folder, the
// scenes registered, the boot scene loaded, the profile past its first race and the first-time
// tips off. Shutting down ends the services and puts back every setting a test or benchmark may
// have changed (achievement flags, tips, time scale, input, the desktop's ad network), so the
// next boot in the same process starts from a first install.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/input/input_frame.h"
#include "engine/store/kv_store.h"
#include "test_support/temp_folder.h"

namespace test_support {

class BootedGame {
 public:
  // `label` names the profile's folder.
  explicit BootedGame(const std::string& label) : dir(label) {}
  ~BootedGame() { shutDown(); }
  BootedGame(const BootedGame&) = delete;
  BootedGame& operator=(const BootedGame&) = delete;

  // `addScenes` registers the scenes; `bootScene` (the one with the boot object) is loaded.
  // False when the boot object did not come up (bootError() says why).
  bool boot(const std::function<void(engine::World&)>& addScenes, const std::string& bootScene);
  static const std::string& bootError();
  // Ends the game and its services (also done when the booted game goes).
  void shutDown();

  TempFolder dir;
  std::unique_ptr<engine::KeyValueStore> store;
  std::unique_ptr<engine::World> world;
  engine::InputFrame inputFrame;
  // Whether the world starts each frame's input: a benchmark of the bare step leaves it out.
  bool framesInput = true;
};

}  // namespace test_support
