#pragma once
// The desktop's Android side. The game-services screens open the desktop leaderboards (after
// a sign-in when nobody is signed in); the achievements screen does not exist here and says
// so. The consent check answers from a setting (in the European Economic Area or not) after a
// short delay, like the real check over the network; the host's consent dialog is a small
// sheet of its own. Host messages come from tests or from the script command "host-message".
#include <string>
#include <vector>

#include "platform/host.h"

namespace platform {

class DesktopHost : public Host {
 public:
  static DesktopHost& instance();

  void setPrivacyPolicyUrl(const std::string& url) { privacyUrl_ = url; }
  // What the consent check answers, and after how many real seconds.
  void setConsentAnswer(bool inEea, double afterSeconds) {
    inEea_ = inEea;
    checkSeconds_ = afterSeconds;
  }

  // Sends a message as the Android side would: delivered between frames (the dispatcher must
  // be attached) to the object named kHostMessageObject.
  void sendMessage(const std::string& message);

  // Every call the game made, in order ("showLeaderboard", "checkConsentStatus", ...).
  const std::vector<std::string>& calls() const { return calls_; }
  int count(const std::string& call) const;
  // The consent given to the host: none yet, personalised or not.
  enum class AdConsent { Unknown, Personalised, NonPersonalised };
  AdConsent adConsent() const { return consent_; }
  bool isShowingConsentDialog() const;
  // Defaults (outside the area, answered after 1.5 s, no privacy address), nothing recorded,
  // the check not run.
  void reset();

  void showLeaderboard() override;
  void showAchievements() override;
  void showConsentDialog() override;
  std::string privacyPolicyUrl() override;
  std::unique_ptr<HostConsent> newConsent() override;
  bool consentUpdated() override;
  bool isLocationInEea() override;

  // Used by the host's consent objects.
  void record(const std::string& call) { calls_.push_back(call); }
  void startCheck();
  void setAdConsent(AdConsent c) { consent_ = c; }

 private:
  std::string privacyUrl_;
  bool inEea_ = false;
  double checkSeconds_ = 1.5;
  bool checking_ = false, updated_ = false, locationInEea_ = false;
  AdConsent consent_ = AdConsent::Unknown;
  std::vector<std::string> calls_;
};

}  // namespace platform
