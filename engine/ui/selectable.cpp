/*
 * Tracks whether a widget is pressed, hovered or selected and shows that on a target graphic, with
 * buttons, toggles and toggle groups built on top. Events adjust counters and a flag, then
 * applyState reduces them to one state and sets a tint or a sprite; update repeats this on
 * presented frames so that fades advance. A toggle's changes all pass through set, which keeps its
 * group's rule, and the group switches other toggles off through the same path.
 */
#include "engine/ui/selectable.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"

namespace engine {

// ---------------------------------------------------------------- Selectable

namespace {
std::vector<Selectable*>& enabledSelectables() {
  static std::vector<Selectable*> all;
  return all;
}
}  // namespace

// This is the live list, which changes whenever a widget is enabled or disabled; copy it before a
// loop that may do either.
const std::vector<Selectable*>& Selectable::allEnabled() { return enabledSelectables(); }

bool Selectable::isInteractable() const { return interactable_ && ui::groupsAllowInteraction(&object()); }

// The order of the tests is the priority: a selected widget under the pointer shows Selected, and
// a press shows over both.
Selectable::State Selectable::currentState() const {
  if (!isInteractable()) return State::Disabled;
  if (pressCount_ > 0) return State::Pressed;
  if (hasSelection_) return State::Selected;
  if (insideCount_ > 0) return State::Highlighted;
  return State::Normal;
}

void Selectable::select() {
  if (auto* es = EventSystem::of(world())) es->setSelected(&object());
}

void Selectable::awake() {
  // A target chosen before awake is kept; otherwise a graphic on this object is used.
  if (!target_.get()) target_ = Weak<Graphic>(get<Graphic>());
}

void Selectable::onEnable() {
  enabledSelectables().push_back(this);
  // Exit and release events may not have arrived while disabled, so old counts are not carried
  // over.
  pressCount_ = insideCount_ = 0;
  hasSelection_ = false;
  applyState(true);
}

void Selectable::onDisable() {
  auto& all = enabledSelectables();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
  pressCount_ = insideCount_ = 0;
  hasSelection_ = false;
  // Leave the graphic in its plain look.
  if (Graphic* g = target_.get()) {
    if (transition_ == Transition::ColorTint) g->setTint(Vec4(1.0f));
    if (auto* img = dynamic_cast<Image*>(g); img && transition_ == Transition::SpriteSwap) img->setOverrideSprite(nullptr);
  }
  // Makes the next applyState set its colour at once instead of fading from an outdated one.
  applied_ = false;
}

void Selectable::update() {
  // The tint's fade is all a frame adds here; a press or a change of state still applies it.
  if (world().presented()) applyState(false);
}

void Selectable::applyState(bool instant) {
  Graphic* g = target_.get();
  if (!g) return;
  State s = currentState();
  switch (transition_) {
    case Transition::None: break;
    case Transition::ColorTint: {
      Vec4 want;
      switch (s) {
        case State::Normal: want = colors_.normal; break;
        case State::Highlighted: want = colors_.highlighted; break;
        case State::Pressed: want = colors_.pressed; break;
        case State::Selected: want = colors_.selected; break;
        case State::Disabled: want = colors_.disabled; break;
      }
      want *= colors_.multiplier;
      want = glm::clamp(want, Vec4(0.0f), Vec4(1.0f));
      // The duration test also keeps the division below from dividing by zero.
      if (!applied_ || instant || colors_.fadeDuration <= 0) {
        tintNow_ = tintFrom_ = tintTo_ = want;
        fadeT_ = 1.0f;
      } else if (want != tintTo_) {
        // Starts from the colour now showing, so a change of state in mid-fade does not jump.
        tintFrom_ = tintNow_;
        tintTo_ = want;
        fadeT_ = 0.0f;
      }
      if (fadeT_ < 1.0f) {
        // Unscaled time keeps fades running at any game speed. With a duration of 0.1 s and a
        // frame of 0.02 s, each call adds 0.2.
        fadeT_ = std::min(1.0f, fadeT_ + Time::unscaledDelta() / colors_.fadeDuration);
        tintNow_ = lerp(tintFrom_, tintTo_, fadeT_);
      }
      g->setTint(tintNow_);
      break;
    }
    case Transition::SpriteSwap: {
      auto* img = dynamic_cast<Image*>(g);
      if (!img) break;
      std::shared_ptr<const Sprite> sp;
      switch (s) {
        // The sprite stays null, which removes the override and brings back the image's own
        // sprite.
        case State::Normal: break;
        case State::Highlighted: sp = sprites_.highlighted; break;
        case State::Pressed: sp = sprites_.pressed; break;
        case State::Selected: sp = sprites_.selected; break;
        case State::Disabled: sp = sprites_.disabled; break;
      }
      img->setOverrideSprite(sp);
      break;
    }
  }
  applied_ = true;
}

void Selectable::onPointerDown(const PointerEvent&) {
  if (!isInteractable()) return;
  ++pressCount_;
  select();
  applyState(false);
}

void Selectable::onPointerUp(const PointerEvent&) {
  // A release can arrive without a counted press, because presses are ignored while not
  // interactable and enabling resets the count; the clamp stops it going negative.
  pressCount_ = std::max(0, pressCount_ - 1);
  applyState(false);
}

void Selectable::onPointerEnter(const PointerEvent&) {
  ++insideCount_;
  applyState(false);
}

void Selectable::onPointerExit(const PointerEvent&) {
  insideCount_ = std::max(0, insideCount_ - 1);
  applyState(false);
}

void Selectable::onSelect(const BaseEvent&) {
  hasSelection_ = true;
  applyState(false);
}

void Selectable::onDeselect(const BaseEvent&) {
  hasSelection_ = false;
  applyState(false);
}

// ---------------------------------------------------------------- Button

void Button::press() {
  // Checked here and not only on clicks, so a press made from code obeys the same conditions.
  if (!isActiveAndEnabled() || !isInteractable()) return;
  onClick.invoke();
}

void Button::onPointerClick(const PointerEvent&) { press(); }

// ---------------------------------------------------------------- ToggleGroup

void ToggleGroup::add(Toggle* t) {
  for (auto& w : toggles_)
    if (w.get() == t) return;
  toggles_.push_back(Weak<Toggle>(t));
}

void ToggleGroup::removeToggle(Toggle* t) {
  // Also sweeps out entries whose toggle no longer exists.
  toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(), [&](auto& w) { return !w.get() || w.get() == t; }),
                 toggles_.end());
}

