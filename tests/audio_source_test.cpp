// Audio sources, one-shots and the listener on the silent twin: play state follows the
// world's unscaled clock, so every expectation here is exact and needs no sound device.
#include <gtest/gtest.h>

#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "test_support/temp_folder.h"

using namespace engine;

namespace {

// A clip of the given length; 1000 frames a second keeps it small.
std::shared_ptr<AudioClip> clipOf(float seconds, int channels = 1) {
  // Rounding rather than truncating keeps a length such as 0.5 s at exactly 500 frames. The length
  // must not be negative, since the count is cast to an unsigned type.
  auto frames = static_cast<size_t>(std::lround(seconds * 1000.0f));
  // Samples are interleaved, so the vector holds frames times channels values: 500 frames in
  // stereo are 1000 samples. The constant 100 is enough because these tests look at timing, not
  // content.
  return std::make_shared<AudioClip>(std::vector<int16_t>(frames * static_cast<size_t>(channels), 100), channels, 1000);
}

// Joins a world and an audio system for one test. The world is given a bare pointer to the system,
// and members are destroyed in reverse order, audio first, so TearDown takes the system off before
// it dies.
class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override { world.addSystem(&audio); }
  void TearDown() override { world.removeSystem(&audio); }
  // Runs frames of 0.1 s of real time.
  void run(double seconds) {
    // The division is rounded because 1.2 / 0.1 comes out just under 12 in floating point;
    // truncation would run 11 frames and leave a clip short of its end.
    for (int i = 0; i < static_cast<int>(std::lround(seconds / 0.1)); ++i) world.frame(0.1);
  }
  // Returns a stopped source on a new object. The world owns it, so the pointer is good only while
  // that object lives.
  AudioSource* source(float clipSeconds, bool loop = false) {
    auto* s = world.create("emitter")->add<AudioSource>();
    s->setClip(clipOf(clipSeconds));
    s->setLoop(loop);
    return s;
  }
  // Objects marked destroyed are skipped, so the count does not depend on when the world drops
  // them from its list.
  size_t oneShots() const {
    size_t n = 0;
    for (auto& o : world.objects())
      if (!o->destroyed() && o->name() == AudioSource::kOneShotName) ++n;
    return n;
  }

  World world;
  AudioSystem audio;
};

}  // namespace

TEST_F(AudioSourceTest, NonLoopingClipEndsWhenItsLengthHasPlayed) {
  // An open device would bring in real playback; without one, the frames run below decide when the
  // clip ends.
  ASSERT_FALSE(AudioDevice::hasSound());
  auto* s = source(1.0f);
  s->play();
  run(0.9);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.9f, 1e-3f);
  // This reaches 1.1 s, clearly past the end. A check at exactly 1.0 s would hang on how the 0.1
  // steps happen to round.
  run(0.2);
  EXPECT_FALSE(s->isPlaying());
  // A clip that ran out reads as rewound, not as standing at its full length.
  EXPECT_FLOAT_EQ(s->time(), 0.0f);
}

