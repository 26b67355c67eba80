// Opens a window on a small scene: a lit, fogged road with boxes and wheels, a mirror showing
// the view behind, and a few overlay quads. Esc or closing the window quits.
//   render_demo [--screenshot FILE.png] [--at SECONDS] [--offscreen] [--gles] [--grey]
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/event_pump.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/color_adjust_effect.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"

using namespace engine;

namespace {

// Builds the demo scene in a World and calls world.frame until the user quits or the requested
// picture is done. The event pump and the renderer are registered with the world as systems, while
// small components move the objects. Drive moves a rig that carries both cameras, so the view and
// the mirror travel together. The mirror camera draws into a texture which the mirror quad, hung
// from the main camera, then shows. With --screenshot the loop steps by a fixed time instead of
// the real clock.
class Spin : public Component {
 public:
  void update() override { object().rotate(Vec3(0, 40.0f * Time::delta(), 0)); }
};

class Drive : public Component {
 public:
  // Both speeds are multiplied by the frame's delta, so the rig covers 20 units a second forward
  // and up to 5 sideways at any frame rate, given an axis of -1 to 1.
  void update() override {
    Vec3 p = object().position();
    p.z += 20.0f * Time::delta();
    p.x += Input::axis("Horizontal") * 5.0f * Time::delta();
    object().setPosition(p);
  }
};

class Panels : public OverlaySource {
 public:
  // The sine is mapped from -1..1 to 0..1, so the orange bar is 0 to 200 wide. Starting at x 30 it
  // ends at 230 at most, inside the dark panel that spans 20 to 240. The blue quad is placed from
  // w and h, leaving 20 free at the far edges: w - 140 + 120 = w - 20.
  void buildOverlay(DrawList2D& out, int w, int h) override {
    auto quad = [&](float x, float y, float qw, float qh, Vec4 c) {
      out.addQuad({{x, y}, {0, 0}, c}, {{x + qw, y}, {1, 0}, c}, {{x + qw, y + qh}, {1, 1}, c}, {{x, y + qh}, {0, 1}, c},
                  nullptr, {});
    };
    quad(20, 20, 220, 60, {0.05f, 0.05f, 0.1f, 0.6f});
    quad(30, 30, 200.0f * (0.5f + 0.5f * std::sin(static_cast<float>(Time::time()))), 40, {1.0f, 0.6f, 0.1f, 0.9f});
    quad(static_cast<float>(w) - 140, static_cast<float>(h) - 70, 120, 50, {0.2f, 0.6f, 1.0f, 0.8f});
  }
};

}  // namespace

