#pragma once
// Receives the text messages of the game's Android side, on the scene object it addresses by
// name ("AndroidRecMsg"). A reward message ("AdmobReward", "TesselAdsReward",
// "ChartboostAdsReward", "Reward": a rewarded video was watched to the end) grants the pending
// reward through the installed GameInterface; the interstitial notices ("AdmobFullOpened",
// "NotAdmobFull") change nothing; any other text is ignored.
#include <string>

#include "engine/core/component.h"
#include "platform/host.h"

namespace game {

class AndroidRecMsg : public engine::Component, public platform::HostMessageReceiver {
 public:
  static bool IsRewardMessage(const std::string& str);
  void ReceiveFromAndroid(const std::string& str) override;
};

}  // namespace game
