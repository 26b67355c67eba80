// The loading picture's rule: the bar shows the load's progress in whole percent, climbing at
// most one percent a frame and never back, a held load's 0.9 counts as done, and the race
// scene is let in on the frame after the bar is full, once no advert covers the screen.
#include <atomic>
#include <chrono>
#include <thread>

#include "engine/ui/builder.h"
#include "game/screens/garage/load_img.h"
#include "platform/desktop.h"
#include "platform/desktop_ad_network.h"
#include "ui_fixture.h"

namespace {

using engine::Vec2;
using game::LoadImg;
namespace ui = engine::ui;

TEST(LoadImgRule, ProgressIsWholePercentHalvesToEvenAndNinetyIsDone) {
  struct Case {
    float progress;
    int percent;
  };
  for (Case c : {Case{0, 0}, Case{0.125f, 12}, Case{0.375f, 38}, Case{0.884f, 88}, Case{0.896f, 100}, Case{0.9f, 100},
                 Case{0.89f, 89}, Case{1, 100}})
    EXPECT_EQ(LoadImg::ProgressPercent(c.progress), c.percent) << c.progress;
}

class LoadImgTest : public uitest::UiTest {
 protected:
  LoadImgTest() {
    world.scenes().add("Play0", engine::SceneDef{[](engine::World& w) { w.create("RaceScene"); }, prepare});
    engine::Object* root = &canvas()->object();
    engine::Image* picture = ui::makeImage(root, "Picture", ui::Place::fill());
    bar = ui::makeImage(root, "imgload", ui::Place::centre(Vec2(0), Vec2(600, 20)));
    bar->setType(engine::Image::Type::Filled);
    picture->object().setActive(false);
    loader = picture->object().add<LoadImg>();
    loader->imgload = bar;
  }
  ~LoadImgTest() override { release = true; }
  std::function<void(std::atomic<float>&)> prepare;
  std::atomic<bool> release{false};
  engine::Image* bar = nullptr;
  LoadImg* loader = nullptr;
};

TEST_F(LoadImgTest, ALoadReadyAtOnceStillFillsTheBarOverAHundredFramesThenSwitches) {
  loader->object().setActive(true);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0);
  frame();  // the load starts
  ASSERT_TRUE(loader->loading);
  ASSERT_FALSE(loader->asyncOperation->allowActivation) << "held until the bar is full";
  int frames = 0;
  float lastFill = 0;
  while (world.activeScene() != "Play0" && frames < 300) {
    frame();
    ++frames;
    if (world.activeScene() == "Play0") break;
    EXPECT_GE(bar->fillAmount(), lastFill);
    EXPECT_LE(bar->fillAmount() - lastFill, 0.0101f);
    lastFill = bar->fillAmount();
  }
  EXPECT_EQ(world.activeScene(), "Play0");
  // A hundred frames to fill the bar, the race scene on the hundred-and-first.
  EXPECT_EQ(frames, 101);
}

TEST_F(LoadImgTest, TheBarWaitsForTheLoadAndNeverRunsAhead) {
  prepare = [this](std::atomic<float>& progress) {
    progress = 0.5f;
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    progress = 1;
  };
  world.scenes().add("Play0", engine::SceneDef{[](engine::World& w) { w.create("RaceScene"); }, prepare});
  loader->object().setActive(true);
  // The worker thread reports half its work (waited for in real time, a headless frame is quick).
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (loader->mCur == 0 && std::chrono::steady_clock::now() < until) {
    frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  frame(120);
  EXPECT_EQ(loader->mCur, 45) << "half prepared: 0.5 x 0.9 x 0.99";
  EXPECT_EQ(loader->mProgress, 45) << "the bar stops where the load is";
  EXPECT_EQ(world.activeScene(), "");
  release = true;
  until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (world.activeScene() != "Play0" && std::chrono::steady_clock::now() < until) {
    frame();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  EXPECT_EQ(world.activeScene(), "Play0");
}

// The play press asks for an interstitial as the loading picture shows: the race comes after
// the player closes it, not under it.
TEST_F(LoadImgTest, TheRaceWaitsForTheAdvertInFrontToClose) {
  platform::resetDesktop();
  auto& ads = platform::DesktopAdNetwork::instance();
  ads.initialize({});
  ads.showInterstitialAd(platform::kDefaultNetwork, platform::kDefaultPlacement);
  ASSERT_TRUE(ads.isShowingInterstitialAd());
  loader->object().setActive(true);
  frame(300);
  EXPECT_EQ(loader->mProgress, 100) << "the bar fills meanwhile";
  EXPECT_EQ(world.activeScene(), "");
  world.destroy(world.findByName("Interstitial"));
  frame(2);
  EXPECT_EQ(world.activeScene(), "Play0");
  platform::resetDesktop();
}

}  // namespace
