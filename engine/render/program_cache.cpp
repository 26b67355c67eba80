#include "engine/render/program_cache.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/assets/regular_file.h"

namespace engine {

namespace {

std::filesystem::path& folderPath() {
  static std::filesystem::path folder;
  return folder;
}

constexpr char kMagic[8] = {'G', 'L', 'P', 'R', 'O', 'G', '0', '1'};
// An entry: the magic, the key's check, the binary's format and size, then the binary.
constexpr size_t kHeaderBytes = sizeof kMagic + sizeof(uint64_t) + sizeof(uint32_t) + sizeof(uint64_t);
constexpr size_t kMaxBinaryBytes = 64u << 20;

// FNV-1a over the key's parts, each ended by a zero byte so that parts cannot run together.
uint64_t hashKey(uint64_t seed, const std::string& driver, const std::string& vertex, const std::string& fragment) {
  uint64_t h = seed;
  for (const std::string* part : {&driver, &vertex, &fragment}) {
    for (unsigned char c : *part) h = (h ^ c) * 1099511628211ull;
    h = (h ^ 0u) * 1099511628211ull;
  }
  return h;
}

// `name` picks the file and `check`, hashed from another seed, is stored in it. Keys that share a
// name but differ in check read as a miss, not as each other's program.
struct Key {
  uint64_t name, check;
};

Key keyOf(const std::string& driver, const std::string& vertex, const std::string& fragment) {
  return {hashKey(14695981039346656037ull, driver, vertex, fragment),
          hashKey(0x9e3779b97f4a7c15ull, driver, vertex, fragment)};
}

std::filesystem::path fileOf(const Key& key) {
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(key.name));
  return folderPath() / name;
}

}  // namespace

void ProgramCache::setFolder(std::filesystem::path folder) { folderPath() = std::move(folder); }
const std::filesystem::path& ProgramCache::folder() { return folderPath(); }

std::optional<ProgramCache::Binary> ProgramCache::load(const std::string& driver, const std::string& vertex,
                                                       const std::string& fragment) {
  if (folderPath().empty()) return std::nullopt;
  const Key key = keyOf(driver, vertex, fragment);
  // Only a regular file: a pipe under an entry's name must not hold the start.
  std::string whyNot;
  const auto file = readRegularFile(fileOf(key), whyNot, kHeaderBytes + kMaxBinaryBytes);
  if (!file || file->size() < kHeaderBytes) return std::nullopt;
  const char* at = file->data();
  uint64_t check = 0, size = 0;
  Binary binary;
  if (std::memcmp(at, kMagic, sizeof kMagic) != 0) return std::nullopt;
  std::memcpy(&check, at + sizeof kMagic, sizeof check);
  std::memcpy(&binary.format, at + sizeof kMagic + sizeof check, sizeof binary.format);
  std::memcpy(&size, at + sizeof kMagic + sizeof check + sizeof binary.format, sizeof size);
  if (check != key.check) return std::nullopt;
  // Exactly as long as it says: a file cut short or longer is not an entry.
  if (size == 0 || size > kMaxBinaryBytes || size != file->size() - kHeaderBytes) return std::nullopt;
  binary.bytes.assign(at + kHeaderBytes, at + file->size());
  return binary;
}

bool ProgramCache::store(const std::string& driver, const std::string& vertex, const std::string& fragment,
                         const Binary& binary) {
  if (folderPath().empty() || binary.bytes.empty() || binary.bytes.size() > kMaxBinaryBytes) return false;
  std::error_code ec;
  std::filesystem::create_directories(folderPath(), ec);
  const Key key = keyOf(driver, vertex, fragment);
  const std::filesystem::path file = fileOf(key);
  std::filesystem::path temporary = file;
  temporary += "." + std::to_string(::getpid()) + ".tmp";
  // A new file of this run's own: whatever had the name (left by a crash, or not a file at all)
  // goes first, and is never opened.
  std::filesystem::remove(temporary, ec);
  std::string whyNot;
  const int fd = openRegularFile(temporary, O_WRONLY | O_CREAT | O_EXCL, whyNot);
  if (fd < 0) return false;
  const uint64_t size = binary.bytes.size();
  std::string entry(kMagic, sizeof kMagic);
  entry.append(reinterpret_cast<const char*>(&key.check), sizeof key.check);
  entry.append(reinterpret_cast<const char*>(&binary.format), sizeof binary.format);
  entry.append(reinterpret_cast<const char*>(&size), sizeof size);
  entry.append(binary.bytes.data(), binary.bytes.size());
  size_t written = 0;
  while (written < entry.size()) {
    const ssize_t n = ::write(fd, entry.data() + written, entry.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  const bool whole = ::close(fd) == 0 && written == entry.size();
  if (whole) std::filesystem::rename(temporary, file, ec);
  const bool stored = whole && !ec;
  if (!stored) std::filesystem::remove(temporary, ec);
  return stored;
}

void ProgramCache::drop(const std::string& driver, const std::string& vertex, const std::string& fragment) {
  if (folderPath().empty()) return;
  std::error_code ec;
  // Removing an entry that does not exist is no error, and other failures end up in `ec` instead
  // of being thrown.
  std::filesystem::remove(fileOf(keyOf(driver, vertex, fragment)), ec);
}

}  // namespace engine
