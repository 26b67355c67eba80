// Background scene loading: progress, held activation and the switch on release.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/scene.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

// Steps a World frame by frame and checks what an asynchronous load reports and when it switches
// scenes. SetUp registers two scenes that have just a build step and one whose preparation waits
// on the shared release flag, then loads "Start", so a test begins with "menu" present. Each test
// keeps the handle from loadSceneAsync, drives it with world.frame and compares progress,
// completion and the objects in the world.
class SceneLoadTest : public ::testing::Test {
 protected:
  World world;
  void SetUp() override {
    world.scenes().add("Start", [](World& w) { w.create("menu"); });
    world.scenes().add("Garage", [](World& w) { w.create("garage"); });
    SceneDef heavy;
    heavy.prepare = [this](std::atomic<float>& progress) {
      // Work that takes a while off the main thread (meshes, textures).
      for (int i = 1; i <= 5; ++i) {
        while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Written after the wait, so nothing is reported until release is set; then it climbs 0.2,
        // 0.4 and so on to 1.0.
        progress = i / 5.0f;
      }
    };
    heavy.build = [](World& w) { w.create("road"); };
    world.scenes().add("Play0", heavy);
    world.loadScene("Start");
  }
  std::atomic<bool> release{false};
};

TEST_F(SceneLoadTest, HeldLoadReportsAtMostNinetyPercentUntilReleased) {
  auto load = world.loadSceneAsync("Garage");
  load->allowActivation = false;
  for (int i = 0; i < 10; ++i) {
    world.frame(1.0 / 60);
    EXPECT_LE(load->progress(), 0.9f);
    EXPECT_FALSE(load->isDone());
  }
  // The loop would also pass with progress stuck at 0; this shows the load did reach its ceiling.
  EXPECT_FLOAT_EQ(load->progress(), 0.9f);
  EXPECT_NE(world.findByName("menu"), nullptr) << "nothing switches while held";
  load->allowActivation = true;
  world.frame(1.0 / 60);
  EXPECT_TRUE(load->isDone());
  EXPECT_FLOAT_EQ(load->progress(), 1.0f);
  EXPECT_EQ(world.activeScene(), "Garage");
  EXPECT_EQ(world.findByName("menu"), nullptr);
  EXPECT_NE(world.findByName("garage"), nullptr);
}

TEST_F(SceneLoadTest, PreparationRunsInTheBackgroundWhileFramesGoOn) {
  auto load = world.loadSceneAsync("Play0");
  int frames = 0;
  // Were the preparation run inside frame(), this loop would hang, since release is still false.
  for (; frames < 5; ++frames) world.frame(1.0 / 60);
  EXPECT_FALSE(load->isDone()) << "the preparation has not been let through yet";
  EXPECT_LT(load->progress(), 0.9f);
  release = true;
  // The cap of 5000 frames turns a load that never completes into a failed expectation instead of
  // a hang.
  while (!load->isDone() && frames < 5000) {
    world.frame(1.0 / 60);
    ++frames;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  EXPECT_TRUE(load->isDone());
  EXPECT_NE(world.findByName("road"), nullptr);
}

TEST_F(SceneLoadTest, UnknownSceneNeverFinishes) {
  auto load = world.loadSceneAsync("Play9");
  for (int i = 0; i < 5; ++i) world.frame(1.0 / 60);
  EXPECT_FALSE(load->isDone());
  EXPECT_FLOAT_EQ(load->progress(), 0.0f);
  EXPECT_EQ(world.activeScene(), "Start");
}

}  // namespace
