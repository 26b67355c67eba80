#pragma once
// A TrueType font and the atlas of its glyphs. Glyphs are rasterised with stb_truetype at the
// pixel size they are drawn at (so text stays sharp whatever the window size) into atlas pages
// that are one-byte coverage textures (white, with the coverage as alpha).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/assets/mapped_file.h"
#include "engine/render/texture.h"

namespace engine {

class Font : public Asset {
 public:
  // Pixel metrics at a size (y up: ascent above the baseline, descent below it, negative).
  struct Metrics {
    float ascent = 0, descent = 0, lineGap = 0;
    float lineHeight() const { return ascent - descent + lineGap; }
  };
  // A rasterised glyph: its bitmap relative to the pen on the baseline (pixels, y up), and
  // where it sits in the atlas.
  struct Glyph {
    int page = -1;  // -1: nothing to draw (a space)
    int x0 = 0, y0 = 0, w = 0, h = 0;
    Vec2 uv0{0}, uv1{0};
    float advance = 0;
  };

  ~Font() override;
  // Null when the file is missing or is not a font.
  static std::shared_ptr<Font> fromFile(const std::filesystem::path& path);
  static std::shared_ptr<Font> fromMemory(std::vector<unsigned char> data);
  // Over a mapped font file (see MappedFile); null when it is not a font.
  static std::shared_ptr<Font> fromMapped(std::unique_ptr<MappedFile> file);
  // The shipped fonts ("fonts/DejaVuSans", "fonts/DejaVuSans-Bold"), loaded once.
  static std::shared_ptr<Font> defaultFont(bool bold = false);
  // Lets Assets::load read ".ttf" files as fonts.
  static void registerLoader();

  Metrics metrics(int pixelSize) const;
  float advance(uint32_t codepoint, int pixelSize) const;
  float kerning(uint32_t left, uint32_t right, int pixelSize) const;
  bool hasGlyph(uint32_t codepoint) const;
  // Rasterises on first use. The pointer stays valid until the atlas is cleared.
  const Glyph& glyph(uint32_t codepoint, int pixelSize);

  const Texture* page(int index) const;
  int pageCount() const { return static_cast<int>(pages_.size()); }
  static constexpr int kPageSize = 512;  // a race's few text sizes fit on one or two pages
  // Bumped when the atlas is emptied; layouts made before then must be redone.
  uint64_t generation() const { return generation_; }
  // Empties an overfull atlas. Call only between frames' draw lists (the overlay does).
  void trimAtlas();
  // trimAtlas on every font alive.
  static void trimAllAtlases();

 private:
  Font() = default;
  struct Impl;
  // Reads the font in bytes (kept alive by the font); false when they are not a font.
  bool init(const unsigned char* bytes);
  int glyphIndex(uint32_t codepoint) const;
  bool place(int w, int h, int& x, int& y, int& page);

  // The font file's bytes: mapped from the file, or held (a font made from memory).
  std::unique_ptr<MappedFile> mapped_;
  std::vector<unsigned char> data_;
  std::unique_ptr<Impl> impl_;
  mutable std::unordered_map<uint32_t, int> glyphIndex_;
  std::unordered_map<uint64_t, Glyph> glyphs_;
  std::vector<std::unique_ptr<Texture>> pages_;
  // Shelf packing on the last page.
  int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
  uint64_t generation_ = 1;
  bool overfull_ = false;
};

}  // namespace engine
