// Shader programs kept between runs as the driver's binaries: entries round-trip and a damaged
// or foreign entry reads as none; a picture drawn from cached programs is the one drawn from
// compiled ones, and binaries the driver refuses are compiled again.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/render/light.h"
#include "engine/render/program_cache.h"
#include "test_support/temp_folder.h"
#include "tests/render_fixture.h"

namespace render_test {
namespace {

namespace fs = std::filesystem;

class CacheFolder {
 public:
  CacheFolder() { ProgramCache::setFolder(dir_); }
  ~CacheFolder() { ProgramCache::setFolder({}); }
  const fs::path& dir() const { return dir_; }
  std::vector<fs::path> entries() const {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir_, ec)) out.push_back(e.path());
    return out;
  }

 private:
  test_support::TempFolder root_{"highway-program-cache"};
  fs::path dir_ = root_ / "shaders";  // made by the cache itself
};

// Reads the raw bytes, whitespace included; a file that cannot be opened gives an empty vector.
std::vector<char> bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& file, const std::vector<char>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST(ProgramCacheEntries, StoredBinaryLoadsForTheSameDriverAndSourcesOnly) {
  CacheFolder folder;
  // The zero byte in the middle shows that the data is kept by length, not as a C string.
  const ProgramCache::Binary binary{0x8740, {'n', 'i', 'r', '\0', 'x'}};
  ASSERT_TRUE(ProgramCache::store("mesa\n22", "vs", "fs", binary));
  auto back = ProgramCache::load("mesa\n22", "vs", "fs");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->format, binary.format);
  EXPECT_EQ(back->bytes, binary.bytes);
  // Another driver, another version or other sources (also the same text split otherwise).
  EXPECT_FALSE(ProgramCache::load("mesa\n23", "vs", "fs"));
  EXPECT_FALSE(ProgramCache::load("mesa\n22", "vs", "fs2"));
  // Joined, both pairs read "vsfs", so the key has to keep the boundary between the two sources.
  EXPECT_FALSE(ProgramCache::load("mesa\n22", "v", "sfs"));
  EXPECT_EQ(folder.entries().size(), 1u) << "written whole under its name, no temporary left";
  ProgramCache::drop("mesa\n22", "vs", "fs");
  EXPECT_FALSE(ProgramCache::load("mesa\n22", "vs", "fs"));
}

TEST(ProgramCacheEntries, DamagedOrMisplacedEntriesReadAsNone) {
  CacheFolder folder;
  const ProgramCache::Binary binary{7, std::vector<char>(300, 'b')};
  ASSERT_TRUE(ProgramCache::store("d", "v", "f", binary));
  ASSERT_EQ(folder.entries().size(), 1u);
  const fs::path entry = folder.entries().front();
  const std::vector<char> whole = bytesOf(entry);
  struct Case {
    const char* what;
    std::vector<char> bytes;
  };
  std::vector<char> badMagic = whole, longer = whole;
  badMagic[0] ^= 1;
  longer.push_back('x');
  const Case cases[] = {{"cut short", std::vector<char>(whole.begin(), whole.end() - 1)},
                        {"only the header", std::vector<char>(whole.begin(), whole.begin() + 16)},
                        {"empty", {}},
                        {"another kind of file", badMagic},
                        {"longer than it says", longer}};
  for (const Case& c : cases) {
    // Each case replaces the whole file, so damage from one case does not carry over into the
    // next.
    writeBytes(entry, c.bytes);
    EXPECT_FALSE(ProgramCache::load("d", "v", "f")) << c.what;
  }
  // Another program's entry under this one's name (a collision of the names' hash).
  ASSERT_TRUE(ProgramCache::store("d", "v", "other", binary));
  // The list is a snapshot, so renaming does not disturb the loop. The rename replaces whatever is
  // still at the entry's path, leaving an intact file whose sources are "v" and "other".
  for (const auto& e : folder.entries())
    if (e != entry) fs::rename(e, entry);
  EXPECT_FALSE(ProgramCache::load("d", "v", "f"));
}

