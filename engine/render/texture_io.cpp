/*
 * Moves pictures between image files and Texture objects, with stb decoding and encoding. Both
 * directions use four bytes per pixel and reverse the row order on the way. The deferred path
 * takes only the size at first and leaves a callback that later runs the full load, so both
 * loading paths share one decoder. Read failures end in null or a transparent picture, write
 * failures in false.
 */
#include "engine/render/texture_io.h"

#include <cstring>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/log.h"

// Compiled into this file only, so no other part of the program's copy of stb can clash.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_TGA
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#endif
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

std::shared_ptr<Texture> loadTexture(const std::filesystem::path& file) {
  int w = 0, h = 0, n = 0;
  // The final 4 makes stb deliver RGBA whatever the file holds, while n still receives the file's
  // own channel count; the copy below must therefore step by 4, not by n.
  unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &n, 4);
  if (!data) return nullptr;
  auto t = std::make_shared<Texture>(w, h);
  // Files list rows from the top; textures from the bottom.
  for (int y = 0; y < h; ++y)
    std::memcpy(&t->pixels()[static_cast<size_t>(y) * static_cast<size_t>(w)],
                data + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) * 4, static_cast<size_t>(w) * 4);
  stbi_image_free(data);
  t->markChanged();
  return t;
}

std::shared_ptr<Texture> loadTextureOnUse(const std::filesystem::path& file) {
  int w = 0, h = 0, n = 0;
  // Only the header is examined, so a file with a good header but broken pixel data passes here
  // and fails later, in the callback.
  if (!stbi_info(file.string().c_str(), &w, &h, &n) || w <= 0 || h <= 0) return nullptr;
  auto t = std::make_shared<Texture>();
  t->setDeferredPixels(w, h, [file, w, h] {
    auto read = loadTexture(file);
    // The texture already reports w by h, so a file since replaced by one of another size is
    // refused; either way the callback returns w * h pixels.
    if (!read || read->width() != w || read->height() != h) {
      log::warn("picture " + file.string() + " changed or cannot be read; drawn empty");
      return std::vector<Color32>(static_cast<size_t>(w) * static_cast<size_t>(h), Color32{0, 0, 0, 0});
    }
    return std::move(read->pixels());
  });
  return t;
}

bool writePng(const Texture& picture, const std::filesystem::path& file) {
  const int w = picture.width(), h = picture.height();
  if (w <= 0 || h <= 0) {
    log::error("screenshot " + file.string() + ": the picture is empty");
    return false;
  }
  std::vector<unsigned char> rows(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  if (picture.format() == Texture::Format::Rgba && picture.pixels().size() == static_cast<size_t>(w) * static_cast<size_t>(h)) {
    for (int y = 0; y < h; ++y)
      std::memcpy(rows.data() + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) * 4,
                  &picture.pixels()[static_cast<size_t>(y) * static_cast<size_t>(w)], static_cast<size_t>(w) * 4);
  } else {  // a coverage texture, or one whose pixels were freed after upload
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        Color32 c = picture.pixel(x, y);
        // With w = 4 and h = 3, pixel (1, 0) goes to byte ((3 - 1 - 0) * 4 + 1) * 4 = 36, in the
        // last row of the file.
        unsigned char* out = rows.data() + (static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
        out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a;
      }
  }
  // The error code only keeps create_directories from throwing; if the folder is still missing,
  // the write below fails and is logged.
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (!stbi_write_png(file.string().c_str(), w, h, 4, rows.data(), w * 4)) {
    log::error("cannot write " + file.string());
    return false;
  }
  return true;
}

void registerTextureLoader() {
  Assets::addLoader({".png", ".jpg", ".jpeg", ".tga"}, [](const std::filesystem::path& p) -> std::shared_ptr<Asset> {
    return loadTexture(p);
  });
}

}  // namespace engine
