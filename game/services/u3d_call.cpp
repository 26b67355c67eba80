/*
 * Forwards each call straight to the platform: store pages go to Sharing, the leaderboard and
 * achievement screens to Host. It keeps no state of its own.
 */
#include "game/services/u3d_call.h"

#include "game/services/game_manager.h"
#include "platform/host.h"
#include "platform/sharing.h"

namespace game {

void U3dCall::RateGame() { platform::Sharing::current().openStorePage(GameYm::packageName); }
void U3dCall::OpenDownload(const std::string& pName) { platform::Sharing::current().openStorePage(pName); }
void U3dCall::ShowLeaderboardsRequested() { platform::Host::current().showLeaderboard(); }
void U3dCall::ShowAchievementsRequested() { platform::Host::current().showAchievements(); }

}  // namespace game
