#pragma once
// The game's frame loop in a browser. A page must hand control back to the browser after each
// frame to have it shown, so the frames are called from the browser's animation-frame loop
// instead of a loop of the game's own. Only the browser build has it.
#ifdef __EMSCRIPTEN__
#include <functional>

namespace app {

// Calls frame() once per animation frame (several times per animation frame, for up to a few
// milliseconds, when `batched`: a fixed-step run that nobody watches in real time) until it
// returns false; then calls finish() and hands its exit code to the page. Never returns: the
// caller's locals live on as the loop runs.
[[noreturn]] void runInBrowser(std::function<bool()> frame, std::function<int()> finish, bool batched);

}  // namespace app
#endif
