#include "engine/render/renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/device.h"
#include "engine/core/log.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/gl_shaders.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mip_chain.h"
#include "engine/render/render_registry.h"
#include "engine/render/render_scale.h"
#include "engine/render/render_settings.h"
#include "engine/render/texture_io.h"

namespace engine {

namespace {

// A picture the renderer draws into: a colour texture (and a depth buffer), drawn through a
// multisampled twin when antialiasing is on and resolved into the texture afterwards. Depth is
// 32-bit float with no stencil (nothing draws with a stencil): a software rasteriser clears and
// tests it without packing depth and stencil into one word.
struct RenderTarget {
  GLuint fbo = 0, color = 0, depth = 0;
  GLuint msFbo = 0, msColor = 0, msDepth = 0;
  int w = 0, h = 0, samples = 0;
  bool withDepth = false;

  GLuint drawFbo() const { return samples > 0 ? msFbo : fbo; }

  void ensure(int width, int height, int wantSamples, bool wantDepth) {
    if (fbo && w == width && h == height && samples == wantSamples && withDepth == wantDepth) return;
    release();
    w = width;
    h = height;
    samples = wantSamples;
    withDepth = wantDepth;
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    if (withDepth && samples == 0) {
      glGenRenderbuffers(1, &depth);
      glBindRenderbuffer(GL_RENDERBUFFER, depth);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT32F, w, h);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    if (samples > 0) {
      glGenFramebuffers(1, &msFbo);
      glBindFramebuffer(GL_FRAMEBUFFER, msFbo);
      glGenRenderbuffers(1, &msColor);
      glBindRenderbuffer(GL_RENDERBUFFER, msColor);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor);
      if (withDepth) {
        glGenRenderbuffers(1, &msDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, msDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT32F, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth);
      }
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      log::error("render target " + std::to_string(w) + "x" + std::to_string(h) + " is incomplete");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  void resolve() const {
    if (samples == 0) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  void release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (msFbo) glDeleteFramebuffers(1, &msFbo);
    if (color) glDeleteTextures(1, &color);
    for (GLuint* rb : {&depth, &msColor, &msDepth})
      if (*rb) glDeleteRenderbuffers(1, rb);
    fbo = color = depth = msFbo = msColor = msDepth = 0;
    w = h = 0;
  }
};

struct GpuTexture {
  GLuint tex = 0;
  uint64_t uid = 0, version = 0;
  std::weak_ptr<void> life;
  int w = 0, h = 0;
  RenderTarget rt;  // for textures cameras draw into
  bool drawn = false;
  bool warnedNoPixels = false;
  bool coverage = false;  // held as one byte a texel (Texture::Format::Coverage)
};

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  uint64_t uid = 0, version = 0;
  std::weak_ptr<void> life;
  int uploads = 0;
  bool shortIndices = false;
  struct Run {
    uint32_t first = 0, count = 0;  // in the uploaded index list
  };
  struct Cluster {
    Run run;
    Bounds bounds;
  };
  struct Range {
    uint32_t first = 0, count = 0;
    std::vector<Cluster> clusters;  // the mesh's triangle clusters (Mesh::clusterTriangles), if any
  };
  std::vector<Range> subMeshes;
};

// One variant of the surface shader and where its uniforms are.
struct SurfaceProgram {
  GLuint id = 0;
  gl::SurfaceVariant variant;
  uint64_t framePass = 0;  // the camera pass whose uniforms it holds
  GLint model = -1, normalMatrix = -1, view = -1, viewProj = -1, texST = -1, tex = -1, color = -1, emission = -1,
        gloss = -1, ambient = -1, lightCount = -1, lightDir = -1, lightColor = -1, cameraPos = -1, fogColor = -1,
        fogParams = -1, lodBias = -1;

  void locate() {
    auto at = [&](const char* n) { return glGetUniformLocation(id, n); };
    model = at("uModel");
    normalMatrix = at("uNormalMatrix");
    view = at("uView");
    viewProj = at("uViewProj");
    texST = at("uTexST");
    tex = at("uTex");
    color = at("uColor");
    emission = at("uEmission");
    gloss = at("uGloss");
    ambient = at("uAmbient");
    lightCount = at("uLightCount");
    lightDir = at("uLightDir");
    lightColor = at("uLightColor");
    cameraPos = at("uCameraPos");
    fogColor = at("uFogColor");
    fogParams = at("uFogParams");
    lodBias = at("uLodBias");
  }
};

struct EffectProgram {
  GLuint id = 0;
  GLint source = -1, sourceSize = -1;
  std::unordered_map<std::string, GLint> locations;
  GLint at(const char* name) {
    auto it = locations.find(name);
    if (it != locations.end()) return it->second;
    GLint loc = glGetUniformLocation(id, name);
    locations.emplace(name, loc);
    return loc;
  }
};

struct DrawItem {
  const MeshRenderer* renderer;
  const Material* material;
  const GpuMesh* mesh;
  uint32_t subMesh;
  float depth;
  SurfaceProgram* program;
  // Of a clustered submesh, the runs in view (in the camera pass's list); none: all of it.
  uint32_t firstRun = 0, runCount = 0;
};

// Frustum planes (a·p + d ≥ 0 inside) from a view-projection matrix.
struct Frustum {
  std::array<Vec4, 6> planes;
  explicit Frustum(const Mat4& m) {
    auto row = [&](int r) { return Vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (auto& p : planes) p /= glm::length(Vec3(p));
  }
  bool seesSphere(const Vec3& c, float radius) const {
    for (auto& p : planes)
      if (glm::dot(Vec3(p), c) + p.w < -radius) return false;
    return true;
  }
};

const char* const kPassThrough = "void main() { fragColor = texture(uSource, vUv); }\n";

}  // namespace

struct Renderer::Impl {
  Window& window;
  bool gles = false;
  bool ok = false;
  int samples = 0;
  // Surface shader variants by SurfaceVariant::key, built when first needed.
  std::unordered_map<unsigned, SurfaceProgram> surfaces;
  uint64_t passSerial = 0;
  int passLightCount = 0, passFogMode = 0;
  GLsync frameFence = nullptr;
  GLuint skyProgram = 0, overlayProgram = 0;
  GLint skyBasis = -1, skyZenith = -1, skyHorizon = -1;
  GLint overlayScreen = -1, overlayTex = -1, overlayMask = -1;
  GLuint emptyVao = 0, overlayVao = 0, overlayVbo = 0, overlayIbo = 0;
  GLuint white = 0;
  std::unordered_map<const Texture*, GpuTexture> textures;
  std::unordered_map<const Mesh*, GpuMesh> meshes;
  std::unordered_map<std::string, EffectProgram> effects;
  RenderTarget sceneTarget;
  std::array<RenderTarget, 2> pingPong;
  // The screen's 3D picture: the screen's cameras draw into it at the render scale, and it is
  // shown on the window (scaled up, or copied) before the overlays (RenderScale).
  RenderTarget picture;
  Material defaultMaterial;
  Stats stats;
  uint64_t frames = 0;
  std::optional<std::filesystem::path> screenshot;
  bool screenshotOk = true;
  DrawList2D overlayList;
  std::vector<float> uploadVertices;
  std::vector<uint32_t> uploadIndices;
  std::vector<uint16_t> uploadShorts;
  std::vector<DrawItem> opaque, blended;

