/*
 * Turns asset names into files under one root folder and reads them. The root and the loaders live
 * in a single registry that the static methods share. load() tries the loaders in the order they
 * were added, then falls back to plain text through readText(), which gives a reason when it
 * fails.
 */
#include "engine/assets/assets.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {
struct Registry {
  std::filesystem::path root = "assets";
  std::vector<std::pair<std::string, Assets::Loader>> loaders;
};
// Built on the first call, so a loader may be added during static initialisation, as
// audio_source.cpp does.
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
  // One entry per extension, and entry order is priority: after {".ogg", ".wav"}, a name with both
  // files yields the .ogg if it loads.
  for (auto& e : extensions) reg().loaders.emplace_back(e, loader);
}

std::optional<std::string> Assets::readText(std::string_view fileName) {
  std::string whyNot;
  return readText(fileName, whyNot);
}

std::optional<std::string> Assets::readText(std::string_view fileName, std::string& whyNot, size_t maxBytes) {
  const std::filesystem::path path = pathOf(fileName);
  // Opened without waiting, so a pipe with no writer cannot hold the caller; then checked.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    whyNot = errno == ENOENT ? "the file is missing" : std::string("cannot be opened: ") + std::strerror(errno);
    return std::nullopt;
  }
  struct stat st {};
  std::optional<std::string> text;
  // Asks about the open descriptor, not the path, so the file checked is the file read.
  if (::fstat(fd, &st) != 0) {
    whyNot = std::string("cannot be read: ") + std::strerror(errno);
  } else if (S_ISDIR(st.st_mode)) {
    whyNot = "is a folder, not a file";
  } else if (!S_ISREG(st.st_mode)) {
    whyNot = "is not a regular file (a pipe, socket or device)";
  } else if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    whyNot = "is too large (" + std::to_string(st.st_size) + " bytes; at most " + std::to_string(maxBytes) + ")";
  } else {
    // An empty file skips the loop and gives an empty string, which counts as success, not
    // nullopt.
    std::string data(static_cast<size_t>(st.st_size), '\0');
    size_t got = 0;
    errno = 0;
    while (got < data.size()) {
      ssize_t n = ::read(fd, data.data() + got, data.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    // A file that shrank ends early and fails here; one that grew is cut at the size fstat gave.
    if (got == data.size()) {
      text = std::move(data);
    } else {
      whyNot = std::string("cannot be read: ") + (errno ? std::strerror(errno) : "it changed while being read");
    }
  }
  ::close(fd);
  return text;
}

std::shared_ptr<Asset> Assets::load(std::string_view name) {
  if (name.empty()) return nullptr;
  std::error_code ec;
  for (auto& [ext, loader] : reg().loaders) {
    auto path = root() / (std::string(name) + ext);
    if (!std::filesystem::is_regular_file(path, ec)) continue;
    // A null from the loader is not final: the next extension still gets its turn.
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
