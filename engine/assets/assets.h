#pragma once
// Assets loaded by name from the application's asset folder. A name has no extension
// ("sounds/ButtonClick"); the loaders registered for each kind try their extensions in turn.
// Loading never throws: a missing or unreadable asset is null.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Base of every loaded asset (audio clips, textures, text, fonts).
class Asset {
 public:
  virtual ~Asset() = default;
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }

 private:
  std::string name_;
};

// A text file: configuration sheets, scripts, layouts.
class TextAsset : public Asset {
 public:
  explicit TextAsset(std::string text) : text_(std::move(text)) {}
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

class Assets {
 public:
  // A loader turns a file into an asset, or null when the file is not of its kind.
  using Loader = std::function<std::shared_ptr<Asset>(const std::filesystem::path&)>;

  // The folder assets are read from; found at start-up (see findRoot), overridable.
  static const std::filesystem::path& root();
  static void setRoot(std::filesystem::path root);
  // assets/ next to the executable, above it, or in the working folder.
  static std::optional<std::filesystem::path> findRoot(const std::filesystem::path& exeDir);

  // Registers a loader for files ending in one of the extensions (".wav", ".png", ...).
  static void addLoader(std::vector<std::string> extensions, Loader loader);

  // Loads the asset of that name: the first registered extension whose file exists and loads.
  // Text files (.json, .txt) always load as TextAsset.
  static std::shared_ptr<Asset> load(std::string_view name);
  template <class T>
  static std::shared_ptr<T> loadAs(std::string_view name) {
    return std::dynamic_pointer_cast<T>(load(name));
  }
  // Whole file as text, by name with its extension ("sheets/cars.json"). Only a regular file is
  // read (a folder, a pipe or a device is not, and never blocks the caller), up to maxBytes; on
  // failure `whyNot` says what the file is or why it could not be read.
  static std::optional<std::string> readText(std::string_view fileName);
  static std::optional<std::string> readText(std::string_view fileName, std::string& whyNot,
                                             size_t maxBytes = 64u << 20);
  static std::filesystem::path pathOf(std::string_view fileName) { return root() / std::string(fileName); }
};

}  // namespace engine