  explicit Impl(Window& w) : window(w) {}

  bool init() {
    gles = window.isGles();
    // A software rasteriser pays for every pixel it shades: its 3D picture is drawn smaller.
    software = window.isSoftwareRenderer();
    RenderScale::setAutomatic(software ? RenderScale::kSoftware : 1.0f);
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples = std::min(window.samples(), static_cast<int>(maxSamples));
    std::string err;
    auto build = [&](const char* what, const char* vs, const char* fs) {
      GLuint p = gl::compileProgram(gles, vs, fs, &err);
      if (!p) log::error(std::string("the ") + what + " shader does not build: " + err);
      return p;
    };
    skyProgram = build("sky", gl::kSkyVertex, gl::kSkyFragment);
    overlayProgram = build("overlay", gl::kOverlayVertex, gl::kOverlayFragment);
    if (!skyProgram || !overlayProgram) return false;
    // Surface shaders are built when a scene first draws them (see surface): each variant
    // costs the driver about a megabyte and a few milliseconds, and the title draws only a few.
    skyBasis = glGetUniformLocation(skyProgram, "uRayBasis");
    skyZenith = glGetUniformLocation(skyProgram, "uZenith");
    skyHorizon = glGetUniformLocation(skyProgram, "uHorizon");
    overlayScreen = glGetUniformLocation(overlayProgram, "uScreen");
    overlayTex = glGetUniformLocation(overlayProgram, "uTex");
    overlayMask = glGetUniformLocation(overlayProgram, "uAlphaMask");

    glGenVertexArrays(1, &emptyVao);
    glGenVertexArrays(1, &overlayVao);
    glGenBuffers(1, &overlayVbo);
    glGenBuffers(1, &overlayIbo);
    glBindVertexArray(overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo);
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);

    const unsigned char px[4] = {255, 255, 255, 255};
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
  }

  ~Impl() {
    window.makeCurrent();
    for (auto& [k, t] : textures) releaseTexture(t);
    for (auto& [k, m] : meshes) releaseMesh(m);
    for (auto& [k, e] : effects)
      if (e.id) glDeleteProgram(e.id);
    sceneTarget.release();
    picture.release();
    for (auto& p : pingPong) p.release();
    for (auto& [k, p] : surfaces)
      if (p.id) glDeleteProgram(p.id);
    for (GLuint p : {skyProgram, overlayProgram})
      if (p) glDeleteProgram(p);
    if (frameFence) glDeleteSync(frameFence);
    glDeleteVertexArrays(1, &emptyVao);
    glDeleteVertexArrays(1, &overlayVao);
    glDeleteBuffers(1, &overlayVbo);
    glDeleteBuffers(1, &overlayIbo);
    glDeleteTextures(1, &white);
  }

  static void releaseTexture(GpuTexture& t) {
    if (t.tex) glDeleteTextures(1, &t.tex);
    t.tex = 0;
    t.rt.release();
  }
  static void releaseMesh(GpuMesh& m) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
    m.vao = m.vbo = m.ibo = 0;
  }

  // The surface shader for a variant, built on first use; null (logged once) if it does not build.
  SurfaceProgram* surface(const gl::SurfaceVariant& v) {
    auto [it, fresh] = surfaces.try_emplace(v.key());
    SurfaceProgram& p = it->second;
    if (fresh) {
      const std::string defines = gl::surfaceDefines(v);
      std::string err;
      p.id = gl::compileProgram(gles, defines + gl::kMeshVertex, defines + gl::kSurfaceFragment, &err);
      if (!p.id) log::error("a surface shader does not build: " + err + "\n" + defines);
      p.variant = v;
      p.locate();
    }
    return p.id ? &p : nullptr;
  }

  // GPU copies of meshes and textures that have been freed go every few seconds.
  void sweep() {
    for (auto it = textures.begin(); it != textures.end();)
      if (it->second.life.expired()) {
        releaseTexture(it->second);
        it = textures.erase(it);
      } else {
        ++it;
      }
    for (auto it = meshes.begin(); it != meshes.end();)
      if (it->second.life.expired()) {
        releaseMesh(it->second);
        it = meshes.erase(it);
      } else {
        ++it;
      }
  }

  // ------------------------------------------------------------------ textures

