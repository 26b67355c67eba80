// The art cache: what it keeps by name and for how long, and that whatever a holder still shows
// outlives the cache letting go.
#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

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
