#pragma once
// The desktop stand-ins together: attaching them to a world (their dispatcher runs between
// frames) and putting every one back to its defaults, as tests do between cases.
namespace engine {
class World;
}

namespace platform {

void attachDesktop(engine::World& world);
// Every desktop stand-in to its defaults, its screens closed, nothing pending; the installed
// implementations back to the desktop ones.
void resetDesktop();

}  // namespace platform
