/*
 * Draws full-screen passes. run() finds the program for a fragment text, binds the source picture
 * to unit 0, sets the uniforms that place the picture within its texture, and draws one triangle.
 * Programs stay in programs_ for the object's life, failed builds included, so a text is compiled
 * at most once. An effect sets its own values through Uniforms, which needs that program to be in
 * use already. init() must come before run().
 */
#include "engine/render/image_effects.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/gl_shaders.h"
#include "engine/render/gpu_texture_cache.h"

namespace engine {

namespace {
const char* const kPassThrough = "void main() { fragColor = texture(uSource, vUv); }\n";
}  // namespace

// A name the program does not use gives -1, kept like the rest; GL ignores glUniform calls on -1.
GLint ImageEffects::Program::at(const char* name) {
  auto it = locations.find(name);
  if (it != locations.end()) return it->second;
  GLint loc = glGetUniformLocation(id, name);
  locations.emplace(name, loc);
  return loc;
}

// An effect's values, set on its program as it hands them over.
class ImageEffects::Uniforms : public EffectUniforms {
 public:
  Uniforms(GpuTextureCache& textures, Program& program) : textures_(textures), p_(program) {}
  void set(const char* n, float v) override { glUniform1f(p_.at(n), v); }
  void set(const char* n, const Vec2& v) override { glUniform2f(p_.at(n), v.x, v.y); }
  void set(const char* n, const Vec3& v) override { glUniform3f(p_.at(n), v.x, v.y, v.z); }
  void set(const char* n, const Vec4& v) override { glUniform4f(p_.at(n), v.x, v.y, v.z, v.w); }
  void setTexture(const char* n, const Texture* t) override {
    GLint loc = p_.at(n);
    // Units 1 to 7 are handed out in call order; a name the program lacks uses none up.
    if (loc < 0 || unit_ >= 8) return;
    GLuint tex = textures_.textureFor(t);
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit_));
    glBindTexture(GL_TEXTURE_2D, tex);
    glUniform1i(loc, unit_);
    ++unit_;
    glActiveTexture(GL_TEXTURE0);
  }

 private:
  GpuTextureCache& textures_;
  Program& p_;
  int unit_ = 1;  // unit 0 holds the source picture
};

ImageEffects::~ImageEffects() {
  for (auto& [k, e] : programs_)
    if (e.id) glDeleteProgram(e.id);
}

std::vector<const ImageEffect*> ImageEffects::on(const Camera& cam) {
  std::vector<const ImageEffect*> out;
  for (auto& c : cam.object().components())
    if (auto* e = dynamic_cast<const ImageEffect*>(c.get()); e && e->isActiveAndEnabled()) out.push_back(e);
  return out;
}

ImageEffects::Program* ImageEffects::program(const std::string& body) {
  auto it = programs_.find(body);
  // An id of 0 is a remembered failure: null at once, with no second compile or log line.
  if (it != programs_.end()) return it->second.id ? &it->second : nullptr;
  Program p;
  std::string err;
  p.id = gl::compileProgram(gles_, gl::kEffectVertex, std::string(gl::kEffectFragmentHeader) + body, &err);
  if (!p.id) log::error("an image effect's shader does not build; the picture passes through: " + err);
  p.source = p.id ? glGetUniformLocation(p.id, "uSource") : -1;
  p.sourceSize = p.id ? glGetUniformLocation(p.id, "uSourceSize") : -1;
  p.uvScale = p.id ? glGetUniformLocation(p.id, "uUvScale") : -1;
  p.uvMax = p.id ? glGetUniformLocation(p.id, "uUvMax") : -1;
  // Map elements stay put when the map grows, so the returned pointer outlives later insertions.
  auto& stored = programs_[body] = std::move(p);
  return stored.id ? &stored : nullptr;
}

void ImageEffects::run(const ImageEffect* effect, GLuint source, int texW, int texH, int w, int h, const char* body) {
  Program* p = effect ? program(effect->fragmentShader()) : body ? program(body) : nullptr;
  if (!p) p = program(kPassThrough);
  if (!p) return;
  glUseProgram(p->id);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, source);
  glUniform1i(p->source, 0);
  // With a 960 wide picture in a 1920 wide texture, uvScale.x is 0.5 and uvMax.x is 959.5 / 1920,
  // the centre of the picture's last column: a linear sample no further than that takes in nothing
  // from outside the picture.
  const float tw = static_cast<float>(std::max(texW, 1)), th = static_cast<float>(std::max(texH, 1));
  glUniform2f(p->sourceSize, tw, th);
  glUniform2f(p->uvScale, static_cast<float>(w) / tw, static_cast<float>(h) / th);
  glUniform2f(p->uvMax, (static_cast<float>(w) - 0.5f) / tw, (static_cast<float>(h) - 0.5f) / th);
  if (effect) {
    Uniforms u(textures_, *p);
    effect->setUniforms(u);
  }
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace engine
