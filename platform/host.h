#pragma once
// The game's Android side (the maker's SDK and its consent class), as the game sees it: every
// call the game makes into it, and the messages it sends back. On a phone each call is a
// static method or field of a named Java class reached through JNI (docs/platform.md lists
// them); on the desktop it is DesktopHost.
//
// Messages from the host (the reward texts "AdmobReward", "TesselAdsReward",
// "ChartboostAdsReward", "Reward", and the interstitial notices "AdmobFullOpened",
// "NotAdmobFull") arrive on the main thread between frames, addressed to a scene object by
// name; the component on it that is a HostMessageReceiver gets the text.
#include <memory>
#include <string>

namespace engine {
class World;
}

namespace platform {

// The scene object the host side addresses its messages to.
inline constexpr const char* kHostMessageObject = "AndroidRecMsg";

class HostMessageReceiver {
 public:
  virtual ~HostMessageReceiver() = default;
  virtual void ReceiveFromAndroid(const std::string& message) = 0;
};

// One consent object of the host ("com.admob.eu.consent.AdMobEUConsent").
class HostConsent {
 public:
  virtual ~HostConsent() = default;
  // Starts the location check in the background; Host::consentUpdated() turns true when done.
  virtual void checkConsentStatus() = 0;
  // Ad requests from now on are non-personalised, or personalised.
  virtual void setConsentStatusNonP() = 0;
  virtual void setConsentStatusP() = 0;
};

class Host {
 public:
  virtual ~Host() = default;

  static Host& current();
  static void install(Host* host);  // null: back to the desktop one

  // The game-services screens of the maker's SDK.
  virtual void showLeaderboard() = 0;
  virtual void showAchievements() = 0;
  // The host's own consent dialog.
  virtual void showConsentDialog() = 0;
  // The address of the privacy policy.
  virtual std::string privacyPolicyUrl() = 0;

  virtual std::unique_ptr<HostConsent> newConsent() = 0;
  // The consent class's shared state: the location check has finished, and its result.
  virtual bool consentUpdated() = 0;
  virtual bool isLocationInEea() = 0;
};

// Hands a host message to the receiver on the named object now (the object must be active).
// Returns false when no such receiver exists.
bool deliverHostMessage(engine::World& world, const std::string& objectName, const std::string& message);

}  // namespace platform
