// The showroom's cameras: the orbit camera's drag, limits, idle drift and paint glide; the
// wander camera's paths and fades; the touch area that switches between the two.
#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "game/screens/race/camera_move.h"
#include "game/screens/race/camera_rotate.h"
#include "game/screens/race/drag_camera.h"
#include "ui_fixture.h"

namespace {

using engine::Object;
using engine::Vec2;
using engine::Vec3;
using game::CameraMove;
using game::CameraRotate;
using game::DragCamera;

class ShowroomCameraTest : public uitest::UiTest {
 protected:
  // Builds an orbit camera five units from the centre and looking at it, pitched 10 degrees and
  // turned 150. The rotation is set before the position, which is computed from it by stepping
  // back along the view.
  ShowroomCameraTest() {
    centre = world.create("CamTarget");
    centre->setPosition(Vec3(0, 1, 0));
    Object* camObj = world.create("Orbit");
    camObj->setRotation(engine::euler(10, 150, 0));
    camObj->setPosition(centre->position() - camObj->rotation() * Vec3(0, 0, 5));
    camObj->add<engine::Camera>();
    orbit = camObj->add<CameraRotate>();
    // The target must be set before the first frame, from which the camera has its starting
    // angles.
    orbit->targetObject = centre;
    frame();
  }
  // A wander camera with `n` paths at speed t, with or without its fade overlay.
  CameraMove* wanderCamera(int n, float t, bool overlay) {
    // The paths differ only in height, 1 + i, and run from (5, y, 0) to (0, y, 5).
    Object* o = world.create("Wander");
    auto* move = o->add<CameraMove>();
    for (int i = 0; i < n; ++i) {
      Object* a = world.create("PathStart");
      a->setPosition(Vec3(5, 1 + static_cast<float>(i), 0));
      Object* b = world.create("PathEnd");
      b->setPosition(Vec3(0, 1 + static_cast<float>(i), 5));
      move->points.push_back({engine::Vec4(1), a, b, t});
    }
    // Without this the camera has no material to fade, the case the last test needs.
    if (overlay) move->mat = std::make_shared<engine::Material>(engine::ShaderKind::UnlitTransparent);
    // Left inactive, as the wander camera waits in the showroom until it is asked to play.
    o->setActive(false);
    return move;
  }
  Object* centre;
  CameraRotate* orbit;
};

TEST_F(ShowroomCameraTest, ClampAngleWrapsOnceThenClamps) {
  struct Case {
    float angle, min, max, want;
  };
  // One turn is added below -360 or taken off above 360, then the limits apply: -400 becomes -40,
  // and -370 becomes -10, which is clamped to 0. -90 is within a turn, so it goes straight to the
  // limit -80.
  for (Case c : {Case{-400, -80, 80, -40}, Case{400, -80, 80, 40}, Case{-90, -80, 80, -80}, Case{100, -80, 80, 80},
                 Case{10, -80, 80, 10}, Case{-370, 0, 360, 0}})
    EXPECT_FLOAT_EQ(CameraRotate::ClampAngle(c.angle, c.min, c.max), c.want) << c.angle;
}

TEST_F(ShowroomCameraTest, StartsFromItsPlacementAndDragsTurnItWithinTheLimits) {
  EXPECT_NEAR(orbit->XDeg(), 150, 0.01f);
  EXPECT_NEAR(orbit->YDeg(), 10, 0.01f);
  orbit->drag = true;
  orbit->Drag(0, 100);  // up by 100 pixels
  EXPECT_NEAR(orbit->YDeg(), -30, 1e-3f) << "200 x 100 x 0.002 = 40 degrees lower";
  // The horizontal factor is the same 0.4 degrees a pixel but is added: 150 + 50 x 0.4 = 170.
  orbit->Drag(50, 0);
  EXPECT_NEAR(orbit->XDeg(), 170, 1e-3f);
  // Each of these drags asks for 80 degrees, so the first one already overshoots from -30 to -110
  // and is held at -80.
  for (int i = 0; i < 5; ++i) orbit->Drag(0, 200);
  EXPECT_FLOAT_EQ(orbit->YDeg(), -80) << "never below the lower limit";
  for (int i = 0; i < 10; ++i) orbit->Drag(0, -200);
  EXPECT_FLOAT_EQ(orbit->YDeg(), 80) << "nor above the upper one";
  EXPECT_NEAR(glm::length(orbit->object().position() - centre->position()), 5, 1e-3f) << "it stays on its orbit";
}

TEST_F(ShowroomCameraTest, LeftAloneItDriftsSlowlyAtFirstAndFollowsTheOrbit) {
  orbit->drag = false;
  // With the frame run by the constructor this makes 56 of the 60 frames in a second; ten more
  // cross the limit and start the drift.
  frame(55);  // less than the second before the drift
  EXPECT_NEAR(orbit->XDeg(), 150, 1e-4f);
  EXPECT_FLOAT_EQ(orbit->IdleSmooth(), 0);
  frame(10);
  float s1 = orbit->IdleSmooth();
  EXPECT_GT(s1, 0);
  frame();
  // The step grows with the value itself: from zero the first one is 0.02 x 0.005 = 0.0001, so the
  // drift eases in without a jerk.
  EXPECT_NEAR(orbit->IdleSmooth(), s1 + (s1 + 0.02f) * 0.005f, 1e-7f) << "about half a percent a frame plus 0.0001";
  EXPECT_GT(orbit->XDeg(), 150);
  for (int i = 0; i < 300; ++i) frame();
  Vec3 toCam = orbit->object().position() - centre->position();
  EXPECT_NEAR(glm::length(toCam), 5, 0.01f);
  // The camera looks at the centre: its forward points from it to the orbited point.
  EXPECT_GT(glm::dot(glm::normalize(-toCam), orbit->object().forward()), 0.999f);
}

TEST_F(ShowroomCameraTest, PaintGlideEndsOnTheViewpointIgnoresDragsAndFreesTheOrbitAfter) {
  Object* view = world.create("PaintView");
  // The viewpoint is about 4.15 units from the centre, off the orbit of radius 5, so the distance
  // checked at the end shows a real return.
  view->setPosition(Vec3(-4, 1.5f, 1));
  view->setRotation(engine::lookRotation(centre->position() - view->position()));
  // The viewpoint has to be assigned before SetTarget, which starts the glide towards it.
  orbit->bodyColor = view;
  orbit->SetTarget();
  float x = orbit->XDeg();
  orbit->Drag(300, 300);
  EXPECT_FLOAT_EQ(orbit->XDeg(), x) << "drags are ignored during the glide";
  frame(180);
  EXPECT_LT(glm::length(orbit->object().position() - view->position()), 0.01f);
  EXPECT_LT(engine::angle(orbit->object().rotation(), view->rotation()), 0.5f);
  orbit->ClearTarget();
  // The flag and the pointer are both cleared; a leftover of either could keep the camera tied to
  // the viewpoint.
  EXPECT_FALSE(orbit->setTarget);
  EXPECT_EQ(orbit->target, nullptr);
  frame(60);
  EXPECT_NEAR(glm::length(orbit->object().position() - centre->position()), 5, 0.05f) << "back on the orbit";
}

TEST_F(ShowroomCameraTest, WanderCameraFliesEachPathInOneOverTSquaredAndComesRound) {
  CameraMove* move = wanderCamera(2, 0.25f, true);
  move->PlayCameraAni();
  EXPECT_TRUE(move->object().activeSelf());
  EXPECT_FLOAT_EQ(move->mat->color.a, 1) << "it fades in from black";
  frame(60);
  EXPECT_NEAR(move->mat->color.a, 0, 0.02f);
  EXPECT_EQ(move->currentIndex, 0);
  // Brings the total to 870 frames, 14.5 seconds. The flight lasts 1 / t squared, 1 / 0.0625 = 16
  // seconds, so the first path is still on.
  frame(60 * 15 - 60 - 30);
  EXPECT_EQ(move->currentIndex, 0) << "a path at t = 0.25 takes 16 seconds";
  // At 16.5 seconds the flight is over but the index waits for the fade; by 17 seconds, 30 frames
  // later, it has moved on.
  frame(120);
  EXPECT_EQ(move->currentIndex, 0) << "still fading out at the path's end";
  frame(30);
  EXPECT_EQ(move->currentIndex, 1);
  frame(60 * 17);
  // Another 17 seconds covers the second path with its fade, and the index wraps from 1 to 0.
  EXPECT_EQ(move->currentIndex, 0) << "after the last path, the first";
}

TEST_F(ShowroomCameraTest, TouchAreaWandersAfterEightIdleSecondsOnlyWhenAllowed) {
  CameraMove* move = wanderCamera(1, 0.5f, true);
  Object* area = world.create("DragArea");
  auto* touch = area->add<DragCamera>();
  touch->cr = orbit;
  touch->cm = move;
  // Ten seconds is longer than the idle limit of eight, so the missing permission is the one thing
  // holding the wander back.
  frame(60 * 10);
  EXPECT_FALSE(touch->wander) << "never without CanWander";
  EXPECT_TRUE(orbit->object().activeSelf());

  touch->CanWander(true);
  frame(60 * 8 + 5);
  EXPECT_TRUE(touch->wander);
  EXPECT_FALSE(orbit->object().activeSelf()) << "the orbit camera hides";
  EXPECT_TRUE(move->object().activeSelf());

  engine::PointerEvent e;
  e.position = Vec2(640, 360);
  // A touch ends the wander and marks the drag at once, although the orbit camera returns only
  // after the fade.
  touch->onPointerDown(e);
  EXPECT_FALSE(touch->wander);
  EXPECT_TRUE(orbit->drag);
  // 20 frames are a third of a second, enough to cover the quarter-second fade.
  frame(20);
  EXPECT_TRUE(orbit->object().activeSelf()) << "a quarter-second fade, then the orbit camera is back";
  EXPECT_FALSE(move->object().activeSelf());
  // The drag is measured from the position of the last event, so moving this one by 50 pixels
  // turns the camera by 50 x 0.4 = 20 degrees.
  e.position += Vec2(0, 50);
  float y = orbit->YDeg();
  touch->onDrag(e);
  EXPECT_NEAR(orbit->YDeg(), y - 20, 1e-3f) << "the drag goes to the orbit camera";
  touch->onPointerUp(e);
  EXPECT_FALSE(orbit->drag);
}

// Without the fade overlay the hand-back cannot wait for a fade; it must still happen, or the
// showroom would be left with no camera.
TEST_F(ShowroomCameraTest, WithoutAnOverlayATouchStillBringsTheOrbitCameraBack) {
  CameraMove* move = wanderCamera(1, 0.5f, false);
  Object* area = world.create("DragArea");
  auto* touch = area->add<DragCamera>();
  touch->cr = orbit;
  touch->cm = move;
  // Starts the wander directly, without the permission or the eight idle seconds.
  touch->CameraWander();
  frame();
  EXPECT_FALSE(orbit->object().activeSelf());
  engine::PointerEvent e;
  touch->onPointerDown(e);
  // No frame runs between the touch and this check: with nothing to fade, the cameras must swap
  // within onPointerDown itself.
  EXPECT_TRUE(orbit->object().activeSelf());
  EXPECT_FALSE(move->object().activeSelf());
}

}  // namespace
