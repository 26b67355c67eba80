/*
 * Rasterises the glyphs of TrueType fonts on demand and packs them into atlas pages. The factories
 * move the file's bytes into the font, let stb_truetype parse them in place and enter the font in
 * a list of live fonts. Measuring reads the font tables without touching the atlas, while glyph()
 * looks in its cache and on a miss asks place() for room, draws the coverage there and stores the
 * result. Past a soft page limit the atlas is marked overfull, and trimAtlas() empties it between
 * frames, when no draw list still points at its pages.
 */
#include "engine/ui/font.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/core/log.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {
// Pages are small (a race's text fits on one or two) and added as needed, up to the same
// area as six large ones.
constexpr int kMaxPages = 24;   // an atlas this full is emptied between frames
constexpr int kHardPages = 48;  // never more than this, even inside one frame
// One free texel to the left of and below a glyph, so that linear filtering at its edge does not
// pick up a neighbour's coverage.
constexpr int kPadding = 1;
}  // namespace

namespace {
// Weak references, so the list does not keep a font alive; trimAllAtlases() walks it.
std::vector<std::weak_ptr<Font>>& liveFonts() {
  static std::vector<std::weak_ptr<Font>> f;
  return f;
}
}  // namespace

// Keeps the stb_truetype type out of the header. The info points into the font's bytes rather than
// copying them, so they must outlive it and stay where they are.
struct Font::Impl {
  stbtt_fontinfo info{};
};

// Defined here because the unique_ptr needs the complete Impl to destroy it.
Font::~Font() = default;

// Offset 0 is the start of a plain font file; in a collection the first font is taken. Entries of
// dead fonts are swept out on each successful load, which keeps the live list from growing without
// end.
bool Font::init(const unsigned char* bytes) {
  impl_ = std::make_unique<Impl>();
  int offset = stbtt_GetFontOffsetForIndex(bytes, 0);
  if (offset < 0 || !stbtt_InitFont(&impl_->info, bytes, offset)) return false;
  auto& live = liveFonts();
  live.erase(std::remove_if(live.begin(), live.end(), [](auto& w) { return w.expired(); }), live.end());
  return true;
}

std::shared_ptr<Font> Font::fromMemory(std::vector<unsigned char> data) {
  if (data.empty()) return nullptr;
  std::shared_ptr<Font> f(new Font());
  // Moved into the font before init(), since the parsed info keeps pointers into this very buffer.
  f->data_ = std::move(data);
  if (!f->init(f->data_.data())) return nullptr;
  liveFonts().push_back(f);
  return f;
}

std::shared_ptr<Font> Font::fromMapped(std::unique_ptr<MappedFile> file) {
  if (!file) return nullptr;
  std::shared_ptr<Font> f(new Font());
  f->mapped_ = std::move(file);
  if (!f->init(f->mapped_->data())) return nullptr;
  liveFonts().push_back(f);
  return f;
}

std::shared_ptr<Font> Font::fromFile(const std::filesystem::path& path) {
  // A folder opens as a stream whose size reads as huge: only files are fonts.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
  // Mapped where the file can be; read whole where it cannot.
  if (auto mapped = MappedFile::open(path)) {
    auto f = fromMapped(std::move(mapped));
    if (!f) log::warn("not a font: " + path.string());
    return f;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  // Read at its size: a vector grown byte by byte would hold up to twice the file.
  in.seekg(0, std::ios::end);
  // A failed tellg gives -1, which becomes an empty buffer; fromMemory() then returns null and the
  // warning below is logged.
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  std::vector<unsigned char> data(static_cast<size_t>(std::max<std::streamoff>(size, 0)));
  if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()))) data.clear();
  auto f = fromMemory(std::move(data));
  if (!f) log::warn("not a font: " + path.string());
  return f;
}

void Font::registerLoader() {
  static bool done = false;
  if (done) return;
  done = true;
  Assets::addLoader({".ttf"}, [](const std::filesystem::path& p) -> std::shared_ptr<Asset> { return fromFile(p); });
}

// The tried flag is set before loading, so a missing font is looked up and warned about once, and
// later calls return null at once. A font that loads is held here for the rest of the program.
std::shared_ptr<Font> Font::defaultFont(bool bold) {
  static std::shared_ptr<Font> cached[2];
  static bool tried[2] = {false, false};
  int i = bold ? 1 : 0;
  if (!tried[i]) {
    tried[i] = true;
    registerLoader();
    cached[i] = Assets::loadAs<Font>(bold ? "fonts/DejaVuSans-Bold" : "fonts/DejaVuSans");
    if (!cached[i]) log::warn(std::string("the UI font is missing: fonts/") + (bold ? "DejaVuSans-Bold" : "DejaVuSans") + ".ttf");
  }
  return cached[i];
}

// Remembers the answer for missing characters too: index 0 is the font's missing-glyph box, which
// hasGlyph() tests for.
int Font::glyphIndex(uint32_t cp) const {
  auto it = glyphIndex_.find(cp);
  if (it != glyphIndex_.end()) return it->second;
  int g = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp));
  glyphIndex_.emplace(cp, g);
  return g;
}

bool Font::hasGlyph(uint32_t cp) const { return glyphIndex(cp) != 0; }

Font::Metrics Font::metrics(int px) const {
  int a = 0, d = 0, g = 0;
  stbtt_GetFontVMetrics(&impl_->info, &a, &d, &g);
  // Scales by the em square, not by ascent plus descent: with 2048 units to the em, 16 pixels
  // gives 1/128, so 1024 units become 8 pixels.
  float s = stbtt_ScaleForMappingEmToPixels(&impl_->info, static_cast<float>(px));
  return {a * s, d * s, g * s};
}

