/*
 * Drives a replay by steering time: buttons, keys and scrub bar change a few fields, and ApplyRate
 * turns those into the engine's playback rate. A seek does not jump; SeekTo sets a hold on the
 * playback and lets the race run fast until update sees the hold taken. Watch must create the
 * viewer, since it supplies the run that the other methods test for. Once Leave clears that
 * pointer, they do nothing or return zero. Refresh redraws the read-outs from the playback each
 * frame.
 */
#include "game/screens/race/replay_viewer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/builder.h"
#include "engine/ui/canvas.h"
#include "engine/ui/events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/core/game_mgr.h"
#include "game/race/game_controller.h"
#include "game/race/replay/replay_run.h"
#include "game/race/replay/run_playback.h"
#include "game/screens/race/game_view_presenter.h"
#include "game/ui/kit.h"

namespace game {

namespace {

using engine::Key;
using engine::Object;
using engine::Vec2;
using namespace kit;
namespace ui = engine::ui;

// Looked up again on each call, so no controller pointer is kept here while the race reloads. Null
// when there is no GameMgr.
GameController* rules() { return GameMgr::Instance ? GameMgr::Instance->GameController : nullptr; }

// Drops the fraction and never rolls minutes into hours: 75.9 gives "1:15" and 3600 gives "60:00".
std::string clockText(double seconds) {
  const int s = static_cast<int>(seconds);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d:%02d", s / 60, s % 60);
  return buf;
}

// The scrub bar: a press or a drag along it seeks to that point of the run.
class ReplayScrub : public engine::Component,
                    public engine::PointerDownHandler,
                    public engine::DragHandler,
                    public engine::InitializePotentialDragHandler {
 public:
  void onPointerDown(const engine::PointerEvent& e) override { SeekAt(e.position); }
  void onInitializePotentialDrag(const engine::PointerEvent&) override {}
  void onDrag(const engine::PointerEvent& e) override { SeekAt(e.position); }

 private:
  // Measures from the track's left edge, r.x, so the result does not depend on where the local
  // origin lies. A press 275 units along the 1100-wide track gives 0.25, which is step 1500 of a
  // 6000-step run. The clamp lets a drag past either end stay at the start or the end.
  void SeekAt(Vec2 screen) {
    ReplayViewer* viewer = ReplayViewer::current;
    engine::RectTransform* rt = object().get<engine::RectTransform>();
    Vec2 local;
    if (!viewer || !rt || !rt->screenToLocal(screen, local)) return;
    const engine::UiRect r = rt->rect();
    if (r.w <= 0) return;
    const double along = std::clamp((local.x - r.x) / r.w, 0.0f, 1.0f);
    viewer->SeekTo(static_cast<uint64_t>(std::llround(along * static_cast<double>(viewer->Length()))));
  }
};

}  // namespace

// When Begin fails, this returns before touching current, so a viewer already registered stays
// registered.
ReplayViewer* ReplayViewer::Watch(engine::World& world, std::shared_ptr<const RunTape> tape, std::string leaveTo,
                                  std::string* problem) {
  ReplayRun* run = ReplayRun::Begin(world, std::move(tape), problem);
  if (!run) return nullptr;
  auto* viewer = run->object().add<ReplayViewer>();
  viewer->run_ = run;
  viewer->leaveTo_ = std::move(leaveTo);
  current = viewer;
  return viewer;
}

uint64_t ReplayViewer::Step() const { return run_ ? run_->Playback().Step() : 0; }
uint64_t ReplayViewer::Length() const { return run_ ? run_->Playback().Length() : 0; }

void ReplayViewer::start() { Build(); }

// The test keeps a viewer that goes late from clearing the pointer of a newer one.
void ReplayViewer::onDestroy() {
  if (current == this) current = nullptr;
}

void ReplayViewer::Build() {
  engine::World& w = world();
  engine::Canvas* canvas = ui::makeCanvas(w, "ReplayCanvas", Vec2(1280, 720), 0.5f, 30);
  canvas->object().setParent(&object(), false);
  Object* root = &canvas->object();
  notMenuItems(root);

  Object* top = &box(root, "ReplayTop", at(Vec2(0.5f, 1), Vec2(0, -40), Vec2(520, 64)), kPanel)->object();
  label(top, "ReplayTitle", at(Vec2(0, 0.5f), Vec2(80, 0), Vec2(140, 40)), "REPLAY", 30, kAmber,
        engine::TextAnchor::MiddleCenter, true);
  time_ = label(top, "txtReplayTime", at(Vec2(0.5f, 0.5f), Vec2(20, 0), Vec2(200, 40)), "0:00 / 0:00", 28);
  rateText_ = label(top, "txtReplayRate", at(Vec2(1, 0.5f), Vec2(-60, 0), Vec2(100, 40)), "x1", 28, kAmber);
  state_ = label(root, "txtReplayState", at(Vec2(0.5f, 0.5f), Vec2(0, 160), Vec2(700, 60)), "", 40, kWhite,
                 engine::TextAnchor::MiddleCenter, true, true);

  Object* bar = &box(root, "ReplayBar", at(Vec2(0.5f, 0), Vec2(0, 62), Vec2(1160, 108)), kPanel)->object();
  engine::Image* track = ui::makeImage(bar, "ReplayScrub", Place::at(Vec2(0.5f, 1), Vec2(0, -22), Vec2(1100, 18)),
                                       engine::Vec4(0.25f, 0.27f, 0.32f, 1));
  track->object().add<ReplayScrub>();
  fill_ = ui::makeImage(&track->object(), "ReplayScrubFill", Place::fill(), kAmber);
  noTouch(fill_);
  // The fill's width is its right anchor: 0 is empty, 1 the whole track. Refresh moves it as the
  // run advances.
  engine::RectTransform* fillRect = fill_->object().get<engine::RectTransform>();
  fillRect->setAnchorMax(Vec2(0, 1));

  struct Spec {
    const char* name;
    const char* text;
    float x;
    void (ReplayViewer::*act)();
  };
  const Spec specs[] = {{"btnReplayBack", "BACK", -440, &ReplayViewer::Leave},
                        {"btnReplaySlower", "SLOWER", -220, &ReplayViewer::Slower},
                        {"btnReplayPause", "PAUSE", 0, &ReplayViewer::TogglePause},
                        {"btnReplayFaster", "FASTER", 220, &ReplayViewer::Faster},
                        {"btnReplayCamera", "CAMERA", 440, &ReplayViewer::NextCamera}};
  for (const Spec& s : specs) {
    engine::Button* b = textButton(bar, s.name, at(Vec2(0.5f, 0), Vec2(s.x, 36), Vec2(200, 54)), s.text,
                                   s.act == &ReplayViewer::TogglePause ? kGreen : kBlue, 26);
    // Copied so the listener holds the method pointer itself; s and specs are gone once Build
    // returns.
    auto act = s.act;
    b->onClick.addListener([this, act] { (this->*act)(); });
    if (s.act == &ReplayViewer::TogglePause) pauseLabel_ = buttonLabel(b);
  }
  ApplyRate();
  Refresh();
}

// Seeking outranks pausing, and pausing outranks the chosen rate. A seek made while paused
// therefore still runs, then drops back to 0, and a rate picked meanwhile waits in rate_ until
// neither applies.
void ReplayViewer::ApplyRate() { engine::Time::setPlaybackRate(seeking_ ? kSeekRate : paused_ ? 0.0f : Rate()); }

void ReplayViewer::TogglePause() {
  // update sets paused_ at the end of the run, so a plain toggle here would resume a run with
  // nothing left. paused_ is cleared before the seek so that the race plays on once the hold is
  // reached.
  if (paused_ && run_ && run_->Playback().Ended()) {
    // Played to its end: PLAY watches it again.
    paused_ = false;
    SeekTo(0);
    return;
  }
  paused_ = !paused_;
  ApplyRate();
}

void ReplayViewer::Slower() {
  rate_ = std::max(0, rate_ - 1);
  ApplyRate();
}

void ReplayViewer::Faster() {
  // rate_ is an index into kRates, kept within 0 to 4: from x1 at index 2, two presses reach x4
  // and a third changes nothing.
  rate_ = std::min(static_cast<int>(std::size(kRates)) - 1, rate_ + 1);
  ApplyRate();
}

void ReplayViewer::NextCamera() {
  GameController* r = rules();
  if (!r) return;
  // Counts on from the camera really shown, because camera_ is -1 until the viewer first chooses;
  // 3 wraps to 0.
  camera_ = (r->ShownCamera() + 1) % 4;
  r->ShowCamera(camera_);
}

void ReplayViewer::SeekTo(uint64_t step) {
  if (!run_) return;
  step = std::min(step, Length());
  RunPlayback& playback = run_->Playback();
  if (step >= playback.Step() && playback.Ended()) return;  // nothing after the end
  // Back: the race again from its start (the run's own random numbers), then ahead at speed.
  if (step < playback.Step()) run_->Restart();
  // The hold is never below 1, so a seek to 0 stops at the first step.
  playback.HoldAt(std::max<uint64_t>(step, 1));
  seeking_ = true;
  ApplyRate();
}

void ReplayViewer::Leave() {
  if (!run_) return;
  ReplayRun* run = run_;
  // Cleared before Finish, so a second Leave, or an update still to come, returns at once.
  run_ = nullptr;
  run->Finish(leaveTo_);  // (this goes with the replay's object)
}

void ReplayViewer::update() {
  if (!run_) return;
  RunPlayback& playback = run_->Playback();
  // seeking_ is tested first, so TakeHold is called only while a seek is under way.
  if (seeking_ && playback.TakeHold()) {
    seeking_ = false;
    ApplyRate();
  }
  // The race's driving controls are the run's, not the viewer's.
  if (GameViewPresenter* controls = GameViewPresenter::Instance; controls && controls->UIGameObject)
    if (controls->UIGameObject->activeSelf()) controls->UIGameObject->setActive(false);
  // A camera the viewer chose stays chosen through a reload.
  if (GameController* r = rules(); r && camera_ >= 0 && r->ShownCamera() != camera_) r->ShowCamera(camera_);
  // Stops time at the end and sets the paused_ flag that TogglePause needs to start the run over.
  // A seek in progress is left to finish first.
  if (playback.Ended() && !paused_ && !seeking_) {
    paused_ = true;
    ApplyRate();
  }

  using engine::Input;
  using engine::PadButton;
  auto pressed = [](Key k, PadButton b) { return Input::keyDown(k) || Input::padButtonDown(b); };
  if (pressed(Key::Space, PadButton::A) || pressed(Key::P, PadButton::Start)) TogglePause();
  if (pressed(Key::Down, PadButton::LeftShoulder)) Slower();
  if (pressed(Key::Up, PadButton::RightShoulder)) Faster();
  if (pressed(Key::C, PadButton::Y)) NextCamera();
  // Despite its name this is a count of steps: with a fixed step of 0.02 s, five seconds make 250.
  const auto seconds = static_cast<uint64_t>(kSeekSeconds / engine::Time::fixedDelta());
  // Steps are unsigned, so going back 250 from step 100 would wrap to a huge number and be clamped
  // to the end of the run; the test sends it to 0 instead.
  if (pressed(Key::Left, PadButton::DpadLeft)) SeekTo(Step() > seconds ? Step() - seconds : 0);
  if (pressed(Key::Right, PadButton::DpadRight)) SeekTo(Step() + seconds);
  if (Input::backPressed()) {
    Leave();
    // run_ is null by now, so there is nothing left to refresh.
    return;
  }
  Refresh();
}

void ReplayViewer::Refresh() {
  if (!run_) return;
  const double dt = engine::Time::fixedDelta();
  // At least 1, so an empty run does not divide by zero in the fill below.
  const uint64_t length = std::max<uint64_t>(Length(), 1);
  if (time_)
    time_->setText(clockText(static_cast<double>(Step()) * dt) + " / " + clockText(static_cast<double>(length) * dt));
  if (rateText_) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "x%g", static_cast<double>(Rate()));
    rateText_->setText(buf);
  }
  if (fill_)
    fill_->object().get<engine::RectTransform>()->setAnchorMax(
        Vec2(static_cast<float>(std::min<double>(1.0, static_cast<double>(Step()) / static_cast<double>(length))), 1));
  const RunPlayback& playback = run_->Playback();
  // The order matters: update pauses the run at its end, so testing paused_ before Ended would
  // show "PAUSED" there. A crash is named only while the run is playing.
  if (state_)
    state_->setText(seeking_                   ? "SEEKING..."
                    : playback.Ended()         ? "END OF THE RUN"
                    : paused_                  ? "PAUSED"
                    : playback.CrashBoxShown() ? "CRASH"
                                               : "");
  // The button names what a press will do, not the present state.
  if (pauseLabel_) pauseLabel_->setText(paused_ ? "PLAY" : "PAUSE");
}

}  // namespace game