TEST(ProgramCacheEntries, NoFolderOrAnUnwritableOneCachesNothing) {
  // An empty path means no folder: storing reports false and loading finds nothing.
  ProgramCache::setFolder({});
  EXPECT_FALSE(ProgramCache::store("d", "v", "f", {1, {'x'}}));
  EXPECT_FALSE(ProgramCache::load("d", "v", "f"));
  CacheFolder folder;
  fs::create_directories(folder.dir().parent_path());
  std::ofstream(folder.dir()).close();  // a file where the folder would go
  EXPECT_FALSE(ProgramCache::store("d", "v", "f", {1, {'x'}}));
  EXPECT_FALSE(ProgramCache::load("d", "v", "f"));
  fs::remove(folder.dir());
}

using ProgramCacheFrameTest = RenderFixture;

TEST_P(ProgramCacheFrameTest, CachedProgramsDrawTheSamePictureAndRefusedOnesAreCompiledAgain) {
  CacheFolder folder;
  camera({0, 0, -5});
  RenderSettings::current().ambientLight = Vec3(0.2f);
  world->create("Sun")->add<Light>(Vec3(1), 0.6f);
  shape("Lit", shapes::box({2, 2, 2}), std::make_shared<Material>(ShaderKind::Lit, Vec4(1, 0.5f, 0, 1)), {-1.5f, 0, 0});
  shape("Glass", shapes::box({1, 1, 1}), std::make_shared<Material>(ShaderKind::UnlitTransparent, Vec4(0, 1, 0, 0.5f)),
        {1.5f, 0, 0});
  // Replaces only the window and the renderer; the world and its shapes stay, so each round draws
  // the same scene. The renderer goes first because it was built on the window.
  auto reopen = [&] {
    renderer.reset();
    const WindowConfig config = [&] {
      WindowConfig c;
      c.width = kWidth;
      c.height = kHeight;
      c.vsync = false;
      c.gles = GetParam() == Api::Gles;
      return c;
    }();
    window.reset();
    std::string err;
    window = Window::open(config, &err);
    ASSERT_TRUE(window) << err;
    renderer = std::make_unique<Renderer>(*window);
    ASSERT_TRUE(renderer->ready());
  };

  reopen();  // a renderer made with the cache in place: its own programs are stored too
  frame();
  // Every round compares its second frame, so the pictures are taken at the same point after
  // reopening.
  const Texture compiled = frame();
  const auto stored = folder.entries();
  ASSERT_GE(stored.size(), 3u) << "the sky, the overlay and the surfaces drawn";

  reopen();
  frame();
  const Texture cached = frame();
  EXPECT_EQ(folder.entries().size(), stored.size()) << "nothing compiled anew";
  // Compared byte for byte at four bytes a pixel, with no tolerance.
  EXPECT_EQ(0, std::memcmp(cached.pixels().data(), compiled.pixels().data(), compiled.pixels().size() * 4));

  // Binaries that pass the entry's own checks but not the driver's: flip their last bytes.
  std::vector<std::vector<char>> good;
  for (const auto& entry : stored) {
    std::vector<char> bytes = bytesOf(entry);
    good.push_back(bytes);
    // Inverting changes each of the 16 bytes for certain (0x0F becomes 0xF0) while the file's
    // length stays as it was.
    for (size_t i = bytes.size() - 16; i < bytes.size(); ++i) bytes[i] = static_cast<char>(~bytes[i]);
    writeBytes(entry, bytes);
  }
  reopen();
  frame();
  const Texture recompiled = frame();
  EXPECT_EQ(0, std::memcmp(recompiled.pixels().data(), compiled.pixels().data(), compiled.pixels().size() * 4));
  // Equality with the copies taken before the damage also needs the driver to give the same binary
  // for the same sources each time.
  for (size_t i = 0; i < stored.size(); ++i) EXPECT_EQ(bytesOf(stored[i]), good[i]) << "refused, so rewritten";
  reopen();  // the refused entries were replaced by good ones
  frame();
  const Texture again = frame();
  EXPECT_EQ(0, std::memcmp(again.pixels().data(), compiled.pixels().data(), compiled.pixels().size() * 4));
}

// Each API runs with a CacheFolder of its own, so neither starts from the other's entries.
INSTANTIATE_TEST_SUITE_P(Apis, ProgramCacheFrameTest, ::testing::Values(Api::Desktop, Api::Gles), apiName);

}  // namespace
}  // namespace render_test
