#pragma once
// Where a desktop app keeps its files for the user, after the XDG base directories: its data
// (what must be kept: the profile) and its cache (what may go at any time: shader binaries).
// The app names its own folder; the engine knows no app.
#include <filesystem>
#include <string_view>

namespace engine {

// $XDG_DATA_HOME/APP, else ~/.local/share/APP, else APP-data in the working folder. An XDG
// variable holding a relative path counts as unset.
std::filesystem::path userDataFolder(std::string_view app);
// $XDG_CACHE_HOME/APP, else ~/.cache/APP; empty (nothing cached) without a home.
std::filesystem::path userCacheFolder(std::string_view app);

}  // namespace engine
