#include "game/ui/ui_animation.h"

#include <string>

#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

namespace game {

using engine::Object;
using engine::Routine;
using engine::Time;
using engine::Vec3;
using engine::Vec4;

namespace {
// Frame times summed in single precision fall a hair short of a round total (ten frames of
// 0.02 s make 0.19999999 s); clocks within this of their end count as done, so a 0.2 s tween at
// 50 frames a second takes ten steps and the last one lands exactly on its end value.
constexpr float kSlack = 1e-5f;

bool running(float timer, float time) { return timer < time - kSlack; }
float fraction(float timer, float time) { return running(timer, time) ? engine::clamp01(timer / time) : 1.0f; }

// The loop every tween shares: each frame, step a clock by the frame's game time and hand
// `apply` the target and how far along the tween is (0 to 1, exactly 1 on the last step). A
// frame in which no game time passed writes nothing; the tween ends early if its target goes.
template <class T, class Apply>
Routine tween(engine::Weak<T> target, float time, Apply apply) {
  float timer = 0;
  while (running(timer, time)) {
    co_await engine::nextFrame();
    T* t = target.get();
    if (!t) co_return;
    if (Time::delta() <= 0) continue;
    timer += Time::delta();
    apply(*t, fraction(timer, time));
  }
}
}  // namespace

void UIAnimation::awake() { Instance = this; }

void UIAnimation::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

Routine UIAnimation::Wait(double seconds) {
  const double until = Time::time() + seconds - kSlack;
  co_await engine::nextFrame();
  while (Time::time() < until) co_await engine::nextFrame();
}

// ---------------------------------------------------------------- the operations

void UIAnimation::TransfromPosition(Object* rct, Vec3 from, Vec3 to, float time, float waitTime) {
  if (rct) startRoutine(PositionRoutine(rct, from, to, time, waitTime, false, false));
}

void UIAnimation::TransfromPosition(Object* rct, Vec3 from, Vec3 to, float time, float waitTime, bool hide) {
  if (rct) startRoutine(PositionRoutine(rct, from, to, time, waitTime, true, hide));
}

void UIAnimation::TransfromScale(Object* rct, Vec3 from, Vec3 to, float time, float waitTime) {
  if (rct) startRoutine(ScaleRoutine(rct, from, to, time, waitTime));
}

void UIAnimation::TransfromRatote(Object* tran, Vec3 from, Vec3 to, float time, float waitTime) {
  if (!tran) return;
  tran->setLocalEulerAngles(from);
  startRoutine(RotateRoutine(tran, from, to, time, waitTime));
}

void UIAnimation::TransfromColor(engine::Image* img, Vec4 from, Vec4 to, float time, float waitTime) {
  if (img) startRoutine(ColorRoutine(img, from, to, time, waitTime));
}

void UIAnimation::TransFontSize(engine::Text* txt, float from, float to, float time, bool hide) {
  if (txt) startRoutine(FontSizeRoutine(txt, from, to, time, hide));
}

engine::RoutineId UIAnimation::TransFontNum(engine::Text* txt, float from, float to, float time, float waitTime) {
  return txt && from != to ? startRoutine(FontNumRoutine(txt, from, to, time, waitTime)) : 0;
}

void UIAnimation::ShowOrHideGameObject(Object* go, float time, bool show) {
  if (go) startRoutine(ShowOrHideRoutine(go, time, show));
}

void UIAnimation::TipViewAni(Object* rct) {
  if (!rct || showing) return;
  showing = true;
  startRoutine(TipRoutine(rct));
}

void UIAnimation::Rotateeee(Object* tran) {
  if (tran) startRoutine(ShakeRoutine(tran));
}

// ---------------------------------------------------------------- the routines
//
// Each waits, then steps a clock by the frame's game time and writes its property. A frame in
// which no game time passed (the game is frozen) writes nothing, so a tween started while
// frozen leaves its target alone until time runs again.

Routine UIAnimation::PositionRoutine(Target rct, Vec3 from, Vec3 to, float time, float waitTime, bool showWhileMoving,
                                     bool hide) {
  co_await Wait(waitTime);
  co_await tween(rct, time, [=](Object& o, float f) {
    o.setLocalPosition(from + (to - from) * f);
    if (showWhileMoving && !o.activeSelf()) o.setActive(true);
  });
  if (hide)
    if (Object* o = rct.get()) o->setActive(false);
}

Routine UIAnimation::ScaleRoutine(Target rct, Vec3 from, Vec3 to, float time, float waitTime) {
  co_await Wait(waitTime);
  co_await tween(rct, time, [=](Object& o, float f) { o.setLocalScale(from + (to - from) * f); });
}

Routine UIAnimation::RotateRoutine(Target tran, Vec3 from, Vec3 to, float time, float waitTime) {
  co_await Wait(waitTime);
  co_await tween(tran, time, [=](Object& o, float f) { o.setLocalEulerAngles(from + (to - from) * f); });
}

Routine UIAnimation::ColorRoutine(engine::Weak<engine::Image> img, Vec4 from, Vec4 to, float time, float waitTime) {
  co_await Wait(waitTime);
  co_await tween(img, time, [=](engine::Image& i, float f) {
    i.setColor(from + (to - from) * f);
    if (!i.object().activeSelf()) i.object().setActive(true);
  });
}

Routine UIAnimation::FontSizeRoutine(engine::Weak<engine::Text> txt, float from, float to, float time, bool hide) {
  co_await Wait(0);
  co_await tween(txt, time, [=](engine::Text& t, float f) { t.setFontSize(static_cast<int>(from + (to - from) * f)); });
  if (hide)
    if (engine::Text* t = txt.get()) t->object().setActive(false);
}

Routine UIAnimation::FontNumRoutine(engine::Weak<engine::Text> txt, float from, float to, float time, float waitTime) {
  if (waitTime != 0) co_await Wait(waitTime);
  if (from >= to) co_return;  // counters only count up
  co_await tween(txt, time, [=](engine::Text& t, float f) {
    t.setText(std::to_string(static_cast<long long>(from + (to - from) * f)));
  });
}

Routine UIAnimation::ShowOrHideRoutine(Target go, float time, bool show) {
  co_await Wait(time);
  if (Object* o = go.get()) o->setActive(show);
}

Routine UIAnimation::TipRoutine(Target rct) {
  // The clock starts with this frame's time already counted.
  float timer = Time::delta();
  while (true) {
    co_await engine::nextFrame();
    Object* o = rct.get();
    if (!o) break;
    timer += Time::delta();
    const float s = anic.evaluate(tipTime > 0 ? timer / tipTime : 1.0f);
    // Flat widgets keep a depth scale of 1 so their placement stays invertible for touches.
    o->setLocalScale(Vec3(s, s, 1));
    if (!running(timer, tipTime)) {
      o->setActive(false);
      break;
    }
  }
  showing = false;
}

Routine UIAnimation::ShakeRoutine(Target tran) {
  co_await engine::nextFrame();
  for (int i = 0; i < 45; ++i) {
    Object* o = tran.get();
    if (!o) co_return;
    o->setLocalEulerAngles(Vec3(0, 0, engine::Random::range(-10.0f, 10.0f)));
    if (i < 44) co_await engine::nextFrame();
  }
  if (Object* o = tran.get()) o->setLocalEulerAngles(Vec3(0));
}

}  // namespace game