  GpuTexture& textureEntry(const Texture& t) {
    GpuTexture& e = textures[&t];
    if (e.uid != t.uid()) {  // a new texture where a freed one was
      releaseTexture(e);
      e = GpuTexture{};
      e.uid = t.uid();
      e.life = t.lifeToken();
    }
    return e;
  }

  GLuint textureFor(const Texture* t) {
    if (!t || t->width() <= 0 || t->height() <= 0) return white;
    GpuTexture& e = textureEntry(*t);
    if (t->renderTarget) return e.rt.color ? e.rt.color : white;
    if (e.tex && e.version == t->version()) return e.tex;
    t->ensurePixels();  // a picture made on first use is made now
    const bool coverage = t->format() == Texture::Format::Coverage;
    const size_t have = coverage ? t->coverage().size() : t->pixels().size();
    if (have < static_cast<size_t>(t->width()) * static_cast<size_t>(t->height())) {
      if (!t->hasPixels() && !e.warnedNoPixels) {
        e.warnedNoPixels = true;
        log::warn("texture '" + t->name() + "' was freed after another renderer's upload; drawn white");
      }
      return white;
    }
    if (!e.tex) glGenTextures(1, &e.tex);
    glBindTexture(GL_TEXTURE_2D, e.tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const void* data = coverage ? static_cast<const void*>(t->coverage().data()) : t->pixels().data();
#ifdef __EMSCRIPTEN__
    // WebGL 2 has no texture swizzle: there a coverage texture is an alpha texture (its colour,
    // black, is never used: glyphs are drawn with the alpha mask).
    const GLenum format = coverage ? GL_ALPHA : GL_RGBA;
    const GLenum internalFormat = coverage ? GL_ALPHA : GL_RGBA8;
#else
    const GLenum format = coverage ? GL_RED : GL_RGBA;
    const GLenum internalFormat = coverage ? GL_R8 : GL_RGBA8;
#endif
    const bool fresh = e.w != t->width() || e.h != t->height() || e.coverage != coverage;
    if (fresh) {
      glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, t->width(), t->height(), 0, format, GL_UNSIGNED_BYTE, data);
      e.w = t->width();
      e.h = t->height();
      e.coverage = coverage;
#ifndef __EMSCRIPTEN__
      // Coverage: one byte a texel, read as white with that alpha.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, coverage ? GL_ONE : GL_RED);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, coverage ? GL_ONE : GL_GREEN);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, coverage ? GL_ONE : GL_BLUE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, coverage ? GL_RED : GL_ALPHA);
#endif
    } else {
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, e.w, e.h, format, GL_UNSIGNED_BYTE, data);
    }
    if (t->mipmaps) {
      // The smaller levels are halved here rather than by glGenerateMipmap: see mip_chain.h.
      const int channels = coverage ? 1 : 4;
      int level = 0;
      for (const MipLevel& m : mipChainBelow(static_cast<const uint8_t*>(data), e.w, e.h, channels)) {
        if (fresh)
          glTexImage2D(GL_TEXTURE_2D, ++level, internalFormat, m.width, m.height, 0, format, GL_UNSIGNED_BYTE,
                       m.texels.data());
        else
          glTexSubImage2D(GL_TEXTURE_2D, ++level, 0, 0, m.width, m.height, format, GL_UNSIGNED_BYTE, m.texels.data());
      }
    }
    const bool nearest = t->filter == Texture::Filter::Nearest;
    GLint mag = nearest ? GL_NEAREST : GL_LINEAR;
    GLint min = t->mipmaps ? (nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR) : mag;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    GLint wrap = t->wrap == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    e.version = t->version();
    ++stats.textureUploads;
    t->uploaded();
    return e.tex;
  }

  // ------------------------------------------------------------------ meshes

  const GpuMesh* meshFor(const Mesh& m) {
    GpuMesh& g = meshes[&m];
    if (g.uid != m.uid()) {
      releaseMesh(g);
      g = GpuMesh{};
      g.uid = m.uid();
      g.life = m.lifeToken();
    }
    if (g.vao && g.version == m.version()) return &g;
    const size_t n = m.vertexCount();
    // One interleaved buffer: position 3, normal 3, uv 2, colour 4 (no shader reads tangents).
    constexpr size_t kFloats = 12;
    // Arrays kept from upload to upload: a mesh rebuilt every frame allocates nothing here.
    std::vector<float>& data = uploadVertices;
    data.resize(n * kFloats);
    const auto& pos = m.positions();
    const auto& nrm = m.normals();
    const auto& uv = m.uvs();
    const auto& col = m.colors();
    const bool hasN = nrm.size() == n, hasUv = uv.size() == n, hasC = col.size() == n;
    for (size_t i = 0; i < n; ++i) {
      float* v = &data[i * kFloats];
      Vec3 p = pos[i], no = hasN ? nrm[i] : Vec3(0, 1, 0);
      Vec4 co = hasC ? col[i] : Vec4(1);
      Vec2 u = hasUv ? uv[i] : Vec2(0);
      const float vals[kFloats] = {p.x, p.y, p.z, no.x, no.y, no.z, u.x, u.y, co.r, co.g, co.b, co.a};
      std::copy(vals, vals + kFloats, v);
    }
    std::vector<uint32_t>& idx = uploadIndices;
    idx.clear();
    g.subMeshes.clear();
    for (size_t s = 0; s < m.subMeshCount(); ++s) {
      GpuMesh::Range r{static_cast<uint32_t>(idx.size()), 0, {}};
      const auto& tris = m.triangles(s);
      const auto& clusters = m.clusters(s);
      size_t nextCluster = 0;
      // Triangles naming vertices that no longer exist (positions shrunk after) are dropped.
      for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        // A cluster's run starts where its first triangle would be uploaded.
        while (nextCluster < clusters.size() && clusters[nextCluster].first <= t) {
          r.clusters.push_back({{static_cast<uint32_t>(idx.size()), 0}, clusters[nextCluster].bounds});
          ++nextCluster;
        }
        if (tris[t] < n && tris[t + 1] < n && tris[t + 2] < n) {
          idx.insert(idx.end(), {tris[t], tris[t + 1], tris[t + 2]});
          r.count += 3;
          if (!r.clusters.empty()) r.clusters.back().run.count += 3;
        }
      }
      g.subMeshes.push_back(std::move(r));
    }
    if (!g.vao) {
      glGenVertexArrays(1, &g.vao);
      glGenBuffers(1, &g.vbo);
      glGenBuffers(1, &g.ibo);
      glBindVertexArray(g.vao);
      glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
      const GLsizei stride = kFloats * sizeof(float);
      auto attr = [&](GLuint loc, GLint size, size_t offsetFloats) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetFloats * sizeof(float)));
      };
      attr(0, 3, 0);
      attr(1, 3, 3);
      attr(3, 2, 6);
      attr(4, 4, 8);
    } else {
      glBindVertexArray(g.vao);
      glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    }
    // A mesh rebuilt more than once is taken to change often.
    GLenum usage = g.uploads > 0 ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), usage);
    // Indices in 16 bits when the vertices allow: half the memory and bandwidth.
    g.shortIndices = n <= 65536;
    if (g.shortIndices) {
      std::vector<uint16_t>& shorts = uploadShorts;
      shorts.assign(idx.begin(), idx.end());
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(shorts.size() * sizeof(uint16_t)), shorts.data(), usage);
    } else {
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(), usage);
    }
    glBindVertexArray(0);
    g.version = m.version();
    ++g.uploads;
    ++stats.meshUploads;
    return &g;
  }

  // ------------------------------------------------------------------ effects

  EffectProgram* effectProgram(const std::string& body) {
    auto it = effects.find(body);
    if (it != effects.end()) return it->second.id ? &it->second : nullptr;
    EffectProgram p;
    std::string err;
    p.id = gl::compileProgram(gles, gl::kEffectVertex, std::string(gl::kEffectFragmentHeader) + body, &err);
    if (!p.id) log::error("an image effect's shader does not build; the picture passes through: " + err);
    p.source = p.id ? glGetUniformLocation(p.id, "uSource") : -1;
    p.sourceSize = p.id ? glGetUniformLocation(p.id, "uSourceSize") : -1;
    auto& stored = effects[body] = std::move(p);
    return stored.id ? &stored : nullptr;
  }

  struct Uniforms : EffectUniforms {
    Impl& r;
    EffectProgram& p;
    int unit = 1;
    Uniforms(Impl& impl, EffectProgram& prog) : r(impl), p(prog) {}
    void set(const char* n, float v) override { glUniform1f(p.at(n), v); }
    void set(const char* n, const Vec2& v) override { glUniform2f(p.at(n), v.x, v.y); }
    void set(const char* n, const Vec3& v) override { glUniform3f(p.at(n), v.x, v.y, v.z); }
    void set(const char* n, const Vec4& v) override { glUniform4f(p.at(n), v.x, v.y, v.z, v.w); }
    void setTexture(const char* n, const Texture* t) override {
      GLint loc = p.at(n);
      if (loc < 0 || unit >= 8) return;
      GLuint tex = r.textureFor(t);
      glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
      glBindTexture(GL_TEXTURE_2D, tex);
      glUniform1i(loc, unit);
      ++unit;
      glActiveTexture(GL_TEXTURE0);
    }
  };

  // Runs one effect from a source texture into whatever framebuffer and viewport are bound;
  // `body` instead of an effect: one of the renderer's own passes.
  void runEffect(const ImageEffect* effect, GLuint source, int w, int h, const char* body = nullptr) {
    EffectProgram* p = effect ? effectProgram(effect->fragmentShader()) : body ? effectProgram(body) : nullptr;
    if (!p) p = effectProgram(kPassThrough);
    if (!p) return;
    glUseProgram(p->id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source);
    glUniform1i(p->source, 0);
    glUniform2f(p->sourceSize, static_cast<float>(w), static_cast<float>(h));
    if (effect) {
      Uniforms u(*this, *p);
      effect->setUniforms(u);
    }
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }

  // ------------------------------------------------------------------ cameras

  void drawSky(const Camera& cam, const RenderSettings& rs, float a) {
    float t = cam.orthographic ? 0.0f : std::tan(std::clamp(cam.fieldOfView, 0.01f, 179.0f) * 0.5f * kDeg2Rad);
    const Object& o = cam.object();
    glm::mat3 basis(o.right() * t * a, o.up() * t, o.forward());
    Vec3 horizon = rs.fog ? rs.fogColor : rs.horizonColor;
    // At the far plane, behind everything: only the pixels no surface covered are shaded.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(skyProgram);
    glUniformMatrix3fv(skyBasis, 1, GL_FALSE, &basis[0][0]);
    glUniform3f(skyZenith, rs.skyColor.x, rs.skyColor.y, rs.skyColor.z);
    glUniform3f(skyHorizon, horizon.x, horizon.y, horizon.z);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
  }

  // The camera pass's view, fog and lights, set on a program the first time the pass uses it.
  struct PassUniforms {
    Mat4 view, viewProj;
    Vec3 cameraPos;
    float lodBias = 0;
    std::array<Vec3, Light::kMaxLights> dirs{}, colors{};
  } pass;

  void beginPass(const Camera& cam, const Mat4& view, const Mat4& viewProj, const std::vector<Light*>& lights,
                 const RenderSettings& rs) {
    ++passSerial;
    pass.view = view;
    pass.viewProj = viewProj;
    pass.cameraPos = cam.object().position();
    // Below the screen's size, textures are read at the mipmap level they would have at full
    // size (log2 of the scale finer): the picture is scaled up once, not blurred twice.
    pass.lodBias = cam.targetTexture ? 0.0f : std::log2(static_cast<float>(picture.w) / static_cast<float>(std::max(window.width(), 1)));
    int count = 0;
    pass.dirs.fill(Vec3(0, -1, 0));
    pass.colors.fill(Vec3(0));  // unused slots add no light
    for (Light* l : lights) {
      if (count >= Light::kMaxLights) break;
      Vec3 d = l->direction();
      float len = glm::length(d);
      pass.dirs[static_cast<size_t>(count)] = len > 0 ? d / len : Vec3(0, -1, 0);
      pass.colors[static_cast<size_t>(count)] = l->color * l->intensity;
      ++count;
    }
    passLightCount = count;
    passFogMode = !rs.fog ? 0 : rs.fogMode == FogMode::Linear ? 1 : rs.fogMode == FogMode::Exponential ? 2 : 3;
  }

  void usePassUniforms(SurfaceProgram& p, const RenderSettings& rs) {
    if (p.framePass == passSerial) return;
    p.framePass = passSerial;
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, &pass.viewProj[0][0]);
    if (p.view >= 0) glUniformMatrix4fv(p.view, 1, GL_FALSE, &pass.view[0][0]);
    if (p.tex >= 0) glUniform1i(p.tex, 0);
    if (p.lodBias >= 0) glUniform1f(p.lodBias, pass.lodBias);
    if (p.fogColor >= 0) glUniform3f(p.fogColor, rs.fogColor.x, rs.fogColor.y, rs.fogColor.z);
    if (p.fogParams >= 0) glUniform3f(p.fogParams, rs.fogStart, rs.fogEnd, rs.fogDensity);
    if (p.cameraPos >= 0) glUniform3f(p.cameraPos, pass.cameraPos.x, pass.cameraPos.y, pass.cameraPos.z);
    if (p.ambient >= 0) glUniform3f(p.ambient, rs.ambientLight.x, rs.ambientLight.y, rs.ambientLight.z);
    if (p.lightCount >= 0) glUniform1i(p.lightCount, passLightCount);
    if (p.lightDir >= 0) glUniform3fv(p.lightDir, p.variant.lightCount, &pass.dirs[0].x);
    if (p.lightColor >= 0) glUniform3fv(p.lightColor, p.variant.lightCount, &pass.colors[0].x);
  }

  // `inClearAir`: the surface lies wholly nearer than where linear fog starts, so its fog
  // would be exactly none and its variant leaves fog out (no depth for each pixel to carry).
  gl::SurfaceVariant variantFor(const Material& m, bool inClearAir = false) const {
    gl::SurfaceVariant v;
    const bool lit = m.shader == ShaderKind::Lit;
    v.lighting = !lit ? 0 : m.glossiness > 0 ? 2 : 1;
    // Every lit surface has the four light slots: one variant whatever a scene's light count.
    v.lightCount = lit ? Light::kMaxLights : 0;
    v.fogMode = inClearAir ? 0 : passFogMode;
    v.textured = m.mainTexture && m.mainTexture->width() > 0 && m.mainTexture->height() > 0;
    v.doubleSided = v.lighting == 1 && m.doubleSided;
    v.blended = m.shader == ShaderKind::UnlitTransparent || m.shader == ShaderKind::Additive;
    v.fogToBlack = m.shader == ShaderKind::Additive;
    return v;
  }

  void collect(const Camera& cam, World& world, const Mat4& view, const Frustum& frustum, const RenderSettings& rs) {
    opaque.clear();
    blended.clear();
    runsInView.clear();
    for (MeshRenderer* r : RenderRegistry::of(world).renderers()) {
      if (r->beforeDraw && r->beforeDrawFrame != frames) {
        r->beforeDrawFrame = frames;
        r->beforeDraw();
      }
      if (!r->mesh || r->mesh->vertexCount() == 0) continue;
      int layer = r->object().layer();
      bool inMask = layer >= 0 && layer < 32 ? ((cam.cullingMask >> layer) & 1u) != 0 : cam.cullingMask == 0xffffffffu;
      if (!inMask) continue;
      Bounds b = r->worldBounds();
      if (!frustum.seesSphere(b.center, glm::length(b.extents))) {
        ++stats.culled;
        continue;
      }
      const GpuMesh* g = meshFor(*r->mesh);
      float depth = (view * Vec4(b.center, 1)).z;
      // Linear fog is none nearer than its start: the cockpit, seen from inside it, is all there.
      const bool inClearAir = passFogMode == 1 && rs.fogEnd > rs.fogStart && depth + glm::length(b.extents) < rs.fogStart;
      const auto& mats = r->sharedMaterials();
      for (uint32_t s = 0; s < g->subMeshes.size(); ++s) {
        if (g->subMeshes[s].count == 0) continue;
        const Material* m = mats.empty() ? nullptr : mats[std::min<size_t>(s, mats.size() - 1)].get();
        if (!m) m = &defaultMaterial;
        SurfaceProgram* program = surface(variantFor(*m, inClearAir));
        if (!program) continue;
        DrawItem item{r, m, g, s, depth, program};
        if (!g->subMeshes[s].clusters.empty() && !clustersInView(*g, s, r->object().localToWorld(), frustum, item))
          continue;
        if (m->shader == ShaderKind::Lit || m->shader == ShaderKind::Unlit)
          opaque.push_back(item);
        else
          blended.push_back(item);
      }
    }
    // Opaque surfaces front to back, whatever their shader: hidden pixels then fail the depth
    // test before they are shaded, which in software is most of a frame's cost. Blended ones
    // back to front so nearer glass and glow cover farther.
    std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
      if (a.material->renderOrder != b.material->renderOrder) return a.material->renderOrder < b.material->renderOrder;
      return a.depth != b.depth ? a.depth < b.depth : a.program->variant.key() < b.program->variant.key();
    });
    std::sort(blended.begin(), blended.end(), [](const DrawItem& a, const DrawItem& b) {
      return a.material->renderOrder != b.material->renderOrder ? a.material->renderOrder < b.material->renderOrder
                                                                : a.depth > b.depth;
    });
  }

  // The runs of a clustered submesh in the camera's view, into the pass's list (neighbouring
  // runs joined into one draw); false when none is.
  bool clustersInView(const GpuMesh& g, uint32_t subMesh, const Mat4& model, const Frustum& frustum, DrawItem& item) {
    item.firstRun = static_cast<uint32_t>(runsInView.size());
    for (const GpuMesh::Cluster& c : g.subMeshes[subMesh].clusters) {
      if (c.run.count == 0) continue;
      const Bounds b = c.bounds.transformed(model);
      if (!frustum.seesSphere(b.center, glm::length(b.extents))) continue;
      if (runsInView.size() > item.firstRun && runsInView.back().first + runsInView.back().count == c.run.first)
        runsInView.back().count += c.run.count;
      else
        runsInView.push_back(c.run);
    }
    item.runCount = static_cast<uint32_t>(runsInView.size()) - item.firstRun;
    return item.runCount > 0;
  }
  std::vector<GpuMesh::Run> runsInView;

  // `drawingInto`: the texture the camera draws into, which its own surfaces must not sample.
  void drawItems(const std::vector<DrawItem>& items, bool blendedPass, GLuint drawingInto, const RenderSettings& rs) {
    SurfaceProgram* current = nullptr;
    int cull = -1;
    GLuint boundTex = 0;
    int blend = -1;
    for (const DrawItem& it : items) {
      SurfaceProgram& p = *it.program;
      if (current != &p) {
        glUseProgram(p.id);
        current = &p;
        usePassUniforms(p, rs);
      }
      const Material& m = *it.material;
      int wantCull = m.doubleSided ? 0 : 1;
      if (wantCull != cull) {
        if (wantCull)
          glEnable(GL_CULL_FACE);
        else
          glDisable(GL_CULL_FACE);
        cull = wantCull;
      }
      if (blendedPass) {
        int want = m.shader == ShaderKind::Additive ? 1 : 0;
        if (want != blend) {
          if (want)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
          else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
          blend = want;
        }
      }
      const Mat4& model = it.renderer->object().localToWorld();
      glUniformMatrix4fv(p.model, 1, GL_FALSE, &model[0][0]);
      if (p.normalMatrix >= 0) {
        glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
        glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, &normal[0][0]);
      }
      glUniform4f(p.color, m.color.r, m.color.g, m.color.b, m.color.a);
      glUniform3f(p.emission, m.emission.r, m.emission.g, m.emission.b);
      if (p.gloss >= 0) glUniform1f(p.gloss, m.glossiness);
      if (p.variant.textured) {
        glUniform4f(p.texST, m.textureScale.x, m.textureScale.y, m.textureOffset.x, m.textureOffset.y);
        GLuint tex = textureFor(m.mainTexture.get());
        if (tex == drawingInto) tex = white;
        if (tex != boundTex) {
          glActiveTexture(GL_TEXTURE0);
          glBindTexture(GL_TEXTURE_2D, tex);
          boundTex = tex;
        }
      }
      glBindVertexArray(it.mesh->vao);
      const auto& range = it.mesh->subMeshes[it.subMesh];
      const bool shorts = it.mesh->shortIndices;
      auto drawRun = [&](uint32_t first, uint32_t count) {
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), shorts ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<size_t>(first) * (shorts ? sizeof(uint16_t) : sizeof(uint32_t))));
        ++stats.drawCalls;
        stats.triangles += static_cast<int>(count / 3);
      };
      if (it.runCount == 0) {
        drawRun(range.first, range.count);
      } else {
        for (uint32_t k = 0; k < it.runCount; ++k) drawRun(runsInView[it.firstRun + k].first, runsInView[it.firstRun + k].count);
      }
      handOnToRasteriser();
    }
  }

  // A software rasteriser starts on a picture's triangles only once they are flushed to it,
  // and the triangles' vertex work and binning run on this thread first: flushed in portions,
  // its threads shade the first portion while this one prepares the next.
  void handOnToRasteriser() {
    if (!software) return;
    const int sent = stats.triangles - trianglesFlushed;
    if (sent < kTrianglesPerFlush) return;
    glFlush();
    trianglesFlushed = stats.triangles;
  }
  // About a tenth of a cockpit camera's triangles: fewer portions left the rasteriser idle
  // longer, many more cost each portion's own setup (measured on llvmpipe, 2 and 15 threads).
  static constexpr int kTrianglesPerFlush = 4000;
  int trianglesFlushed = 0;

  static std::vector<const ImageEffect*> effectsOn(const Camera& cam) {
    std::vector<const ImageEffect*> out;
    for (auto& c : cam.object().components())
      if (auto* e = dynamic_cast<const ImageEffect*>(c.get()); e && e->isActiveAndEnabled()) out.push_back(e);
    return out;
  }

  // `screenFbo`: where the screen's cameras draw (the picture), `screenW` x `screenH` pixels.
  void drawCamera(Camera& cam, World& world, GLuint screenFbo, int screenW, int screenH, const std::vector<Light*>& lights) {
    const RenderSettings& rs = RenderSettings::current();
    GLuint dest = screenFbo;
    RenderTarget* destTarget = nullptr;
    int tw = screenW, th = screenH;
    if (cam.targetTexture) {
      Texture& t = *cam.targetTexture;
      if (t.width() <= 0 || t.height() <= 0) return;
      t.renderTarget = true;
      GpuTexture& e = textureEntry(t);
      e.rt.ensure(t.width(), t.height(), samples, true);
      // Between redraws the texture keeps its last picture.
      if (e.drawn && cam.renderInterval > 1 && frames % static_cast<uint64_t>(cam.renderInterval) != 0) {
        ++stats.camerasSkipped;
        return;
      }
      e.drawn = true;
      destTarget = &e.rt;
      dest = e.rt.drawFbo();
      tw = t.width();
      th = t.height();
    }
    // The viewport in whole pixels of the target.
    ViewRect v = cam.viewport;
    int x0 = static_cast<int>(std::lround(clamp01(v.x) * static_cast<float>(tw)));
    int y0 = static_cast<int>(std::lround(clamp01(v.y) * static_cast<float>(th)));
    int x1 = static_cast<int>(std::lround(clamp01(v.x + v.w) * static_cast<float>(tw)));
    int y1 = static_cast<int>(std::lround(clamp01(v.y + v.h) * static_cast<float>(th)));
    int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return;
    ++stats.cameras;

    auto effectList = effectsOn(cam);
    GLuint sceneFbo = dest;
    int vx = x0, vy = y0;
    if (!effectList.empty()) {
      sceneTarget.ensure(w, h, samples, true);
      sceneFbo = sceneTarget.drawFbo();
      vx = vy = 0;
    }
    if (!destTarget && !screenDrawn) startPicture(cam, x0, y0, w, h, tw, th);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glViewport(vx, vy, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, w, h);
    glDepthMask(GL_TRUE);
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    switch (cam.clear) {
      case Camera::Clear::Sky:  // drawn after the opaque surfaces, on the pixels they left
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
      case Camera::Clear::SolidColor:
        glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
      case Camera::Clear::DepthOnly:
        if (!effectList.empty()) {  // the offscreen picture holds nothing of the cameras before
          glClearColor(0, 0, 0, 1);
          glClear(GL_COLOR_BUFFER_BIT);
        }
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
      case Camera::Clear::Nothing:
        break;
    }

    const Mat4 view = cam.viewMatrix();
    const Mat4 viewProj = cam.projectionMatrix(aspect) * view;
    beginPass(cam, view, viewProj, lights, rs);
    collect(cam, world, view, Frustum(viewProj), rs);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glFrontFace(GL_CW);  // the game's triangles wind clockwise seen from the front
    glCullFace(GL_BACK);
    const GLuint into = destTarget ? destTarget->color : 0;
    drawItems(opaque, false, into, rs);
    if (cam.clear == Camera::Clear::Sky) drawSky(cam, rs, aspect);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    drawItems(blended, true, into, rs);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);

    if (!effectList.empty()) {
      sceneTarget.resolve();
      GLuint source = sceneTarget.color;
      for (size_t i = 0; i < effectList.size(); ++i) {
        const bool last = i + 1 == effectList.size();
        if (last) {
          glBindFramebuffer(GL_FRAMEBUFFER, dest);
          glViewport(x0, y0, w, h);
          glScissor(x0, y0, w, h);
        } else {
          RenderTarget& next = pingPong[i % 2];
          next.ensure(w, h, 0, false);
          glBindFramebuffer(GL_FRAMEBUFFER, next.fbo);
          glViewport(0, 0, w, h);
          glScissor(0, 0, w, h);
        }
        runEffect(effectList[i], source, w, h);
        ++stats.drawCalls;
        if (!last) source = pingPong[i % 2].color;
      }
    }
    glDisable(GL_SCISSOR_TEST);
    if (destTarget) destTarget->resolve();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!destTarget) screenDrawn = true;
  }

  // The first screen camera of a frame starts the picture: black where no camera will draw,
  // depth cleared. A camera covering it all that clears it itself (to the sky or a colour)
  // needs nothing more: another clear would cost a pass over the picture for nothing.
  void startPicture(const Camera& cam, int x0, int y0, int w, int h, int tw, int th) {
    const bool clearsAll = x0 == 0 && y0 == 0 && w == tw && h == th &&
                           (cam.clear == Camera::Clear::Sky || cam.clear == Camera::Clear::SolidColor);
    if (clearsAll) return;
    glBindFramebuffer(GL_FRAMEBUFFER, picture.drawFbo());
    glViewport(0, 0, tw, th);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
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
      runEffect(nullptr, picture.color, picture.w, picture.h, upscaleBody);
    }
  }
  bool screenDrawn = false;  // a camera drew on the screen this frame

  // ------------------------------------------------------------------ overlays

  void drawOverlays(int w, int h) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(overlayProgram);
    glUniform2f(overlayScreen, static_cast<float>(w), static_cast<float>(h));
    glUniform1i(overlayTex, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(overlayVao);
    // A copy: a source may add or remove sources while it builds.
    std::vector<OverlaySource*> sources = overlaySources();
    for (OverlaySource* src : sources) {
      overlayList.clear();
      src->buildOverlay(overlayList, w, h);
      if (overlayList.indices.empty() || overlayList.vertices.empty()) continue;
      const uint32_t nv = static_cast<uint32_t>(overlayList.vertices.size());
      if (std::any_of(overlayList.indices.begin(), overlayList.indices.end(), [&](uint32_t i) { return i >= nv; })) {
        log::warn("an overlay names vertices it does not have; it is not drawn");
        continue;
      }
      glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlayList.vertices.size() * sizeof(UiVertex)),
                   overlayList.vertices.data(), GL_STREAM_DRAW);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlayList.indices.size() * sizeof(uint32_t)),
                   overlayList.indices.data(), GL_STREAM_DRAW);
      const size_t ni = overlayList.indices.size();
      for (const UiDrawCmd& cmd : overlayList.cmds) {
        if (cmd.indexCount == 0 || cmd.firstIndex >= ni) continue;
        uint32_t count = static_cast<uint32_t>(std::min<size_t>(cmd.indexCount, ni - cmd.firstIndex));
        if (cmd.clip.w >= 0 && cmd.clip.h >= 0) {
          int cx = static_cast<int>(std::floor(cmd.clip.x)), cy = static_cast<int>(std::floor(cmd.clip.y));
          int cx1 = static_cast<int>(std::ceil(cmd.clip.x + cmd.clip.w));
          int cy1 = static_cast<int>(std::ceil(cmd.clip.y + cmd.clip.h));
          cx = std::max(cx, 0);
          cy = std::max(cy, 0);
          if (cx1 <= cx || cy1 <= cy) continue;  // clipped away entirely
          glEnable(GL_SCISSOR_TEST);
          glScissor(cx, cy, cx1 - cx, cy1 - cy);
        } else {
          glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, textureFor(cmd.texture));
        glUniform1f(overlayMask, cmd.alphaTexture ? 1.0f : 0.0f);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<size_t>(cmd.firstIndex) * sizeof(uint32_t)));
        ++stats.drawCalls;
        ++stats.overlayBatches;
      }
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
  }

  void draw(World& world) {
    stats = Stats{};
    trianglesFlushed = 0;
    const int w = window.width(), h = window.height();
    Device::setScreenSize(w, h);
    if (++frames % 240 == 0) sweep();

    if (!ok || w <= 0 || h <= 0) {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glViewport(0, 0, w, h);
      glDisable(GL_SCISSOR_TEST);
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      return;
    }

    // The screen's cameras draw into the picture, at the render scale of the screen's size.
    const float scale = RenderScale::current();
    const int pw = RenderScale::scaledSide(w, scale), ph = RenderScale::scaledSide(h, scale);
    picture.ensure(pw, ph, samples, true);
    upscaleBody = software ? gl::kUpscaleBilinear : gl::kUpscaleCatmullRom;
    screenDrawn = false;

    RenderRegistry& reg = RenderRegistry::of(world);
    std::vector<Camera*> cams(reg.cameras().begin(), reg.cameras().end());
    // Into textures first (mirrors are then ready for the screen's cameras), each group by depth.
    std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) {
      bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
      if (ta != tb) return ta;
      return a->depth < b->depth;
    });
    std::vector<Light*> lights(reg.lights().begin(), reg.lights().end());
    for (Camera* c : cams) {
      PassTimer timer(*this);
      drawCamera(*c, world, picture.drawFbo(), pw, ph, lights);
      timer.done(c->object().name());
    }
    {
      PassTimer timer(*this);
      if (screenDrawn) {
        showPicture(w, h);
      } else {  // nothing 3D on the screen: the overlays go on black
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, w, h);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
      }
      timer.done("picture");
    }
    // The picture is the rasteriser's to scale while the overlays' lists are built below.
    if (software) glFlush();

    PassTimer timer(*this);
    if (drawsGui) world.drawGui();
    drawOverlays(w, h);
    timer.done("overlay");
  }

  // With timesPasses, each pass is waited for and timed (a profile: it stalls the pipeline).
  // The pixels written are counted too (an occlusion query): against the pass's area they
  // give its overdraw.
  struct PassTimer {
    Impl& r;
    int draws, triangles;
    GLuint query = 0;
    std::chrono::steady_clock::time_point t0;
    explicit PassTimer(Impl& impl) : r(impl), draws(impl.stats.drawCalls), triangles(impl.stats.triangles) {
      if (!r.timesPasses) return;
      glFinish();
      glGenQueries(1, &query);
      glBeginQuery(target(), query);
      t0 = std::chrono::steady_clock::now();
    }
    // Counting the pixels is desktop GL's; ES 3.0 only answers whether any were written.
    GLenum target() const { return r.gles ? GL_ANY_SAMPLES_PASSED : GL_SAMPLES_PASSED; }
    void done(const std::string& name) {
      if (!r.timesPasses) return;
      glEndQuery(target());
      glFinish();
      double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      GLuint written = 0;
      glGetQueryObjectuiv(query, GL_QUERY_RESULT, &written);
      glDeleteQueries(1, &query);
      r.stats.passes.push_back({name, r.stats.drawCalls - draws, r.stats.triangles - triangles, ms, static_cast<double>(written)});
    }
  };
  bool timesPasses = false;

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

  bool drawsGui = true;
  // The filter that scales the picture up. Catmull-Rom is sharp and costs a GPU nothing; a
  // software rasteriser pays about as much for each texture read of the whole screen as for
  // the 3D picture it saves, so there the picture is scaled up with one bilinear read.
  const char* upscaleBody = gl::kUpscaleCatmullRom;
  bool software = false;
};

