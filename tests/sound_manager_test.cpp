// The sound service on the silent twin: which source plays what, the music rules, the mute
// setting at boot and after a toggle, the barrier-scrape loop and positioned impacts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/store/kv_store.h"
#include "game/core/res_manager.h"
#include "game/core/sound_manager.h"
#include "game/profile/set_manager.h"
#include "test_support/temp_folder.h"

using engine::AudioSource;
using game::MusicName::BGM0;
using game::SoundManager;

namespace {

// Each test gets a fresh world whose boot object carries the sound manager, backed by a settings
// store in a temporary folder. Construction stops short of Init(), so a test calls start() first,
// unless it checks the state before it. Tests then call the manager, step time with run(), and
// read the results straight from the audio sources it exposes. The mute setting travels a separate
// path, from the settings object to the sources in its audioList.
class SoundServiceTest : public ::testing::Test {
 protected:
  // The store is opened in the initializer list, which works because dir is declared before it. It
  // is made the current store before the settings object is created.
  SoundServiceTest() : store(std::make_unique<engine::KeyValueStore>(dir / "profile.db")) {
    engine::KeyValueStore::setCurrent(store.get());
    settings = std::make_unique<game::SetManager>();
    world = std::make_unique<engine::World>();
    world->addSystem(&audio);
    boot = world->create("GameContext");
    sound = boot->add<SoundManager>();
  }
  // The world goes first, while the audio system it was given by address and the settings are
  // still alive. The current-store pointer is cleared before the store is freed, so it never
  // points at a dead object.
  ~SoundServiceTest() override {
    world.reset();
    game::ResManager::Instance = nullptr;
    settings.reset();
    engine::KeyValueStore::setCurrent(nullptr);
    store.reset();
  }

  // The mute has to be stored before Init(), because Init() is what starts the music.
  void start(bool mutedAtBoot = false) {
    if (mutedAtBoot) settings->SoundMute(true);
    sound->Init();
  }
  // The settings or pause screen's sound button: the stored value changes and every
  // registered source is muted or unmuted at once.
  void toggleSetting(bool muted) { settings->SoundMute(muted); }
  // Steps in frames of 0.1 s, rounded to the nearest frame: 1.43 s gives 14.3 + 0.5, cut to 14
  // frames. The time run can therefore fall about 0.05 s short, so waits for a clip to end add a
  // larger margin.
  void run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.1 + 0.5); ++i) world->frame(0.1);
  }
  // A missing source or an empty one gives an empty string, so a comparison fails cleanly instead
  // of dereferencing null.
  static std::string clipName(const AudioSource* s) { return s && s->clip() ? s->clip()->name() : ""; }
  // Counts the objects made for positioned sounds. Those already marked destroyed are skipped, as
  // they may still be in the world's list.
  size_t oneShots() const {
    size_t n = 0;
    for (auto& o : world->objects())
      if (!o->destroyed() && o->name() == AudioSource::kOneShotName) ++n;
    return n;
  }

  // Declared first so that it is destroyed last, after the store whose file lies in it.
  test_support::TempFolder dir{"highway-sound"};
  std::unique_ptr<engine::KeyValueStore> store;
  std::unique_ptr<game::SetManager> settings;
  game::ResManager res;
  engine::AudioSystem audio;
  std::unique_ptr<engine::World> world;
  // The world owns this object and the manager on it; both pointers are dead once the world is
  // reset.
  engine::Object* boot = nullptr;
  SoundManager* sound = nullptr;
};

}  // namespace

TEST_F(SoundServiceTest, InitAddsItsSourcesRegistersThemAndStartsTheMenuMusic) {
  start();
  EXPECT_EQ(SoundManager::Instance, sound);
  ASSERT_EQ(boot->getAll<AudioSource>().size(), 4u);
  ASSERT_NE(sound->btnAudioSource, nullptr);
  ASSERT_NE(sound->musicAudioCSource, nullptr);
  ASSERT_NE(sound->loopAudioSource, nullptr);
  ASSERT_NE(sound->impactAudioSource, nullptr);
  // Three of the four sources are registered. The loop source is not, so a toggle does not reach
  // it through this list.
  ASSERT_EQ(settings->audioList.size(), 3u);
  EXPECT_EQ(settings->audioList[0].get(), sound->btnAudioSource);
  EXPECT_EQ(settings->audioList[1].get(), sound->musicAudioCSource);
  EXPECT_EQ(settings->audioList[2].get(), sound->impactAudioSource) << "the mute setting reaches the crash's voice";

  EXPECT_EQ(clipName(sound->musicAudioCSource), "sounds/BGM0");
  EXPECT_TRUE(sound->isBGMPlaying());
  EXPECT_TRUE(sound->musicAudioCSource->loop());
  EXPECT_FLOAT_EQ(sound->BGMVolume(), 0.65f);
  EXPECT_FALSE(sound->btnAudioSource->loop());
  EXPECT_FLOAT_EQ(sound->btnAudioSource->volume(), 1.0f);
  EXPECT_FALSE(sound->loopAudioSource->isPlaying());
  // The music outlasts its own length: it loops.
  run(sound->musicAudioCSource->clip()->length() + 1.0);
  EXPECT_TRUE(sound->isBGMPlaying());
}

