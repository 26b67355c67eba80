#include "platform/ad_network.h"

#include <utility>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/builder.h"

namespace platform {

namespace {
struct State {
  bool ready = true;
  double seconds = 1.0;
  bool watchToEnd = true;
  bool showing = false;
  int shown = 0;
};
State& state() {
  static State s;
  return s;
}

// Ends a video: the card goes, then the network reports how it ended.
void finish(const std::function<void()>& completed, const std::function<void()>& skipped) {
  state().showing = false;
  if (state().watchToEnd) {
    if (completed) completed();
  } else if (skipped) {
    skipped();
  }
}

// The stand-in's video: a card over everything for a while of real time (the game may be
// frozen underneath), taking every touch.
class AdvertCard : public engine::Component {
 public:
  std::function<void()> completed, skipped;
  double left = 1;
  bool done = false;

  void update() override {
    left -= engine::Time::unscaledDelta();
    if (left > 0 || done) return;
    done = true;
    world().destroy(&object());
    auto c = std::move(completed);
    auto s = std::move(skipped);
    finish(c, s);
  }
  void onDestroy() override {
    // Gone with its scene before the end: the video was closed, nothing is granted.
    if (!done) state().showing = false;
  }
};

void showCard(engine::World& world, std::function<void()> completed, std::function<void()> skipped) {
  namespace ui = engine::ui;
  engine::Canvas* canvas = ui::makeCanvas(world, "Advert", engine::Vec2(1280, 720), 0.5f, 32000);
  engine::Object* root = &canvas->object();
  ui::makeImage(root, "Screen", ui::Place::fill(), engine::Vec4(0.03f, 0.03f, 0.05f, 0.97f));
  ui::makeText(root, "Title", ui::Place::centre(engine::Vec2(0, 40), engine::Vec2(900, 120)), "Advert", 96,
               engine::Vec4(1, 0.85f, 0.2f, 1))
      ->setFontStyle(engine::Text::Style::Bold);
  ui::makeText(root, "Note", ui::Place::centre(engine::Vec2(0, -60), engine::Vec2(1000, 60)),
               "A rewarded video plays here on a phone", 30, engine::Vec4(0.85f, 0.85f, 0.9f, 1));
  auto* card = root->add<AdvertCard>();
  card->completed = std::move(completed);
  card->skipped = std::move(skipped);
  card->left = state().seconds;
}
}  // namespace

bool AdNetwork::rewardedReady() { return state().ready; }
bool AdNetwork::videoShowing() { return state().showing; }
int AdNetwork::videosShown() { return state().shown; }
void AdNetwork::setRewardedReady(bool ready) { state().ready = ready; }
void AdNetwork::setVideoSeconds(double seconds) { state().seconds = seconds; }
void AdNetwork::setWatchToEnd(bool watch) { state().watchToEnd = watch; }
void AdNetwork::reset() { state() = State{}; }

void AdNetwork::showRewardedVideo(std::function<void()> completed, std::function<void()> skipped) {
  State& s = state();
  if (!s.ready || s.showing) return;
  s.shown += 1;
  s.showing = true;
  engine::World* world = engine::World::current();
  if (s.seconds <= 0 || !world) {
    finish(completed, skipped);
    return;
  }
  showCard(*world, std::move(completed), std::move(skipped));
}

}  // namespace platform
