#include "game/race/autopilot/demo_caption.h"

#include "engine/core/device.h"
#include "engine/ui/builder.h"
#include "game/ui/kit.h"
#include "game/ui/panel_base.h"

namespace game {

using namespace kit;

engine::Object* buildDemoCaption(engine::Object* parent) {
  engine::World& w = parent->world();
  const float match = AspectMatchValue(static_cast<float>(engine::Device::screenWidth()),
                                       static_cast<float>(engine::Device::screenHeight()), kAspect854x480);
  // In front of the heads-up display, the pause and game-over screens (sort orders 0 to 20);
  // it never takes a touch: the touch that ends the demo is for the whole screen.
  engine::Canvas* canvas = engine::ui::makeCanvas(w, "DemoCanvas", Vec2(1280, 720), match, 40);
  Object* root = &canvas->object();
  root->setParent(parent, false);
  // Top left, under the score: clear of the speedometer and the car below in every view, of
  // the badges and the clock at the top, of the controls at the bottom and of the road ahead.
  engine::Image* plate = box(root, "DemoPlate", at(Vec2(0, 1), Vec2(250, -184), Vec2(460, 84)), kHudBox);
  noTouch(plate);
  Object* p = &plate->object();
  label(p, "txtDemo", at(Vec2(0.5f, 1), Vec2(0, -28), Vec2(440, 46)), kDemoCaption, 42, kAmber,
        engine::TextAnchor::MiddleCenter, true, true);
  label(p, "txtDemoHint", at(Vec2(0.5f, 0), Vec2(0, 20), Vec2(450, 28)), kDemoHint, 19, kCaption);
  return root;
}

}  // namespace game
