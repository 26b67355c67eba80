#pragma once
// A picture in memory: RGBA, 8 bits a channel, row 0 at the bottom. Game code may write it
// pixel by pixel; the renderer uploads it again whenever version() changes. A picture drawn
// once and never read again may let the renderer free its pixels once they are on the GPU
// (freesPixelsOnUpload): the window's renderer then holds the only copy.
#include <atomic>
#include <cstdint>
#include <functional>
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
  // Coverage: one byte a pixel, read as white with that alpha (glyph atlases): a quarter of the
  // memory of RGBA on the CPU and on the GPU. Its bytes are coverage(); pixels() stays empty.
  enum class Format { Rgba, Coverage };

  Texture() = default;
  Texture(int width, int height) { resize(width, height); }
  Texture(int width, int height, Format format) : format_(format) { resize(width, height); }
  // A copy is a new picture with the same pixels and settings (the renderer uploads it anew).
  Texture(const Texture& o)
      : Asset(o), filter(o.filter), wrap(o.wrap), mipmaps(o.mipmaps), freesPixelsOnUpload(o.freesPixelsOnUpload),
        format_(o.format_), width_(o.width_), height_(o.height_), pixels_(o.pixels_), coverage_(o.coverage_),
        deferred_(o.deferred_) {}
  Texture& operator=(const Texture& o) {
    if (this == &o) return *this;
    Asset::operator=(o);
    filter = o.filter;
    wrap = o.wrap;
    mipmaps = o.mipmaps;
    freesPixelsOnUpload = o.freesPixelsOnUpload;
    format_ = o.format_;
    width_ = o.width_;
    height_ = o.height_;
    pixels_ = o.pixels_;
    coverage_ = o.coverage_;
    deferred_ = o.deferred_;
    ++version_;
    return *this;
  }

  int width() const { return width_; }
  int height() const { return height_; }
  Format format() const { return format_; }
  void resize(int width, int height) {
    width_ = width;
    height_ = height;
    deferred_ = nullptr;  // drawn from now on by whoever resized it
    const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (format_ == Format::Coverage)
      coverage_.assign(n, 0);
    else
      pixels_.assign(n, Color32{});
    ++version_;
  }
  // Transparent black once the pixels are freed (hasPixels false); white with the coverage as
  // alpha in a coverage texture.
  Color32 pixel(int x, int y) const {
    if (!ensurePixels()) return Color32{0, 0, 0, 0};
    if (format_ == Format::Coverage) return Color32{255, 255, 255, coverage_[index(x, y)]};
    return pixels_[index(x, y)];
  }
  // Ignored once the pixels are freed: resize() gives the picture new ones to draw on. A
  // coverage texture keeps the alpha.
  void setPixel(int x, int y, Color32 c) {
    if (!ensurePixels()) return;
    if (format_ == Format::Coverage)
      coverage_[index(x, y)] = c.a;
    else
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
  // A coverage texture's bytes, rows bottom-up like pixels().
  std::vector<uint8_t>& coverage() { return coverage_; }
  const std::vector<uint8_t>& coverage() const { return coverage_; }
  // False once the renderer has freed them after upload (freesPixelsOnUpload).
  bool hasPixels() const { return format_ == Format::Coverage ? !coverage_.empty() : !pixels_.empty(); }
  // A picture made only when first needed (read from its file the first time a screen shows
  // it): its size now, its pixels (width x height, rows bottom-up) from `source` at the first
  // upload or pixel read, and again whenever they are needed after being freed.
  void setDeferredPixels(int width, int height, std::function<std::vector<Color32>()> source) {
    format_ = Format::Rgba;
    width_ = width;
    height_ = height;
    std::vector<Color32>().swap(pixels_);
    deferred_ = std::move(source);
    ++version_;
  }
  // Makes deferred pixels now; whether the texture has its pixels.
  bool ensurePixels() const {
    if (hasPixels() || !deferred_) return hasPixels();
    std::vector<Color32> made = deferred_();
    if (made.size() == static_cast<size_t>(width_) * static_cast<size_t>(height_)) pixels_ = std::move(made);
    return hasPixels();
  }
  // The renderer, once the pixels are on the GPU: frees them if the texture asks for it. The
  // pixels are a cache of what the GPU holds, so this is allowed on a const texture.
  void uploaded() const {
    if (!freesPixelsOnUpload || renderTarget) return;
    std::vector<Color32>().swap(pixels_);
    std::vector<uint8_t>().swap(coverage_);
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
  // the texture then, unless its pixels are deferred (they are made again when needed).
  bool freesPixelsOnUpload = false;

  // Set by the renderer for textures it renders into (mirror cameras); CPU pixels are unused.
  bool renderTarget = false;

 private:
  size_t index(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
  }
  Format format_ = Format::Rgba;
  int width_ = 0, height_ = 0;
  mutable std::vector<Color32> pixels_;
  mutable std::vector<uint8_t> coverage_;
  std::function<std::vector<Color32>()> deferred_;
  uint64_t version_ = 1;
  uint64_t uid_ = nextUid();
  std::shared_ptr<void> life_ = std::make_shared<char>(0);
  static uint64_t nextUid() {
    static std::atomic<uint64_t> next{1};
    return next++;
  }
};

}  // namespace engine