Renderer::Renderer(Window& window) : impl_(std::make_unique<Impl>(window)) {
  window.makeCurrent();
  impl_->ok = impl_->init();
}

Renderer::~Renderer() = default;

void Renderer::endFrame(World& world) {
  draw(world);
  if (impl_->screenshot) {
    Texture frame = readFrame();
    impl_->screenshotOk = writePng(frame, *impl_->screenshot);
    if (impl_->screenshotOk) log::info("screenshot written to " + impl_->screenshot->string());
    impl_->screenshot.reset();
  }
  if (presents) present();
}

void Renderer::draw(World& world) {
  impl_->drawsGui = drawsGui;
  impl_->timesPasses = timesPasses;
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
  auto it = impl_->textures.find(&target);
  if (it == impl_->textures.end() || it->second.uid != target.uid() || !it->second.drawn || !it->second.rt.fbo)
    return false;
  const RenderTarget& rt = it->second.rt;
  out = impl_->readBack(rt.fbo, rt.w, rt.h);
  return true;
}

void Renderer::requestScreenshot(std::filesystem::path png) { impl_->screenshot = std::move(png); }
bool Renderer::screenshotPending() const { return impl_->screenshot.has_value(); }
bool Renderer::lastScreenshotOk() const { return impl_->screenshotOk; }
const Renderer::Stats& Renderer::stats() const { return impl_->stats; }
bool Renderer::ready() const { return impl_->ok; }

}  // namespace engine
