#include "game/screens/race/simple_color_correction.h"

namespace game {

void SimpleColorCorrection::awake() {
  // Off until a crash switches it on.
  setEnabled(false);
}

void SimpleColorCorrection::StartUsing() {
  if (isSupported) setEnabled(true);
}

void SimpleColorCorrection::onEnable() {}
void SimpleColorCorrection::onDisable() {}
void SimpleColorCorrection::lateUpdate() {}

}  // namespace game
