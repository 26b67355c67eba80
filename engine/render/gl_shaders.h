#pragma once
// The renderer's GLSL, written once for both GLSL 330 core and GLSL ES 3.0: each source is
// the body after a per-target first line (see shaderPrefix), and uses nothing beyond ES 3.0.
// Internal to the renderer.
#include <string>

namespace engine::gl {

// "#version 330 core" or "#version 300 es", then default precisions valid in both.
std::string shaderPrefix(bool gles);

// The surface shaders, specialised by defines in front of their bodies.
struct SurfaceVariant {
  int lighting = 0;    // 0 unlit, 1 lit per vertex, 2 lit per pixel (highlights)
  int lightCount = 0;  // 0..4 directional lights
  int fogMode = 0;     // 0 none, 1 linear, 2 exponential, 3 exponential squared
  bool textured = false;
  bool doubleSided = false;  // per-vertex light for the back faces too
  bool blended = false;      // keeps alpha
  bool fogToBlack = false;   // additive: fades out in fog
  unsigned key() const {
    return static_cast<unsigned>(lighting) | static_cast<unsigned>(lightCount) << 2 |
           static_cast<unsigned>(fogMode) << 5 | (textured ? 1u << 7 : 0u) | (doubleSided ? 1u << 8 : 0u) |
           (blended ? 1u << 9 : 0u) | (fogToBlack ? 1u << 10 : 0u);
  }
};
std::string surfaceDefines(const SurfaceVariant& variant);
extern const char* const kMeshVertex;
extern const char* const kSurfaceFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;
extern const char* const kEffectVertex;
// Declarations every image effect's fragment body gets in front of it.
extern const char* const kEffectFragmentHeader;
// Image-effect bodies that scale the 3D picture up to the screen (see RenderScale): a
// Catmull-Rom filter, sharp where bilinear blurs, and plain bilinear for comparison.
extern const char* const kUpscaleCatmullRom;
extern const char* const kUpscaleBilinear;

// Compiles and links; 0 with a message in *error on failure.
unsigned compileProgram(bool gles, const std::string& vertexBody, const std::string& fragmentBody,
                        std::string* error);

}  // namespace engine::gl