int main(int argc, char** argv) {
  WindowConfig cfg;
  std::string shot;
  double at = 2.0;
  bool grey = false;
  for (int i = 1; i < argc; ++i) {
    // An option with a value counts only when another argument follows, and ++i consumes it so
    // that it isn't read as an option itself.
    if (!std::strcmp(argv[i], "--screenshot") && i + 1 < argc) shot = argv[++i];
    else if (!std::strcmp(argv[i], "--at") && i + 1 < argc) at = std::atof(argv[++i]);
    else if (!std::strcmp(argv[i], "--offscreen")) cfg.offscreen = true;
    else if (!std::strcmp(argv[i], "--gles")) cfg.gles = true;
    else if (!std::strcmp(argv[i], "--grey")) grey = true;
  }
  auto start = std::chrono::steady_clock::now();
  std::string err;
  auto window = Window::open(cfg, &err);
  if (!window) {
    std::fprintf(stderr, "render_demo: %s\n", err.c_str());
    return 1;
  }
  auto ms = [&] { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(); };
  std::printf("window open after %.0f ms\n", ms());
  // Locals are destroyed in reverse order, so the renderer and the event pump go before the window
  // they were built on. Keep the window declared first.
  World world;
  EventPump events(*window);
  Renderer renderer(*window);
  std::printf("renderer ready after %.0f ms\n", ms());
  world.addSystem(&events);
  world.addSystem(&renderer);

  RenderSettings& rs = RenderSettings::current();
  rs.fog = true;
  rs.fogStart = 30;
  rs.fogEnd = 220;
  rs.fogColor = {0.72f, 0.78f, 0.85f};

  auto asphalt = std::make_shared<Material>(ShaderKind::Lit, Vec4(0.22f, 0.22f, 0.24f, 1));
  auto lineMat = std::make_shared<Material>(ShaderKind::Unlit, Vec4(0.95f, 0.95f, 0.9f, 1));
  auto grass = std::make_shared<Material>(ShaderKind::Lit, Vec4(0.25f, 0.5f, 0.2f, 1));
  auto paint = std::make_shared<Material>(ShaderKind::Lit, Vec4(1));
  paint->glossiness = 0.6f;
  auto glow = std::make_shared<Material>(ShaderKind::Additive, Vec4(1.0f, 0.5f, 0.1f, 0.8f));

  Object* sun = world.create("Sun");
  sun->add<Light>(Vec3(1, 0.96f, 0.9f), 0.9f);
  sun->setEulerAngles({50, -30, 0});

  auto road = std::make_shared<Mesh>(shapes::plane(16, 2000, 1, 1, {1, 100}));
  world.create("Road")->add<MeshRenderer>(road, asphalt);
  Object* g = world.create("Grass");
  // Slightly lower than the road, since two surfaces at the same height would flicker where they
  // overlap.
  g->setPosition({0, -0.05f, 0});
  g->add<MeshRenderer>(std::make_shared<Mesh>(shapes::plane(400, 2000)), grass);
  MeshBuilder lines;
  // Three rows of 200 stripes, from z -1000 to 990, are gathered into one mesh, so a single object
  // and renderer draw all 600.
  for (int i = -100; i < 100; ++i)
    for (float x : {-4.0f, 0.0f, 4.0f}) lines.add(shapes::box({0.15f, 0.02f, 3}), trs({x, 0.01f, i * 10.0f}));
  world.create("Lines")->add<MeshRenderer>(lines.build(), lineMat);

  MeshBuilder car;
  car.add(shapes::bevelBox({1.8f, 0.7f, 4.2f}, 0.15f), trs({0, 0.6f, 0}), {0.8f, 0.1f, 0.1f, 1});
  car.add(shapes::bevelBox({1.5f, 0.5f, 2.0f}, 0.15f), trs({0, 1.15f, -0.3f}), {0.15f, 0.2f, 0.3f, 1});
  for (float x : {-0.85f, 0.85f})
    for (float z : {-1.3f, 1.3f}) car.add(shapes::wheel(0.35f, 0.3f), trs({x, 0.35f, z}), {0.08f, 0.08f, 0.08f, 1});
  auto carMesh = car.build();
  for (int i = 0; i < 12; ++i) {
    Object* o = world.create("Car" + std::to_string(i));
    // i % 4 picks the lane and i the distance: car 5 stands at x -2, z 105. The last, car 11, is
    // at z 213, just short of the fog's end as seen from the start.
    o->setPosition({-6.0f + 4.0f * static_cast<float>(i % 4), 0, 15.0f + 18.0f * static_cast<float>(i)});
    o->add<MeshRenderer>(carMesh, paint);
  }
  Object* ball = world.create("Glow");
  ball->setPosition({3, 2, 12});
  ball->add<MeshRenderer>(std::make_shared<Mesh>(shapes::sphere(0.8f)), glow);
  ball->add<Spin>();

  Object* rig = world.create("Rig");
  rig->setPosition({2, 0, 0});
  rig->add<Drive>();
  Object* eye = world.create("Main Camera", rig);
  eye->setTag("MainCamera");
  eye->setLocalPosition({0, 1.3f, 0});
  eye->setLocalEulerAngles({4, 0, 0});
  Camera* cam = eye->add<Camera>();
  cam->farClip = 400;
  auto* grade = eye->add<ColorAdjustEffect>();
  grade->saturation = 0;
  // The effect is attached in either case and only switched on by --grey.
  grade->setEnabled(grey);

  // One texture shared by the mirror camera, which draws into it, and the mirror's material, which
  // reads it. Its 256:96 shape equals the quad's 0.5:0.1875, so the picture isn't stretched;
  // change both together.
  auto mirrorTex = std::make_shared<Texture>(256, 96);
  Object* back = world.create("Mirror Camera", rig);
  back->setLocalPosition({0, 1.4f, 0});
  back->setLocalEulerAngles({0, 180, 0});
  Camera* mc = back->add<Camera>();
  mc->targetTexture = mirrorTex;
  mc->fieldOfView = 30;
  auto mirrorMat = std::make_shared<Material>(ShaderKind::Unlit);
  mirrorMat->mainTexture = mirrorTex;
  mirrorMat->textureScale = {-1, 1};  // a mirror shows left and right swapped
  // Moves the flipped coordinate back into range: u becomes 1 - u, so 0 reads 1 and 1 reads 0.
  mirrorMat->textureOffset = {1, 0};
  Object* mirror = world.create("Mirror", eye);
  mirror->setLocalPosition({0, 0.32f, 1.0f});
  mirror->add<MeshRenderer>(std::make_shared<Mesh>(shapes::quad(0.5f, 0.1875f)), mirrorMat);

  Panels panels;
  addOverlaySource(&panels);

  bool first = true;
  auto last = std::chrono::steady_clock::now();
  while (!world.quitRequested()) {
    auto now = std::chrono::steady_clock::now();
    // A fixed thirtieth of a second makes the scene time of a screenshot independent of how fast
    // the machine draws.
    double dt = shot.empty() ? std::chrono::duration<double>(now - last).count() : 1.0 / 30.0;
    last = now;
    if (Input::backPressed()) world.requestQuit();
    // Looks one step ahead, because the request must be in place before the frame that reaches the
    // wanted time. With 2 seconds it is made when the clock stands near 1.97.
    if (!shot.empty() && world.clock().time + dt >= at) renderer.requestScreenshot(shot);
    world.frame(dt);
    if (first) {
      first = false;
      std::printf("first frame shown after %.0f ms\n", ms());
    }
    // Both tests are needed: nothing is pending before the first request either, so without the
    // time test the loop would stop after one frame.
    if (!shot.empty() && !renderer.screenshotPending() && world.clock().time >= at) break;
  }
  // The registration holds a pointer to a local, so it has to end before panels goes out of scope.
  removeOverlaySource(&panels);
  return renderer.lastScreenshotOk() ? 0 : 1;
}
