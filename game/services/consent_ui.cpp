/*
 * Shows and hides the dialog's object, and turns each answer into a call on ConsentAdmob before
 * closing.
 */
#include "game/services/consent_ui.h"

#include "game/services/consent_admob.h"
#include "platform/host.h"
#include "platform/sharing.h"

namespace game {

// Hiding leaves the close button's own state alone; each showing sets it afresh.
void ConsentUI::ShowConsent(bool bShow, bool bShowClose) {
  if (!consentObj) return;
  consentObj->setActive(bShow);
  if (bShow && closeObj) closeObj->setActive(bShowClose);
}

// The stored flag means non-personalised adverts, so Yes passes false.
void ConsentUI::ConsentYes() {
  ConsentAdmob::setIsShowNonPersonalizedAdRequests(false);
  if (consentObj) consentObj->setActive(false);
}

void ConsentUI::ConsentNo() {
  ConsentAdmob::setIsShowNonPersonalizedAdRequests(true);
  if (consentObj) consentObj->setActive(false);
}

void ConsentUI::ConsentAbout() { platform::Sharing::current().openUrl(platform::Host::current().privacyPolicyUrl()); }

void ConsentUI::ConsentClose() {
  if (consentObj) consentObj->setActive(false);
}

}  // namespace game
