#pragma once
// Privacy consent, the check. Once per installation the game asks the host's consent class
// whether the device is in the European Economic Area; inside it, the player is asked once
// (ConsentUI) whether adverts may be personalised, and the answer goes to the host, which
// applies it to every ad request. Both answers are stored as "true" or "false" texts; a key's
// presence means the check has finished once ("isLocationInEeaStr") or that the player has
// answered ("mShowNonPersonalizedAdRequestsStr"). Runs each time its object becomes active.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "platform/host.h"

namespace game {

class ConsentAdmob : public engine::Component {
 public:
  static inline ConsentAdmob* consentAdmob = nullptr;
  static inline bool isLocationInEea = false;
  static inline bool isShowNonPersonalizedAdRequests = false;
  // The host's consent object, made on first need.
  static inline std::unique_ptr<platform::HostConsent> adMobEUConsent;
  static constexpr const char* isLocationInEeaStr = "isLocationInEeaStr";
  static constexpr const char* isShowNonPersonalizedAdRequestsStr = "mShowNonPersonalizedAdRequestsStr";

  // Stores whether the device is in the area (and commits the store).
  static void setIsLocationInEea(bool b);
  // Tells the host the player's choice (true: non-personalised adverts) and stores it.
  static void setIsShowNonPersonalizedAdRequests(bool b);
  // Polls the host every 2 s of game time until its check has finished, then stores the
  // answer and asks the player when inside the area and not yet answered.
  engine::Routine CheckIsLocationInEea();

  void onEnable() override;
  void onDestroy() override;
};

}  // namespace game
