// Real frames drawn offscreen and read back: lighting, fog, cameras and their order, a mirror
// texture, image effects, overlays, rebuilt meshes and textures, and screenshots on disk.
#include <cstring>
#include <filesystem>

#include "engine/render/color_adjust_effect.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/render_scale.h"
#include "engine/render/texture_io.h"
#include "test_support/temp_folder.h"
#include "tests/render_fixture.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace render_test {
namespace {

using FrameTest = RenderFixture;

// ------------------------------------------------------------------ lighting

struct LightCase {
  float yawDeg;      // the light turned about y away from shining straight at the face
  float brightness;  // expected ambient + intensity × cos(angle), clamped at 0
};

TEST_P(FrameTest, LitBoxFollowsTheLightsDirection) {
  const LightCase cases[] = {{0, 0.2f + 0.6f}, {60, 0.2f + 0.3f}, {90, 0.2f}, {135, 0.2f}, {180, 0.2f}};
  camera({0, 0, -5});
  RenderSettings::current().ambientLight = Vec3(0.2f);
  shape("Box", shapes::box({2, 2, 2}), std::make_shared<Material>(ShaderKind::Lit, Vec4(1, 0, 0, 1)), Vec3(0));
  Object* sun = world->create("Sun");
  sun->add<Light>(Vec3(1), 0.6f);
  for (const LightCase& c : cases) {
    SCOPED_TRACE(c.yawDeg);
    // Facing along +z, the light shines onto the face the camera sees.
    sun->setEulerAngles({0, c.yawDeg, 0});
    Texture t = frame();
    EXPECT_TRUE(near(at(t, 0.5f, 0.5f), {c.brightness, 0, 0}));
    EXPECT_TRUE(near(at(t, 0.02f, 0.02f), {0, 0, 1})) << "the background around the box";
  }
}

TEST_P(FrameTest, DisabledLightAndDisabledRendererDrawNothing) {
  camera({0, 0, -5});
  RenderSettings::current().ambientLight = Vec3(0.2f);
  Object* box = shape("Box", shapes::box({2, 2, 2}), std::make_shared<Material>(ShaderKind::Lit, Vec4(1)), Vec3(0));
  Light* sun = world->create("Sun")->add<Light>(Vec3(1), 0.6f);
  EXPECT_TRUE(near(at(frame(), 0.5f, 0.5f), Vec3(0.8f)));
  sun->setEnabled(false);
  EXPECT_TRUE(near(at(frame(), 0.5f, 0.5f), Vec3(0.2f)));
  box->setActive(false);
  EXPECT_TRUE(near(at(frame(), 0.5f, 0.5f), {0, 0, 1}));
}

// ------------------------------------------------------------------ fog

struct FogCase {
  const char* name;
  bool on;
  FogMode mode;
  float depth;
  float fog;  // expected share of fog colour
};

TEST_P(FrameTest, FogThickensWithDistance) {
  const FogCase cases[] = {
      {"off far away", false, FogMode::Linear, 80, 0},
      {"linear before start", true, FogMode::Linear, 8, 0},
      {"linear halfway", true, FogMode::Linear, 30, 0.5f},
      {"linear past end", true, FogMode::Linear, 80, 1},
      {"exponential", true, FogMode::Exponential, 20, 1 - std::exp(-1.0f)},
      {"exponential squared", true, FogMode::ExponentialSquared, 20, 1 - std::exp(-1.0f)},
  };
  camera({0, 0, 0});
  const Vec3 surface(1, 0, 0), fogColor(0, 0.5f, 1);
  Object* wall = shape("Wall", shapes::box({200, 200, 0.5f}), unlit(Vec4(surface, 1)), Vec3(0));
  for (const FogCase& c : cases) {
    SCOPED_TRACE(c.name);
    RenderSettings& rs = RenderSettings::current();
    rs.fog = c.on;
    rs.fogMode = c.mode;
    rs.fogColor = fogColor;
    rs.fogStart = 10;
    rs.fogEnd = 50;
    rs.fogDensity = 0.05f;
    EXPECT_NEAR(rs.fogAmount(c.depth), c.fog, 1e-4f);
    wall->setPosition({0, 0, c.depth + 0.25f});  // its near face at exactly that depth
    EXPECT_TRUE(near(at(frame(), 0.5f, 0.5f), glm::mix(surface, fogColor, c.fog)));
  }
}

TEST_P(FrameTest, SkyMeetsTheFogAtTheHorizon) {
  Camera* cam = camera({0, 0, 0});
  cam->clear = Camera::Clear::Sky;
  RenderSettings& rs = RenderSettings::current();
  rs.skyColor = {0, 0, 1};
  rs.horizonColor = {1, 1, 1};
  Texture clear = frame();
  EXPECT_TRUE(near(at(clear, 0.5f, 0.5f), {1, 1, 1}, 6)) << "looking level: the horizon";
  EXPECT_GT(at(clear, 0.5f, 1.0f).b, at(clear, 0.5f, 1.0f).r) << "above it the sky turns blue";
  rs.fog = true;
  rs.fogColor = {0.5f, 0.5f, 0.5f};
  EXPECT_TRUE(near(at(frame(), 0.5f, 0.5f), {0.5f, 0.5f, 0.5f}, 6));
}

// ------------------------------------------------------------------ cameras

struct OrderCase {
  float redDepth, greenDepth;
  Vec3 left, right;  // expected halves of the screen
};

TEST_P(FrameTest, CamerasDrawInDepthOrderIntoTheirViewports) {
  const OrderCase cases[] = {
      {0, 1, {1, 0, 0}, {0, 1, 0}},  // the green half-screen camera draws over the red one
      {1, 0, {1, 0, 0}, {1, 0, 0}},  // the red full-screen camera draws last and covers it
  };
  Camera* red = camera({0, 0, 0}, Vec3(0), {1, 0, 0});
  Camera* green = camera({0, 0, 0}, Vec3(0), {0, 1, 0});
  green->viewport = {0.5f, 0, 0.5f, 1};
  for (const OrderCase& c : cases) {
    red->depth = c.redDepth;
    green->depth = c.greenDepth;
    Texture t = frame();
    EXPECT_TRUE(near(at(t, 0.25f, 0.5f), c.left));
    EXPECT_TRUE(near(at(t, 0.75f, 0.5f), c.right));
  }
}

TEST_P(FrameTest, DepthOnlyCameraDrawsOverThePictureBefore) {
  Camera* below = camera({0, 0, -5}, Vec3(0), {1, 0, 0});
  below->cullingMask = ~(1u << 5);
  Camera* top = camera({0, 0, -5});
  top->depth = 1;
  top->clear = Camera::Clear::DepthOnly;
  top->cullingMask = 1u << 5;
  Object* box = shape("Cockpit", shapes::box({1, 1, 1}), unlit({0, 1, 0, 1}), Vec3(0));
  box->setLayer(5);
  Texture t = frame();
  EXPECT_TRUE(near(at(t, 0.5f, 0.5f), {0, 1, 0}));
  EXPECT_TRUE(near(at(t, 0.05f, 0.05f), {1, 0, 0})) << "the first camera's picture stays";
}

TEST_P(FrameTest, MirrorCameraFillsATextureShownInTheScene) {
  // Behind the driver: a green box only the mirror camera sees (layer 8).
  Object* behind = shape("Behind", shapes::box({2, 2, 2}), unlit({0, 1, 0, 1}), {0, 0, -6});
  behind->setLayer(8);
  auto mirrorTex = std::make_shared<Texture>(32, 32);
  Camera* mirror = camera({0, 0, 0}, {0, 180, 0}, {1, 0, 0});
  mirror->targetTexture = mirrorTex;
  mirror->fieldOfView = 30;
  Camera* eye = camera({0, 0, 0});
  eye->cullingMask = ~(1u << 8);
  auto glass = unlit(Vec4(1));
  glass->mainTexture = mirrorTex;
  shape("Mirror", shapes::quad(2, 2), glass, {0, 0, 3});

  Texture before;
  EXPECT_FALSE(renderer->readRenderTarget(*mirrorTex, before)) << "nothing drawn into it yet";
  Texture t = frame();
  EXPECT_TRUE(mirrorTex->renderTarget);
  EXPECT_TRUE(near(at(t, 0.5f, 0.5f), {0, 1, 0})) << "the box behind, seen in the mirror";
  EXPECT_TRUE(near(at(t, 0.02f, 0.02f), {0, 0, 1}));
  Texture content;
  ASSERT_TRUE(renderer->readRenderTarget(*mirrorTex, content));
  EXPECT_EQ(content.width(), 32);
  EXPECT_TRUE(near(at(content, 0.5f, 0.5f), {0, 1, 0}));
  EXPECT_TRUE(near(at(content, 0.02f, 0.02f), {1, 0, 0})) << "the mirror camera's own background";

  mirror->setEnabled(false);  // an inactive camera leaves its texture as it was
  behind->setActive(false);
  Texture still = frame();
  EXPECT_TRUE(near(at(still, 0.5f, 0.5f), {0, 1, 0}));
  EXPECT_EQ(renderer->stats().cameras, 1);
}

TEST_P(FrameTest, MirrorWithAnIntervalRedrawsEveryOtherFrameAndKeepsItsPicture) {
  Object* behind = shape("Behind", shapes::box({2, 2, 2}), unlit({0, 1, 0, 1}), {0, 0, -6});
  auto mirrorTex = std::make_shared<Texture>(16, 16);
  Camera* mirror = camera({0, 0, 0}, {0, 180, 0}, {1, 0, 0});
  mirror->targetTexture = mirrorTex;
  mirror->fieldOfView = 30;
  mirror->renderInterval = 2;
  Texture content;
  frame();  // the first frame always draws it
  ASSERT_TRUE(renderer->readRenderTarget(*mirrorTex, content));
  EXPECT_TRUE(near(at(content, 0.5f, 0.5f), {0, 1, 0}));
  // The box turns blue: of the next two frames one redraws the mirror, one keeps the old picture.
  behind->get<MeshRenderer>()->setSharedMaterial(unlit({0, 0, 1, 1}));
  int redrawn = 0, kept = 0;
  for (int i = 0; i < 2; ++i) {
    Texture before;
    ASSERT_TRUE(renderer->readRenderTarget(*mirrorTex, before));
    frame();
    renderer->stats().camerasSkipped == 1 ? ++kept : ++redrawn;
  }
  EXPECT_EQ(redrawn, 1);
  EXPECT_EQ(kept, 1);
  ASSERT_TRUE(renderer->readRenderTarget(*mirrorTex, content));
  EXPECT_TRUE(near(at(content, 0.5f, 0.5f), {0, 0, 1})) << "the redraw shows the change";
}

TEST_P(FrameTest, TimedPassesCountTheirDrawsAndThePixelsWritten) {
  // A wall over the left half of the screen, the sky elsewhere.
  Camera* cam = camera({0, 0, 0});
  cam->clear = Camera::Clear::Sky;
  cam->object().setName("Eye");
  shape("Wall", shapes::quad(2, 20), unlit({1, 0, 0, 1}), {-1, 0, 1});
  renderer->timesPasses = true;
  Texture t = frame();
  EXPECT_TRUE(near(at(t, 0.25f, 0.5f), {1, 0, 0})) << "the sky, drawn after it, leaves the wall";
  const auto& passes = renderer->stats().passes;
  ASSERT_EQ(passes.size(), 3u);
  EXPECT_EQ(passes[0].name, "Eye");
  EXPECT_EQ(passes[0].drawCalls, 2) << "the wall and the sky";
  EXPECT_EQ(passes[1].name, "picture") << "the 3D picture shown on the screen";
  EXPECT_EQ(passes[2].name, "overlay");
  EXPECT_GE(passes[0].ms, 0.0);
  if (GetParam() == Api::Desktop) {
    // Each pixel of the 3D picture (at the render scale) written once, each of its samples
    // when multisampled: the sky only where the wall is not.
    const float scale = RenderScale::current();
    const double samples = RenderScale::scaledSide(kWidth, scale) * RenderScale::scaledSide(kHeight, scale) *
                           std::max(1, window->samples());
    EXPECT_NEAR(passes[0].pixels, samples, samples * 0.02);
  }
  renderer->timesPasses = false;
  frame();
  EXPECT_TRUE(renderer->stats().passes.empty());
}

// Antialiasing is chosen for the GL as the render scale is: none where every sample is shaded
// on the CPU, 4x on a GPU; a count asked for is kept (up to what the driver offers).
TEST_P(FrameTest, MultisamplingIsChosenForTheGlUnlessAsked) {
  EXPECT_EQ(window->samples(), window->isSoftwareRenderer() ? 0 : 4);
  WindowConfig cfg;
  cfg.width = 64;
  cfg.height = 64;
  cfg.vsync = false;
  cfg.gles = GetParam() == Api::Gles;
  struct Case {
    int asked, got;
  };
  for (const Case& c : {Case{4, 4}, Case{0, 0}, Case{2, 2}}) {
    SCOPED_TRACE(c.asked);
    cfg.msaa = c.asked;
    std::string err;
    auto other = Window::open(cfg, &err);
    ASSERT_TRUE(other) << err;
    EXPECT_EQ(other->samples(), c.got);
  }
  window->makeCurrent();
  EXPECT_TRUE(near(at(frame(), 0.5f, 0.5f), {0, 0, 0})) << "the test's own window draws on";
}

// ------------------------------------------------------------------ image effects

struct EffectCase {
  float saturation;
  Vec3 tint;
  Vec3 want;
};

TEST_P(FrameTest, ColourEffectDesaturatesAndTints) {
  const float grey = 0.299f;  // the luminance of pure red
  const EffectCase cases[] = {
      {1, Vec3(1), {1, 0, 0}},
      {0, Vec3(1), Vec3(grey)},
      {0.5f, Vec3(1), {0.5f * grey + 0.5f, 0.5f * grey, 0.5f * grey}},
      {1, {0.5f, 1, 1}, {0.5f, 0, 0}},
  };
  Camera* cam = camera({0, 0, 0}, Vec3(0), {1, 0, 0});
  auto* effect = cam->object().add<ColorAdjustEffect>();
  for (const EffectCase& c : cases) {
    effect->saturation = c.saturation;
    effect->tint = c.tint;
    EXPECT_TRUE(near(at(frame(), 0.5f, 0.5f), c.want)) << "saturation " << c.saturation;
  }
  effect->saturation = 0;
  effect->setEnabled(false);
  EXPECT_TRUE(near(at(frame(), 0.5f, 0.5f), {1, 0, 0})) << "a disabled effect leaves the picture alone";
}

TEST_P(FrameTest, EffectsRunInComponentOrderWithinTheViewport) {
  Camera* cam = camera({0, 0, 0}, Vec3(0), {0, 0, 1});
  cam->viewport = {0.5f, 0, 0.5f, 1};
  auto* grey = cam->object().add<ColorAdjustEffect>();
  grey->saturation = 0;
  auto* reddish = cam->object().add<ColorAdjustEffect>();
  reddish->tint = {1, 0, 0};
  Texture t = frame();
  // Blue turned grey (0.114), then tinted red: had the tint come first, all would be black.
  EXPECT_TRUE(near(at(t, 0.75f, 0.5f), {0.114f, 0, 0}));
  EXPECT_TRUE(near(at(t, 0.25f, 0.5f), {0, 0, 0})) << "outside the camera's viewport";
}

// An effect whose shader does not build passes the picture through unchanged.
class BrokenEffect : public ImageEffect {
 public:
  const char* fragmentShader() const override { return "void main() { fragColor = notAThing; }"; }
  void setUniforms(EffectUniforms&) const override {}
};

TEST_P(FrameTest, EffectThatDoesNotBuildPassesThePictureThrough) {
  Camera* cam = camera({0, 0, 0}, Vec3(0), {0, 1, 0});
  cam->object().add<BrokenEffect>();
  EXPECT_TRUE(near(at(frame(), 0.5f, 0.5f), {0, 1, 0}));
}

// ------------------------------------------------------------------ overlays

class Quads : public OverlaySource {
 public:
  std::shared_ptr<Texture> glyphs;
  void buildOverlay(DrawList2D& out, int, int) override {
    auto quad = [&](float x0, float y0, float x1, float y1, Vec4 c, const Texture* t, UiRect clip, bool mask) {
      out.addQuad({{x0, y0}, {0, 0}, c}, {{x1, y0}, {1, 0}, c}, {{x1, y1}, {1, 1}, c}, {{x0, y1}, {0, 1}, c}, t, clip,
                  mask);
    };
    quad(10, 10, 50, 40, {0, 0, 1, 1}, nullptr, {}, false);                   // opaque blue
    quad(60, 10, 100, 40, {0, 1, 0, 0.5f}, nullptr, {}, false);               // half green
    quad(110, 50, 150, 90, {1, 1, 1, 1}, nullptr, {110, 50, 20, 40}, false);  // clipped to its left half
    quad(10, 50, 50, 90, {1, 1, 1, 1}, glyphs.get(), {}, true);               // glyph coverage, white
    quad(60, 50, 100, 90, {1, 1, 1, 1}, glyphs.get(), {}, false);             // the same texture as a picture
  }
};

TEST_P(FrameTest, OverlaysDrawOverTheSceneBlendedAndClipped) {
  camera({0, 0, 0}, Vec3(0), {1, 0, 0});
  Quads quads;
  // Left texel: black but fully covered; right texel: not covered.
  quads.glyphs = std::make_shared<Texture>(2, 1);
  quads.glyphs->filter = Texture::Filter::Nearest;
  quads.glyphs->mipmaps = false;
  quads.glyphs->setPixel(0, 0, Color32{0, 0, 0, 255});
  quads.glyphs->setPixel(1, 0, Color32{0, 0, 0, 0});
  addOverlaySource(&quads);
  Texture t = frame();
  removeOverlaySource(&quads);
  EXPECT_TRUE(near(t.pixel(30, 25), {0, 0, 1}));
  EXPECT_TRUE(near(t.pixel(80, 25), {0.5f, 0.5f, 0}));
  EXPECT_TRUE(near(t.pixel(115, 70), {1, 1, 1}));
  EXPECT_TRUE(near(t.pixel(145, 70), {1, 0, 0})) << "clipped away";
  EXPECT_TRUE(near(t.pixel(20, 70), {1, 1, 1})) << "coverage takes the vertex colour";
  EXPECT_TRUE(near(t.pixel(40, 70), {1, 0, 0})) << "no coverage";
  EXPECT_TRUE(near(t.pixel(70, 70), {0, 0, 0})) << "as a picture the texel's colour shows";
  EXPECT_TRUE(near(t.pixel(155, 5), {1, 0, 0}));
  EXPECT_TRUE(near(at(frame(), 0.1f, 0.2f), {1, 0, 0})) << "a removed source is not asked again";
}

// Glyph atlases keep one byte a texel: drawn as a mask the coverage takes the vertex colour,
// as an RGBA mask does; drawn as a picture it is white with the coverage as alpha.
TEST_P(FrameTest, CoverageTexturesDrawAsWhiteWithTheirCoverageAsAlpha) {
  camera({0, 0, 0}, Vec3(0), {1, 0, 0});
  Quads quads;
  quads.glyphs = std::make_shared<Texture>(2, 1, Texture::Format::Coverage);
  quads.glyphs->filter = Texture::Filter::Nearest;
  quads.glyphs->mipmaps = false;
  quads.glyphs->coverage() = {255, 0};
  quads.glyphs->markChanged();
  EXPECT_TRUE(quads.glyphs->pixels().empty()) << "no RGBA copy";
  EXPECT_EQ(quads.glyphs->pixel(0, 0).a, 255);
  EXPECT_EQ(quads.glyphs->pixel(0, 0).r, 255);
  EXPECT_EQ(quads.glyphs->pixel(1, 0).a, 0);
  addOverlaySource(&quads);
  Texture t = frame();
  removeOverlaySource(&quads);
  EXPECT_TRUE(near(t.pixel(20, 70), {1, 1, 1})) << "coverage takes the vertex colour";
  EXPECT_TRUE(near(t.pixel(40, 70), {1, 0, 0})) << "no coverage";
  EXPECT_TRUE(near(t.pixel(70, 70), {1, 1, 1})) << "as a picture: white where covered";
  EXPECT_TRUE(near(t.pixel(90, 70), {1, 0, 0})) << "as a picture: clear where not";
}

// Pictures made once give their pixels up after the upload and go on drawing; a deferred one
// is made only when first drawn, and made again when its pixels are read after being freed.
TEST_P(FrameTest, PicturesFreedAfterUploadOrMadeOnFirstUseStillDraw) {
  camera({0, 0, -3});
  int made = 0;
  auto freed = std::make_shared<Texture>(1, 1);
  freed->setPixel(0, 0, Color32{255, 0, 0, 255});
  freed->freesPixelsOnUpload = true;
  auto deferred = std::make_shared<Texture>();
  deferred->setDeferredPixels(1, 1, [&made] {
    ++made;
    return std::vector<Color32>{Color32{0, 255, 0, 255}};
  });
  deferred->freesPixelsOnUpload = true;
  EXPECT_EQ(deferred->width(), 1);
  EXPECT_EQ(made, 0) << "nothing read before it is needed";

  auto leftMat = unlit(Vec4(1));
  leftMat->mainTexture = freed;
  auto rightMat = unlit(Vec4(1));
  rightMat->mainTexture = deferred;
  shape("Left", shapes::quad(1, 2), leftMat, Vec3(-0.6f, 0, 0));
  shape("Right", shapes::quad(1, 2), rightMat, Vec3(0.6f, 0, 0));
  for (int f = 0; f < 2; ++f) {
    SCOPED_TRACE(f);
    Texture t = frame();
    EXPECT_TRUE(near(at(t, 0.35f, 0.5f), {1, 0, 0}));
    EXPECT_TRUE(near(at(t, 0.65f, 0.5f), {0, 1, 0}));
    EXPECT_FALSE(freed->hasPixels());
    EXPECT_FALSE(deferred->hasPixels());
  }
  EXPECT_EQ(made, 1) << "made once for its upload";
  EXPECT_EQ(freed->pixel(0, 0).a, 0) << "a freed picture reads empty";
  EXPECT_EQ(deferred->pixel(0, 0).g, 255) << "a deferred one is made again";
  EXPECT_EQ(made, 2);
}

// ------------------------------------------------------------------ render scale

// An edge in the 3D picture and an edge of an overlay quad, at the same place: below full size
// the 3D picture is drawn smaller and scaled up (its edge blends over a pixel or two), while
// the overlay is drawn at the screen's own pixels (its edge stays exact), and the picture still
// fills the whole screen.
TEST_P(FrameTest, RenderScaleShrinksTheScenesPictureButNotTheOverlays) {
  struct ScaleCase {
    float scale;
    int pictureWidth, pictureHeight;
    bool sceneEdgeExact;
  };
  const ScaleCase cases[] = {{1.0f, kWidth, kHeight, true}, {0.5f, kWidth / 2, kHeight / 2, false}};
  // A red wall over the left half of the picture, the rest blue.
  camera({0, 0, 0}, Vec3(0), {0, 0, 1})->object().setName("Eye");
  shape("Wall", shapes::quad(2, 20), unlit({1, 0, 0, 1}), {-1.001f, 0, 1});
  class Bar : public OverlaySource {  // white over x 0..41, y 0..20, in screen pixels
   public:
    void buildOverlay(DrawList2D& out, int, int) override {
      const Vec4 c(1);
      out.addQuad({{0, 0}, {0, 0}, c}, {{41, 0}, {1, 0}, c}, {{41, 20}, {1, 1}, c}, {{0, 20}, {0, 1}, c}, nullptr, {});
    }
  } bar;
  addOverlaySource(&bar);
  renderer->timesPasses = true;
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(c.scale);
    RenderScale::choose(c.scale);
    Texture t = frame();
    ASSERT_EQ(t.width(), kWidth) << "the screen keeps its size";
    EXPECT_TRUE(near(t.pixel(40, 10), {1, 1, 1}));
    EXPECT_TRUE(near(t.pixel(41, 10), {1, 0, 0}, 0)) << "the overlay's edge is a screen pixel";
    EXPECT_TRUE(near(t.pixel(0, kHeight - 1), {1, 0, 0})) << "the picture reaches the corners";
    EXPECT_TRUE(near(t.pixel(kWidth - 1, kHeight - 1), {0, 0, 1}));
    // Across the wall's edge at the middle of the screen.
    const Color32 left = t.pixel(kWidth / 2 - 1, kHeight / 2), right = t.pixel(kWidth / 2, kHeight / 2);
    const bool exact = near(left, {1, 0, 0}, 0) && near(right, {0, 0, 1}, 0);
    EXPECT_EQ(exact, c.sceneEdgeExact);
    if (GetParam() == Api::Desktop) {  // the wall's pixels shaded: the picture's, not the screen's
      const double pixels = c.pictureWidth * c.pictureHeight / 2 * std::max(1, window->samples());
      EXPECT_NEAR(renderer->stats().passes.at(0).pixels, pixels, pixels * 0.02);
    }
  }
  renderer->timesPasses = false;
  removeOverlaySource(&bar);
}

