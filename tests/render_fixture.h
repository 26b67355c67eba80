#pragma once
// A small offscreen window, a world and a renderer for tests that look at real frames. SDL's
// offscreen driver on Mesa's llvmpipe draws them with no display; each test runs once with a
// desktop GL 3.3 core context and once with GL ES 3.0, so the shaders are held to both.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_scale.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"

namespace render_test {

using namespace engine;

inline constexpr int kWidth = 160;
inline constexpr int kHeight = 96;

enum class Api { Desktop, Gles };

inline std::string apiName(const ::testing::TestParamInfo<Api>& info) {
  return info.param == Api::Desktop ? "GL33" : "GLES30";
}

class RenderFixture : public ::testing::TestWithParam<Api> {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);  // keeps a developer's own choice
    RenderSettings::reset();
    RenderScale::choose(std::nullopt);  // the automatic scale of the GL, unless a test chooses
    Input::reset();
    WindowConfig cfg;
    cfg.width = kWidth;
    cfg.height = kHeight;
    cfg.vsync = false;
    cfg.gles = GetParam() == Api::Gles;
    std::string err;
    window = Window::open(cfg, &err);
    ASSERT_TRUE(window) << err;
    world = std::make_unique<World>();
    renderer = std::make_unique<Renderer>(*window);
    ASSERT_TRUE(renderer->ready());
  }

  // Draws the world and reads the picture back before it is shown.
  Texture frame() {
    renderer->draw(*world);
    Texture t = renderer->readFrame();
    renderer->present();
    return t;
  }

  // A camera at `pos` looking along +z (turned by `euler` degrees), clearing to `background`.
  Camera* camera(const Vec3& pos, const Vec3& euler = Vec3(0), const Vec3& background = Vec3(0, 0, 1)) {
    Object* o = world->create("Camera");
    o->setPosition(pos);
    o->setEulerAngles(euler);
    Camera* c = o->add<Camera>();
    c->clear = Camera::Clear::SolidColor;
    c->backgroundColor = Vec4(background, 1);
    c->farClip = 1000;
    return c;
  }

  Object* shape(const std::string& name, Mesh mesh, std::shared_ptr<Material> mat, const Vec3& pos) {
    Object* o = world->create(name);
    o->setPosition(pos);
    o->add<MeshRenderer>(std::make_shared<Mesh>(std::move(mesh)), std::move(mat));
    return o;
  }

  static std::shared_ptr<Material> unlit(const Vec4& c) { return std::make_shared<Material>(ShaderKind::Unlit, c); }

  std::unique_ptr<Window> window;
  std::unique_ptr<World> world;
  std::unique_ptr<Renderer> renderer;
};

// The pixel at a fraction of the picture's width and height (from the bottom-left).
inline Color32 at(const Texture& t, float fx, float fy) {
  return t.pixel(static_cast<int>(fx * static_cast<float>(t.width() - 1) + 0.5f),
                 static_cast<int>(fy * static_cast<float>(t.height() - 1) + 0.5f));
}

// Colour within a few steps of 0..1 components.
inline ::testing::AssertionResult near(Color32 c, const Vec3& want, int tolerance = 4) {
  auto q = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  int wr = q(want.r), wg = q(want.g), wb = q(want.b);
  if (std::abs(c.r - wr) <= tolerance && std::abs(c.g - wg) <= tolerance && std::abs(c.b - wb) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << "), want ("
                                       << wr << ", " << wg << ", " << wb << ")";
}

}  // namespace render_test
