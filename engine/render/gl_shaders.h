#pragma once
// The renderer's GLSL, written once for both GLSL 330 core and GLSL ES 3.0: each source is
// the body after a per-target first line (see shaderPrefix), and uses nothing beyond ES 3.0.
// Internal to the renderer.
#include <string>

namespace engine::gl {

// "#version 330 core" or "#version 300 es", then default precisions valid in both.
std::string shaderPrefix(bool gles);

extern const char* const kMeshVertex;
extern const char* const kLitFragment;
extern const char* const kUnlitFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;
extern const char* const kEffectVertex;
// Declarations every image effect's fragment body gets in front of it.
extern const char* const kEffectFragmentHeader;

// Compiles and links; 0 with a message in *error on failure.
unsigned compileProgram(bool gles, const std::string& vertexBody, const std::string& fragmentBody,
                        std::string* error);

}  // namespace engine::gl