TEST_F(AudioSourceTest, PitchScalesPlayingTimeAndMayChangeMidway) {
  struct Case {
    float pitch;
    double playingAt, stoppedAt;
  };
  // At pitch 2 the 1 s clip lasts 0.5 s, at pitch 0.5 it lasts 2 s; each case looks one frame
  // before and one frame after that end.
  for (Case c : {Case{2.0f, 0.4, 0.6}, Case{0.5f, 1.9, 2.1}}) {
    auto* s = source(1.0f);
    s->setPitch(c.pitch);
    s->play();
    // The clock runs on from case to case, so times are taken from this start. The 1e-9 below
    // keeps a sum just short of 0.4 from costing one more frame, which would land on the clip's
    // end.
    double start = world.clock().unscaledTime;
    while (world.clock().unscaledTime - start < c.playingAt - 1e-9) world.frame(0.1);
    EXPECT_TRUE(s->isPlaying()) << "pitch " << c.pitch;
    while (world.clock().unscaledTime - start < c.stoppedAt - 1e-9) world.frame(0.1);
    EXPECT_FALSE(s->isPlaying()) << "pitch " << c.pitch;
  }
  // Half the clip at pitch 1, then the other half at pitch 2: 0.75 s in all.
  auto* s = source(1.0f);
  s->play();
  run(0.5);
  // A new pitch must apply from here on only. Rescaling the time already played would put the
  // position at 0.5 x 2 = 1.0, the end of the clip.
  s->setPitch(2.0f);
  EXPECT_NEAR(s->time(), 0.5f, 1e-3f);
  // 0.5 + 0.2 x 2 = 0.9 of the clip, still playing; the next frame takes it to 1.1.
  run(0.2);
  EXPECT_TRUE(s->isPlaying());
  run(0.1);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, LoopingClipWrapsAndStopsWhenLoopIsTurnedOff) {
  auto* s = source(1.0f, true);
  s->play();
  // Two whole passes and half of a third, so the position reads 0.5 and not 2.5.
  run(2.5);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.5f, 1e-3f);
  // No longer looping: it plays out the rest of the current pass only.
  s->setLoop(false);
  // From 0.5 this gives 0.9, and the next run 1.1. If the 2.5 s played so far counted against the
  // length, the source would end at once.
  run(0.4);
  EXPECT_TRUE(s->isPlaying());
  run(0.2);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsThePositionStopRewindsSetTimePicksTheStart) {
  auto* s = source(2.0f);
  s->play();
  run(0.5);
  s->pause();
  EXPECT_TRUE(s->isPaused());
  EXPECT_FALSE(s->isPlaying());
  // Longer than the 2 s clip, so a position that crept on during the pause would show.
  run(5.0);
  EXPECT_NEAR(s->time(), 0.5f, 1e-3f);
  s->play();  // resumes, as unpause() does
  run(0.5);
  EXPECT_NEAR(s->time(), 1.0f, 1e-3f);
  s->play();  // while playing: from the start again
  EXPECT_NEAR(s->time(), 0.0f, 1e-3f);
  s->stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.0f);
  // A position set while stopped is kept for the next play: 1.5 + 0.4 = 1.9 is inside the clip,
  // another 0.2 is past its end.
  s->setTime(1.5f);
  s->play();
  run(0.4);
  EXPECT_TRUE(s->isPlaying());
  run(0.2);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, SoundKeepsPlayingWhileTheGameIsFrozen) {
  auto* s = source(1.0f);
  s->play();
  Time::setScale(0.0f);
  run(1.2);
  // The scale is static and outlives this test, so it is put back before anything is checked.
  Time::setScale(1.0f);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, DisablingStopsAndPlayOnAwakeRestartsOnEnable) {
  auto* s = source(3.0f, true);
  s->setPlayOnAwake(true);
  s->play();
  run(1.0);
  s->setEnabled(false);
  EXPECT_FALSE(s->isPlaying());
  s->play();  // refused while disabled
  EXPECT_FALSE(s->isPlaying());
  // Play on awake acts on enabling too, and starts from 0 rather than from the 1.0 s reached
  // before.
  s->setEnabled(true);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.0f, 1e-3f);
  s->object().setActive(false);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheSourceAndMuteKeepsItPlaying) {
  auto* s = source(1.0f);
  s->play();
  s->setMute(true);
  run(0.5);
  EXPECT_TRUE(s->isPlaying());
  // Even a valid new clip does not carry on playing; play() has to be called again. With no clip
  // at all, play() leaves the source stopped.
  s->setClip(clipOf(0.5f));
  EXPECT_FALSE(s->isPlaying());
  s->setClip(nullptr);
  s->play();
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PlayAskedDuringABuildStartsWhenTheObjectWakes) {
  AudioSource* s = nullptr;
  {
    // While the scope is open new objects do not wake, so play() is only remembered; closing the
    // scope wakes the car and starts the sound.
    World::BuildScope build(world);
    s = world.create("car")->add<AudioSource>();
    s->setClip(clipOf(1.0f));
    s->play();
    EXPECT_FALSE(s->isPlaying());
  }
  EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, OneShotIsPlacedOverlapsAndRemovesItselfAfterItsLength) {
  AudioSource::playClipAtPoint(clipOf(0.5f), Vec3(3, 0, 7), 0.8f);
  AudioSource::playClipAtPoint(clipOf(1.0f), Vec3(-2, 0, 1));
  ASSERT_EQ(oneShots(), 2u);
  Object* first = world.findByName(AudioSource::kOneShotName);
  ASSERT_NE(first, nullptr);
  auto* s = first->get<AudioSource>();
  EXPECT_EQ(first->position(), Vec3(3, 0, 7));
  EXPECT_FLOAT_EQ(s->spatialBlend(), 1.0f);
  EXPECT_FLOAT_EQ(s->volume(), 0.8f);
  EXPECT_TRUE(s->isPlaying());
  // The clips last 0.5 s and 1.0 s from the same moment: both live at 0.4 s, one at 0.6 s, none at
  // 1.1 s.
  run(0.4);
  EXPECT_EQ(oneShots(), 2u);
  run(0.2);
  EXPECT_EQ(oneShots(), 1u);
  run(0.5);
  EXPECT_EQ(oneShots(), 0u);
  // Nothing to play, nothing made.
  AudioSource::playClipAtPoint(nullptr, Vec3(0));
  EXPECT_EQ(oneShots(), 0u);
}

