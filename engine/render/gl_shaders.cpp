#include "engine/render/gl_shaders.h"

#include <epoxy/gl.h>

#include <vector>

namespace engine::gl {

std::string shaderPrefix(bool gles) {
  // Precision qualifiers are required in ES fragment shaders and accepted (with no effect)
  // by desktop GLSL since 1.30, so both targets share them.
  return std::string(gles ? "#version 300 es\n" : "#version 330 core\n") +
         "precision highp float;\nprecision highp int;\n";
}

// Positions, normals, uvs and colours in; world position, normal, uv, colour and view depth out.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uView;
uniform mat4 uViewProj;
uniform vec4 uTexST;  // scale xy, offset zw
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out float vDepth;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorldPos = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv * uTexST.xy + uTexST.zw;
  vColor = aColor;
  vDepth = (uView * world).z;
  gl_Position = uViewProj * world;
}
)";

// Fog shared by the surface shaders: mode 0 none, 1 linear, 2 exponential, 3 exponential squared.
#define HIGHWAY_FOG_GLSL                                                   \
  "uniform int uFogMode;\n"                                                \
  "uniform vec3 uFogColor;\n"                                              \
  "uniform vec3 uFogParams;  // start, end, density\n"                     \
  "float fogAmount(float depth) {\n"                                       \
  "  depth = max(depth, 0.0);\n"                                           \
  "  if (uFogMode == 1) {\n"                                               \
  "    float span = uFogParams.y - uFogParams.x;\n"                        \
  "    return span > 0.0 ? clamp((depth - uFogParams.x) / span, 0.0, 1.0)\n" \
  "                      : (depth >= uFogParams.y ? 1.0 : 0.0);\n"         \
  "  }\n"                                                                  \
  "  if (uFogMode == 2) return clamp(1.0 - exp(-uFogParams.z * depth), 0.0, 1.0);\n" \
  "  if (uFogMode == 3) {\n"                                               \
  "    float d = uFogParams.z * depth;\n"                                  \
  "    return clamp(1.0 - exp(-d * d), 0.0, 1.0);\n"                       \
  "  }\n"                                                                  \
  "  return 0.0;\n"                                                        \
  "}\n"

const char* const kLitFragment = HIGHWAY_FOG_GLSL R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in float vDepth;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uGloss;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec3 uLightDir[4];
uniform vec3 uLightColor[4];
uniform vec3 uCameraPos;
uniform float uOpaque;
out vec4 fragColor;
void main() {
  vec4 base = texture(uTex, vUv) * uColor * vColor;
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 toEye = normalize(uCameraPos - vWorldPos);
  vec3 light = uAmbient;
  vec3 highlight = vec3(0.0);
  float shininess = exp2(uGloss * 10.0 + 1.0);
  for (int i = 0; i < 4; ++i) {
    if (i >= uLightCount) break;
    vec3 l = -uLightDir[i];
    float facing = dot(n, l);
    light += uLightColor[i] * max(facing, 0.0);
    if (uGloss > 0.0 && facing > 0.0) {
      vec3 h = normalize(l + toEye);
      highlight += uLightColor[i] * pow(max(dot(n, h), 0.0), shininess) * uGloss;
    }
  }
  vec3 c = base.rgb * light + highlight + uEmission;
  c = mix(c, uFogColor, fogAmount(vDepth));
  fragColor = vec4(c, mix(base.a, 1.0, uOpaque));
}
)";

const char* const kUnlitFragment = HIGHWAY_FOG_GLSL R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in float vDepth;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uOpaque;
uniform float uFogToBlack;  // additive surfaces fade out in fog rather than turn fog-coloured
out vec4 fragColor;
void main() {
  vec4 base = texture(uTex, vUv) * uColor * vColor;
  vec3 c = base.rgb + uEmission;
  float f = fogAmount(vDepth);
  c = uFogToBlack > 0.5 ? c * (1.0 - f) : mix(c, uFogColor, f);
  fragColor = vec4(c, mix(base.a, 1.0, uOpaque));
}
)";

// One triangle covering the screen; the view ray of each corner is interpolated.
const char* const kSkyVertex = R"(
uniform mat3 uRayBasis;  // columns: right * tan(half fov) * aspect, up * tan(half fov), forward
out vec3 vRay;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vRay = uRayBasis * vec3(p, 1.0);
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec3 vRay;
uniform vec3 uZenith;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
  vec3 d = normalize(vRay);
  float t = clamp(d.y, 0.0, 1.0);
  fragColor = vec4(mix(uHorizon, uZenith, smoothstep(0.0, 0.7, t)), 1.0);
}
)";

const char* const kOverlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kOverlayFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform float uAlphaMask;  // 1: the texture's alpha is glyph coverage, its colour unused
out vec4 fragColor;
void main() {
  vec4 t = texture(uTex, vUv);
  if (uAlphaMask > 0.5) t = vec4(1.0, 1.0, 1.0, t.a);
  fragColor = t * vColor;
}
)";

const char* const kEffectVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kEffectFragmentHeader = R"(
uniform sampler2D uSource;
uniform vec2 uSourceSize;
in vec2 vUv;
out vec4 fragColor;
)";

namespace {
GLuint compile(GLenum type, const std::string& source, std::string* error) {
  GLuint s = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<size_t>(std::max(len, 1)));
    glGetShaderInfoLog(s, len, nullptr, log.data());
    if (error) *error = std::string(type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

unsigned compileProgram(bool gles, const std::string& vertexBody, const std::string& fragmentBody,
                        std::string* error) {
  std::string prefix = shaderPrefix(gles);
  GLuint vs = compile(GL_VERTEX_SHADER, prefix + vertexBody, error);
  if (!vs) return 0;
  GLuint fs = compile(GL_FRAGMENT_SHADER, prefix + fragmentBody, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<size_t>(std::max(len, 1)));
    glGetProgramInfoLog(p, len, nullptr, log.data());
    if (error) *error = std::string("link: ") + log.data();
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

}  // namespace engine::gl
