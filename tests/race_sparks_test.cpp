// Crash sparks: they fly and die on the game's clock whether or not anything draws them, and
// their mesh is built only when the renderer is about to draw it (never in a headless run).
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "game/race/impact_sparks.h"

namespace {

using engine::Vec3;

class SparksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Object* o = world.create("ImpactSparks");
    renderer = o->add<engine::MeshRenderer>();
    sparks = o->add<game::ImpactSparks>();
    world.frame(1.0 / 60);
  }
  // What the renderer does before drawing a frame.
  void draw() {
    ASSERT_TRUE(renderer->beforeDraw);
    renderer->beforeDraw();
  }
  size_t vertices() const { return renderer->mesh->vertexCount(); }

  engine::World world;
  engine::MeshRenderer* renderer = nullptr;
  game::ImpactSparks* sparks = nullptr;
};

TEST_F(SparksTest, UndrawnSparksFlyAndDieWithoutAMesh) {
  sparks->Burst(Vec3(0, 1, 0), Vec3(0, 0, -1), 20, 8);
  for (int i = 0; i < 10; ++i) world.frame(1.0 / 60);
  EXPECT_EQ(sparks->Live(), 20);
  EXPECT_EQ(vertices(), 0u) << "nothing drew them, so nothing built their streaks";
  for (int i = 0; i < 60; ++i) world.frame(1.0 / 60);
  EXPECT_EQ(sparks->Live(), 0) << "gone within their life of 0.9 s";
}

TEST_F(SparksTest, DrawingBuildsTwoRibbonsPerFlyingSparkAndEmptiesWhenTheyDie) {
  sparks->Burst(Vec3(0, 1, 0), Vec3(0, 0, -1), 20, 8);
  for (int i = 0; i < 12; ++i) world.frame(1.0 / 60);  // past the late starters' 0.12 s
  draw();
  EXPECT_EQ(vertices(), 20u * 8);
  EXPECT_EQ(renderer->mesh->triangles().size(), 20u * 12);
  EXPECT_GT(renderer->mesh->bounds().extents.y, 0.0f) << "bounds follow the streaks";
  const uint64_t version = renderer->mesh->version();
  draw();
  EXPECT_EQ(renderer->mesh->version(), version) << "nothing moved, nothing rebuilt";
  for (int i = 0; i < 60; ++i) world.frame(1.0 / 60);
  draw();
  EXPECT_EQ(vertices(), 0u);
}

TEST_F(SparksTest, RemovedSparksLeaveNoHookBehind) {
  world.destroy(sparks);
  world.frame(1.0 / 60);
  EXPECT_FALSE(renderer->beforeDraw);
}

}  // namespace
