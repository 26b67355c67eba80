#pragma once
// The pad's focus highlight: a white outline in the kit's rounded look inside an amber glow
// that breathes, drawn round the widget that has the menu focus while the focus shows
// (engine::FocusNavigator: from the first pad or arrow-key input to the next touch or click).
// Round buttons get a round one. It sits on a canvas of its own above every screen (the
// phone's own overlays included, as the focus may be on their buttons), lets every touch
// through, and lives for the whole run, across scenes.
#include "engine/core/component.h"
#include "engine/core/weak.h"
#include "engine/math/math.h"

namespace engine {
class Image;
class Object;
class World;
}  // namespace engine

namespace game {

class FocusRing : public engine::Component {
 public:
  // Above every canvas of the game and the phone's overlays, below the notices (which take no
  // touches and hold no focus).
  static constexpr int kSortOrder = 32400;
  // Canvas units between the widget's edge and the line, and the glow.
  static constexpr float kGap = 6;
  static constexpr float kGlowGap = 11;

  // The ring of a world: made the first time it is asked for, then the same one.
  static FocusRing* Of(engine::World& w);

  // The widget ringed now (null while hidden).
  engine::Object* Target() const { return target.get(); }

  void lateUpdate() override;

 private:
  void Fit(engine::Image* image, float gap, const engine::Vec4& screenRect, float scale) const;

  engine::Image* line = nullptr;
  engine::Image* glow = nullptr;
  engine::Object* shape = nullptr;  // the two, shown or hidden together
  engine::Weak<engine::Object> target;
  bool round = false;
};

}  // namespace game
