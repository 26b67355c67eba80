#include "engine/render/renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/device.h"
#include "engine/core/frame_phases.h"
#include "engine/core/log.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/camera_pass.h"
#include "engine/render/dynamic_resolution.h"
#include "engine/render/frustum.h"
#include "engine/render/gl_shaders.h"
#include "engine/render/gpu_mesh_cache.h"
#include "engine/render/gpu_texture_cache.h"
#include "engine/render/image_effects.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/overlay_pass.h"
#include "engine/render/pass_timer.h"
#include "engine/render/render_registry.h"
#include "engine/render/render_scale.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_target.h"
#include "engine/render/scene_draw_list.h"
#include "engine/render/sky_pass.h"
#include "engine/render/surface_drawer.h"
#include "engine/render/surface_programs.h"
#include "engine/render/texture_io.h"

namespace engine {

// The frame, put together from the renderer's pieces: the GPU caches, the render targets, each
// camera's draw list and its drawing, the sky, the image effects and the overlays.
struct Renderer::Impl {
  Window& window;
  bool gles = false;
  bool ok = false;
  // A software rasteriser pays for every pixel it shades: its 3D picture is drawn smaller,
  // scaled up with one bilinear read, and handed its triangles in portions.
  bool software = false;
  int samples = 0;
  Stats stats;
  uint64_t frames = 0;
  GLsync frameFence = nullptr;
  GLuint emptyVao = 0;  // no attributes: the full-screen triangle of the sky and the effects

  GpuTextureCache textures{stats};
  GpuMeshCache meshes{stats};
  SurfaceProgramCache surfaces;
  CameraPass pass;
  SceneDrawList drawList{meshes, surfaces, stats};
  SurfaceDrawer surfaceDrawer{pass, textures, stats};
  SkyPass sky;
  ImageEffects effects{textures};
  OverlayPass overlays{textures, stats};

  // A camera's picture on its way through its image effects.
  RenderTarget sceneTarget;
  std::array<RenderTarget, 2> pingPong;
  // The screen's 3D picture: the screen's cameras draw into it at the render scale, and it is
  // shown on the window (scaled up, or copied) before the overlays (RenderScale).
  RenderTarget picture;
  bool screenDrawn = false;  // a camera drew on the screen this frame
  // The filter that scales the picture up. Catmull-Rom is sharp and costs a GPU nothing; a
  // software rasteriser pays about as much for each texture read of the whole screen as for
  // the 3D picture it saves, so there the picture is scaled up with one bilinear read.
  const char* upscaleBody = gl::kUpscaleCatmullRom;

  // Dynamic resolution: the scale chosen from the frames' times (adaptsScale), each frame's
  // time from when it began and from when the frame before was handed to the display.
  DynamicResolution dynamic{1000.0 / 60.0, RenderScale::kMin};
  bool adaptsScale = false;
  std::optional<std::chrono::steady_clock::time_point> frameBegan, lastHandedOver;

  std::optional<std::filesystem::path> screenshot;
  bool screenshotOk = true;
  bool drawsGui = true;
  bool timesPasses = false;

  explicit Impl(Window& w) : window(w) {}

  bool init() {
    gles = window.isGles();
    software = window.isSoftwareRenderer();
    surfaceDrawer.setSoftware(software);
    RenderScale::setAutomatic(software ? RenderScale::kSoftware : 1.0f);
    RenderScale::setDynamicAutomatic(software);
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples = std::min(window.samples(), static_cast<int>(maxSamples));
    glGenVertexArrays(1, &emptyVao);
    const bool skyBuilt = sky.init(gles, emptyVao);
    const bool overlaysBuilt = overlays.buildProgram(gles);
    if (!skyBuilt || !overlaysBuilt) return false;
    // Surface shaders are built when a scene first draws them (see SurfaceProgramCache).
    surfaces.init(gles);
    effects.init(gles, emptyVao);
    overlays.makeBuffers();
    textures.init();
    return true;
  }

