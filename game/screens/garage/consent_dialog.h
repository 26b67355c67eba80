#pragma once
// The consent dialog's layout and its two components (ConsentAdmob, ConsentUI) on a canvas of
// the first scene: built with the boot object on every visit to that scene, so the check runs
// at each visit and the question comes back until the player answers.
namespace engine {
class World;
}

namespace game {

void BuildConsentDialog(engine::World& world);

}  // namespace game
