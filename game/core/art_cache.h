#pragma once
// The art the game makes in code (meshes, pictures, sprites, materials, and the sets built from
// them: a map's scenery, a car's body), kept by name: made on the first request and handed out,
// shared, after that. Each of the game's scenes starts by telling the cache, which then lets go
// of what neither of the two scenes before it asked for: the garage between two races keeps the
// race's art and the race the garage's, while a map raced two scenes ago is freed. Everything is
// handed out by shared pointer, so an object still showing something the cache let go keeps it
// alive; the next request makes a fresh one.
//
// Some pictures are kept only while something shows them (map pictures read from files).
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>

namespace game {

class ArtCache {
 public:
  // The game's one cache.
  static ArtCache& shared();

  ArtCache() = default;
  ArtCache(const ArtCache&) = delete;
  ArtCache& operator=(const ArtCache&) = delete;

  // What is kept under `name`, made by `make` (returning std::shared_ptr<T>) when there is none.
  // Asking for a name under another type is a programming error (std::logic_error).
  template <class T, class Make>
  std::shared_ptr<T> get(const std::string& name, Make&& make) {
    return cast<T>(find(name, typeid(T), false, [&] { return std::shared_ptr<const void>(std::shared_ptr<T>(make())); }));
  }
  // The same for a picture kept only while something holds it: once the last holder lets go, the
  // next request makes it again.
  template <class T, class Make>
  std::shared_ptr<T> getWhileShown(const std::string& name, Make&& make) {
    return cast<T>(find(name, typeid(T), true, [&] { return std::shared_ptr<const void>(std::shared_ptr<T>(make())); }));
  }

  // A scene is being built (the old one's objects are gone): lets go of what neither of the two
  // scenes before it asked for.
  void sceneStarted();
  // Lets go of everything (a tool or test that starts over).
  void clear();

  // Whether something is kept (or still shown) under the name.
  bool holds(const std::string& name) const;

  // A name for art that depends on figures: `kind` and each figure's exact bits.
  static std::string name(std::string_view kind, std::initializer_list<float> figures);

 private:
  struct Entry {
    std::shared_ptr<const void> kept;  // null for a picture kept only while shown
    std::weak_ptr<const void> shown;
    const std::type_info* type = nullptr;
    uint64_t lastScene = 0;  // the scene that last asked for it
  };
  std::shared_ptr<const void> find(const std::string& name, const std::type_info& type, bool whileShown,
                                   const std::function<std::shared_ptr<const void>()>& make);
  template <class T>
  static std::shared_ptr<T> cast(std::shared_ptr<const void> p) {
    return std::const_pointer_cast<T>(std::static_pointer_cast<const T>(std::move(p)));
  }

  mutable std::mutex lock_;
  std::unordered_map<std::string, Entry> entries_;
  uint64_t scene_ = 0;
};

}  // namespace game
