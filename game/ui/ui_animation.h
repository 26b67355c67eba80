#pragma once
// The tween toolkit of the menu and garage screens: it slides, scales, turns and shakes
// widgets, fades an image's colour, grows a font, rolls a number up on a text, shows or hides
// an object after a delay and pops a tip up along a curve.
//
// Each operation starts a routine on the toolkit's own object and returns at once; the routine
// then writes one property of one target every frame until it is done. There is no callback
// and no cancel: a caller that must act after a tween waits the same time itself. Routines use
// game time, so they stall while the time scale is 0 and go on when it is back. They stop when
// the toolkit's object goes away (a scene change); the target keeps the last value written.
// A target destroyed meanwhile just ends its routine. Two routines on one property both write
// it each frame, and the later one in the frame is what shows.
#include "engine/core/component.h"
#include "engine/core/weak.h"
#include "engine/math/curve.h"
#include "engine/math/math.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace game {

class UIAnimation : public engine::Component {
 public:
  // The toolkit of the scene; the last one created wins.
  static inline UIAnimation* Instance = nullptr;

  // Size profile of the tip pop-up: elapsed fraction to scale.
  engine::AnimationCurve anic;
  // Duration of the tip pop-up, seconds.
  float tipTime = 1.0f;

  // Local position from `from` to `to` over `time` seconds, after `waitTime` seconds.
  void TransfromPosition(engine::Object* rct, engine::Vec3 from, engine::Vec3 to, float time, float waitTime);
  // The same, activating the target as it moves, and deactivating it at the end when `hide`.
  void TransfromPosition(engine::Object* rct, engine::Vec3 from, engine::Vec3 to, float time, float waitTime,
                         bool hide);
  void TransfromScale(engine::Object* rct, engine::Vec3 from, engine::Vec3 to, float time, float waitTime);
  // Local angles in degrees, each axis on its own (no shortest turn); snaps to `from` at once.
  void TransfromRatote(engine::Object* tran, engine::Vec3 from, engine::Vec3 to, float time, float waitTime);
  // The image's colour; the image's object is activated as it fades.
  void TransfromColor(engine::Image* img, engine::Vec4 from, engine::Vec4 to, float time, float waitTime);
  // The font size, a whole number; the text's object is deactivated at the end when `hide`.
  void TransFontSize(engine::Text* txt, float from, float to, float time, bool hide);
  // Rolls the text up through whole numbers from `from` to `to`. Counts upward only: nothing
  // starts when from == to, and a roll downward ends without writing. Returns the roll's
  // routine (0 when none started), which stopRoutine ends early.
  engine::RoutineId TransFontNum(engine::Text* txt, float from, float to, float time, float waitTime);
  // After `time` seconds, activates (show) or deactivates the object.
  void ShowOrHideGameObject(engine::Object* go, float time, bool show);
  // Pops a tip up along `anic` over `tipTime`, then hides it. The caller shows it first; a call
  // while a pop-up is under way is ignored.
  void TipViewAni(engine::Object* rct);
  // Shakes: 45 frames of a random tilt within ±10° about z, then level again.
  void Rotateeee(engine::Object* tran);

  bool TipShowing() const { return showing; }

  void awake() override;
  void onDestroy() override;

 private:
  using Target = engine::Weak<engine::Object>;
  // Waits `seconds` of game time, and at least until the next frame.
  static engine::Routine Wait(double seconds);
  engine::Routine PositionRoutine(Target rct, engine::Vec3 from, engine::Vec3 to, float time, float waitTime,
                                  bool showWhileMoving, bool hide);
  engine::Routine ScaleRoutine(Target rct, engine::Vec3 from, engine::Vec3 to, float time, float waitTime);
  engine::Routine RotateRoutine(Target tran, engine::Vec3 from, engine::Vec3 to, float time, float waitTime);
  engine::Routine ColorRoutine(engine::Weak<engine::Image> img, engine::Vec4 from, engine::Vec4 to, float time,
                               float waitTime);
  engine::Routine FontSizeRoutine(engine::Weak<engine::Text> txt, float from, float to, float time, bool hide);
  engine::Routine FontNumRoutine(engine::Weak<engine::Text> txt, float from, float to, float time, float waitTime);
  engine::Routine ShowOrHideRoutine(Target go, float time, bool show);
  engine::Routine TipRoutine(Target rct);
  engine::Routine ShakeRoutine(Target tran);

  bool showing = false;  // a tip pop-up is under way
};

}  // namespace game