  ~Impl() {
    // The pieces free their GL objects after this, in this context.
    window.makeCurrent();
    sceneTarget.release();
    picture.release();
    for (auto& p : pingPong) p.release();
    if (frameFence) glDeleteSync(frameFence);
    glDeleteVertexArrays(1, &emptyVao);
  }

  // ------------------------------------------------------------------ the frame

  void draw(World& world) {
    stats = Stats{};
    surfaceDrawer.beginFrame();
    const int w = window.width(), h = window.height();
    Device::setScreenSize(w, h);
    // GPU copies of meshes and textures that have been freed go every few seconds.
    if (++frames % 240 == 0) {
      textures.sweep();
      meshes.sweep();
    }
    if (!ok || w <= 0 || h <= 0) {
      clearScreen(w, h);
      return;
    }

    // The screen's cameras draw into the picture, at the render scale of the screen's size (or
    // below it, as the frames' times choose).
    const float scale = adapting() ? dynamic.scale(RenderScale::current()) : RenderScale::current();
    stats.scale = scale;
    const int pw = RenderScale::scaledSide(w, scale), ph = RenderScale::scaledSide(h, scale);
    picture.ensure(pw, ph, samples, true);
    upscaleBody = software ? gl::kUpscaleBilinear : gl::kUpscaleCatmullRom;
    screenDrawn = false;

    RenderRegistry& reg = RenderRegistry::of(world);
    std::vector<Light*> lights(reg.lights().begin(), reg.lights().end());
    for (Camera* c : camerasInOrder(reg)) {
      PassTimer timer(stats, timesPasses, gles);
      drawCamera(*c, world, picture.drawFbo(), pw, ph, lights);
      timer.done(c->object().name());
    }
    if (FramePhases* p = world.framePhases()) p->lap("draw cameras");
    {
      PassTimer timer(stats, timesPasses, gles);
      if (screenDrawn)
        showPicture(w, h);
      else  // nothing 3D on the screen: the overlays go on black
        clearScreen(w, h);
      timer.done("picture");
    }
    // The picture is the rasteriser's to scale while the overlays' lists are built below.
    if (software) glFlush();
    if (FramePhases* p = world.framePhases()) p->lap("draw picture");

    PassTimer timer(stats, timesPasses, gles);
    if (drawsGui) world.drawGui();
    overlays.draw(w, h);
    timer.done("overlay");
    if (FramePhases* p = world.framePhases()) p->lap("draw overlay");
  }

  bool adapting() const { return adaptsScale && RenderScale::dynamic(); }

  // ------------------------------------------------------------------ a new scene

  bool warmPending = false;

  void warm(World& world) {
    const RenderSettings& rs = RenderSettings::current();
    CameraPass scenePass;
    scenePass.setFog(rs);
    const bool linearFog = scenePass.fogMode() == 1;
    for (const auto& object : world.objects()) {
      if (object->destroyed()) continue;
      for (MeshRenderer* r : object->getAll<MeshRenderer>()) {
        if (r->beforeDraw || !r->mesh || r->mesh->vertexCount() == 0) continue;  // a mesh made as drawn
        meshes.meshFor(*r->mesh);
        for (const auto& m : r->sharedMaterials()) {
          if (!m) continue;
          // Only pictures already made: one read from a file on first use waits for its use.
          if (m->mainTexture && m->mainTexture->hasPixels()) textures.textureFor(m->mainTexture.get());
          surfaces.get(scenePass.variantFor(*m, false));
          if (linearFog) surfaces.get(scenePass.variantFor(*m, true));
        }
      }
    }
  }

  // The frame about to be handed to the display: its time goes to the choice of the scale.
  void timeFrameForScale() {
    const auto now = std::chrono::steady_clock::now();
    if (adapting() && frameBegan) {
      const double busy = std::chrono::duration<double, std::milli>(now - *frameBegan).count();
      const double shown =
          lastHandedOver ? std::chrono::duration<double, std::milli>(now - *lastHandedOver).count() : busy;
      dynamic.next(shown, busy, RenderScale::current());
    }
    lastHandedOver = now;
    frameBegan.reset();
  }

