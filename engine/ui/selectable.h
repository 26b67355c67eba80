#pragma once
// Widgets the player presses: the Selectable base (interactable flag, the normal,
// highlighted, pressed, selected and disabled looks, as colours or pictures, and how the menu
// focus reaches it), Button (click listeners) and Toggle (an on/off box, optionally one of a
// group).
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/weak.h"
#include "engine/ui/events.h"
#include "engine/ui/graphic.h"
#include "engine/ui/signal.h"

namespace engine {

class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public SelectHandler,
                   public DeselectHandler {
 public:
  enum class Transition { None, ColorTint, SpriteSwap };
  enum class State { Normal, Highlighted, Pressed, Selected, Disabled };
  struct ColorBlock {
    Vec4 normal{1.0f};
    Vec4 highlighted{0.96f, 0.96f, 0.96f, 1.0f};
    Vec4 pressed{0.78f, 0.78f, 0.78f, 1.0f};
    Vec4 selected{0.96f, 0.96f, 0.96f, 1.0f};
    Vec4 disabled{0.78f, 0.78f, 0.78f, 0.5f};
    float multiplier = 1.0f;
    float fadeDuration = 0.1f;  // real seconds, so looks change while the game is paused
  };
  // Pictures for the states; an empty one shows the image's own picture.
  struct SpriteState {
    std::shared_ptr<const Sprite> highlighted, pressed, selected, disabled;
  };
  // How the menu focus (FocusNavigator) moves to and from this widget.
  struct Navigation {
    // Automatic: the nearest widget each way on the screen. Explicit: the neighbours named
    // below (one unset, or out of reach, falls back to the nearest). None: never focused
    // (controls that are not menu items, such as a race's pedals).
    enum class Mode { Automatic, Explicit, None };
    Mode mode = Mode::Automatic;
    Weak<Selectable> up, down, left, right;
    // The obvious button of its dialog or page: the focus goes to it when it comes into reach.
    bool takesFocus = false;
  };

  bool interactable() const { return interactable_; }
  void setInteractable(bool i) { interactable_ = i; }
  // Its own flag and every canvas group above it allow interaction.
  bool isInteractable() const;

  Transition transition() const { return transition_; }
  void setTransition(Transition t) { transition_ = t; }
  ColorBlock& colors() { return colors_; }
  const ColorBlock& colors() const { return colors_; }
  void setColors(const ColorBlock& c) {
    colors_ = c;
    applied_ = false;  // the new look shows at once, without a fade
  }
  SpriteState& spriteState() { return sprites_; }
  Navigation& navigation() { return navigation_; }
  const Navigation& navigation() const { return navigation_; }
  // Every enabled selectable, of every world, in the order they were enabled.
  static const std::vector<Selectable*>& allEnabled();
  // The graphic that shows the state (the Graphic on the same object unless set).
  Graphic* targetGraphic() const { return target_.get(); }
  void setTargetGraphic(Graphic* g) { target_ = Weak<Graphic>(g); }
  // The target graphic when it is an Image (screens read and change its picture or fill).
  Image* image() const { return dynamic_cast<Image*>(target_.get()); }

  RectTransform* rectTransform() const { return ui::rectOf(&object()); }
  State currentState() const;
  bool isPressed() const { return pressCount_ > 0; }
  bool isHighlighted() const { return insideCount_ > 0; }
  // Makes this the selected object of the event system.
  void select();

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;

  void onPointerDown(const PointerEvent& e) override;
  void onPointerUp(const PointerEvent& e) override;
  void onPointerEnter(const PointerEvent& e) override;
  void onPointerExit(const PointerEvent& e) override;
  void onSelect(const BaseEvent& e) override;
  void onDeselect(const BaseEvent& e) override;

 protected:
  void applyState(bool instant);

 private:
  bool interactable_ = true;
  Transition transition_ = Transition::ColorTint;
  ColorBlock colors_;
  SpriteState sprites_;
  Navigation navigation_;
  Weak<Graphic> target_;
  int pressCount_ = 0;
  int insideCount_ = 0;
  bool hasSelection_ = false;
  // Colour fade.
  Vec4 tintNow_{1.0f}, tintFrom_{1.0f}, tintTo_{1.0f};
  float fadeT_ = 1.0f;
  bool applied_ = false;
};

class Button : public Selectable, public PointerClickHandler {
 public:
  Signal<> onClick;
  // Acts as a click would (nothing while not interactable or not active).
  void press();
  void onPointerClick(const PointerEvent& e) override;
};

class Toggle;

// At most one toggle of a group is on; with allowSwitchOff false, exactly one stays on.
class ToggleGroup : public Component {
 public:
  bool allowSwitchOff() const { return allowSwitchOff_; }
  void setAllowSwitchOff(bool a) { allowSwitchOff_ = a; }
  bool anyTogglesOn() const;
  std::vector<Toggle*> activeToggles() const;
  void setAllTogglesOff();

 private:
  friend class Toggle;
  void add(Toggle* t);
  void removeToggle(Toggle* t);
  void turnedOn(Toggle* t);
  std::vector<Weak<Toggle>> toggles_;
  bool allowSwitchOff_ = false;
};

class Toggle : public Selectable, public PointerClickHandler {
 public:
  Signal<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void setIsOn(bool on);
  void setIsOnWithoutNotify(bool on);
  // The check mark: shown while on.
  Graphic* graphic() const { return graphic_.get(); }
  void setGraphic(Graphic* g);
  ToggleGroup* group() const { return group_.get(); }
  void setGroup(ToggleGroup* g);

  void onPointerClick(const PointerEvent& e) override;
  void onEnable() override;
  void onDestroy() override;

 private:
  void set(bool on, bool notify);
  void showGraphic();
  bool isOn_ = false;
  Weak<Graphic> graphic_;
  Weak<ToggleGroup> group_;
};

}  // namespace engine
