/*
 * Opens a path without blocking, keeps the descriptor only when it proves to be a regular file,
 * and reads such a file whole. The reader builds on the opener, and both report failure through
 * whyNot. A descriptor handed back by openRegularFile() belongs to the caller, who must close it.
 */
#include "engine/assets/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

int openRegularFile(const std::filesystem::path& path, int flags, std::string& whyNot, int mode) {
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, mode);
  if (fd < 0) {
    // ENXIO: a pipe with no reader, opened to write without waiting.
    whyNot = errno == ENOENT   ? "the file is missing"
             : errno == ENXIO  ? "is not a regular file (a pipe, socket or device)"
                               : std::string("cannot be opened: ") + std::strerror(errno);
    return -1;
  }
  struct stat st {};
  // Checks the open descriptor, not the path, so the answer holds even if the path is replaced
  // meanwhile.
  if (::fstat(fd, &st) != 0) {
    whyNot = std::string("cannot be read: ") + std::strerror(errno);
  } else if (S_ISDIR(st.st_mode)) {
    whyNot = "is a folder, not a file";
  } else if (!S_ISREG(st.st_mode)) {
    whyNot = "is not a regular file (a pipe, socket or device)";
  } else {
    return fd;
  }
  ::close(fd);
  return -1;
}

std::optional<std::string> readRegularFile(const std::filesystem::path& path, std::string& whyNot, size_t maxBytes) {
  const int fd = openRegularFile(path, O_RDONLY, whyNot);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  std::optional<std::string> text;
  if (::fstat(fd, &st) != 0) {
    whyNot = std::string("cannot be read: ") + std::strerror(errno);
  } else if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    whyNot = "is too large (" + std::to_string(st.st_size) + " bytes; at most " + std::to_string(maxBytes) + ")";
  } else {
    // The size is fixed here. An empty file skips the loop and yields an empty string, not
    // nullopt.
    std::string data(static_cast<size_t>(st.st_size), '\0');
    size_t got = 0;
    // Cleared so that an early end of file, say after 60 of 100 bytes, is not blamed on an error
    // left from before.
    errno = 0;
    while (got < data.size()) {
      ssize_t n = ::read(fd, data.data() + got, data.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      // A read may return less than asked for, so the next one continues behind it.
      got += static_cast<size_t>(n);
    }
    if (got == data.size()) {
      text = std::move(data);
    } else {
      whyNot = std::string("cannot be read: ") + (errno ? std::strerror(errno) : "it changed while being read");
    }
  }
  ::close(fd);
  return text;
}

}  // namespace engine
