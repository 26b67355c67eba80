#include "game/services/android_rec_msg.h"

#include "game/services/game_interface.h"

namespace game {

bool AndroidRecMsg::IsRewardMessage(const std::string& str) {
  return str == "AdmobReward" || str == "TesselAdsReward" || str == "ChartboostAdsReward" || str == "Reward";
}

void AndroidRecMsg::ReceiveFromAndroid(const std::string& str) {
  if (IsRewardMessage(str)) {
    if (GameInterface::gameInterface) GameInterface::gameInterface->Reward(str);
    return;
  }
  // "AdmobFullOpened" and "NotAdmobFull" are accepted; nothing waits for them.
}

}  // namespace game
