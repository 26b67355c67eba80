#include "engine/ui/focus_navigator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/device.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/selectable.h"

namespace engine {

namespace {

using Direction = FocusNavigator::Direction;
constexpr int kNone = -1;

// The stick leans a way past this, and is back when under the lower figure.
constexpr float kStickOn = 0.5f, kStickOff = 0.35f;
// The pointer ids of the focus's taps (the automation's start at 1000).
constexpr int kFirstPointer = 2000000;
// The widgets a focus remembers having left.
constexpr size_t kRemembered = 8;

Vec2 unit(Direction d) {
  switch (d) {
    case Direction::Up: return Vec2(0, 1);
    case Direction::Down: return Vec2(0, -1);
    case Direction::Left: return Vec2(-1, 0);
    case Direction::Right: return Vec2(1, 0);
  }
  return Vec2(0);
}

UiRect rectOf(const Selectable* s) {
  RectTransform* rt = s->rectTransform();
  return rt ? rt->screenRect() : UiRect{0, 0, 0, 0};
}
Vec2 centreOf(const UiRect& r) { return Vec2(r.x + r.w * 0.5f, r.y + r.h * 0.5f); }

// The sort order of the canvas that draws the widget.
int canvasOrder(const Selectable* s) {
  ui::Context ctx = ui::contextOf(&s->object());
  return ctx.canvas ? ctx.canvas->sortOrder() : 0;
}

// The widgets of a world that may take the focus now, in the order they were enabled.
std::vector<Selectable*> inReach(const World& world) {
  std::vector<Selectable*> out;
  for (Selectable* s : Selectable::allEnabled())
    if (&s->world() == &world && FocusNavigator::reachable(world, s)) out.push_back(s);
  return out;
}

// The gap between two spans [a0, a1] and [b0, b1] (0 when they overlap).
float gap(float a0, float a1, float b0, float b1) { return std::max(0.0f, std::max(b0 - a1, a0 - b1)); }

}  // namespace

FocusNavigator::FocusNavigator(World& world) : world_(world) { world_.addSystem(this); }

FocusNavigator::~FocusNavigator() { world_.removeSystem(this); }

FocusNavigator* FocusNavigator::of(const World& world) { return world.plugged<FocusNavigator>(); }

// ---------------------------------------------------------------- reach and neighbours

bool FocusNavigator::reachable(const World& world, const Selectable* s) {
  if (!s || !s->isActiveAndEnabled() || !s->object().activeInHierarchy()) return false;
  if (s->navigation().mode == Selectable::Navigation::Mode::None || !s->isInteractable()) return false;
  RectTransform* rt = s->rectTransform();
  EventSystem* es = EventSystem::of(world);
  if (!rt || !es) return false;
  // Where a tap lands: on the screen, on the widget or on a part of it (its label, its picture).
  const Vec2 centre = rt->screenCenter();
  if (centre.x < 0 || centre.y < 0 || centre.x >= static_cast<float>(Device::screenWidth()) ||
      centre.y >= static_cast<float>(Device::screenHeight()))
    return false;
  Object* hit = es->raycast(centre);
  return hit && (hit == &s->object() || hit->isChildOf(&s->object()));
}

Selectable* FocusNavigator::next(const World& world, const Selectable* from, Direction d) {
  if (!from) return nullptr;
  const Selectable::Navigation& nav = from->navigation();
  if (nav.mode == Selectable::Navigation::Mode::Explicit) {
    const Weak<Selectable>& named = d == Direction::Up     ? nav.up
                                    : d == Direction::Down ? nav.down
                                    : d == Direction::Left ? nav.left
                                                           : nav.right;
    if (Selectable* n = named.get(); n && n != from && reachable(world, n)) return n;
  }
  // The nearest widget that way: the gap along the way, plus twice the gap across it (a
  // widget in line beats a nearer one off to the side), then the offset of the centres across.
  // Widgets in line, or more that way than aside, come first (a button up and to the left is
  // not what "left" means while one stands to the left); the others only when there are none.
  // Sideways, a widget in line beats any off the line: left from a window's right-hand button
  // is the button beside it, not the wide row above that reaches over both.
  const UiRect r = rectOf(from);
  const Vec2 c = centreOf(r);
  const Vec2 way = unit(d);
  const bool vertical = way.y != 0;
  Selectable* best = nullptr;
  float bestScore = 0;
  bool bestInCone = false;
  bool bestInLine = false;
  for (Selectable* s : inReach(world)) {
    if (s == from) continue;
    const UiRect o = rectOf(s);
    const Vec2 oc = centreOf(o);
    const float ahead = glm::dot(oc - c, way);
    if (ahead <= 0.5f) continue;  // not that way
    float along, across;
    if (vertical) {
      along = gap(r.y, r.y + r.h, o.y, o.y + o.h);
      across = gap(r.x, r.x + r.w, o.x, o.x + o.w);
    } else {
      along = gap(r.x, r.x + r.w, o.x, o.x + o.w);
      across = gap(r.y, r.y + r.h, o.y, o.y + o.h);
    }
    const float offset = std::fabs(vertical ? oc.x - c.x : oc.y - c.y);
    const bool inCone = across == 0 || ahead >= offset;  // in line, or more ahead than aside
    const bool inLine = !vertical && across == 0;
    if (bestInCone && !inCone) continue;
    if (bestInLine && !inLine) continue;
    const float score = along + 2 * across + 0.05f * offset;
    if (!best || (inCone && !bestInCone) || (inLine && !bestInLine) || score < bestScore) {
      best = s;
      bestScore = score;
      bestInCone = inCone;
      bestInLine = inLine;
    }
  }
  return best;
}

// ---------------------------------------------------------------- the focus

Selectable* FocusNavigator::focused() const {
  if (!shown_) return nullptr;
  Selectable* s = current_.get();
  return reachable(world_, s) ? s : nullptr;
}

void FocusNavigator::focus(Selectable* s, bool settled) {
  current_ = Weak<Selectable>(s);
  settled_ = settled;
  if (s) {
    lastCentre_ = centreOf(rectOf(s));
    lastOrder_ = canvasOrder(s);
    hadCentre_ = true;
  }
  if (EventSystem* es = EventSystem::of(world_)) es->setSelected(s ? &s->object() : nullptr);
}

Selectable* FocusNavigator::pickAfterLoss(Vec2 lastCentre, bool hadFocus, bool& settled) {
  settled = true;
  const std::vector<Selectable*> reach = inReach(world_);
  auto contains = [&](const Selectable* s) { return std::find(reach.begin(), reach.end(), s) != reach.end(); };
  // A widget it left, in reach again: the newest first.
  for (auto it = left_.rbegin(); it != left_.rend(); ++it)
    if (Selectable* s = it->get(); s && contains(s)) {
      left_.erase(std::next(it).base());
      return s;
    }
  // An obvious button in reach: the one on the highest canvas, the newest of those.
  Selectable* obvious = nullptr;
  for (Selectable* s : reach)
    if (s->navigation().takesFocus && (!obvious || canvasOrder(s) >= canvasOrder(obvious))) obvious = s;
  if (obvious) return obvious;
  if (reach.empty()) return nullptr;
  settled = false;  // a stand-in until the player moves or an obvious button shows
  if (hadFocus) {
    // The nearest to where the focus was.
    Selectable* nearest = nullptr;
    float best = 0;
    for (Selectable* s : reach) {
      const float d = glm::length(centreOf(rectOf(s)) - lastCentre);
      if (!nearest || d < best) {
        nearest = s;
        best = d;
      }
    }
    return nearest;
  }
  // Reading order: the highest row (within a few pixels), then the leftmost.
  Selectable* first = nullptr;
  Vec2 fc{0};
  for (Selectable* s : reach) {
    const Vec2 sc = centreOf(rectOf(s));
    if (!first || sc.y > fc.y + 8 || (std::fabs(sc.y - fc.y) <= 8 && sc.x < fc.x)) {
      first = s;
      fc = sc;
    }
  }
  return first;
}

void FocusNavigator::keep() {
  ui::layoutAll(world_);
  Selectable* cur = current_.get();
  const bool curOk = reachable(world_, cur);
  // The obvious buttons in reach now, and those that came into reach since the last look.
  std::vector<Weak<Selectable>> obviousNow;
  Selectable* arrived = nullptr;
  for (Selectable* s : Selectable::allEnabled()) {
    if (&s->world() != &world_ || !s->navigation().takesFocus || !reachable(world_, s)) continue;
    obviousNow.push_back(Weak<Selectable>(s));
    const bool before = std::any_of(obviousInReach_.begin(), obviousInReach_.end(),
                                    [&](const Weak<Selectable>& w) { return w.get() == s; });
    if (!before && s != cur && (!arrived || canvasOrder(s) >= canvasOrder(arrived))) arrived = s;
  }
  obviousInReach_ = std::move(obviousNow);

  auto remember = [&](Selectable* s) {
    if (!s) return;
    left_.erase(
        std::remove_if(left_.begin(), left_.end(), [&](const Weak<Selectable>& w) { return !w.get() || w.get() == s; }),
        left_.end());
    left_.push_back(Weak<Selectable>(s));
    if (left_.size() > kRemembered) left_.erase(left_.begin());
  };
  if (curOk) {
    // An obvious button takes the focus from a stand-in, and from any widget under the
    // canvas it shows on (a dialog that dims nothing).
    if (arrived && (!settled_ || canvasOrder(arrived) > canvasOrder(cur))) {
      if (settled_) remember(cur);
      focus(arrived, true);
    }
    return;
  }
  // Lost (or never had): the obvious button of what covered it (a dialog on the same canvas or
  // above; after a stand-in, any), else a widget left earlier and in reach again (what opened
  // the dialog that just closed), an obvious button, the nearest, the first.
  const bool wasStandIn = !settled_;
  if (!wasStandIn) remember(cur);
  Selectable* pick = nullptr;
  bool settled = true;
  if (arrived && (!hadCentre_ || wasStandIn || canvasOrder(arrived) >= lastOrder_)) pick = arrived;
  if (!pick) pick = pickAfterLoss(lastCentre_, hadCentre_, settled);
  if (pick || cur) focus(pick, settled);
}

void FocusNavigator::show() {
  if (!shown_) {
    // Back on the pad after pointing: the focus starts on what was pressed last, if it can.
    EventSystem* es = EventSystem::of(world_);
    Selectable* pressed = es && es->selected() ? es->selected()->get<Selectable>() : nullptr;
    if (pressed && pressed != current_.get() && reachable(world_, pressed)) focus(pressed, true);
  }
  shown_ = true;
  keep();
}

bool FocusNavigator::move(Direction d) {
  if (!shown_) {
    show();
    return false;  // the first press shows where the focus is
  }
  keep();
  Selectable* cur = current_.get();
  if (!cur) return false;
  Selectable* n = next(world_, cur, d);
  if (!n) return false;
  focus(n, true);
  return true;
}

bool FocusNavigator::press() {
  Selectable* s = focused();
  EventSystem* es = EventSystem::of(world_);
  if (!s || !es) return false;
  const Vec2 at = s->rectTransform()->screenCenter();
  const int id = kFirstPointer + nextPointer_++ % 1000;
  es->queuePointer(id, at, EventSystem::Action::Down);
  es->queuePointer(id, at, EventSystem::Action::Up);
  return true;
}

// ---------------------------------------------------------------- the frame

void FocusNavigator::readDirections(bool held[4], bool pressed[4]) {
  const bool keys = arrowKeys;
  const PadButton pads[4] = {PadButton::DpadUp, PadButton::DpadDown, PadButton::DpadLeft, PadButton::DpadRight};
  const Key arrows[4] = {Key::Up, Key::Down, Key::Left, Key::Right};
  // The stick: its stronger lean, past the threshold (and held until it is well back).
  const float x = Input::padAxis(PadAxis::LeftX), y = Input::padAxis(PadAxis::LeftY);
  const float lean = std::max(std::fabs(x), std::fabs(y));
  const int stickWas = stickDir_;
  if (lean < (stickDir_ == kNone ? kStickOn : kStickOff))
    stickDir_ = kNone;
  else
    stickDir_ = std::fabs(x) >= std::fabs(y) ? static_cast<int>(x > 0 ? Direction::Right : Direction::Left)
                                             : static_cast<int>(y > 0 ? Direction::Up : Direction::Down);
  for (int d = 0; d < 4; ++d) {
    held[d] = Input::padButton(pads[d]) || (keys && Input::key(arrows[d])) || stickDir_ == d;
    pressed[d] =
        Input::padButtonDown(pads[d]) || (keys && Input::keyDown(arrows[d])) || (stickDir_ == d && stickWas != d);
  }
}

void FocusNavigator::beginFrame(World& world) {
  // A touch or a mouse press: the player is pointing, not steering the focus.
  bool pointing = Input::mouseButtonDown(0) || Input::mouseButtonDown(1);
  for (const Touch& t : Input::touches()) pointing |= t.phase == TouchPhase::Began;
  if (pointing) shown_ = false;

  // Each way: a press steps at once; held, it steps again after a while, then often. A hold
  // that began with nothing in reach (the stick still steering as the pause comes up) steps
  // no more until it is let go.
  bool held[4], pressed[4];
  readDirections(held, pressed);
  int step = kNone;
  int reach = -1;  // whether anything is in reach, looked up once when needed
  for (int d = 0; d < 4; ++d) {
    Hold& h = holds_[d];
    if (pressed[d]) {
      if (reach < 0) reach = inReach(world_).empty() ? 0 : 1;
      h.live = reach == 1;
      h.next = repeatAfter;
      if (step == kNone) step = d;
    } else if (held[d] && h.live) {
      h.next -= world.clock().unscaledDelta;
      if (h.next <= 0) {
        h.next += repeatEvery;
        if (step == kNone) step = d;
      }
    }
    if (!held[d]) h.live = false;
  }

  bool padInput = step != kNone;
  for (int b = 0; b < static_cast<int>(PadButton::Count) && !padInput; ++b)
    padInput = Input::padButtonDown(static_cast<PadButton>(b));
  const bool confirm = Input::padButtonDown(PadButton::A) || Input::keyDown(Key::Return);

  if (step != kNone) {
    move(static_cast<Direction>(step));
  } else if (shown_) {
    keep();
    if (confirm && press()) {
      Input::takePadPress(PadButton::A);
      Input::takeKeyPress(Key::Return);
    }
  } else if (padInput) {
    // Any pad button shows the focus. A on a dialog's or page's obvious button presses it at
    // once; otherwise the press does what it does (A is Enter for the dialogs' keys).
    show();
    Selectable* s = focused();
    if (Input::padButtonDown(PadButton::A) && s && settled_ && s->navigation().takesFocus && press())
      Input::takePadPress(PadButton::A);
  }
}

void FocusNavigator::sceneChanged(World&) {
  left_.clear();
  obviousInReach_.clear();
  current_ = Weak<Selectable>();
  hadCentre_ = false;
}

}  // namespace engine
