/*
 * Shows one short message at a time on an overlay canvas that is built when first needed and then
 * reused. show() records the text, sets the label and restarts the countdown; the timer component
 * counts down each frame and deactivates the canvas object, which the next show() activates again.
 * The record and the weak handles to timer and label sit in one static state.
 */
#include "platform/notice.h"

#include "engine/core/time.h"
#include "engine/core/weak.h"
#include "platform/overlay_kit.h"

namespace platform {

namespace {
namespace ui = engine::ui;

// Hides the notice after its time (real time: the game may be frozen under it).
class NoticeTimer : public engine::Component {
 public:
  double left = 0;
  void update() override {
    left -= engine::Time::unscaledDelta();
    if (left <= 0) object().setActive(false);
  }
};

struct State {
  std::vector<std::string> shown;
  engine::Weak<NoticeTimer> timer;
  engine::Weak<engine::Text> text;
};
State& state() {
  static State s;
  return s;
}
}  // namespace

void Notice::show(const std::string& text, double seconds) {
  State& s = state();
  s.shown.push_back(text);
  engine::World* world = engine::World::current();
  // Without a world the text is still recorded, so shown() lists it though nothing is drawn.
  if (!world) return;
  // The handle is empty before the first notice and after the timer is destroyed; the canvas is
  // built again in both cases.
  if (!s.timer.get()) {
    engine::Object* root = overlay::makeRoot(*world, "Notice", overlay::kNoticeOrder);
    engine::Image* pill =
        ui::makeImage(root, "NoticePill", ui::Place::at(engine::Vec2(0.5f, 0), engine::Vec2(0, 80), engine::Vec2(1000, 112)),
                      engine::Vec4(0.08f, 0.08f, 0.1f, 0.9f));
    pill->setRaycastTarget(false);  // a notice never takes a touch
    s.text = overlay::label(&pill->object(), "txtNotice", ui::Place::fill(engine::Vec4(24, 8, 24, 8)), "", 24);
    s.timer = root->add<NoticeTimer>();
  }
  s.text.get()->setText(text);
  s.timer.get()->left = seconds;
  s.timer.get()->object().setActive(true);
}

const std::vector<std::string>& Notice::shown() { return state().shown; }

void Notice::reset() {
  State& s = state();
  s.shown.clear();
  if (NoticeTimer* t = s.timer.get()) t->world().destroy(&t->object());
  s.timer = {};
  s.text = {};
}

}  // namespace platform
