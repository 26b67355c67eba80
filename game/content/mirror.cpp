#include "game/content/mirror.h"

#include <memory>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "game/content/materials.h"
#include "game/content/mesh_kit.h"

namespace game::content {

using engine::Object;
using engine::Vec2;
using engine::Vec3;

Object* buildMirror(engine::World& world, Object* parent, const Vec3& pos, const Vec2& size, float yawDeg, float farClip) {
  Object* mirror = world.create("BackCamera", parent);
  mirror->setLayer(kPlayerCarLayer);
  mirror->setLocalPosition(pos);
  mirror->setLocalEulerAngles(Vec3(0, yawDeg, 0));

  // The picture: twice as wide as tall per unit of glass, enough for a crisp small mirror.
  const int height = 96;
  const int width = std::max(64, static_cast<int>(static_cast<float>(height) * size.x / size.y));
  auto picture = std::make_shared<engine::Texture>(width, height);
  picture->mipmaps = false;
  picture->wrap = engine::Texture::Wrap::Clamp;

  Object* cam = world.create("MirrorCamera", mirror);
  cam->setLayer(kPlayerCarLayer);
  cam->setLocalEulerAngles(Vec3(2, 180, 0));
  auto* c = cam->add<engine::Camera>();
  c->targetTexture = picture;
  c->fieldOfView = 16;
  c->nearClip = 0.5f;
  c->farClip = farClip;
  c->depth = -1;
  c->cullingMask = ~(1u << kPlayerCarLayer);
  // A small picture behind the driver: at half the frame rate nobody sees the difference.
  c->renderInterval = 2;

  // The glass shows the picture mirrored left to right.
  auto glassMat = std::make_shared<engine::Material>(engine::ShaderKind::Unlit);
  glassMat->mainTexture = picture;
  glassMat->textureScale = Vec2(-1, 1);
  glassMat->textureOffset = Vec2(1, 0);
  Object* glass = world.create("MirrorGlass", mirror);
  glass->setLayer(kPlayerCarLayer);
  glass->setLocalPosition(Vec3(0, 0, -0.012f));
  glass->add<engine::MeshRenderer>(std::make_shared<engine::Mesh>(engine::shapes::quad(size.x, size.y)), glassMat);

  engine::MeshBuilder housing;
  housing.add(engine::shapes::bevelBox({size.x + 0.03f, size.y + 0.03f, 0.03f}, 0.012f), at({0, 0, 0.005f}), col::plastic);
  Object* frame = world.create("MirrorHousing", mirror);
  frame->setLayer(kPlayerCarLayer);
  frame->add<engine::MeshRenderer>(housing.build(), mat::matte());
  return mirror;
}

}  // namespace game::content
