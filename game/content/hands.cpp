/*
 * Builds two gloved hands and poses them by calculation from an Animator. Both animator states
 * share one Pose, whose apply() turns the wheel first and then places each hand, so the grips are
 * read from the wheel's new rotation. The flag "shiftgear" switches between the states, and a
 * weight below 1 blends each hand from wherever it currently is.
 */
#include "game/content/hands.h"

#include <memory>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "game/content/materials.h"
#include "game/content/mesh_kit.h"

namespace game::content {

using engine::Animator;
using engine::Object;
using engine::Quat;
using engine::Vec3;
using engine::Vec4;
namespace shapes = engine::shapes;

namespace {

// A gloved fist at the origin gripping along x, the forearm reaching back along -z.
std::shared_ptr<engine::Mesh> handMesh(float forearm, const Vec4& sleeve, bool mirrored) {
  engine::MeshBuilder b;
  float side = mirrored ? -1.0f : 1.0f;
  b.add(shapes::bevelBox({0.075f, 0.085f, 0.09f}, 0.028f), at({0, 0, -0.015f}), col::glove);
  for (int f = 0; f < 4; ++f)  // fingers round the grip
    b.add(shapes::bevelBox({0.019f, 0.028f, 0.045f}, 0.008f), at({-0.028f + 0.0187f * static_cast<float>(f), 0.03f, 0.028f}, {25, 0, 0}),
          col::glove * 0.9f);
  // The thumb sits on the inner side: x is -0.045 for the right hand and +0.045 for the mirrored
  // left one.
  b.add(shapes::bevelBox({0.03f, 0.03f, 0.07f}, 0.01f), at({side * -0.045f, 0.02f, 0.0f}, {0, side * 20, 0}), col::glove);
  b.add(shapes::cylinder(0.04f, 0.05f, 10), at({0, 0, -0.085f}, {90, 0, 0}), col::glove);  // cuff
  // The centre moves back by half the length, so the near end stays at z = -0.11 for any forearm;
  // at 0.32 it spans -0.11 to -0.43.
  b.add(shapes::cylinder(0.046f, forearm, 10), at({0, -0.005f, -0.11f - forearm * 0.5f}, {90, 0, 0}), sleeve);
  return b.build();
}

struct Pose {
  HandRig rig;
  Object* left = nullptr;
  Object* right = nullptr;

  void apply(Animator& a, float weight, bool shifting) const {
    // The wheel and the body are required, while the lever is optional.
    if (!rig.wheel || !rig.body) return;
    float steer = a.getFloat("steer");
    // Computed from the rest rotation, not the current one, so turns never add up. Half steer with
    // 110 gives -55 degrees about the wheel's own z.
    if (rig.wheelTurn != 0)
      rig.wheel->setLocalRotation(rig.wheelRest * engine::euler(0, 0, -steer * rig.wheelTurn));
    const Vec3 up = rig.body->up();
    place(left, rig.leftGrip, rig.leftShoulder, shifting && rig.clutch, false, up, weight);
    // Without a lever the right hand stays on its grip even while shifting.
    place(right, rig.rightGrip, rig.rightShoulder, false, shifting && rig.lever, up, weight);
    if (rig.lever) {
      Quat aim = shifting ? rig.leverRest * engine::euler(-14, 0, 0) : rig.leverRest;
      rig.lever->setLocalRotation(engine::lerp(rig.lever->localRotation(), aim, weight));
    }
  }

  void place(Object* hand, const Vec3& grip, const Vec3& shoulderLocal, bool squeeze, bool toLever, const Vec3& up,
             float weight) const {
    if (!hand) return;
    Vec3 target = rig.wheel->transformPoint(grip);
    if (toLever) target = rig.lever->transformPoint(rig.knob) + up * 0.035f;
    if (squeeze) target += rig.wheel->transformDirection(Vec3(0, -0.015f, -0.02f));
    Vec3 shoulder = rig.body->transformPoint(shoulderLocal);
    Vec3 reach = target - shoulder;
    // The hand's z axis points from shoulder to target, which lays the forearm back toward the
    // shoulder. When the two points coincide there is no direction to normalize, so the old
    // rotation is kept.
    Quat rot = glm::length(reach) > 1e-4f ? engine::lookRotation(glm::normalize(reach), up) : hand->rotation();
    if (weight >= 1) {
      hand->setPositionAndRotation(target, rot);
    } else {
      hand->setPositionAndRotation(engine::lerp(hand->position(), target, weight), engine::lerp(hand->rotation(), rot, weight));
    }
  }
};

}  // namespace

Object* buildHands(engine::World& world, Object* root, const HandRig& rig, int layer) {
  Object* hands = world.create("Hands", root);
  hands->setLayer(layer);
  // Captured by value in both state callbacks, which keeps the pose alive after this function
  // returns.
  auto pose = std::make_shared<Pose>();
  pose->rig = rig;
  for (bool isLeft : {true, false}) {
    Object* h = world.create(isLeft ? "LeftHand" : "RightHand", hands);
    h->setLayer(layer);
    h->add<engine::MeshRenderer>(handMesh(rig.forearm, rig.sleeve, isLeft), mat::matte());
    (isLeft ? pose->left : pose->right) = h;
  }
  auto* anim = hands->add<Animator>();
  anim->cosmetic = true;
  anim->addState({"Steer", 1.0f, true, [pose](Animator& a, float, float w) { pose->apply(a, w, false); }});
  anim->addState({"Shift", 0.5f, true, [pose](Animator& a, float, float w) { pose->apply(a, w, true); }});
  anim->addTransition({"Steer", "Shift", [](const Animator& a) { return a.getBool("shiftgear"); }, 0.12f});
  anim->addTransition({"Shift", "Steer", [](const Animator& a) { return !a.getBool("shiftgear"); }, 0.22f});
  // Start posed, so the hands are on the wheel from the first frame.
  pose->apply(*anim, 1, false);
  return hands;
}

}  // namespace game::content
