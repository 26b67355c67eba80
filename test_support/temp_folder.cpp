/*
 * Creates a uniquely named folder under the system's temporary directory on construction and
 * deletes it, contents included, on destruction.
 */
#include "test_support/temp_folder.h"

#include <stdlib.h>

#include <cctype>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace test_support {

TempFolder::TempFolder(const std::string& label) {
  std::string name;
  for (char c : label) name += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ? c : '_';
  std::string pattern = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
  // mkdtemp overwrites the six X's in place, so it needs a writable, null-terminated copy.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!::mkdtemp(buffer.data())) throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
  path_ = buffer.data();
}

TempFolder::~TempFolder() {
  // With an error code, a failed removal is ignored instead of throwing from a destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace test_support
