// The settings: first-start defaults, every change committed at once, the mute register that
// skips sources destroyed with their scene, and mirrors that change only when applied.
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "profile_fixture.h"

namespace profile_test {
namespace {

TEST_F(ProfileTest, SettingsStartAtTheDefaultsAndEveryChangeIsCommitted) {
  startServices();
  EXPECT_FALSE(sm().SoundMute());
  EXPECT_TRUE(sm().UseMirrors());
  EXPECT_EQ(sm().ControlType(), 0);
  EXPECT_EQ(sm().CameraType(), 0);
  // Reading a setting must not write its default. This has to be checked before the setters below
  // create the keys.
  for (const char* key : {"Mute", "STR_MIRRORS", "STR_CONTROL", "STR_CAMERA"}) EXPECT_FALSE(store->hasKey(key)) << key;

  sm().SoundMute(true);
  sm().UseMirrors(false);
  sm().ControlType(2);
  sm().CameraType(3);
  // The copy is taken before restart(), so a value that was only saved when the services stop
  // would be missing from it.
  auto crashed = crashCopy();
  EXPECT_EQ(crashed->getString("Mute"), "true");
  EXPECT_EQ(crashed->getString("STR_MIRRORS"), "false");
  EXPECT_EQ(crashed->getInt("STR_CONTROL"), 2);
  EXPECT_EQ(crashed->getInt("STR_CAMERA"), 3);
  restart();
  EXPECT_TRUE(sm().SoundMute());
  EXPECT_FALSE(sm().UseMirrors());
  EXPECT_EQ(sm().ControlType(), 2);
  EXPECT_EQ(sm().CameraType(), 3);
}

TEST_F(ProfileTest, MuteReachesEveryLiveSourceAndSkipsDestroyedOnes) {
  engine::World world;
  startServices();
  auto* a = world.create("music")->add<engine::AudioSource>();
  auto* b = world.create("engine")->add<engine::AudioSource>();
  engine::Object* gone = world.create("old scene");
  // The source that will be destroyed sits between two live ones, so muting has to get past a dead
  // entry to reach b.
  sm().audioList = {a, gone->add<engine::AudioSource>(), b};
  world.destroy(gone);
  world.frame(0.02);  // the destroyed object is freed at the end of the frame
  // An entry tests false once its source is freed. Without this check the test could pass with
  // three live sources.
  ASSERT_FALSE(sm().audioList[1]);
  sm().SoundMute(true);
  EXPECT_TRUE(a->mute());
  EXPECT_TRUE(b->mute());
  EXPECT_EQ(store->getString("Mute"), "true");
  sm().SetMetu(false);
  EXPECT_FALSE(a->mute());
  EXPECT_FALSE(sm().SoundMute());
  EXPECT_EQ(sm().audioList.size(), 2u) << "the destroyed source's entry is gone";
  sm().AddAudioSource(a);
  // A null source is ignored, and a, already in the list, is not added a second time.
  sm().AddAudioSource(nullptr);
  EXPECT_EQ(sm().audioList.size(), 2u) << "registered once";
}

TEST_F(ProfileTest, MirrorChangesShowOnlyWhenApplied) {
  engine::World world;
  startServices();
  engine::Object* mirror = world.create("rear view");
  engine::Object* gone = world.create("old mirror");
  // The destroyed mirror comes first, so applying the setting has to step over it before it
  // reaches the live one.
  sm().mirrorList = {gone, mirror};
  world.destroy(gone);
  world.frame(0.02);
  sm().UseMirrors(false);
  EXPECT_TRUE(mirror->activeSelf()) << "a change during a run is only stored";
  sm().SetUseMirrors(sm().UseMirrors());  // the next race start
  EXPECT_FALSE(mirror->activeSelf());
  // Applies true while the stored value is still false, which separates applying from storing.
  sm().SetUseMirrors(true);
  EXPECT_TRUE(mirror->activeSelf());
  EXPECT_EQ(store->getString("STR_MIRRORS"), "false") << "applying stores nothing";
}

}  // namespace
}  // namespace profile_test
