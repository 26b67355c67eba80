#pragma once
// A view into the scene. Every enabled camera on an active object draws each frame: those
// rendering into a texture first, then those on the screen, each group in depth order (lower
// first, so a higher depth draws over it). The camera looks along its object's forward axis
// (+z) with its up axis up.
#include <memory>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

class Texture;

struct ViewRect {
  float x = 0, y = 0, w = 1, h = 1;  // fractions of the target, from the bottom-left
};

struct Ray {
  Vec3 origin{0};
  Vec3 direction{0, 0, 1};
};

class Camera : public Component {
 public:
  enum class Clear {
    Sky,         // the sky of RenderSettings
    SolidColor,  // backgroundColor
    DepthOnly,   // keep the picture of the cameras before, clear depth (overlays, cockpit layers)
    Nothing,
  };

  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000;
  bool orthographic = false;
  float orthographicSize = 5;  // half the view's height in world units
  ViewRect viewport;
  float depth = 0;
  Clear clear = Clear::Sky;
  Vec4 backgroundColor{0.19f, 0.3f, 0.47f, 1};
  uint32_t cullingMask = 0xffffffffu;  // bit n set: objects on layer n are drawn
  // Render into this texture instead of the screen (a rear-view mirror). Its size is the
  // picture's size; the renderer marks it as a render target.
  std::shared_ptr<Texture> targetTexture;
  // A camera drawing into a texture redraws it every this many frames (a mirror at half the
  // frame rate costs half as much); the texture keeps its last picture in between.
  int renderInterval = 1;

  // --- placement maths (screen points are pixels from the bottom-left of the target) ---
  // The size of what this camera draws into: the target texture, or the screen.
  Vec2 targetSize() const;
  // The camera's part of its target, in pixels.
  ViewRect pixelRect() const;
  float aspect() const;
  Mat4 viewMatrix() const;
  Mat4 projectionMatrix() const;
  Mat4 projectionMatrix(float aspect) const;
  // x, y in target pixels; z the distance in front of the camera along its view axis.
  Vec3 worldToScreenPoint(const Vec3& world) const;
  // The ray from the camera through a pixel of its target.
  Ray screenPointToRay(const Vec2& pixel) const;

  // The first enabled camera tagged "MainCamera"; failing that, the screen camera drawn last
  // (highest depth). Null when no camera is enabled.
  static Camera* main();

  void onEnable() override;
  void onDisable() override;

 private:
  friend class RenderRegistry;
  size_t slot_ = 0;
  bool registered_ = false;
};

// Values an image effect hands its shader each frame.
class EffectUniforms {
 public:
  virtual ~EffectUniforms() = default;
  virtual void set(const char* name, float v) = 0;
  virtual void set(const char* name, const Vec2& v) = 0;
  virtual void set(const char* name, const Vec3& v) = 0;
  virtual void set(const char* name, const Vec4& v) = 0;
  // Bound to a free texture unit; null binds white.
  virtual void setTexture(const char* name, const Texture* t) = 0;
};

// A full-screen pass over a camera's picture (colour correction, fades). Put it on the
// camera's object; while it is enabled, the camera draws into an offscreen picture, each
// effect in component order turns it into the next, and the last writes the camera's target.
//
// fragmentShader() returns the body of a GLSL fragment shader written for both GLSL 330 core
// and GLSL ES 3.0: no #version or precision lines (the renderer adds them), and it must define
// main(). These are declared for it:
//   uniform sampler2D uSource;   the picture so far
//   uniform vec2 uSourceSize;    its size in pixels
//   in vec2 vUv;                 0..1 across the picture
//   out vec4 fragColor;
// The text must stay the same from frame to frame (it is compiled once and cached by content).
class ImageEffect : public Component {
 public:
  virtual const char* fragmentShader() const = 0;
  virtual void setUniforms(EffectUniforms& uniforms) const = 0;
};

}  // namespace engine