TEST_F(AudioSourceTest, ListenerIsTheActiveListenerElseTheFallbackElseTheOrigin) {
  Object* cam = world.create("camera");
  cam->setPosition(Vec3(1, 2, 3));
  cam->setEulerAngles(Vec3(0, 90, 0));
  Object* other = world.create("other");
  other->setPosition(Vec3(9, 9, 9));
  auto* ears = cam->add<AudioListener>();
  // The lambda refers to a local of this test, so it must be cleared before the body ends, as is
  // done below. A frame follows each change because the listener is looked up as the world runs.
  audio.setListenerFallback([&](World&) { return other; });
  world.frame(0.1);
  EXPECT_EQ(audio.listenerPosition(), Vec3(1, 2, 3));
  EXPECT_NEAR(audio.listenerForward().x, 1.0f, 1e-5f);  // yaw 90: looking along +x
  ears->setEnabled(false);
  world.frame(0.1);
  EXPECT_EQ(audio.listenerPosition(), Vec3(9, 9, 9));
  audio.setListenerFallback(nullptr);
  world.frame(0.1);
  EXPECT_EQ(audio.listenerPosition(), Vec3(0));
  EXPECT_EQ(audio.listenerObject(), nullptr);
}

// ---------------------------------------------------------------- decoding

namespace {
std::filesystem::path writeSound(const std::filesystem::path& path, int format, int channels,
                                 const std::vector<int16_t>& data) {
  SF_INFO info{};
  info.samplerate = 22050;
  info.channels = channels;
  info.format = format;
  SNDFILE* f = sf_open(path.string().c_str(), SFM_WRITE, &info);
  // An ASSERT cannot be used in a function that returns a value. After a failed open the path is
  // still returned, and the caller's own null check ends the test.
  EXPECT_NE(f, nullptr) << sf_strerror(nullptr);
  if (f) {
    sf_writef_short(f, data.data(), static_cast<sf_count_t>(data.size() / static_cast<size_t>(channels)));
    sf_close(f);
  }
  return path;
}
}  // namespace

TEST(AudioClipDecode, ReadsWavAndFlacAndMixesManyChannelsToMono) {
  test_support::TempFolder dir("highway-decode");
  std::vector<int16_t> stereo;
  // One channel rises while the other falls, so swapped channels or a shifted frame would show.
  // 2205 frames at 22050 Hz make 0.1 s.
  for (int i = 0; i < 2205; ++i) {
    stereo.push_back(static_cast<int16_t>(i));
    stereo.push_back(static_cast<int16_t>(-i));
  }
  auto wav = AudioClip::decode(writeSound(dir / "decode.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, stereo));
  ASSERT_NE(wav, nullptr);
  EXPECT_EQ(wav->channels(), 2);
  EXPECT_EQ(wav->sampleRate(), 22050);
  EXPECT_EQ(wav->frames(), 2205u);
  EXPECT_NEAR(wav->length(), 0.1f, 1e-4f);
  EXPECT_EQ(wav->samples(), stereo);

  // FLAC is lossless, so the samples can be compared exactly, as with WAV.
  auto flac = AudioClip::decode(writeSound(dir / "decode.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, stereo));
  ASSERT_NE(flac, nullptr);
  EXPECT_EQ(flac->samples(), stereo);

  std::vector<int16_t> quad;
  for (int i = 0; i < 100; ++i)
    for (int16_t v : {400, 800, 0, 400}) quad.push_back(v);
  // Each frame averages to (400 + 800 + 0 + 400) / 4 = 400, which no mere pick of the second or
  // third channel would give.
  auto mono = AudioClip::decode(writeSound(dir / "decode4.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 4, quad));
  ASSERT_NE(mono, nullptr);
  EXPECT_EQ(mono->channels(), 1);
  EXPECT_EQ(mono->frames(), 100u);
  EXPECT_EQ(mono->samples()[50], 400);
}

TEST(AudioClipDecode, SomethingThatIsNotASoundIsNull) {
  test_support::TempFolder dir("highway-decode");
  auto path = dir / "not_a_sound.wav";
  {
    FILE* f = std::fopen(path.string().c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("this is not a sound file at all", f);
    // Closing flushes the text to disk before decode() opens the file.
    std::fclose(f);
  }
  EXPECT_EQ(AudioClip::decode(path), nullptr);
  EXPECT_EQ(AudioClip::decode(dir / "missing.ogg"), nullptr);
}