void ToggleGroup::turnedOn(Toggle* on) {
  // The toggle passed in is already on, so set finds another one on and lets these switch off even
  // when the group must keep one.
  for (auto& w : toggles_)
    if (Toggle* t = w.get(); t && t != on && t->isOn()) t->setIsOn(false);
}

bool ToggleGroup::anyTogglesOn() const {
  for (auto& w : toggles_)
    if (Toggle* t = w.get(); t && t->isOn()) return true;
  return false;
}

std::vector<Toggle*> ToggleGroup::activeToggles() const {
  std::vector<Toggle*> out;
  for (auto& w : toggles_)
    if (Toggle* t = w.get(); t && t->isOn()) out.push_back(t);
  return out;
}

void ToggleGroup::setAllTogglesOff() {
  bool keep = allowSwitchOff_;
  // Lifted for the loop, since set would otherwise refuse to switch off the last toggle; the
  // former setting is restored afterwards.
  allowSwitchOff_ = true;
  for (auto& w : toggles_)
    if (Toggle* t = w.get()) t->setIsOn(false);
  allowSwitchOff_ = keep;
}

// ---------------------------------------------------------------- Toggle

void Toggle::setGraphic(Graphic* g) {
  graphic_ = Weak<Graphic>(g);
  showGraphic();
}

void Toggle::setGroup(ToggleGroup* g) {
  if (ToggleGroup* old = group_.get()) old->removeToggle(this);
  group_ = Weak<ToggleGroup>(g);
  if (g) {
    g->add(this);
    // A toggle that joins while on takes over, switching off the one that was on.
    if (isOn_) g->turnedOn(this);
  }
}

void Toggle::setIsOn(bool on) { set(on, true); }
// Silent for this toggle only: others in the group that it switches off still notify.
void Toggle::setIsOnWithoutNotify(bool on) { set(on, false); }

void Toggle::set(bool on, bool notify) {
  // Setting the same value again does nothing and sends no notification.
  if (on == isOn_) return;
  ToggleGroup* g = group_.get();
  // The last toggle on in a group that must keep one on stays on.
  if (!on && g && !g->allowSwitchOff()) {
    bool another = false;
    for (Toggle* t : g->activeToggles())
      if (t != this) another = true;
    if (!another) return;
  }
  // Stored before the group is told, because the group's other toggles look for one that is on.
  // With A on and B being turned on, A finds B and may go off, and A's listeners run before B's.
  isOn_ = on;
  showGraphic();
  if (on && g) g->turnedOn(this);
  if (notify) onValueChanged.invoke(on);
}

void Toggle::showGraphic() {
  if (Graphic* g = graphic_.get()) g->setEnabled(isOn_);
}

void Toggle::onEnable() {
  Selectable::onEnable();
  showGraphic();
}

void Toggle::onDestroy() {
  if (ToggleGroup* g = group_.get()) g->removeToggle(this);
}

void Toggle::onPointerClick(const PointerEvent&) {
  if (!isActiveAndEnabled() || !isInteractable()) return;
  // Clicking the only toggle that is on in a group that must keep one changes nothing, as set
  // refuses it.
  setIsOn(!isOn_);
}

}  // namespace engine
