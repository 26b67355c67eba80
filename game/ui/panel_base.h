#pragma once
// The base of every screen. A screen is a component on a scene object, derived from
// PanelBase<its own class>. The base gives it:
//   - Instance: the most recently created screen of the class, through which other screens and
//     the race rules reach it. It is cleared when that screen is destroyed, so a screen of an
//     unloaded scene is never reached.
//   - UIGameObject: the root of the screen's widgets. Showing the screen activates it, hiding
//     deactivates it; the component itself keeps running (and stays Instance) meanwhile.
//   - RegisterBtn: binds a button's click to a handler, with or without a fixed argument.
//     Bindings are only ever added: a button bound twice calls both handlers, first-bound first.
// Screens that override awake() call PanelBase<T>::awake() first, and those that override
// onDestroy() call PanelBase<T>::onDestroy().
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/device.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"

namespace game {

// Click handlers, one argument list each.
using RegisterBool = std::function<void(bool b)>;
using RegisterButton = std::function<void(engine::Button* btn)>;
using RegisterGameObj = std::function<void(engine::Object* go)>;
using RegisterName = std::function<void(const std::string& btnName)>;
using RegisterNull = std::function<void()>;
using RegisterNum = std::function<void(int32_t num)>;

// Screen aspect thresholds for the canvas match: below the threshold the canvas fits the
// width (0), from it on the height (1). The pause screen, title menu and garage use 854:480;
// the garage's top bar uses 16:9.
inline constexpr float kAspect854x480 = 854.0f / 480.0f;
inline constexpr float kAspect16x9 = 16.0f / 9.0f;

// The match value for a screen of width x height pixels (divided as single precision).
inline float AspectMatchValue(float width, float height, float threshold) {
  if (!(height > 0)) return 1.0f;
  return width / height < threshold ? 0.0f : 1.0f;
}

// Sets the match of the canvas scaler on screenObject's parent from the current screen size.
// Returns the value set, or -1 when the parent has no scaler.
inline float MatchCanvasAspect(engine::Object& screenObject, float threshold) {
  engine::Object* parent = screenObject.parent();
  auto* scaler = parent ? parent->get<engine::CanvasScaler>() : nullptr;
  if (!scaler) return -1.0f;
  float m = AspectMatchValue(static_cast<float>(engine::Device::screenWidth()),
                             static_cast<float>(engine::Device::screenHeight()), threshold);
  scaler->setMatchWidthOrHeight(m);
  return m;
}

template <class T>
class PanelBase : public engine::Component {
 public:
  using RegisterBool = game::RegisterBool;
  using RegisterButton = game::RegisterButton;
  using RegisterGameObj = game::RegisterGameObj;
  using RegisterName = game::RegisterName;
  using RegisterNull = game::RegisterNull;
  using RegisterNum = game::RegisterNum;

  static inline T* Instance = nullptr;
  engine::Object* UIGameObject = nullptr;

  // The creation step: this screen becomes Instance (the first component of class T on its
  // object, which is the screen itself).
  void awake() override { Instance = object().template get<T>(); }
  void onDestroy() override {
    if (Instance && static_cast<PanelBase*>(Instance) == this) Instance = nullptr;
  }

  // The six bindings, in their traditional order. A null button binds nothing.
  static void RegisterBtn(engine::Button* btn, RegisterGameObj registerFn, engine::Object* go) {
    if (btn && registerFn) btn->onClick.addListener([fn = std::move(registerFn), go] { fn(go); });
  }
  static void RegisterBtn(engine::Button* btn, RegisterNull registerFn) {
    if (btn && registerFn) btn->onClick.addListener([fn = std::move(registerFn)] { fn(); });
  }
  // The name is read when the click happens, so a renamed button passes its new name.
  static void RegisterBtn(engine::Button* btn, RegisterName registerFn) {
    if (btn && registerFn) btn->onClick.addListener([fn = std::move(registerFn), btn] { fn(btn->object().name()); });
  }
  static void RegisterBtn(engine::Button* btn, RegisterNum registerFn, int32_t num) {
    if (btn && registerFn) btn->onClick.addListener([fn = std::move(registerFn), num] { fn(num); });
  }
  static void RegisterBtn(engine::Button* btn, RegisterBool registerFn, bool b) {
    if (btn && registerFn) btn->onClick.addListener([fn = std::move(registerFn), b] { fn(b); });
  }
  static void RegisterBtn(engine::Button* btn, RegisterButton registerFn) {
    if (btn && registerFn) btn->onClick.addListener([fn = std::move(registerFn), btn] { fn(btn); });
  }

 protected:
  // Activates or deactivates UIGameObject (the usual ShowPanel and HidePanel).
  void SetShown(bool shown) {
    if (UIGameObject) UIGameObject->setActive(shown);
  }
  bool IsShown() const { return UIGameObject && UIGameObject->activeInHierarchy(); }
};

}  // namespace game