// ------------------------------------------------------------------ changing content

TEST_P(FrameTest, MeshesAndTexturesChangedAtRunTimeShowTheChange) {
  camera({0, 0, -3});
  auto mesh = std::make_shared<Mesh>(shapes::quad(2, 2));
  auto tex = std::make_shared<Texture>(1, 1);
  tex->setPixel(0, 0, Vec4(1, 1, 1, 1));
  auto mat = unlit(Vec4(1));
  mat->mainTexture = tex;
  world->create("Sign")->add<MeshRenderer>(mesh, mat);
  EXPECT_TRUE(near(at(frame(), 0.5f, 0.5f), {1, 1, 1}));

  mesh->setColors(std::vector<Vec4>(mesh->vertexCount(), Vec4(0, 1, 0, 1)));
  EXPECT_TRUE(near(at(frame(), 0.5f, 0.5f), {0, 1, 0}));
  EXPECT_EQ(renderer->stats().meshUploads, 1);

  tex->setPixel(0, 0, Vec4(0.5f, 0.5f, 0.5f, 1));
  EXPECT_TRUE(near(at(frame(), 0.5f, 0.5f), {0, 0.5f, 0}));
  EXPECT_EQ(renderer->stats().textureUploads, 1);
  frame();
  EXPECT_EQ(renderer->stats().meshUploads + renderer->stats().textureUploads, 0) << "unchanged: not sent again";

  // Shrinking the vertices under old triangles must not draw garbage or fail.
  mesh->setPositions({Vec3(0)});
  EXPECT_TRUE(near(at(frame(), 0.5f, 0.5f), {0, 0, 1}));
}

