/*
 * Finds asset files by name under one root folder and turns them into assets. The root and the
 * loader table live in one process-wide registry, which load() reads afresh on each call, so both
 * must be set up before the loads that rely on them. Nothing is cached: loading a name twice
 * builds two assets.
 */
#include "engine/assets/assets.h"

#include "engine/assets/regular_file.h"

namespace engine {

namespace {
struct Registry {
  std::filesystem::path root = "assets";
  std::vector<std::pair<std::string, Assets::Loader>> loaders;
};
Registry& reg() {
  static Registry r;
  return r;
}
}  // namespace

const std::filesystem::path& Assets::root() { return reg().root; }
void Assets::setRoot(std::filesystem::path root) { reg().root = std::move(root); }

std::optional<std::filesystem::path> Assets::findRoot(const std::filesystem::path& exeDir) {
  std::error_code ec;
  for (const auto& candidate : {exeDir / "assets", exeDir / ".." / "assets", std::filesystem::current_path(ec) / "assets"}) {
    if (std::filesystem::is_directory(candidate, ec)) return std::filesystem::weakly_canonical(candidate, ec);
  }
  return std::nullopt;
}

void Assets::addLoader(std::vector<std::string> extensions, Loader loader) {
  // One entry per extension, kept in registration order, which is the order load() tries them in.
  for (auto& e : extensions) reg().loaders.emplace_back(e, loader);
}

std::optional<std::string> Assets::readText(std::string_view fileName) {
  std::string whyNot;
  return readText(fileName, whyNot);
}

std::optional<std::string> Assets::readText(std::string_view fileName, std::string& whyNot, size_t maxBytes) {
  return readRegularFile(pathOf(fileName), whyNot, maxBytes);
}

std::shared_ptr<Asset> Assets::load(std::string_view name) {
  if (name.empty()) return nullptr;
  std::error_code ec;
  for (auto& [ext, loader] : reg().loaders) {
    // The extension is appended, not substituted, so a name with a dot keeps it: "a.b" with ".png"
    // looks for "a.b.png".
    auto path = root() / (std::string(name) + ext);
    if (!std::filesystem::is_regular_file(path, ec)) continue;
    // A null from the loader is not final; later entries and then the text extensions still get
    // their turn.
    if (auto asset = loader(path)) {
      asset->setName(std::string(name));
      return asset;
    }
  }
  for (const char* ext : {".json", ".txt"}) {
    std::string file = std::string(name) + ext;
    if (auto text = readText(file)) {
      auto asset = std::make_shared<TextAsset>(std::move(*text));
      asset->setName(std::string(name));
      return asset;
    }
  }
  return nullptr;
}

}  // namespace engine
