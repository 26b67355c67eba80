#include "engine/render/gl_shaders.h"

#include "engine/render/program_cache.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <string>
#include <vector>

namespace engine::gl {

std::string shaderPrefix(bool gles) {
  // Precision qualifiers are required in ES fragment shaders and accepted (with no effect)
  // by desktop GLSL since 1.30, so both targets share them.
  return std::string(gles ? "#version 300 es\n" : "#version 330 core\n") +
         "precision highp float;\nprecision highp int;\n";
}

// The surface shaders: one source, specialised by the defines a material and the scene need
// (see surfaceDefines), so each variant does only its own work per pixel:
//   LIGHTING 0 unlit, 1 lit per vertex (diffuse light only), 2 lit per pixel (with highlights)
//   LIGHT_COUNT 0 or 4 slots for directional lights (unused ones are black; the per-pixel
//                      loop stops at uLightCount)
//   TEXTURED           samples uTex at the material's offset and scale
//   DOUBLE_SIDED       per-vertex light for both faces, chosen per pixel
//   BLENDED            keeps the surface's alpha (transparent and additive surfaces)
//   FOG_MODE 0..3      none, linear, exponential, exponential squared
//   FOG_TO_BLACK       additive surfaces fade out in fog rather than turn fog-coloured
// Diffuse light from directional lights varies little across the game's low-poly faces, so
// matte surfaces light their vertices and the pixels only blend; glossy ones keep per-pixel
// normals for their highlights. The material's colour (and the light, lit per vertex on one
// side) is multiplied into the vertex colour, so a pixel interpolates one colour, not three:
// in software each value interpolated costs every pixel.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec4 uColor;
out vec4 vColor;  // vertex colour times the material's (and, lit per vertex, the light)
#ifdef TEXTURED
uniform vec4 uTexST;  // scale xy, offset zw
out vec2 vUv;
#endif
#if FOG_MODE > 0
uniform mat4 uView;
out float vDepth;
#endif
#if LIGHTING > 0
uniform mat3 uNormalMatrix;
#endif
#if LIGHTING == 1
uniform vec3 uAmbient;
#if LIGHT_COUNT > 0
uniform vec3 uLightDir[LIGHT_COUNT];
uniform vec3 uLightColor[LIGHT_COUNT];
#endif
#ifdef DOUBLE_SIDED
out vec3 vLight;
out vec3 vLightBack;
#else
vec3 vLight;
#endif
#endif
#if LIGHTING == 2
out vec3 vWorldPos;
out vec3 vNormal;
#endif
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vColor = aColor * uColor;
#ifdef TEXTURED
  vUv = aUv * uTexST.xy + uTexST.zw;
#endif
#if FOG_MODE > 0
  vDepth = (uView * world).z;
#endif
#if LIGHTING == 1
  vec3 n = normalize(uNormalMatrix * aNormal);
  vLight = uAmbient;
#ifdef DOUBLE_SIDED
  vLightBack = uAmbient;
#endif
#if LIGHT_COUNT > 0
  for (int i = 0; i < LIGHT_COUNT; ++i) {
    float facing = -dot(n, uLightDir[i]);
    vLight += uLightColor[i] * max(facing, 0.0);
#ifdef DOUBLE_SIDED
    vLightBack += uLightColor[i] * max(-facing, 0.0);
#endif
  }
#endif
#endif
#if LIGHTING == 2
  vWorldPos = world.xyz;
  vNormal = uNormalMatrix * aNormal;
#endif
#if LIGHTING == 1 && !defined(DOUBLE_SIDED)
  vColor.rgb *= vLight;  // one colour for the pixels to blend, not two
#endif
  gl_Position = uViewProj * world;
}
)";