TEST_P(FrameTest, MaterialOffsetAndScaleMoveTheTexture) {
  camera({0, 0, -3});
  auto tex = std::make_shared<Texture>(2, 1);
  tex->filter = Texture::Filter::Nearest;
  tex->mipmaps = false;
  tex->setPixel(0, 0, Color32{255, 0, 0, 255});
  tex->setPixel(1, 0, Color32{0, 255, 0, 255});
  auto mat = unlit(Vec4(1));
  mat->mainTexture = tex;
  mat->setTextureScale("_MainTex", {0.5f, 1});
  shape("Sign", shapes::quad(2, 2), mat, Vec3(0));
  EXPECT_TRUE(near(at(frame(), 0.5f, 0.5f), {1, 0, 0})) << "only the left texel is spread over the quad";
  mat->setTextureOffset("_MainTex", {0.5f, 0});
  EXPECT_TRUE(near(at(frame(), 0.5f, 0.5f), {0, 1, 0}));
}

TEST_P(FrameTest, TransparentAndAdditiveSurfacesBlendOverWhatIsBehind) {
  camera({0, 0, -3}, Vec3(0), {0, 0, 0.5f});
  shape("Back", shapes::quad(2, 2), unlit({1, 0, 0, 1}), {0, 0, 1});
  auto glass = std::make_shared<Material>(ShaderKind::UnlitTransparent, Vec4(0, 1, 0, 0.5f));
  Object* front = shape("Glass", shapes::quad(2, 2), glass, {0, 0, 0});
  EXPECT_TRUE(near(at(frame(), 0.5f, 0.5f), {0.5f, 0.5f, 0}));
  front->get<MeshRenderer>()->setSharedMaterial(std::make_shared<Material>(ShaderKind::Additive, Vec4(0, 1, 0, 1)));
  EXPECT_TRUE(near(at(frame(), 0.5f, 0.5f), {1, 1, 0}));
}

