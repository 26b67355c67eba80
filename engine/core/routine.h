#pragma once
// Routines: C++20 coroutines that resume on later frames. A component starts one with
// startRoutine(); inside it, co_await one of
//   waitSeconds(s)      game seconds (frozen while the time scale is 0)
//   waitRealSeconds(s)  real seconds, also while frozen
//   nextFrame()         the next frame
//   waitUntil(cond)     the first frame on which cond() is true
//   anotherRoutine()    runs it to its end first
// Routines resume once per frame after the components' frame step, and stop for good when
// their object is deactivated or destroyed.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  // What a suspended routine waits for.
  struct Wait {
    enum class Kind { None, Frame, GameTime, RealTime, Until, Child } kind = Kind::None;
    double until = 0;              // GameTime / RealTime: resume at or after this clock value
    uint64_t frame = 0;            // Frame: resume on a later frame than this one
    std::function<bool()> cond;    // Until
    Handle child;                  // Child: the nested routine that must end first
  };

  struct promise_type {
    Wait wait;
    Handle parent;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Routine() { reset(); }

  bool valid() const { return static_cast<bool>(h_); }
  bool done() const { return !h_ || h_.done(); }
  Handle release() { return std::exchange(h_, {}); }

  // co_await on a routine runs it as a child: the caller resumes once the child has ended.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  bool await_suspend(std::coroutine_handle<promise_type> caller);
  void await_resume() const noexcept {}

 private:
  void reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

// The awaitables a routine can wait on.
struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
struct WaitRealSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
struct WaitUntil {
  std::function<bool()> cond;
  bool await_ready() const { return cond && cond(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

inline WaitSeconds waitSeconds(double s) { return {s}; }
inline WaitRealSeconds waitRealSeconds(double s) { return {s}; }
inline NextFrame nextFrame() { return {}; }
inline WaitUntil waitUntil(std::function<bool()> cond) { return {std::move(cond)}; }

using RoutineId = uint64_t;

}  // namespace engine
