/*
 * Gives a panel two timed poses, in and out, each driving offset, alpha and touch handling from
 * one eased value. Offsets are measured from the local position the panel has when the states are
 * added, so it must already be at its resting place. After that the animator's steps do the work,
 * and callers only switch states by name.
 */
#include "game/ui/panel_animations.h"

#include <algorithm>

#include "engine/core/weak.h"
#include "engine/ui/canvas.h"

namespace game {

namespace {
float easeOut(float t) {
  t = engine::clamp01(t);
  return 1 - (1 - t) * (1 - t) * (1 - t);
}
}  // namespace

engine::Animator* AddPanelInOut(engine::Object* panel, engine::Object* content, bool shown, PanelMotion motion) {
  if (!panel) return nullptr;
  auto* group = panel->get<engine::CanvasGroup>();
  if (!group) group = panel->add<engine::CanvasGroup>();
  auto* anim = panel->add<engine::Animator>();
  const engine::Vec3 rest = panel->localPosition();
  // Held weakly, since either may be destroyed while the states live on; a lost one is skipped.
  engine::Weak<engine::Object> body(content);
  engine::Weak<engine::CanvasGroup> fade(group);

  auto pose = [panel, rest, fade](float offset, float alpha, bool live) {
    panel->setLocalPosition(rest + engine::Vec3(offset, 0, 0));
    if (engine::CanvasGroup* g = fade.get()) {
      g->setAlpha(alpha);
      g->setInteractable(live);
      g->setBlocksRaycasts(live);
    }
  };
  // With the default slide of 160, half the time gives k = 1 - 0.5^3 = 0.875: 20 units left to
  // travel, alpha 0.875.
  anim->addState({kPanelIn, motion.inSeconds, false, [=](engine::Animator&, float t, float) {
                    if (engine::Object* c = body.get(); c && !c->activeSelf()) c->setActive(true);
                    float k = easeOut(motion.inSeconds > 0 ? t / motion.inSeconds : 1);
                    pose(motion.slide * (1 - k), k, true);
                  }});
  anim->addState({kPanelOut, motion.outSeconds, false, [=](engine::Animator&, float t, float) {
                    float k = easeOut(motion.outSeconds > 0 ? t / motion.outSeconds : 1);
                    pose(-motion.slide * k, 1 - k, false);
                    // The clamp in easeOut makes k exactly 1 at the end, so the content stays
                    // active throughout the fade.
                    if (k >= 1)
                      if (engine::Object* c = body.get(); c && c->activeSelf()) c->setActive(false);
                  }});
  anim->play(shown ? kPanelIn : kPanelOut, 1);
  // The end pose at once, before the first frame.
  anim->step(0);
  return anim;
}

void PlayPanel(engine::Object* panel, const char* state) {
  if (!panel) return;
  if (auto* anim = panel->get<engine::Animator>()) {
    anim->play(state);
    anim->step(0);
  }
}

bool PanelIn(const engine::Object* panel) {
  auto* anim = panel ? panel->get<engine::Animator>() : nullptr;
  return anim && anim->currentState() == kPanelIn;
}

}  // namespace game
