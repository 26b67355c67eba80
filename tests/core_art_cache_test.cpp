// The art cache: what it keeps by name and for how long, and, on the game's own scenes, that a
// map's scenery stays while the garage sits between two races on it, goes once two scenes have
// passed without it, and that whatever a live object shows outlives the cache letting go.
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "content_fixture.h"
#include "engine/render/mesh_renderer.h"
#include "game/content/scenery.h"
#include "game/core/art_cache.h"

namespace {

using game::ArtCache;

struct Art {
  int serial;
};

// Hands out art that says how many were made before it.
struct Maker {
  int made = 0;
  std::shared_ptr<Art> operator()() { return std::make_shared<Art>(Art{made++}); }
};

TEST(ArtCache, KeepsByNameWhatTheLastTwoScenesAskedFor) {
  ArtCache cache;
  Maker make;
  auto first = cache.get<Art>("a", std::ref(make));
  EXPECT_EQ(cache.get<Art>("a", std::ref(make)), first) << "made once, then handed out";
  EXPECT_NE(cache.get<Art>("b", std::ref(make)), first);
  EXPECT_EQ(make.made, 2);

  // "a" is asked for in scene 1 only; "b" in every scene.
  cache.sceneStarted();
  cache.get<Art>("a", std::ref(make));
  std::weak_ptr<Art> a = first;
  first.reset();
  for (int scene = 2; scene <= 4; ++scene) {
    cache.sceneStarted();
    cache.get<Art>("b", std::ref(make));
    EXPECT_EQ(cache.holds("a"), scene <= 3) << "scene " << scene << ": kept while one of the two scenes before asked";
  }
  EXPECT_TRUE(a.expired()) << "nothing else held it";
  EXPECT_TRUE(cache.holds("b"));
  EXPECT_EQ(cache.get<Art>("a", std::ref(make))->serial, 2) << "asked for again, it is made afresh";
}

TEST(ArtCache, WhatAnObjectStillShowsOutlivesTheCacheLettingGo) {
  ArtCache cache;
  Maker make;
  auto kept = cache.get<Art>("kept", std::ref(make));
  auto shown = cache.getWhileShown<Art>("shown", std::ref(make));
  EXPECT_EQ(cache.getWhileShown<Art>("shown", std::ref(make)), shown) << "shared while shown";
  for (int i = 0; i < 3; ++i) cache.sceneStarted();
  EXPECT_FALSE(cache.holds("kept"));
  EXPECT_EQ(kept->serial, 0) << "its holder keeps it";
  EXPECT_TRUE(cache.holds("shown")) << "still shown, however many scenes ago it was asked for";
  cache.clear();
  EXPECT_EQ(shown->serial, 1);
  EXPECT_NE(cache.get<Art>("kept", std::ref(make)), kept) << "a fresh one once the cache let go";

  // A picture kept only while shown goes with its last holder, before any scene change.
  auto card = cache.getWhileShown<Art>("card", std::ref(make));
  std::weak_ptr<Art> seen = card;
  card.reset();
  EXPECT_TRUE(seen.expired());
  EXPECT_FALSE(cache.holds("card"));
  EXPECT_EQ(cache.getWhileShown<Art>("card", std::ref(make))->serial, 4);
}

TEST(ArtCache, NamesTellFiguresApartByTheirBitsAndKindsApartByType) {
  EXPECT_EQ(ArtCache::name("dial", {160, 0.5f}), ArtCache::name("dial", {160, 0.5f}));
  EXPECT_NE(ArtCache::name("dial", {160, 0.5f}), ArtCache::name("dial", {160, 0.50000006f}));
  EXPECT_NE(ArtCache::name("dial", {1, 60}), ArtCache::name("dial", {16, 0}));
  EXPECT_NE(ArtCache::name("dial", {160}), ArtCache::name("needle", {160}));

  ArtCache cache;
  cache.get<Art>("a", Maker{});
  EXPECT_THROW(cache.get<std::string>("a", [] { return std::make_shared<std::string>("x"); }), std::logic_error);
}

}  // namespace

namespace content_test {
namespace {

TEST_F(ContentTest, AMapsSceneryStaysForTheGarageBetweenItsRacesAndGoesTwoScenesLater) {
  race(0);
  std::shared_ptr<const game::content::Theme> first = game::content::theme(0);
  std::weak_ptr<const game::content::Theme> valley = first;
  world->loadScene("Garage");
  race(0);
  EXPECT_EQ(game::content::theme(0), first) << "the garage between two races on the map keeps its scenery";
  first.reset();

  // Then a race on another map with the garage either side: two scenes without the first map.
  world->loadScene("Garage");
  race(1);
  std::weak_ptr<const game::content::Theme> desert = game::content::theme(1);
  world->loadScene("Garage");
  EXPECT_TRUE(valley.expired()) << "two scenes without it: the first map's scenery is freed";
  EXPECT_FALSE(desert.expired()) << "the map raced in the scene before stays";
}

TEST_F(ContentTest, ARaceRunsOnWithItsArtWhenTheCacheLetsGoOfEverything) {
  race(2);
  ASSERT_TRUE(untilStarted());
  std::weak_ptr<const game::content::Theme> city = game::content::theme(2);
  std::map<const engine::MeshRenderer*, std::pair<const engine::Mesh*, size_t>> shown;
  for (auto* r : world->findAll<engine::MeshRenderer>())
    if (r->mesh) shown[r] = {r->mesh.get(), r->mesh->vertexCount()};
  ASSERT_GT(shown.size(), 100u);

  game::ArtCache::shared().clear();
  EXPECT_TRUE(city.expired()) << "the scene's objects hold their meshes, not the whole map";
  frames(120);
  size_t same = 0;
  for (auto* r : world->findAll<engine::MeshRenderer>()) {
    auto it = shown.find(r);
    if (it == shown.end()) continue;
    ASSERT_EQ(r->mesh.get(), it->second.first) << r->object().name();
    EXPECT_EQ(r->mesh->vertexCount(), it->second.second) << r->object().name();
    ++same;
  }
  EXPECT_GT(same, 100u);
  EXPECT_GT(car()->speed, 0) << "the race goes on";
  race(2);
  EXPECT_NE(game::content::theme(2), nullptr) << "the next race makes the map again";
}

}  // namespace
}  // namespace content_test
