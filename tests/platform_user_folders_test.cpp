// The user's data and cache folders follow the XDG base directories (absolute paths only), then
// the home folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/platform/user_folders.h"

namespace {

// Sets (or unsets, with nullopt) an environment variable for one test and puts it back after.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ~ScopedVariable() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

struct FolderCase {
  std::optional<std::string> xdgData, xdgCache, home;
  std::string data, cache;  // cache "" means no cache folder
};

TEST(UserFolders, FollowXdgThenHome) {
  const FolderCase cases[] = {
      {"/x/data", "/x/cache", "/home/p", "/x/data/app", "/x/cache/app"},
      {std::nullopt, std::nullopt, "/home/p", "/home/p/.local/share/app", "/home/p/.cache/app"},
      {"", "", "/home/p", "/home/p/.local/share/app", "/home/p/.cache/app"},  // empty is unset
      {"/x/data", std::nullopt, std::nullopt, "/x/data/app", ""},
      // A relative path in an XDG variable is invalid and ignored.
      {"data", "./cache", "/home/p", "/home/p/.local/share/app", "/home/p/.cache/app"},
  };
  for (const FolderCase& c : cases) {
    ScopedVariable data("XDG_DATA_HOME", c.xdgData), cache("XDG_CACHE_HOME", c.xdgCache), home("HOME", c.home);
    EXPECT_EQ(engine::userDataFolder("app").string(), c.data);
    EXPECT_EQ(engine::userCacheFolder("app").string(), c.cache);
  }
}

TEST(UserFolders, WithoutAHomeTheDataStaysInTheWorkingFolder) {
  ScopedVariable data("XDG_DATA_HOME", std::nullopt), home("HOME", std::nullopt);
  EXPECT_EQ(engine::userDataFolder("app").filename().string(), "app-data");
}

}  // namespace
