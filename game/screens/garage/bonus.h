#pragma once
// The garage's lucky wheel: a disc of eight prizes under a fixed pointer. A spin costs 2000
// coins; the disc spins for 8 to 11 seconds along a speed curve and the prize whose picture
// ends nearest the pointer's direction is credited (coins or keys). The prize is decided by
// where the disc stops, never drawn directly. A second button plays a rewarded video for
// free coins. Closing the panel during a spin only hides it: the spin runs on.
//
// The disc's turn is the integral of the speed curve, so where it will stop is known the moment
// the spin starts: the price and the prize under that resting place commit together then, and a
// game killed mid-spin never keeps the coins without the prize. The counters show the prize
// only when the disc stops.
#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/curve.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace game {

class Bonus : public engine::Component {
 public:
  static inline Bonus* Instance = nullptr;
  static constexpr int kSpinPrice = 2000;
  static constexpr const char* kNotEnough = "NOT_Enough_Diamond";

  struct Prize {
    int coins = 0;
    int keys = 0;
    const char* amount = "";
  };
  // The eight prizes, by prize id (the index of its picture on the disc).
  static const std::array<Prize, 8>& Prizes();
  // "Coins +1500", "Keys +3", ...
  static std::string PrizeToast(int id);

  engine::Object* UiGameObject = nullptr;  // the panel: a transparency group and "Panel In"/"Panel Out"
  std::vector<engine::Button*> btnActives;  // locked while the disc spins
  std::array<engine::Image*, 8> imgBonus{};  // the prize pictures; their parent is the disc
  engine::Button* btnStart = nullptr;
  engine::Button* btnFreeChance = nullptr;
  engine::Button* btnClose = nullptr;
  engine::Image* check = nullptr;  // the pointer: its up direction points at the winner
  engine::AnimationCurve ac;       // the disc's speed over the spin, as a share of its peak
  bool isStart = false;

  void OnBtnStartClick();
  void OnBonusBtnClose();
  void Hide() { OnBonusBtnClose(); }
  bool IsOK() const { return !isStart; }
  bool Shown() const;

  // The prize picture nearest the pointer's direction (lower id on a tie).
  int CheckAngle() const;
  void GetAward(int id);
  // The spin's peak speed (degrees a second) and length (seconds) of the last spin.
  int LastPeak() const { return peak; }
  int LastSeconds() const { return seconds; }

  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  void StartBonus();
  void FreeChance();
  void SetButtonsInteractable(bool on);
  engine::Routine StartBounsRotate();
  // The disc's turn, in degrees, after the given share (0..1) of the spin at a peak speed of 1
  // degree a second over a spin of 1 second: the integral of the speed curve.
  float TurnShare(float share) const;
  int peak = 0;
  int seconds = 0;
  int pendingId = -1;  // the prize under the pointer once the disc stops
  float startZ = 0;    // the disc's angle when the spin started
  std::vector<float> turnTable;  // TurnShare sampled evenly over 0..1
};

}  // namespace game
