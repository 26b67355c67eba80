/*
 * Works out, each time it is enabled, how much of the consent check is still to do, from two
 * stored flags and from whether their keys exist. With no location stored it starts the host's
 * check and a routine that polls for the result; inside the area with no choice stored it opens
 * the dialog. The setters change the static flag and the stored text together, so the next
 * enabling continues from there.
 */
#include "game/services/consent_admob.h"

#include "engine/store/kv_store.h"
#include "game/services/consent_ui.h"
#include "game/services/logs.h"

namespace game {

namespace {
const char* word(bool b) { return b ? "True" : "False"; }
// Stored flags read as true unless the text is exactly "false"; a missing key reads "false".
bool storedFlag(const char* key) { return engine::prefs().getString(key, "false") != "false"; }
void storeFlag(const char* key, bool b) {
  engine::prefs().setString(key, b ? "true" : "false");
  engine::prefs().flush();
}
// Creates the host's object on first use and keeps it in the static pointer, so all later calls
// share it.
platform::HostConsent& consent() {
  if (!ConsentAdmob::adMobEUConsent) ConsentAdmob::adMobEUConsent = platform::Host::current().newConsent();
  return *ConsentAdmob::adMobEUConsent;
}
void askThePlayer() {
  if (ConsentUI::consentUI) ConsentUI::consentUI->ShowConsent(true, false);
}
}  // namespace

void ConsentAdmob::setIsLocationInEea(bool b) {
  isLocationInEea = b;
  storeFlag(isLocationInEeaStr, b);
}

void ConsentAdmob::setIsShowNonPersonalizedAdRequests(bool b) {
  if (b)
    consent().setConsentStatusNonP();
  else
    consent().setConsentStatusP();
  LogsYm::Log(std::string("setIsShowNonPersonalizedAdRequests:") + word(b));
  isShowNonPersonalizedAdRequests = b;
  storeFlag(isShowNonPersonalizedAdRequestsStr, b);
}

void ConsentAdmob::onEnable() {
  consentAdmob = this;
  isLocationInEea = storedFlag(isLocationInEeaStr);
  isShowNonPersonalizedAdRequests = storedFlag(isShowNonPersonalizedAdRequestsStr);
  // False covers two cases, told apart by the key: a stored "false" means the check finished
  // outside the area, no key means it has not finished yet.
  if (!isLocationInEea) {
    if (engine::prefs().hasKey(isLocationInEeaStr)) {
      LogsYm::Log("No Location In Eea");
      return;
    }
    LogsYm::Log("No Where");
    consent().checkConsentStatus();
    startRoutine(CheckIsLocationInEea());
    return;
  }
  LogsYm::Log("Location In Eea");
  if (!engine::prefs().hasKey(isShowNonPersonalizedAdRequestsStr)) {
    LogsYm::Log("Location In Eea NO Set");
    setIsLocationInEea(true);
    askThePlayer();
  }
}

engine::Routine ConsentAdmob::CheckIsLocationInEea() {
  platform::Host& host = platform::Host::current();
  for (;;) {
    consent();
    const bool updated = host.consentUpdated();
    LogsYm::Log(std::string("bConsentUpdated:") + word(updated));
    if (updated) break;
    // No time-out: the check may take long, and the game is not held up meanwhile.
    co_await engine::waitSeconds(2);
  }
  const bool inEea = host.isLocationInEea();
  LogsYm::Log(std::string("isLocationInEea:") + word(inEea));
  // This writes the key that onEnable tests. Until then, an interrupted check starts again at the
  // next enabling.
  setIsLocationInEea(inEea);
  if (inEea && !engine::prefs().hasKey(isShowNonPersonalizedAdRequestsStr)) {
    LogsYm::Log("ShowConsent");
    askThePlayer();
  }
}

void ConsentAdmob::onDestroy() {
  if (consentAdmob == this) consentAdmob = nullptr;
}

}  // namespace game