TEST_F(SoundServiceTest, OnlyTheLastOneShotOfAFrameIsHeard) {
  start();
  sound->PlayAudio("ButtonClick");
  sound->PlayAudio("buy");
  EXPECT_EQ(clipName(sound->btnAudioSource), "sounds/buy");
  EXPECT_TRUE(sound->btnAudioSource->isPlaying());
  // No frame has run since the call, so the second sound must stand at its very beginning.
  EXPECT_NEAR(sound->btnAudioSource->time(), 0.0f, 1e-6f);
  // The countdown's last step: "Start_Timer" and "Start_Go" in one frame leave "Start_Go".
  sound->PlayAudio("Start_Timer");
  sound->PlayAudio("Start_Go");
  EXPECT_EQ(clipName(sound->btnAudioSource), "sounds/Start_Go");
  size_t playing = 0;
  // Each comparison adds 0 or 1, counting the sources other than the music that are playing.
  for (auto* s : boot->getAll<AudioSource>()) playing += s != sound->musicAudioCSource && s->isPlaying();
  EXPECT_EQ(playing, 1u);
  EXPECT_EQ(oneShots(), 0u);
  // A one-shot ends by itself; StopBtnSource cuts the ticking short.
  run(sound->btnAudioSource->clip()->length() + 0.2);
  EXPECT_FALSE(sound->btnAudioSource->isPlaying());
  sound->PlayAudio("ClockTicking");
  run(1.0);
  sound->StopBtnSource();
  EXPECT_FALSE(sound->btnAudioSource->isPlaying());
}

TEST_F(SoundServiceTest, AMissingNamePlaysNothingAndIsLookedUpOnce) {
  start();
  sound->PlayAudio("ButtonClick");
  // Taken after ButtonClick has loaded, so that only the failed lookups below add to it.
  // NoSuchSound is asked for three times by three routes but adds 1, and the empty name adds 1.
  int loads = res.loadsFromDisk();
  EXPECT_NO_THROW({
    sound->PlayAudio("NoSuchSound");
    sound->PlayAudio("NoSuchSound", engine::Vec3(1, 2, 3));
    sound->PlayLoopAuido("NoSuchSound");
    sound->PlayAudio("");
  });
  // A failed lookup leaves the source's previous clip in place.
  EXPECT_EQ(clipName(sound->btnAudioSource), "sounds/ButtonClick");
  EXPECT_EQ(oneShots(), 0u);
  EXPECT_FALSE(sound->loopAudioSource->isPlaying());
  EXPECT_TRUE(sound->isBGMPlaying());
  // The cache remembers the miss (the bare folder name counts as one more miss).
  EXPECT_EQ(res.loadsFromDisk(), loads + 2);
  // Without a folder prefix the names are not found at all.
  sound->ResDir = "";
  // This name does load with the prefix in other tests, so only the empty folder can make it fail
  // here.
  sound->PlayAudio("buy");
  EXPECT_EQ(clipName(sound->btnAudioSource), "sounds/ButtonClick");
}

TEST_F(SoundServiceTest, PlayBgmOfAMissingNameRestartsTheLoadedMusicAtItsVolume) {
  start();
  run(3.0);
  // Moving the volume off 0.65 and the position past 2.5 s makes the reset of both visible.
  sound->BGMVolume(0.2f);
  ASSERT_GT(sound->musicAudioCSource->time(), 2.5f);
  sound->PlayBGM("NoSuchTrack");
  EXPECT_EQ(clipName(sound->musicAudioCSource), "sounds/BGM0");
  EXPECT_TRUE(sound->isBGMPlaying());
  EXPECT_NEAR(sound->musicAudioCSource->time(), 0.0f, 1e-6f);
  EXPECT_FLOAT_EQ(sound->BGMVolume(), 0.65f);
  // A track that exists replaces it.
  sound->PlayBGM("BGM1");
  EXPECT_EQ(clipName(sound->musicAudioCSource), "sounds/BGM1");
  EXPECT_TRUE(sound->isBGMPlaying());
}

TEST_F(SoundServiceTest, StopBgmDropsTheTrackSoPlayBgmStaysSilent) {
  start();
  sound->StopBGM();
  EXPECT_FALSE(sound->isBGMPlaying());
  // With the clip gone, neither PlayBGM() nor a missing name has anything to restart; only a name
  // that loads brings music back.
  EXPECT_EQ(sound->musicAudioCSource->clip(), nullptr);
  sound->PlayBGM();
  EXPECT_FALSE(sound->isBGMPlaying());
  sound->PlayBGM("NoSuchTrack");
  EXPECT_FALSE(sound->isBGMPlaying());
  sound->PlayBGM(BGM0);
  EXPECT_TRUE(sound->isBGMPlaying());
}

