/*
 * Connects coroutines to the World's scheduler: each awaitable stores in the promise what the
 * routine waits for, and World::tickRoutines() later tests that record. Nested routines are linked
 * both ways, caller to child and child to caller.
 */
#include "engine/core/routine.h"

#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

namespace {
const Clock& clock() { return World::current()->clock(); }
}  // namespace

void Routine::promise_type::unhandled_exception() {
  try {
    // Rethrown to learn its type. Once handled, the routine counts as ended, so a caller awaiting
    // it carries on.
    throw;
  } catch (const std::exception& e) {
    log::error(std::string("a routine stopped on an error: ") + e.what());
  } catch (...) {
    log::error("a routine stopped on an unknown error");
  }
}

bool Routine::await_suspend(std::coroutine_handle<promise_type> caller) {
  h_.promise().parent = caller;
  caller.promise().wait = Wait{Wait::Kind::Child, 0, 0, {}, h_};
  // The child runs at once, up to its first wait, as the caller would expect.
  h_.resume();
  // A child that ended without waiting leaves nothing to wait for; returning false lets the caller
  // continue immediately.
  if (h_.done()) {
    caller.promise().wait = Wait{};
    return false;
  }
  return true;
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
  h.promise().wait = Routine::Wait{Routine::Wait::Kind::GameTime, clock().time + seconds, 0, {}, {}};
}
void WaitRealSeconds::await_suspend(Routine::Handle h) const {
  h.promise().wait = Routine::Wait{Routine::Wait::Kind::RealTime, clock().realtime + seconds, 0, {}, {}};
}
void NextFrame::await_suspend(Routine::Handle h) const {
  // Over once the frame count exceeds this value: stored in frame 10, it resumes in frame 11.
  h.promise().wait = Routine::Wait{Routine::Wait::Kind::Frame, 0, clock().frameCount, {}, {}};
}
void WaitUntil::await_suspend(Routine::Handle h) const {
  h.promise().wait = Routine::Wait{Routine::Wait::Kind::Until, 0, 0, cond, {}};
}

}  // namespace engine
