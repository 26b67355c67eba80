#include "game/race/simple_color_correction.h"

#include "engine/render/color_adjust_effect.h"

namespace game {

void SimpleColorCorrection::awake() {
  effect = get<engine::ColorAdjustEffect>();
  if (!effect) effect = object().add<engine::ColorAdjustEffect>();
  // Off until a crash switches it on.
  setEnabled(false);
  effect->setEnabled(false);
}

void SimpleColorCorrection::StartUsing() {
  // Every device this game runs on draws screen effects into textures.
  isSupported = effect != nullptr;
  setEnabled(isSupported);
}

void SimpleColorCorrection::onEnable() {
  if (effect) effect->setEnabled(true);
}

void SimpleColorCorrection::onDisable() {
  if (effect) effect->setEnabled(false);
}

void SimpleColorCorrection::lateUpdate() {
  // The picture drains of colour as the saturation falls toward 0 after a crash.
  if (effect) effect->saturation = saturation;
}

}  // namespace game