  // Into textures first (mirrors are then ready for the screen's cameras), each group by depth.
  static std::vector<Camera*> camerasInOrder(const RenderRegistry& reg) {
    std::vector<Camera*> cams(reg.cameras().begin(), reg.cameras().end());
    std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) {
      bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
      if (ta != tb) return ta;
      return a->depth < b->depth;
    });
    return cams;
  }

  void clearScreen(int w, int h) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }

  // ------------------------------------------------------------------ cameras

  // Where a camera draws: the screen's picture, or the render target of its texture.
  struct Destination {
    GLuint fbo = 0;
    RenderTarget* target = nullptr;  // none: the screen's picture
    int w = 0, h = 0;
  };
  // A rectangle in whole pixels.
  struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
  };

  // `screenFbo`: where the screen's cameras draw (the picture), `screenW` x `screenH` pixels.
  void drawCamera(Camera& cam, World& world, GLuint screenFbo, int screenW, int screenH, const std::vector<Light*>& lights) {
    const RenderSettings& rs = RenderSettings::current();
    Destination dest{screenFbo, nullptr, screenW, screenH};
    if (cam.targetTexture && !aimAtTexture(cam, dest)) return;
    const PixelRect v = viewportIn(cam, dest.w, dest.h);
    if (v.w <= 0 || v.h <= 0) return;
    ++stats.cameras;

    // With image effects the camera draws into an offscreen picture of its viewport's size.
    auto effectList = ImageEffects::on(cam);
    GLuint sceneFbo = dest.fbo;
    int vx = v.x, vy = v.y;
    if (!effectList.empty()) {
      sceneTarget.ensure(v.w, v.h, samples, true);
      sceneFbo = sceneTarget.drawFbo();
      vx = vy = 0;
    }
    if (!dest.target && !screenDrawn) startPicture(cam, v, dest.w, dest.h);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glViewport(vx, vy, v.w, v.h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, v.w, v.h);
    glDepthMask(GL_TRUE);
    const float aspect = static_cast<float>(v.w) / static_cast<float>(v.h);
    clearFor(cam, !effectList.empty());
    drawScene(cam, world, aspect, lights, rs, dest.target ? dest.target->color : 0);
    if (!effectList.empty()) applyEffects(effectList, dest.fbo, v);
    glDisable(GL_SCISSOR_TEST);
    if (dest.target) dest.target->resolve();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!dest.target) screenDrawn = true;
  }

  // A camera drawing into a texture draws into that texture's render target; false when it
  // has nothing to draw this frame (an empty texture, or one kept between redraws).
  bool aimAtTexture(const Camera& cam, Destination& dest) {
    Texture& t = *cam.targetTexture;
    if (t.width() <= 0 || t.height() <= 0) return false;
    t.renderTarget = true;
    GpuTexture& e = textures.entry(t);
    e.rt.ensure(t.width(), t.height(), samples, true);
    // Between redraws the texture keeps its last picture.
    if (e.drawn && cam.renderInterval > 1 && frames % static_cast<uint64_t>(cam.renderInterval) != 0) {
      ++stats.camerasSkipped;
      return false;
    }
    e.drawn = true;
    dest = {e.rt.drawFbo(), &e.rt, t.width(), t.height()};
    return true;
  }

  // The camera's viewport in whole pixels of a tw x th target.
  static PixelRect viewportIn(const Camera& cam, int tw, int th) {
    const ViewRect v = cam.viewport;
    const int x0 = static_cast<int>(std::lround(clamp01(v.x) * static_cast<float>(tw)));
    const int y0 = static_cast<int>(std::lround(clamp01(v.y) * static_cast<float>(th)));
    const int x1 = static_cast<int>(std::lround(clamp01(v.x + v.w) * static_cast<float>(tw)));
    const int y1 = static_cast<int>(std::lround(clamp01(v.y + v.h) * static_cast<float>(th)));
    return {x0, y0, x1 - x0, y1 - y0};
  }

  // The first screen camera of a frame starts the picture: black where no camera will draw,
  // depth cleared. A camera covering it all that clears it itself (to the sky or a colour)
  // needs nothing more: another clear would cost a pass over the picture for nothing.
  void startPicture(const Camera& cam, const PixelRect& v, int tw, int th) {
    const bool clearsAll = v.x == 0 && v.y == 0 && v.w == tw && v.h == th &&
                           (cam.clear == Camera::Clear::Sky || cam.clear == Camera::Clear::SolidColor);
    if (clearsAll) return;
    glBindFramebuffer(GL_FRAMEBUFFER, picture.drawFbo());
    glViewport(0, 0, tw, th);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  // `throughEffects`: the camera draws into the offscreen picture of its effects.
  static void clearFor(const Camera& cam, bool throughEffects) {
    switch (cam.clear) {
      case Camera::Clear::Sky:  // drawn after the opaque surfaces, on the pixels they left
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
      case Camera::Clear::SolidColor:
        glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
      case Camera::Clear::DepthOnly:
        if (throughEffects) {  // the offscreen picture holds nothing of the cameras before
          glClearColor(0, 0, 0, 1);
          glClear(GL_COLOR_BUFFER_BIT);
        }
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
      case Camera::Clear::Nothing:
        break;
    }
  }

  // The camera's surfaces, opaque then the sky then blended. `into`: the texture the camera
  // draws into (0 for the screen's picture).
  void drawScene(const Camera& cam, World& world, float aspect, const std::vector<Light*>& lights,
                 const RenderSettings& rs, GLuint into) {
    const Mat4 view = cam.viewMatrix();
    const Mat4 viewProj = cam.projectionMatrix(aspect) * view;
    // Below the screen's size, textures are read at the mipmap level they would have at full
    // size (log2 of the scale finer): the picture is scaled up once, not blurred twice.
    const float lodBias = cam.targetTexture ? 0.0f
                                            : std::log2(static_cast<float>(picture.w) /
                                                        static_cast<float>(std::max(window.width(), 1)));
    pass.begin(cam, view, viewProj, lodBias, lights, rs);
    drawList.collect(cam, world, view, Frustum(viewProj), rs, pass, frames);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glFrontFace(GL_CW);  // the game's triangles wind clockwise seen from the front
    glCullFace(GL_BACK);
    surfaceDrawer.draw(drawList.opaque(), drawList.runsInView(), false, into, rs);
    if (cam.clear == Camera::Clear::Sky) {
      sky.draw(cam, rs, aspect);
      ++stats.drawCalls;
    }
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    surfaceDrawer.draw(drawList.blended(), drawList.runsInView(), true, into, rs);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
  }

  // The effects in turn over the offscreen picture, through the ping-pong pictures; the last
  // writes the camera's viewport `v` of `dest`.
  void applyEffects(const std::vector<const ImageEffect*>& effectList, GLuint dest, const PixelRect& v) {
    sceneTarget.resolve();
    GLuint source = sceneTarget.color;
    for (size_t i = 0; i < effectList.size(); ++i) {
      const bool last = i + 1 == effectList.size();
      if (last) {
        glBindFramebuffer(GL_FRAMEBUFFER, dest);
        glViewport(v.x, v.y, v.w, v.h);
        glScissor(v.x, v.y, v.w, v.h);
      } else {
        RenderTarget& next = pingPong[i % 2];
        next.ensure(v.w, v.h, 0, false);
        glBindFramebuffer(GL_FRAMEBUFFER, next.fbo);
        glViewport(0, 0, v.w, v.h);
        glScissor(0, 0, v.w, v.h);
      }
      effects.run(effectList[i], source, v.w, v.h);
      ++stats.drawCalls;
      if (!last) source = pingPong[i % 2].color;
    }
  }

  // Shows the picture on the window (resolved first, when multisampled): scaled up with the
  // filter of the GL (see upscaleBody), or at full size copied straight across.
  void showPicture(int w, int h) {
    picture.resolve();
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    if (picture.w == w && picture.h == h) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, picture.fbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
      glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
    } else {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glViewport(0, 0, w, h);
      effects.run(nullptr, picture.color, picture.w, picture.h, upscaleBody);
    }
  }

  // ------------------------------------------------------------------ showing and reading back

  // At most one frame queued ahead of the one being shown: a software rasteriser (or a GPU
  // driver) would otherwise queue frame after frame, each holding its binned triangles. The
  // wait comes when a frame is shown, not when it starts: its commands are issued (vertex work
  // and binning, on this thread) while the rasteriser still shades the frame before.
  void waitForLastFrame() {
    if (!frameFence) return;
#ifdef __EMSCRIPTEN__
    // WebGL 2 allows no wait (its timeout cap is zero), and the browser paces the frames itself.
    glClientWaitSync(frameFence, 0, 0);
#else
    glClientWaitSync(frameFence, GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000ull);
#endif
    glDeleteSync(frameFence);
    frameFence = nullptr;
  }
  void fenceFrame() {
    if (frameFence) glDeleteSync(frameFence);
    frameFence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  }

  Texture readBack(GLuint fbo, int w, int h) {
    Texture out(w, h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels().data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    out.markChanged();
    return out;
  }
};

