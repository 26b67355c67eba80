/*
 * Saves and reloads program binaries as files in one process-wide folder. Driver and sources are
 * hashed into a key that gives both the file name and a check value stored inside. load() treats
 * whatever does not match as a miss, so a caller only has to handle an empty result. The field
 * order written by store() and read by load() must stay the same.
 */
#include "engine/render/program_cache.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>

namespace engine {

namespace {

std::filesystem::path& folderPath() {
  static std::filesystem::path folder;
  return folder;
}

constexpr char kMagic[8] = {'G', 'L', 'P', 'R', 'O', 'G', '0', '1'};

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
  std::ifstream in(fileOf(key), std::ios::binary);
  if (!in) return std::nullopt;
  char magic[sizeof kMagic];
  uint64_t check = 0, size = 0;
  Binary binary;
  if (!in.read(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof magic) != 0) return std::nullopt;
  if (!in.read(reinterpret_cast<char*>(&check), sizeof check) || check != key.check) return std::nullopt;
  if (!in.read(reinterpret_cast<char*>(&binary.format), sizeof binary.format)) return std::nullopt;
  // The size is bounded to 64 MiB before the resize, so a damaged file cannot ask for a huge
  // allocation.
  if (!in.read(reinterpret_cast<char*>(&size), sizeof size) || size == 0 || size > (64u << 20)) return std::nullopt;
  binary.bytes.resize(static_cast<size_t>(size));
  if (!in.read(binary.bytes.data(), static_cast<std::streamsize>(size))) return std::nullopt;
  if (in.peek() != std::char_traits<char>::eof()) return std::nullopt;  // longer than it says
  return binary;
}

bool ProgramCache::store(const std::string& driver, const std::string& vertex, const std::string& fragment,
                         const Binary& binary) {
  if (folderPath().empty() || binary.bytes.empty()) return false;
  std::error_code ec;
  // An error here is not looked at: if the folder is missing, opening the temporary file fails and
  // store() returns false below.
  std::filesystem::create_directories(folderPath(), ec);
  const Key key = keyOf(driver, vertex, fragment);
  const std::filesystem::path file = fileOf(key);
  std::filesystem::path temporary = file;
  // The process id keeps two running copies from writing the same temporary file. It sits beside
  // the entry, so the rename stays within one folder.
  temporary += "." + std::to_string(::getpid()) + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    const uint64_t size = binary.bytes.size();
    out.write(kMagic, sizeof kMagic);
    out.write(reinterpret_cast<const char*>(&key.check), sizeof key.check);
    out.write(reinterpret_cast<const char*>(&binary.format), sizeof binary.format);
    out.write(reinterpret_cast<const char*>(&size), sizeof size);
    out.write(binary.bytes.data(), static_cast<std::streamsize>(size));
    // Closing flushes the buffer, so a write that fails only then, as on a full disk, still shows
    // in the check below.
    out.close();
    if (!out) {
      std::filesystem::remove(temporary, ec);
      return false;
    }
  }
  std::filesystem::rename(temporary, file, ec);
  const bool stored = !ec;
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
