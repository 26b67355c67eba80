// Measures the resident memory the GL driver alone costs: opens the game's window (1280x720,
// the same context), clears it, then builds one small shader program and draws one triangle,
// printing after each step the resident kilobytes of the whole process and of the shader
// compiler's library (libLLVM under Mesa's llvmpipe). The game's own figures are only
// meaningful above this floor.
//   gl_floor [--programs N] [--gles]       (SDL_VIDEODRIVER=offscreen with no display)
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/platform/window.h"

namespace {

// Resident kilobytes of the mappings whose line contains `library` (all of them when null).
long residentKb(const char* library) {
  std::ifstream smaps("/proc/self/smaps");
  std::string line, mapping;
  long total = 0;
  while (std::getline(smaps, line)) {
    if (line.rfind("Rss:", 0) == 0) {
      if (!library || mapping.find(library) != std::string::npos) total += std::atol(line.c_str() + 4);
    } else if (!line.empty() && line.find(':') > line.find(' ')) {
      mapping = line;  // a mapping's header: address range, permissions, ..., path
    }
  }
  return total;
}

void report(const char* step) {
  std::printf("%-22s %7ld KB resident, %7ld KB of them libLLVM\n", step, residentKb(nullptr), residentKb("libLLVM"));
}

GLuint shader(GLenum type, const std::string& source) {
  GLuint s = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  return s;
}

// A program of its own for each n (the constants differ), as the game's variants are.
GLuint program(bool gles, int n) {
  const std::string version = gles ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
  GLuint vs = shader(GL_VERTEX_SHADER, version + "layout(location = 0) in vec2 p;\nvoid main() { gl_Position = vec4(p * " +
                                           std::to_string(1.0f / static_cast<float>(n + 1)) + ", 0.0, 1.0); }\n");
  GLuint fs = shader(GL_FRAGMENT_SHADER, version + "out vec4 c;\nvoid main() { c = vec4(" +
                                             std::to_string(static_cast<float>(n % 7) / 7.0f) + ", 1.0, 0.0, 1.0); }\n");
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  glDeleteShader(vs);
  glDeleteShader(fs);
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  int programs = 1;
  bool gles = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--programs") && i + 1 < argc) programs = std::max(1, std::atoi(argv[++i]));
    else if (!std::strcmp(argv[i], "--gles")) gles = true;
  }
  report("start");
  engine::WindowConfig config;
  config.msaa = 0;
  config.gles = gles;
  std::string error;
  auto window = engine::Window::open(config, &error);
  if (!window) {
    std::fprintf(stderr, "gl_floor: no window: %s\n", error.c_str());
    return 1;
  }
  report("window and context");
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  window->swap();
  glFinish();
  report("cleared and shown");
  GLuint vao = 0, vbo = 0;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &vbo);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  const float triangle[] = {-1, -1, 1, -1, 0, 1};
  glBufferData(GL_ARRAY_BUFFER, sizeof triangle, triangle, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  for (int n = 0; n < programs; ++n) {
    glUseProgram(program(gles, n));
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glFinish();
    if (n == 0) report("one program drawn");
  }
  window->swap();
  glFinish();
  if (programs > 1) report((std::to_string(programs) + " programs drawn").c_str());
  return 0;
}
