#pragma once
// Privacy consent, the dialog: asks whether adverts may be personalised. Yes and No store the
// answer (through ConsentAdmob) and close it; About opens the privacy policy; the close
// button, shown only when asked for, closes it without an answer.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

class ConsentUI : public engine::Component {
 public:
  static inline ConsentUI* consentUI = nullptr;
  engine::Object* consentObj = nullptr;  // the dialog's root
  engine::Object* closeObj = nullptr;    // its close button

  void ShowConsent(bool bShow, bool bShowClose);
  void ConsentYes();
  void ConsentNo();
  void ConsentAbout();
  void ConsentClose();

  void awake() override { consentUI = this; }
  void onDestroy() override {
    if (consentUI == this) consentUI = nullptr;
  }
};

}  // namespace game