// ------------------------------------------------------------------ what is drawn

TEST_P(FrameTest, OnlyEnabledRenderersInViewAreDrawn) {
  camera({0, 0, -10});
  std::vector<Object*> boxes;
  for (int i = 0; i < 10; ++i)
    boxes.push_back(shape("Box", shapes::box(Vec3(0.5f)), unlit(Vec4(1)), {static_cast<float>(i) - 4.5f, 0, 0}));
  frame();
  EXPECT_EQ(renderer->stats().drawCalls, 10);
  for (int i = 0; i < 4; ++i) boxes[static_cast<size_t>(i)]->setActive(false);
  boxes[4]->get<MeshRenderer>()->setEnabled(false);
  boxes[5]->setPosition({0, 0, -20});  // behind the camera
  frame();
  EXPECT_EQ(renderer->stats().drawCalls, 4);
  EXPECT_EQ(renderer->stats().culled, 1);
}

// A mesh built only when it is about to be drawn: once a frame however many cameras see it,
// in time for this frame's picture, and not while its renderer is off.
// A mesh grouped by squares of the ground draws only the squares in the camera's view, in
// as few draws as they allow, and looks as it did whole.
TEST_P(FrameTest, GroupedMeshDrawsOnlyTheSquaresInView) {
  Camera* cam = camera({0, 1, -5});
  // A row of six red posts across x, 10 apart, each in the middle of its square of 10.
  MeshBuilder row;
  for (int i = 0; i < 6; ++i)
    row.add(shapes::box({1, 2, 1}), trs(Vec3(-25.0f + 10.0f * static_cast<float>(i), 1, 5)), Vec4(1, 0, 0, 1));
  auto mesh = std::make_shared<Mesh>(row.mesh());
  Object* o = world->create("Row");
  o->add<MeshRenderer>(mesh, unlit(Vec4(1)));
  const Texture whole = frame();
  const int allTriangles = renderer->stats().triangles;
  mesh->clusterTriangles(10);
  const Texture grouped = frame();
  EXPECT_LT(renderer->stats().triangles, allTriangles) << "the posts outside the view are not drawn";
  EXPECT_GT(renderer->stats().triangles, 0);
  EXPECT_EQ(renderer->stats().drawCalls, 1) << "the squares in view are neighbours: one draw";
  ASSERT_EQ(grouped.pixels().size(), whole.pixels().size());
  EXPECT_EQ(0, std::memcmp(grouped.pixels().data(), whole.pixels().data(), whole.pixels().size() * sizeof(Color32)));
  // Turned toward an outermost post, the camera draws it.
  cam->object().setEulerAngles(Vec3(0, std::atan2(25.0f, 10.0f) * kRad2Deg, 0));
  EXPECT_TRUE(near(at(frame(), 0.5f, 0.5f), {1, 0, 0}));
}