const char* const kSurfaceFragment = R"(
in vec4 vColor;
uniform vec3 uEmission;
out vec4 fragColor;
#ifdef TEXTURED
uniform sampler2D uTex;
uniform float uLodBias;  // log2 of the render scale: textures as sharp as at the screen's size
in vec2 vUv;
#endif
#if FOG_MODE > 0
uniform vec3 uFogColor;
uniform vec3 uFogParams;  // start, end, density
in float vDepth;
float fogAmount(float depth) {
  depth = max(depth, 0.0);
#if FOG_MODE == 1
  float span = uFogParams.y - uFogParams.x;
  return span > 0.0 ? clamp((depth - uFogParams.x) / span, 0.0, 1.0) : (depth >= uFogParams.y ? 1.0 : 0.0);
#elif FOG_MODE == 2
  return clamp(1.0 - exp(-uFogParams.z * depth), 0.0, 1.0);
#else
  float d = uFogParams.z * depth;
  return clamp(1.0 - exp(-d * d), 0.0, 1.0);
#endif
}
#endif
#if LIGHTING == 1 && defined(DOUBLE_SIDED)
in vec3 vLight;
in vec3 vLightBack;
#endif
#if LIGHTING == 2
in vec3 vWorldPos;
in vec3 vNormal;
uniform float uGloss;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
#if LIGHT_COUNT > 0
uniform int uLightCount;
uniform vec3 uLightDir[LIGHT_COUNT];
uniform vec3 uLightColor[LIGHT_COUNT];
#endif
#endif
void main() {
#ifdef TEXTURED
  vec4 base = texture(uTex, vUv, uLodBias) * vColor;
#else
  vec4 base = vColor;
#endif
#if LIGHTING == 0 || (LIGHTING == 1 && !defined(DOUBLE_SIDED))
  vec3 c = base.rgb + uEmission;
#elif LIGHTING == 1
  vec3 c = base.rgb * (gl_FrontFacing ? vLight : vLightBack) + uEmission;
#else
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 toEye = normalize(uCameraPos - vWorldPos);
  vec3 light = uAmbient;
  vec3 highlight = vec3(0.0);
  float shininess = exp2(uGloss * 10.0 + 1.0);
#if LIGHT_COUNT > 0
  for (int i = 0; i < LIGHT_COUNT; ++i) {
    if (i >= uLightCount) break;
    vec3 l = -uLightDir[i];
    float facing = dot(n, l);
    light += uLightColor[i] * max(facing, 0.0);
    if (facing > 0.0) {
      vec3 h = normalize(l + toEye);
      highlight += uLightColor[i] * pow(max(dot(n, h), 0.0), shininess) * uGloss;
    }
  }
#endif
  vec3 c = base.rgb * light + highlight + uEmission;
#endif
#if FOG_MODE > 0
  float f = fogAmount(vDepth);
#ifdef FOG_TO_BLACK
  c *= 1.0 - f;
#else
  c = mix(c, uFogColor, f);
#endif
#endif
#ifdef BLENDED
  fragColor = vec4(c, base.a);
#else
  fragColor = vec4(c, 1.0);
#endif
}
)";

std::string surfaceDefines(const SurfaceVariant& v) {
  std::string d;
  d += "#define LIGHTING " + std::to_string(v.lighting) + "\n";
  d += "#define LIGHT_COUNT " + std::to_string(v.lightCount) + "\n";
  d += "#define FOG_MODE " + std::to_string(v.fogMode) + "\n";
  if (v.textured) d += "#define TEXTURED 1\n";
  if (v.doubleSided) d += "#define DOUBLE_SIDED 1\n";
  if (v.blended) d += "#define BLENDED 1\n";
  if (v.fogToBlack) d += "#define FOG_TO_BLACK 1\n";
  return d;
}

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
uniform vec2 uUvScale;  // the share of the source texture its picture fills, from the corner
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p * uUvScale;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kEffectFragmentHeader = R"(
uniform sampler2D uSource;
uniform vec2 uSourceSize;  // the source texture's size in texels
uniform vec2 uUvMax;       // the centre of its picture's last texel: reads beyond it are not the picture's
in vec2 vUv;
out vec4 fragColor;
)";