Renderer::Renderer(Window& window) : impl_(std::make_unique<Impl>(window)) {
  window.makeCurrent();
  impl_->ok = impl_->init();
}

Renderer::~Renderer() = default;

void Renderer::beginFrame(World&) { impl_->frameBegan = std::chrono::steady_clock::now(); }

void Renderer::sceneChanged(World&) { impl_->warmPending = true; }

void Renderer::endFrame(World& world) {
  impl_->adaptsScale = adaptsScale;
  draw(world);
  FramePhases* phases = world.framePhases();
  if (impl_->screenshot) {
    Texture frame = readFrame();
    impl_->screenshotOk = writePng(frame, *impl_->screenshot);
    if (impl_->screenshotOk) log::info("screenshot written to " + impl_->screenshot->string());
    impl_->screenshot.reset();
    if (phases) phases->lap("screenshot");
  }
  if (!presents) return;
  impl_->waitForLastFrame();
  if (phases) phases->lap("wait for the frame before");
  impl_->timeFrameForScale();
  impl_->window.swap();
  if (phases) phases->lap("swap");
  impl_->fenceFrame();
}

void Renderer::draw(World& world) {
  impl_->drawsGui = drawsGui;
  impl_->timesPasses = timesPasses;
  // The first frame of a scene, which is built by now.
  if (impl_->warmPending && impl_->ok) {
    impl_->warmPending = false;
    impl_->warm(world);
    if (FramePhases* p = world.framePhases()) p->lap("warm the scene");
  }
  impl_->draw(world);
}

void Renderer::present() {
  impl_->waitForLastFrame();
  impl_->window.swap();
  impl_->fenceFrame();
}

void Renderer::finish() { glFinish(); }

Texture Renderer::readFrame() { return impl_->readBack(0, impl_->window.width(), impl_->window.height()); }

bool Renderer::readRenderTarget(const Texture& target, Texture& out) {
  const GpuTexture* e = impl_->textures.find(target);
  if (!e || !e->drawn || !e->rt.fbo) return false;
  out = impl_->readBack(e->rt.fbo, e->rt.w, e->rt.h);
  return true;
}

void Renderer::requestScreenshot(std::filesystem::path png) { impl_->screenshot = std::move(png); }
bool Renderer::screenshotPending() const { return impl_->screenshot.has_value(); }
bool Renderer::lastScreenshotOk() const { return impl_->screenshotOk; }
const Renderer::Stats& Renderer::stats() const { return impl_->stats; }
bool Renderer::ready() const { return impl_->ok; }

}  // namespace engine
