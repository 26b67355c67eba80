#pragma once
// A picture in memory: RGBA, 8 bits a channel, row 0 at the bottom. Game code may write it
// pixel by pixel; the renderer uploads it again whenever version() changes. A picture drawn
// once and never read again may let the renderer free its pixels once they are on the GPU
// (freesPixelsOnUpload): the window's renderer then holds the only copy.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/math/math.h"

namespace engine {

struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 255;
};

class Texture : public Asset {
 public:
  enum class Filter { Linear, Nearest };
  enum class Wrap { Repeat, Clamp };

  Texture() = default;
  Texture(int width, int height) { resize(width, height); }
  // A copy is a new picture with the same pixels and settings (the renderer uploads it anew).
  Texture(const Texture& o)
      : Asset(o), filter(o.filter), wrap(o.wrap), mipmaps(o.mipmaps), freesPixelsOnUpload(o.freesPixelsOnUpload),
        width_(o.width_), height_(o.height_), pixels_(o.pixels_) {}
  Texture& operator=(const Texture& o) {
    if (this == &o) return *this;
    Asset::operator=(o);
    filter = o.filter;
    wrap = o.wrap;
    mipmaps = o.mipmaps;
    freesPixelsOnUpload = o.freesPixelsOnUpload;
    width_ = o.width_;
    height_ = o.height_;
    pixels_ = o.pixels_;
    ++version_;
    return *this;
  }

  int width() const { return width_; }
  int height() const { return height_; }
  void resize(int width, int height) {
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), Color32{});
    ++version_;
  }
  // Transparent black once the pixels are freed (hasPixels false).
  Color32 pixel(int x, int y) const { return hasPixels() ? pixels_[index(x, y)] : Color32{0, 0, 0, 0}; }
  // Ignored once the pixels are freed: resize() gives the picture new ones to draw on.
  void setPixel(int x, int y, Color32 c) {
    if (!hasPixels()) return;
    pixels_[index(x, y)] = c;
    ++version_;
  }
  // Colour components 0..1.
  void setPixel(int x, int y, const Vec4& c) {
    auto q = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    setPixel(x, y, Color32{q(c.r), q(c.g), q(c.b), q(c.a)});
  }
  std::vector<Color32>& pixels() { return pixels_; }
  const std::vector<Color32>& pixels() const { return pixels_; }
  // False once the renderer has freed them after upload (freesPixelsOnUpload).
  bool hasPixels() const { return !pixels_.empty(); }
  // The renderer, once the pixels are on the GPU: frees them if the texture asks for it. The
  // pixels are a cache of what the GPU holds, so this is allowed on a const texture.
  void uploaded() const {
    if (freesPixelsOnUpload && !renderTarget) std::vector<Color32>().swap(pixels_);
  }
  // Call after writing pixels() directly.
  void markChanged() { ++version_; }
  uint64_t version() const { return version_; }
  // Unique among all textures made in this run (a copy gets a new one).
  uint64_t uid() const { return uid_; }
  // Expires when the texture is freed; the renderer uses it to drop its GPU copy.
  std::weak_ptr<void> lifeToken() const { return life_; }

  Filter filter = Filter::Linear;
  Wrap wrap = Wrap::Repeat;
  bool mipmaps = true;
  // For pictures made once and never read back or changed (generated art, UI sprites): the
  // renderer frees the pixels after their upload. Only the renderer that uploaded it can draw
  // the texture then; one made again draws anywhere.
  bool freesPixelsOnUpload = false;

  // Set by the renderer for textures it renders into (mirror cameras); CPU pixels are unused.
  bool renderTarget = false;

 private:
  size_t index(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
  }
  int width_ = 0, height_ = 0;
  mutable std::vector<Color32> pixels_;
  uint64_t version_ = 1;
  uint64_t uid_ = nextUid();
  std::shared_ptr<void> life_ = std::make_shared<char>(0);
  static uint64_t nextUid() {
    static std::atomic<uint64_t> next{1};
    return next++;
  }
};

}  // namespace engine
