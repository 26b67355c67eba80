#pragma once
// The notice a player sees while the profile cannot be saved: a strip across the top of the
// screen, over every scene, saying that progress is not being saved and why. It follows the
// store, so a save that fails mid-game (a disk filling up) shows it and a save that works
// again hides it. The strip lets every touch through to the game below.
#include <string>

#include "engine/core/component.h"
#include "engine/store/kv_store.h"

namespace engine {
class World;
class Object;
class Text;
}  // namespace engine

namespace app {

class SaveNotice : public engine::Component {
 public:
  // Adds the notice to the world (kept across scene loads), watching that store.
  static SaveNotice* create(engine::World& world, engine::KeyValueStore& store);
  // What the strip says for a fault ("" for none).
  static std::string textFor(engine::SaveFault fault);

  void update() override;

 private:
  void show();
  engine::KeyValueStore* store_ = nullptr;
  engine::Object* strip_ = nullptr;
  engine::Text* text_ = nullptr;
  engine::SaveFault shown_ = engine::SaveFault::None;
};

}  // namespace app
