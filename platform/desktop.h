#pragma once
// The desktop stand-ins together: attaching them to a world (their dispatcher runs between
// frames, and their screens take the keys while they are in front) and putting every one
// back to its defaults, as tests do between cases.
namespace engine {
class World;
}

namespace platform {

void attachDesktop(engine::World& world);
void detachDesktop(engine::World& world);
// Every desktop stand-in to its defaults, its screens closed, nothing pending; the installed
// implementations back to the desktop ones.
void resetDesktop();

}  // namespace platform
