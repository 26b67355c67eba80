#pragma once
// Linked shader programs kept between runs as the GL driver's own binaries (program binaries:
// GL 4.1 and ES 3.0). A program found here is loaded without compiling its GLSL, which spares
// the driver its compiler: on llvmpipe the compiler's built-in functions alone are 6.5 MB of
// heap, made at the first compile and kept, and each compile costs milliseconds. An entry is
// keyed by the driver (vendor, renderer, version) and both sources, and carries a second hash
// of the same key; a binary the driver refuses is compiled again and replaced. Entries are
// written whole to a temporary file and renamed, so a crash or another copy of the game never
// leaves half a binary under an entry's name. With no folder set, nothing is cached.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class ProgramCache {
 public:
  struct Binary {
    uint32_t format = 0;
    std::vector<char> bytes;
  };

  // Where the entries live (created when the first is stored); empty: no cache.
  static void setFolder(std::filesystem::path folder);
  static const std::filesystem::path& folder();

  // The entry for this driver and these sources, if one was stored and reads whole.
  static std::optional<Binary> load(const std::string& driver, const std::string& vertex, const std::string& fragment);
  // Stores (or replaces) the entry; false when it cannot be written (the game runs on).
  static bool store(const std::string& driver, const std::string& vertex, const std::string& fragment,
                    const Binary& binary);
  // Forgets an entry the driver refused.
  static void drop(const std::string& driver, const std::string& vertex, const std::string& fragment);
};

}  // namespace engine