TEST_P(FrameTest, BeforeDrawBuildsTheMeshOnceAFrameInTimeToBeDrawn) {
  camera({0, 0, -5});
  Object* mirror = world->create("MirrorEye");
  mirror->setPosition({0, 0, -5});
  Camera* second = mirror->add<Camera>();
  second->targetTexture = std::make_shared<Texture>(16, 16);
  Object* o = shape("Built", Mesh(), unlit({1, 0, 0, 1}), Vec3(0));
  auto* r = o->get<MeshRenderer>();
  int calls = 0;
  r->beforeDraw = [&] {
    ++calls;
    *r->mesh = shapes::quad(2, 2);
  };
  EXPECT_TRUE(near(at(frame(), 0.5f, 0.5f), {1, 0, 0})) << "built and drawn in the same frame";
  EXPECT_EQ(calls, 1) << "two cameras, one call";
  r->setEnabled(false);
  frame();
  EXPECT_EQ(calls, 1);
  r->beforeDraw = nullptr;
}

// ------------------------------------------------------------------ screenshots

TEST_P(FrameTest, ScreenshotWritesTheFrameTopRowFirst) {
  // Top half red, bottom half green: a file written upside down would show it.
  Camera* top = camera({0, 0, 0}, Vec3(0), {1, 0, 0});
  top->viewport = {0, 0.5f, 1, 0.5f};
  Camera* bottom = camera({0, 0, 0}, Vec3(0), {0, 1, 0});
  bottom->viewport = {0, 0, 1, 0.5f};
  world->addSystem(renderer.get());
  // A folder of its own: ctest runs both variants at once, in separate processes.
  test_support::TempFolder dir("highway-render-shot");
  auto file = dir / "frame.png";
  renderer->requestScreenshot(file);
  EXPECT_TRUE(renderer->screenshotPending());
  world->frame(0.02);
  EXPECT_FALSE(renderer->screenshotPending());
  ASSERT_TRUE(renderer->lastScreenshotOk());
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &n, 4);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(w, kWidth);
  EXPECT_EQ(h, kHeight);
  const unsigned char* first = data;                                              // top-left
  const unsigned char* last = data + (static_cast<size_t>(h) - 1) * static_cast<size_t>(w) * 4;  // bottom-left
  EXPECT_TRUE(near(Color32{first[0], first[1], first[2], first[3]}, {1, 0, 0}));
  EXPECT_TRUE(near(Color32{last[0], last[1], last[2], last[3]}, {0, 1, 0}));
  EXPECT_EQ(first[3], 255);
  stbi_image_free(data);

  auto back = loadTexture(file);
  ASSERT_TRUE(back);
  EXPECT_TRUE(near(at(*back, 0.5f, 0.9f), {1, 0, 0})) << "loaded pictures have row 0 at the bottom again";

  renderer->requestScreenshot("/proc/no/such/dir/shot.png");
  world->frame(0.02);
  EXPECT_FALSE(renderer->lastScreenshotOk());
  world->removeSystem(renderer.get());
}

INSTANTIATE_TEST_SUITE_P(Api, FrameTest, ::testing::Values(Api::Desktop, Api::Gles), apiName);

}  // namespace
}  // namespace render_test
