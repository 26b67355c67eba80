/*
 * Answers the game's calls to the host side from desktop state kept in one instance, and notes
 * most of them by name in calls_. The consent objects from newConsent() hold nothing themselves
 * and forward to that instance, so they all share one check and one consent. A check runs from
 * checkConsentStatus() through startCheck() to an answer posted on the Dispatcher, and the game
 * polls consentUpdated() for it. Without a running Dispatcher neither that answer nor a host
 * message arrives.
 */
#include "platform/desktop_host.h"

#include "engine/core/weak.h"
#include "engine/core/world.h"
#include "platform/desktop_game_services.h"
#include "platform/dispatcher.h"
#include "platform/notice.h"
#include "platform/overlay_kit.h"

namespace platform {

namespace ui = engine::ui;
using engine::Vec2;
using engine::Vec4;

namespace {
engine::Weak<engine::Object>& dialogRoot() {
  static engine::Weak<engine::Object> w;
  return w;
}

class DesktopConsent : public HostConsent {
 public:
  void checkConsentStatus() override {
    DesktopHost::instance().record("checkConsentStatus");
    DesktopHost::instance().startCheck();
  }
  void setConsentStatusNonP() override {
    DesktopHost::instance().record("setConsentStatusNonP");
    DesktopHost::instance().setAdConsent(DesktopHost::AdConsent::NonPersonalised);
  }
  void setConsentStatusP() override {
    DesktopHost::instance().record("setConsentStatusP");
    DesktopHost::instance().setAdConsent(DesktopHost::AdConsent::Personalised);
  }
};
}  // namespace

DesktopHost& DesktopHost::instance() {
  static DesktopHost h;
  return h;
}

void DesktopHost::reset() {
  if (engine::Object* o = dialogRoot().get()) o->world().destroy(o);
  dialogRoot() = {};
  privacyUrl_.clear();
  inEea_ = false;
  checkSeconds_ = 1.5;
  checking_ = updated_ = locationInEea_ = false;
  consent_ = AdConsent::Unknown;
  calls_.clear();
}

int DesktopHost::count(const std::string& call) const {
  int n = 0;
  for (auto& c : calls_) n += c == call ? 1 : 0;
  return n;
}

void DesktopHost::sendMessage(const std::string& message) {
  // The lambda copies the message because it runs after this call has returned. It looks up the
  // world only then, so the message goes to whichever world is current at delivery; with no world
  // it is dropped.
  Dispatcher::instance().post([message] {
    if (engine::World* w = engine::World::current()) deliverHostMessage(*w, kHostMessageObject, message);
  });
}

void DesktopHost::showLeaderboard() {
  record("showLeaderboard");
  DesktopGameServices& services = DesktopGameServices::instance();
  // When nobody is signed in, this call only starts the sign-in and does not itself go on to open
  // the leaderboards.
  if (services.isSignedIn())
    services.showLeaderboardUI();
  else
    services.signIn();
}

void DesktopHost::showAchievements() {
  record("showAchievements");
  Notice::show("Achievements are kept by the phone's game services; this desktop has none to show", 3);
}

bool DesktopHost::isShowingConsentDialog() const { return dialogRoot().get() != nullptr; }

void DesktopHost::showConsentDialog() {
  // Recorded before the checks below, so the call counts even when a dialog is already open or
  // there is no world.
  record("showConsentDialog");
  engine::World* world = engine::World::current();
  if (!world || isShowingConsentDialog()) return;
  engine::Object* root = overlay::makeRoot(*world, "HostConsentDialog", overlay::kScreenOrder);
  overlay::backdrop(root, Vec4(0, 0, 0, 0.6f));
  engine::Object* sheet =
      &ui::makeImage(root, "HostConsentSheet", ui::Place::centre(Vec2(0), Vec2(660, 330)), overlay::kSheet)->object();
  overlay::label(sheet, "txtHostConsent", ui::Place::at(Vec2(0.5f, 1), Vec2(0, -30), Vec2(600, 150)),
                 "May the adverts you see be chosen from what you like? You can change this later.", 26);
  engine::Weak<engine::Object> self(root);
  // Both buttons use a copy of this lambda. The consent is stored first, then the dialog is
  // destroyed if it still exists.
  auto answer = [self](AdConsent c) {
    DesktopHost::instance().setAdConsent(c);
    if (engine::Object* o = self.get()) o->world().destroy(o);
  };
  overlay::button(sheet, "btnHostConsentNo", ui::Place::at(Vec2(0.5f, 0), Vec2(-150, 36), Vec2(260, 70)),
                  "Not personalised", overlay::kCard, 24)
      ->onClick.addListener([answer] { answer(AdConsent::NonPersonalised); });
  overlay::button(sheet, "btnHostConsentYes", ui::Place::at(Vec2(0.5f, 0), Vec2(150, 36), Vec2(260, 70)), "Personalised",
                  overlay::kAccent, 24)
      ->onClick.addListener([answer] { answer(AdConsent::Personalised); });
  // A question to answer: the back key does not put it away, nor reach the game under it.
  overlay::onBack(root, nullptr);
  dialogRoot() = root;
}

std::string DesktopHost::privacyPolicyUrl() {
  record("privacyPolicyUrl");
  return privacyUrl_;
}

std::unique_ptr<HostConsent> DesktopHost::newConsent() { return std::make_unique<DesktopConsent>(); }

void DesktopHost::startCheck() {
  // The check runs once: a call while it is pending or after it has answered changes nothing until
  // reset().
  if (checking_ || updated_) return;
  checking_ = true;
  Dispatcher::instance().post(
      [this] {
        checking_ = false;
        // The setting is read when the answer arrives, but the delay is fixed when the check
        // starts. With the default 1.5 s, a setConsentAnswer(true, 5) made one second in changes
        // the answer to true, and it still comes at 1.5 s.
        locationInEea_ = inEea_;
        updated_ = true;
      },
      checkSeconds_);
}

bool DesktopHost::consentUpdated() { return updated_; }
// False also means "not known yet", so ask consentUpdated() first.
bool DesktopHost::isLocationInEea() { return updated_ && locationInEea_; }

}  // namespace platform
