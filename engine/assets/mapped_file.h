#pragma once
// A read-only file mapped into memory: only the pages that are read become resident, where a
// file read into a buffer is resident whole (a font's tables are read a few glyphs at a time,
// so a mapped font costs a third of its file). The file must not be shortened while mapped;
// the game's own asset files are not. On a phone, assets stored uncompressed map the same way.
#include <cstddef>
#include <filesystem>
#include <memory>

namespace engine {

class MappedFile {
 public:
  // Null when the file cannot be opened or mapped, or is empty.
  static std::unique_ptr<MappedFile> open(const std::filesystem::path& path);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  const unsigned char* data() const { return static_cast<const unsigned char*>(data_); }
  size_t size() const { return size_; }

 private:
  MappedFile(void* data, size_t size) : data_(data), size_(size) {}
  void* data_;
  size_t size_;
};

}  // namespace engine
