#pragma once
// The cache of assets loaded by name from the application's resources. A name that failed
// to load is remembered as missing, so it is not tried again.
#include <map>
#include <memory>
#include <string>

#include "engine/assets/assets.h"

namespace game {

class ResManager {
 public:
  struct PrefabToLoad {
    std::shared_ptr<engine::Asset> Prefab;  // null when the load failed
    std::string PrefabName;
  };

  static ResManager* Instance;

  ResManager();
  ~ResManager();
  ResManager(const ResManager&) = delete;
  ResManager& operator=(const ResManager&) = delete;
  // The cached asset of that name, loaded on first request; null for an empty name or a
  // missing asset. Callers cast to the kind they expect and treat anything else as missing.
  std::shared_ptr<engine::Asset> LoadPrefab(const std::string& prefabName);
  template <class T>
  std::shared_ptr<T> LoadPrefabAs(const std::string& prefabName) {
    return std::dynamic_pointer_cast<T>(LoadPrefab(prefabName));
  }
  void UnLoadPrefab(const std::string& prefabName);
  void UnLoadAll();

  // How many times the asset folder was actually read (the cache's effect, for tests).
  int loadsFromDisk() const { return loads_; }

 private:
  std::map<std::string, PrefabToLoad> loadedPrefabDict;
  int loads_ = 0;
};

}  // namespace game