// Catmull-Rom over the 4x4 source texels round the pixel, in five bilinear reads (the corner
// texels weigh little and are left out; the weights are renormalised): close to bicubic's
// sharpness at a third of its reads, where bilinear would blur every edge of the picture.
const char* const kUpscaleCatmullRom = R"(
void main() {
  vec2 texel = 1.0 / uSourceSize;
  vec2 p = vUv * uSourceSize;
  vec2 p1 = floor(p - 0.5) + 0.5;
  vec2 f = p - p1;
  vec2 w0 = f * (-0.5 + f * (1.0 - 0.5 * f));
  vec2 w1 = 1.0 + f * f * (-2.5 + 1.5 * f);
  vec2 w2 = f * (0.5 + f * (2.0 - 1.5 * f));
  vec2 w3 = f * f * (-0.5 + 0.5 * f);
  vec2 w12 = w1 + w2;
  vec2 t0 = (p1 - 1.0) * texel;
  vec2 t3 = min((p1 + 2.0) * texel, uUvMax);
  vec2 t12 = min((p1 + w2 / w12) * texel, uUvMax);
  vec3 c = texture(uSource, vec2(t12.x, t0.y)).rgb * (w12.x * w0.y)
         + texture(uSource, vec2(t0.x, t12.y)).rgb * (w0.x * w12.y)
         + texture(uSource, t12).rgb * (w12.x * w12.y)
         + texture(uSource, vec2(t3.x, t12.y)).rgb * (w3.x * w12.y)
         + texture(uSource, vec2(t12.x, t3.y)).rgb * (w12.x * w3.y);
  float total = w12.x * w0.y + w0.x * w12.y + w12.x * w12.y + w3.x * w12.y + w12.x * w3.y;
  fragColor = vec4(clamp(c / total, 0.0, 1.0), 1.0);
}
)";

const char* const kUpscaleBilinear = "void main() { fragColor = vec4(texture(uSource, min(vUv, uUvMax)).rgb, 1.0); }\n";

namespace {
// Program binaries: core in GL 4.1 and ES 3.0, an extension before; a driver may offer no format.
bool programBinariesOffered() {
  const bool api =
      !epoxy_is_desktop_gl() || epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_get_program_binary");
  if (!api) return false;
  GLint formats = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  return formats > 0;
}

// Who made a binary: another driver, or another version of it, cannot load it.
std::string driverName() {
  std::string name;
  for (GLenum what : {GL_VENDOR, GL_RENDERER, GL_VERSION}) {
    const GLubyte* s = glGetString(what);
    name += s ? reinterpret_cast<const char*>(s) : "";
    name += '\n';
  }
  return name;
}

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
  const std::string prefix = shaderPrefix(gles);
  const std::string vertex = prefix + vertexBody, fragment = prefix + fragmentBody;
  // A program linked on an earlier run loads from its binary, without the GLSL compiler.
  const bool cached = !ProgramCache::folder().empty() && programBinariesOffered();
  const std::string driver = cached ? driverName() : std::string();
  if (cached) {
    if (auto binary = ProgramCache::load(driver, vertex, fragment)) {
      GLuint p = glCreateProgram();
      glProgramBinary(p, binary->format, binary->bytes.data(), static_cast<GLsizei>(binary->bytes.size()));
      GLint ok = 0;
      glGetProgramiv(p, GL_LINK_STATUS, &ok);
      if (ok) return p;
      glDeleteProgram(p);  // made by another driver build after all: compiled again below
      ProgramCache::drop(driver, vertex, fragment);
    }
  }
  GLuint vs = compile(GL_VERTEX_SHADER, vertex, error);
  if (!vs) return 0;
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  if (cached) glProgramParameteri(p, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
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
  if (cached) {
    GLint length = 0;
    glGetProgramiv(p, GL_PROGRAM_BINARY_LENGTH, &length);
    ProgramCache::Binary binary;
    binary.bytes.resize(static_cast<size_t>(std::max(length, 0)));
    GLsizei written = 0;
    GLenum format = 0;
    if (length > 0) glGetProgramBinary(p, length, &written, &format, binary.bytes.data());
    binary.bytes.resize(static_cast<size_t>(std::max(written, 0)));
    binary.format = format;
    ProgramCache::store(driver, vertex, fragment, binary);
  }
  return p;
}

}  // namespace engine::gl
