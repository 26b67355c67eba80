#pragma once
// Opening and reading files that must be regular files, without ever waiting: a pipe, a socket
// or a device under a file's name (a FIFO in a cache folder, /dev/zero given as a file) would
// otherwise hold the caller in open() or feed it without end. The path is opened without
// blocking, then checked; only a regular file is kept.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// A descriptor of the regular file at `path` opened with open()'s `flags` (and `mode` when it
// is created), or -1 with `whyNot` saying what the path is or why it could not be opened.
int openRegularFile(const std::filesystem::path& path, int flags, std::string& whyNot, int mode = 0644);

// The whole regular file at `path`, up to maxBytes; on failure `whyNot` says why not.
std::optional<std::string> readRegularFile(const std::filesystem::path& path, std::string& whyNot, size_t maxBytes);

}  // namespace engine
