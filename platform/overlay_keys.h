#pragma once
// The keys while one of the phone's own screens is in front of the game (an advert, the
// sign-in prompt, the leaderboards). As on a phone, the back key goes to that screen and never
// to the game underneath: Escape closes the topmost one (a rewarded video closed so is closed
// early, the skipped event), and while a full-screen one shows the game gets no key presses at
// all. Each frame, after the input is read and before the game's components run.
#include <functional>

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace platform {

// On an overlay's root canvas: what the back key does to it (none: nothing, the key is still
// taken), and whether it covers the game so that every key press stops at it.
class OverlayBack : public engine::Component {
 public:
  std::function<void()> back;
  bool fullScreen = true;

  void onEnable() override { ++live_; }
  void onDisable() override { --live_; }
  // How many are active and enabled: with none, the keys go to the game without a look at
  // the canvases (every frame of a race).
  static int live() { return live_; }

 private:
  static inline int live_ = 0;
};

class OverlayKeys : public engine::WorldSystem {
 public:
  static OverlayKeys& instance();

  // Adds this to the world's systems (a second attach changes nothing).
  void attach(engine::World& world);
  void detach(engine::World& world);

  void beginFrame(engine::World& world) override;
};

}  // namespace platform
