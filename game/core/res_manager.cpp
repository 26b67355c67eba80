/*
 * Keeps loaded assets in a map by name and hands out shared pointers to them. Unloading drops the
 * cache's own reference, so an asset a caller still holds lives on until that caller lets go.
 */
#include "game/core/res_manager.h"

namespace game {

ResManager* ResManager::Instance = nullptr;

ResManager::ResManager() { Instance = this; }
ResManager::~ResManager() {
  if (Instance == this) Instance = nullptr;
}

std::shared_ptr<engine::Asset> ResManager::LoadPrefab(const std::string& prefabName) {
  if (prefabName.empty()) return nullptr;
  auto it = loadedPrefabDict.find(prefabName);
  if (it == loadedPrefabDict.end()) {
    // Counts attempts, including those that fail and are stored as a null Prefab.
    ++loads_;
    it = loadedPrefabDict.emplace(prefabName, PrefabToLoad{engine::Assets::load(prefabName), prefabName}).first;
  }
  return it->second.Prefab;
}

// Erasing the entry also forgets a failed load, so the next request for that name tries again.
void ResManager::UnLoadPrefab(const std::string& prefabName) {
  auto it = loadedPrefabDict.find(prefabName);
  if (it == loadedPrefabDict.end()) return;
  it->second.Prefab.reset();
  loadedPrefabDict.erase(it);
}

void ResManager::UnLoadAll() {
  // Dropping the references frees every asset nothing else holds.
  for (auto& [name, entry] : loadedPrefabDict) entry.Prefab.reset();
  loadedPrefabDict.clear();
}

}  // namespace game
