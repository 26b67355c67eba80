#pragma once
// A folder of its own in the temporary directory for as long as it lives: made fresh (a unique
// name that starts with the given label, so parallel test processes never share one) and
// removed with everything in it when it goes.
#include <filesystem>
#include <string>

namespace test_support {

class TempFolder {
 public:
  // `label` starts the folder's name; anything but letters, digits, '-' and '_' becomes '_'
  // (a parameterised test's name carries a '/').
  explicit TempFolder(const std::string& label);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  operator const std::filesystem::path&() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace test_support