float Font::advance(uint32_t cp, int px) const {
  int adv = 0, lsb = 0;
  stbtt_GetGlyphHMetrics(&impl_->info, glyphIndex(cp), &adv, &lsb);
  return adv * stbtt_ScaleForMappingEmToPixels(&impl_->info, static_cast<float>(px));
}

float Font::kerning(uint32_t l, uint32_t r, int px) const {
  int k = stbtt_GetGlyphKernAdvance(&impl_->info, glyphIndex(l), glyphIndex(r));
  return k == 0 ? 0.0f : k * stbtt_ScaleForMappingEmToPixels(&impl_->info, static_cast<float>(px));
}

const Texture* Font::page(int index) const {
  return index >= 0 && index < static_cast<int>(pages_.size()) ? pages_[static_cast<size_t>(index)].get() : nullptr;
}

void Font::trimAllAtlases() {
  for (auto& w : liveFonts())
    if (auto f = w.lock()) f->trimAtlas();
}

void Font::trimAtlas() {
  // Glyphs hold page indices, so cache and pages must go together. Glyph references and page
  // pointers taken earlier dangle afterwards; the new generation tells layouts to start again.
  if (!overfull_) return;
  overfull_ = false;
  glyphs_.clear();
  pages_.clear();
  shelfX_ = shelfY_ = shelfH_ = 0;
  ++generation_;
}

// Fills shelves from left to right, each as tall as its tallest glyph. After a 10 by 12 glyph at
// (1, 1) the next one starts at x = 12, and the shelf above it starts 13 texels up. Returns false
// when the glyph is too big for a page or the hard limit is reached.
bool Font::place(int w, int h, int& x, int& y, int& page) {
  if (w + kPadding > kPageSize || h + kPadding > kPageSize) return false;
  auto newPage = [&] {
    // One byte a texel: a glyph is white with its coverage as alpha.
    auto t = std::make_unique<Texture>(kPageSize, kPageSize, Texture::Format::Coverage);
    t->filter = Texture::Filter::Linear;
    t->wrap = Texture::Wrap::Clamp;
    t->mipmaps = false;
    t->setName("font atlas");
    pages_.push_back(std::move(t));
    shelfX_ = shelfY_ = shelfH_ = 0;
  };
  if (pages_.empty()) newPage();
  if (shelfX_ + w + kPadding > kPageSize) {  // next shelf
    shelfY_ += shelfH_;
    shelfX_ = 0;
    shelfH_ = 0;
  }
  if (shelfY_ + h + kPadding > kPageSize) {
    if (static_cast<int>(pages_.size()) >= kHardPages) return false;
    // Page 25 is still made, so that text already laid out this frame stays valid; the flag has
    // the atlas emptied later.
    if (static_cast<int>(pages_.size()) >= kMaxPages) overfull_ = true;
    newPage();
  }
  x = shelfX_ + kPadding;
  y = shelfY_ + kPadding;
  page = static_cast<int>(pages_.size()) - 1;
  shelfX_ += w + kPadding;
  shelfH_ = std::max(shelfH_, h + kPadding);
  return true;
}

const Font::Glyph& Font::glyph(uint32_t cp, int px) {
  px = std::max(1, px);
  // Pixel size in the upper half, codepoint in the lower, so one character at two sizes is two
  // entries.
  uint64_t key = (static_cast<uint64_t>(px) << 32) | cp;
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;

  Glyph g;
  int gi = glyphIndex(cp);
  float s = stbtt_ScaleForMappingEmToPixels(&impl_->info, static_cast<float>(px));
  int adv = 0, lsb = 0;
  stbtt_GetGlyphHMetrics(&impl_->info, gi, &adv, &lsb);
  g.advance = adv * s;
  int ix0 = 0, iy0 = 0, ix1 = 0, iy1 = 0;
  stbtt_GetGlyphBitmapBox(&impl_->info, gi, s, s, &ix0, &iy0, &ix1, &iy1);
  int w = ix1 - ix0, h = iy1 - iy0;
  int x = 0, y = 0, page = -1;
  // place() comes last because it claims the space. If it fails, the glyph keeps its advance and
  // page -1, and is cached like a space until the atlas is emptied.
  if (w > 0 && h > 0 && !stbtt_IsGlyphEmpty(&impl_->info, gi) && place(w, h, x, y, page)) {
    std::vector<unsigned char> bmp(static_cast<size_t>(w) * static_cast<size_t>(h));
    stbtt_MakeGlyphBitmap(&impl_->info, bmp.data(), w, h, w, s, s, gi);
    Texture& t = *pages_[static_cast<size_t>(page)];
    auto& pix = t.coverage();
    // The bitmap's rows run top-down; the texture's bottom-up.
    for (int r = 0; r < h; ++r)
      std::copy_n(&bmp[static_cast<size_t>(r) * static_cast<size_t>(w)], w,
                  &pix[static_cast<size_t>(y + h - 1 - r) * kPageSize + static_cast<size_t>(x)]);
    t.markChanged();
    g.page = page;
    g.x0 = ix0;
    // The box has y down: from -12 to 3 it is 15 rows high and its bottom lies 3 pixels below the
    // baseline, so y0 = -3.
    g.y0 = -iy1;
    g.w = w;
    g.h = h;
    const float inv = 1.0f / kPageSize;
    g.uv0 = Vec2(x * inv, y * inv);
    g.uv1 = Vec2((x + w) * inv, (y + h) * inv);
  }
  // References to map elements survive a rehash, so glyphs handed out earlier stay valid as more
  // are added.
  return glyphs_.emplace(key, g).first->second;
}

}  // namespace engine
