#pragma once
// Full-screen passes over a picture: the image effects on a camera (ImageEffect), each one's
// shader compiled once and kept by its text, and the renderer's own passes written the same
// way (scaling the 3D picture up to the screen). A shader that does not build lets the
// picture pass through unchanged. Internal to the renderer.
#include <epoxy/gl.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Camera;
class GpuTextureCache;
class ImageEffect;

class ImageEffects {
 public:
  // Textures an effect hands its shader come from the cache.
  explicit ImageEffects(GpuTextureCache& textures) : textures_(textures) {}
  ~ImageEffects();
  ImageEffects(const ImageEffects&) = delete;
  ImageEffects& operator=(const ImageEffects&) = delete;

  // `emptyVao`: a vertex array with no attributes, for the one full-screen triangle.
  void init(bool gles, GLuint emptyVao) {
    gles_ = gles;
    emptyVao_ = emptyVao;
  }

  // The enabled effects on a camera's object, in component order.
  static std::vector<const ImageEffect*> on(const Camera& cam);

  // Runs one effect from a source texture into whatever framebuffer and viewport are bound;
  // `body` instead of an effect: one of the renderer's own passes. The source is `texW` x
  // `texH` texels, its picture the `w` x `h` of them from the corner (a target kept at its
  // largest size while the picture in it is drawn smaller: dynamic resolution).
  void run(const ImageEffect* effect, GLuint source, int texW, int texH, int w, int h, const char* body = nullptr);

 private:
  struct Program {
    GLuint id = 0;
    GLint source = -1, sourceSize = -1, uvScale = -1, uvMax = -1;
    std::unordered_map<std::string, GLint> locations;
    GLint at(const char* name);
  };
  class Uniforms;

  // The program for a fragment body, built on first use; null if it does not build.
  Program* program(const std::string& body);

  GpuTextureCache& textures_;
  std::unordered_map<std::string, Program> programs_;  // by fragment body
  bool gles_ = false;
  GLuint emptyVao_ = 0;
};

}  // namespace engine