TEST_F(SoundServiceTest, MutedAtBootThenSwitchedOnBringsMusicAndEffectsBack) {
  start(/*mutedAtBoot=*/true);
  EXPECT_TRUE(sound->Mute());
  EXPECT_FALSE(sound->isBGMPlaying());
  // The track is loaded all the same, ready for when sound comes on.
  EXPECT_EQ(clipName(sound->musicAudioCSource), "sounds/BGM0");
  sound->PlayAudio("ButtonClick");
  sound->PlayAudio("ZQ", engine::Vec3(0));
  sound->PlayLoopAuido("Moca");
  EXPECT_FALSE(sound->btnAudioSource->isPlaying());
  EXPECT_EQ(oneShots(), 0u);
  EXPECT_FALSE(sound->loopAudioSource->isPlaying());

  // The settings screen: toggle, then PlayBGM().
  toggleSetting(false);
  // Called without a name, this depends on the track having been loaded during the muted boot.
  sound->PlayBGM();
  EXPECT_FALSE(sound->Mute());
  EXPECT_TRUE(sound->isBGMPlaying());
  EXPECT_FLOAT_EQ(sound->BGMVolume(), 0.65f);
  EXPECT_FALSE(sound->musicAudioCSource->mute());
  sound->PlayAudio("ButtonClick");
  EXPECT_TRUE(sound->btnAudioSource->isPlaying());
  EXPECT_FALSE(sound->btnAudioSource->mute());
}

TEST_F(SoundServiceTest, SwitchingSoundOffStopsTheMusicAndDropsEffects) {
  start();
  toggleSetting(true);
  EXPECT_TRUE(sound->musicAudioCSource->mute());
  // Under mute, the call that normally starts the music must leave it stopped.
  sound->PlayBGM();
  EXPECT_FALSE(sound->isBGMPlaying());
  sound->PlayAudio("buy");
  EXPECT_FALSE(sound->btnAudioSource->isPlaying());
  // Toggling twice returns to music playing.
  toggleSetting(false);
  sound->PlayBGM();
  EXPECT_TRUE(sound->isBGMPlaying());
  // Muting by hand stops and drops the music until the setting changes again.
  sound->Mute(true);
  EXPECT_TRUE(sound->Mute());
  // Unlike the toggle, after which PlayBGM() still found its track, this call empties the source.
  EXPECT_EQ(sound->musicAudioCSource->clip(), nullptr);
  sound->PlayAudio("buy");
  EXPECT_FALSE(sound->btnAudioSource->isPlaying());
}

TEST_F(SoundServiceTest, TheScrapeLoopRunsUntilStopped) {
  start();
  sound->PlayLoopAuido("Moca");
  auto* loop = sound->loopAudioSource;
  EXPECT_EQ(clipName(loop), "sounds/Moca");
  EXPECT_TRUE(loop->loop());
  // Long enough to pass the loop point twice, so one lucky restart is not enough.
  run(loop->clip()->length() * 2 + 0.5);
  EXPECT_TRUE(loop->isPlaying());
  sound->StopLoopAudio();
  EXPECT_FALSE(loop->isPlaying());
  // Stopping also clears the loop flag, so the next PlayLoopAuido has to set it again.
  EXPECT_FALSE(loop->loop());
  // Clicks meanwhile go to their own source and do not cut the loop.
  sound->PlayLoopAuido("Moca");
  sound->PlayAudio("ButtonClick");
  EXPECT_TRUE(loop->isPlaying());
}

TEST_F(SoundServiceTest, PositionedImpactsOverlapAndGoAwayWhenDone) {
  start();
  sound->PlayAudio("ZQ", engine::Vec3(0, 0, 10));
  run(0.2);
  sound->PlayAudio("ZQ", engine::Vec3(3.5f, 0, 12));
  // Each positioned call gets an object of its own, so the second impact does not cut off the
  // first, still sounding 0.2 s later.
  EXPECT_EQ(oneShots(), 2u);
  engine::Object* first = world->findByName(AudioSource::kOneShotName);
  ASSERT_NE(first, nullptr);
  auto* s = first->get<AudioSource>();
  EXPECT_EQ(clipName(s), "sounds/ZQ");
  EXPECT_FLOAT_EQ(s->spatialBlend(), 1.0f);
  EXPECT_FLOAT_EQ(s->volume(), 1.0f);
  EXPECT_FALSE(sound->btnAudioSource->isPlaying());
  // The length is read before time moves on. Afterwards the object is gone, so neither first nor s
  // may be used.
  run(s->clip()->length() + 0.5);
  EXPECT_EQ(oneShots(), 0u);
}

// start() is deliberately not called: the manager exists, but Init() has not given it its sources.
TEST_F(SoundServiceTest, CallsBeforeInitDoNothing) {
  EXPECT_NO_THROW({
    sound->PlayAudio("buy");
    sound->PlayLoopAuido("Moca");
    sound->StopLoopAudio();
    sound->StopBtnSource();
    sound->PlayBGM(BGM0);
    sound->PlayBGM();
    sound->StopBGM();
  });
  EXPECT_FALSE(sound->isBGMPlaying());
  // Before Init() the volume reads 0, not the 0.65 the music starts with.
  EXPECT_FLOAT_EQ(sound->BGMVolume(), 0.0f);
}
