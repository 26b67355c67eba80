#pragma once
// The padlock opening when a car is bought: its two halves turn apart for a second. While it
// plays the padlock is lifted under its grandparent so it draws over its former siblings, and
// goes back under its own parent when done. Plays "UnlockAni", then "Unlocked".
#include "engine/core/component.h"

namespace game {

class UnLockAni : public engine::Component {
 public:
  engine::Object* image0 = nullptr;  // the two halves of the padlock
  engine::Object* image1 = nullptr;
  float timer = 0;
  bool unlock = false;

  void Show();

  void awake() override;
  void update() override;

 private:
  engine::Object* parent = nullptr;
  engine::Object* grandpa = nullptr;
};

}  // namespace game
