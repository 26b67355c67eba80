// The shipped sounds: every file decodes to a sane clip, every name the game plays exists,
// and the loops join end to start without a jump.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"
#include "tools/synth/mix_plan.h"

using engine::AudioClip;

namespace {

std::shared_ptr<AudioClip> loadSound(const std::string& name) {
  AudioClip::registerLoader();
  return engine::Assets::loadAs<AudioClip>("sounds/" + name);
}

}  // namespace

TEST(AudioAssets, EveryShippedFileLoadsAsASaneClip) {
  AudioClip::registerLoader();
  auto dir = engine::Assets::root() / "sounds";
  ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
  int count = 0;
  for (auto& entry : std::filesystem::directory_iterator(dir)) {
    auto ext = entry.path().extension().string();
    if (ext != ".ogg" && ext != ".wav" && ext != ".flac") continue;
    std::string name = entry.path().stem().string();
    auto clip = loadSound(name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_EQ(clip->name(), "sounds/" + name);
    EXPECT_TRUE(clip->channels() == 1 || clip->channels() == 2) << name;
    EXPECT_GE(clip->sampleRate(), 22050) << name;
    EXPECT_GT(clip->length(), 0.03f) << name;
    EXPECT_LT(clip->length(), 60.0f) << name;
    // Not silent, not clipping all over.
    int peak = 0;
    size_t atFull = 0;
    for (int16_t s : clip->samples()) {
      peak = std::max(peak, std::abs(static_cast<int>(s)));
      if (std::abs(static_cast<int>(s)) >= 32700) ++atFull;
    }
    EXPECT_GT(peak, 3000) << name;
    EXPECT_LT(atFull, clip->samples().size() / 1000 + 1) << name;
    ++count;
  }
  EXPECT_GT(count, 0);
}

TEST(AudioAssets, EverySoundTheGamePlaysIsThere) {
  const char* names[] = {"BGM0", "BGM1", "ButtonClick", "NoUse", "buy", "ZQ", "Moca", "CarUp", "error",
                         "medium_horn_0", "medium_horn_1", "Collsion", "dq", "gear", "CC", "ClockTicking",
                         "Unlocked", "UnlockAni", "FreeCoins", "Du", "Da", "PlayClick", "lucky", "lottery",
                         "Start_Timer", "Start_Go", "Car_Horn2", "engine_loop", "engine_loop_moto", "skid",
                         "siren", "wind"};
  for (const char* n : names) EXPECT_NE(loadSound(n), nullptr) << n;
  // Sounds heard from a place in the world must be mono to be positioned.
  for (const char* n : {"ZQ", "engine_loop", "engine_loop_moto", "skid", "siren", "wind"}) {
    auto clip = loadSound(n);
    ASSERT_NE(clip, nullptr) << n;
    EXPECT_EQ(clip->channels(), 1) << n;
  }
}

TEST(AudioAssets, LoopsJoinTheirEndToTheirStartWithoutAJump) {
  for (const char* n : {"BGM0", "BGM1", "engine_loop", "engine_loop_moto", "skid", "Moca", "siren", "wind"}) {
    auto clip = loadSound(n);
    ASSERT_NE(clip, nullptr) << n;
    const auto& s = clip->samples();
    const long ch = clip->channels(), frames = static_cast<long>(clip->frames());
    ASSERT_GT(frames, 1000) << n;
    for (long c = 0; c < ch; ++c) {
      // Sample f of this channel, the clip looping round.
      auto at = [&](long f) { return static_cast<double>(s[static_cast<size_t>(((f % frames + frames) % frames) * ch + c)]); };
      // Curvature (second difference): a jump shows as a spike far above the clip's usual.
      auto bend = [&](long f) { return std::abs(at(f + 1) - 2 * at(f) + at(f - 1)); };
      double sum = 0;
      for (long f = 1; f < frames - 1; ++f) sum += bend(f);
      double typical = sum / static_cast<double>(frames - 2);
      EXPECT_LT(bend(frames - 1), 5 * typical + 100) << n << " channel " << c << " typical " << typical;
      EXPECT_LT(bend(0), 5 * typical + 100) << n << " channel " << c << " typical " << typical;
    }
  }
}

// A file is read for its length first and decoded only when its samples are wanted (a silent
// run never wants them); samples released after upload come back the same when asked again.
TEST(AudioAssets, SamplesDecodeWhenWantedAndAgainAfterRelease) {
  auto clip = AudioClip::decode(engine::Assets::root() / "sounds" / "ButtonClick.ogg");
  ASSERT_NE(clip, nullptr);
  const size_t frames = clip->frames();
  EXPECT_GT(frames, 0u) << "the length comes from the file's header";
  const std::vector<int16_t> first = clip->samples();
  EXPECT_EQ(first.size(), frames * static_cast<size_t>(clip->channels()));
  clip->releaseSamples();
  EXPECT_EQ(clip->frames(), frames) << "the length stays known without the samples";
  EXPECT_EQ(clip->samples(), first);
  // A clip made in code keeps its samples: there is no file to read them from again.
  AudioClip made(std::vector<int16_t>(100, 7), 1, 1000);
  made.releaseSamples();
  EXPECT_EQ(made.samples().size(), 100u);
  EXPECT_EQ(AudioClip::decode(engine::Assets::root() / "sheets"), nullptr) << "not a sound file";
}

namespace {
// The strength of one frequency in frames [from, to) of a mono clip (Goertzel's filter).
double strengthAt(const AudioClip& clip, double hz, size_t from, size_t to) {
  const double w = 2 * 3.14159265358979 * hz / clip.sampleRate();
  double s1 = 0, s2 = 0;
  for (size_t i = from; i < to; ++i) {
    const double s = clip.samples()[i] / 32768.0 + 2 * std::cos(w) * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  return std::sqrt(s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2) / static_cast<double>(to - from);
}
}  // namespace

// The police siren is a two-tone horn (hi-lo), not a sweep: each half of its loop holds one of
// two notes a fourth apart, and the other note is all but absent there.
TEST(AudioAssets, TheSirenAlternatesTwoTones) {
  auto clip = loadSound("siren");
  ASSERT_NE(clip, nullptr);
  ASSERT_EQ(clip->channels(), 1);
  const size_t n = clip->frames(), settle = n / 20;  // past each glide
  const double lo = 466, hi = 622;
  const double loFirst = strengthAt(*clip, lo, settle, n / 2), hiFirst = strengthAt(*clip, hi, settle, n / 2);
  const double loSecond = strengthAt(*clip, lo, n / 2 + settle, n), hiSecond = strengthAt(*clip, hi, n / 2 + settle, n);
  EXPECT_GT(loFirst, 8 * hiFirst) << "the low note first";
  EXPECT_GT(hiSecond, 8 * loSecond) << "then the high one";
  // Between the notes (a sweep would sound there) there is next to nothing.
  EXPECT_LT(strengthAt(*clip, 540, settle, n / 2), loFirst / 8);
}

// The mix's headroom: every shipped sound is written at its planned peak (the encoder may
// overshoot it a little), so sounds that play together sum below full scale. A sound made or
// replaced at full scale, or one left out of the plan, fails here.
TEST(AudioAssets, EverySoundPeaksAtItsPlannedLevel) {
  AudioClip::registerLoader();
  int planned = 0;
  for (auto& entry : std::filesystem::directory_iterator(engine::Assets::root() / "sounds")) {
    if (entry.path().extension() != ".ogg") continue;
    const std::string name = entry.path().stem().string();
    const synth::PlannedLevel* level = synth::plannedLevel(name);
    ASSERT_NE(level, nullptr) << name << " has no place in the mix plan";
    auto clip = loadSound(name);
    ASSERT_NE(clip, nullptr) << name;
    int peak = 0;
    for (int16_t v : clip->samples()) peak = std::max(peak, std::abs(static_cast<int>(v)));
    const double db = 20 * std::log10(std::max(peak, 1) / 32768.0);
    EXPECT_LT(db, level->peakDb + 0.6) << name;
    EXPECT_GT(db, level->peakDb - 1.5) << name << " is quieter than planned";
    ++planned;
  }
  EXPECT_EQ(planned, static_cast<int>(std::size(synth::kMixPlan))) << "every planned sound is shipped";
}
