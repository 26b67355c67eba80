// Streamed clips: the pieces read from a generated WAV file join up into the clip (wrapping
// at the loop point), and, where OpenAL Soft's null output opens without a sound card, a real
// source streams a looping clip through many refills, recovers from a stall and stops cleanly.
#include <gtest/gtest.h>

#include <AL/al.h>
#include <sndfile.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_file_reader.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_stream.h"
#include "engine/audio/audio_stream_queue.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "test_support/temp_folder.h"

using namespace engine;

namespace {

// The sample a generated file holds at a frame and channel: every value says where it is.
int16_t sampleAt(size_t frame, int channel) { return static_cast<int16_t>((frame % 16000) * (channel == 0 ? 1 : -1)); }

class StreamFiles : public ::testing::Test {
 protected:
  std::filesystem::path wav(const std::string& name, size_t frames, int channels, int rate) {
    auto path = dir / name;
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(path.string().c_str(), SFM_WRITE, &info);
    std::vector<int16_t> data;
    for (size_t i = 0; i < frames; ++i)
      for (int c = 0; c < channels; ++c)
        data.push_back(channels > 2 ? static_cast<int16_t>(i % 16000) : sampleAt(i, c));
    sf_writef_short(f, data.data(), static_cast<sf_count_t>(frames));
    sf_close(f);
    return path;
  }

  // A mono file of 32-bit float samples at 1000 Hz.
  std::filesystem::path floatWav(const std::string& name, const std::vector<float>& samples) {
    auto path = dir / name;
    SF_INFO info{};
    info.channels = 1;
    info.samplerate = 1000;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* f = sf_open(path.string().c_str(), SFM_WRITE, &info);
    if (f) {
      sf_writef_float(f, samples.data(), static_cast<sf_count_t>(samples.size()));
      sf_close(f);
    }
    return path;
  }

  test_support::TempFolder dir{"highway-stream"};
};

}  // namespace

TEST_F(StreamFiles, PiecesFollowTheClipAndWrapAtTheLoopPoint) {
  struct Case {
    const char* what;
    size_t clipFrames, start, piece;
    int channels;
    bool loop;
    size_t framesWanted;  // read this much (looping), or to the end
  };
  const Case cases[] = {
      {"looping, wrap inside a piece", 1000, 0, 300, 1, true, 3500},
      {"looping from the middle, stereo", 1000, 650, 256, 2, true, 2600},
      {"looping clip shorter than a piece", 1000, 0, 2500, 1, true, 7500},
      {"to the end, piece not dividing it", 1000, 0, 300, 2, false, 0},
      {"to the end from the middle", 1000, 400, 300, 1, false, 0},
      {"to the end, piece dividing it", 900, 0, 300, 1, false, 0},
      {"four channels mixed down to mono", 1000, 0, 256, 4, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AudioStream stream(wav(std::string(c.what) + ".wav", c.clipFrames, c.channels, 1000), c.start, c.loop, c.piece, 3);
    ASSERT_TRUE(stream.ok());
    const int outChannels = c.channels > 2 ? 1 : c.channels;
    ASSERT_EQ(stream.channels(), outChannels);
    size_t expectFrame = c.start;  // where the next sample should come from, unwrapped
    size_t read = 0;
    bool sawLast = false;
    while (auto piece = stream.next()) {
      ASSERT_FALSE(sawLast) << "a piece after the last";
      EXPECT_EQ(piece->startFrame, c.loop ? expectFrame % c.clipFrames : expectFrame);
      size_t frames = piece->samples.size() / static_cast<size_t>(outChannels);
      if (!piece->last) {
        EXPECT_EQ(frames, c.piece);
      }
      for (size_t f = 0; f < frames; ++f) {
        for (int ch = 0; ch < outChannels; ++ch) {
          ASSERT_EQ(piece->samples[f * static_cast<size_t>(outChannels) + static_cast<size_t>(ch)],
                    sampleAt((expectFrame + f) % c.clipFrames, ch))
              << "frame " << read + f;
        }
      }
      expectFrame += frames;
      read += frames;
      sawLast = piece->last;
      if (c.loop && read >= c.framesWanted) break;
    }
    if (c.loop) {
      EXPECT_FALSE(sawLast);
      EXPECT_FALSE(stream.finished());
      EXPECT_EQ(stream.clipFrames(), c.clipFrames);
    } else {
      EXPECT_TRUE(sawLast);
      EXPECT_TRUE(stream.finished());
      EXPECT_EQ(read, c.clipFrames - c.start) << "the whole rest of the clip, once";
    }
  }
}

TEST_F(StreamFiles, LoopTurnedOffEndsAtTheClipsEndAndAMissingFileGivesNothing) {
  AudioStream stream(wav("loop.wav", 1000, 1, 1000), 0, true, 100, 2);
  size_t read = 0;
  for (int i = 0; i < 15; ++i) read += stream.next()->samples.size();
  EXPECT_EQ(read, 1500u) << "looping: whole pieces on past the clip's end";
  stream.setLoop(false);
  size_t lastEnd = 0;
  while (auto piece = stream.next()) lastEnd = piece->startFrame + piece->samples.size();
  EXPECT_EQ(lastEnd, 1000u) << "ends at the clip's end, not mid-clip";
  EXPECT_TRUE(stream.finished());

  AudioStream missing(dir / "missing.ogg", 0, true, 100, 2);
  EXPECT_FALSE(missing.ok());
  EXPECT_FALSE(missing.next().has_value());
  EXPECT_TRUE(missing.finished());
}

// Float samples past full scale (a loud Vorbis master overshoots a little): a streamed piece
// clips them, where libsndfile's own conversion would wrap them round to the other side; a
// reader asked to may scale a whole file to its peak instead.
TEST_F(StreamFiles, FloatSamplesPastFullScaleClipWhenStreamedAndScaleWhenWhole) {
  const std::vector<float> written{0.25f, 1.5f, -1.5f, 0.0f};
  const std::filesystem::path path = floatWav("loud.wav", written);
  ASSERT_TRUE(std::filesystem::exists(path));

  std::vector<int16_t> streamed;
  AudioFileReader clipped(path);
  ASSERT_EQ(clipped.read(streamed, 10), written.size());
  EXPECT_EQ(streamed, (std::vector<int16_t>{8192, 32767, -32767, 0}));

  std::vector<int16_t> whole;
  AudioFileReader scaled(path, AudioFileReader::FloatSamples::ScaleToPeak);
  ASSERT_EQ(scaled.read(whole, 10), written.size());
  EXPECT_NEAR(whole[0], 32767 / 6, 2) << "a quarter of the peak of 1.5";
  EXPECT_GE(whole[1], 32766);
  EXPECT_LE(whole[2], -32766);
}

// A clip plays at the level its file was written at: the mix plans each sound's level, and a
// quiet cue scaled up to full scale would drown what plays with it.
TEST_F(StreamFiles, AClipKeepsTheLevelItsFileWasWrittenAt) {
  const std::vector<float> written{0.25f, -0.125f, 0.0f, 0.25f};
  const std::filesystem::path path = floatWav("quiet.wav", written);
  ASSERT_TRUE(std::filesystem::exists(path));
  auto clip = AudioClip::decode(path);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->samples(), (std::vector<int16_t>{8192, -4096, 0, 8192}));
}

TEST_F(StreamFiles, OnlyLongClipsFromFilesStream) {
  EXPECT_TRUE(AudioClip::decode(wav("long.wav", 9000, 2, 1000))->streams());
  EXPECT_FALSE(AudioClip::decode(wav("short.wav", 5000, 2, 1000))->streams());
  AudioClip made(std::vector<int16_t>(20000, 0), 1, 1000);
  EXPECT_FALSE(made.streams()) << "a clip made in code has no file to stream from";
}

// --- on OpenAL Soft's null output (mixes in real time, writes nowhere) ---

namespace {
class NullDevice : public StreamFiles {
 protected:
  void SetUp() override {
    StreamFiles::SetUp();
    setenv("ALSOFT_DRIVERS", "null", 1);
    if (!AudioDevice::open(false)) GTEST_SKIP() << "OpenAL Soft's null output does not open here";
  }
  void TearDown() override {
    AudioDevice::close();
    StreamFiles::TearDown();
  }
  static void waitMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};
}  // namespace

TEST_F(NullDevice, QueueRefillsThroughTheLoopPointAndRestartsAfterAStall) {
  // 1 s of clip at pitch 4: pieces of 50 ms of clip last 12.5 ms; four queued hold 50 ms.
  auto clip = AudioClip::decode(wav("music.wav", 8000, 2, 8000));
  uint32_t source = AudioDevice::newSource();
  ASSERT_NE(source, 0u);
  alSourcef(source, AL_PITCH, 4.0f);
  {
    AudioStreamQueue queue(source, *clip, 0.5f, true, 400);
    ASSERT_TRUE(queue.ok());
    alSourcePlay(source);
    float last = queue.time(), wrapsAt = -1;
    for (int i = 0; i < 1000 && queue.refills() < 40; ++i) {
      waitMs(3);
      queue.refill(true);
      float t = queue.time();
      if (t < last) wrapsAt = last;
      last = t;
    }
    EXPECT_GE(queue.refills(), 40u);
    EXPECT_GT(wrapsAt, 0.9f) << "the position wraps at the loop point";
    EXPECT_FALSE(queue.playedOut());

    // The game stalls: the queue runs dry and the source stops; the next refill restarts it.
    waitMs(300);
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_STOPPED);
    EXPECT_FALSE(queue.playedOut()) << "a stall is not the clip's end";
    size_t before = queue.restarts();
    queue.refill(true);
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_PLAYING);
    EXPECT_EQ(queue.restarts(), before + 1);
  }
  ALint queued = -1;
  alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
  EXPECT_EQ(queued, 0) << "the buffers are taken off the source";
  EXPECT_EQ(alGetError(), AL_NO_ERROR);
  AudioDevice::deleteSource(source);
}

TEST_F(NullDevice, StreamedSourcePausesSeeksEndsAndStops) {
  World world;
  AudioSystem audio;
  world.addSystem(&audio);
  auto* s = world.create("music")->add<AudioSource>();
  s->setClip(AudioClip::decode(wav("long.wav", 8 * 9000 + 800, 1, 8000)));  // 9.1 s
  ASSERT_TRUE(s->clip()->streams());
  s->setPitch(8.0f);
  s->setTime(8.0f);
  s->play();
  world.frame(0.01);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_GE(s->time(), 8.0f);

  s->pause();
  float held = s->time();
  waitMs(50);
  world.frame(0.05);
  EXPECT_TRUE(s->isPaused());
  EXPECT_FLOAT_EQ(s->time(), held);
  s->setTime(0.5f);
  EXPECT_NEAR(s->time(), 0.5f, 1e-3f) << "seeking while paused";
  EXPECT_TRUE(s->isPaused());
  s->setTime(8.5f);
  s->unpause();

  // Not looping: 0.6 s of clip at pitch 8 plays out in 75 ms.
  for (int i = 0; i < 100 && s->isPlaying(); ++i) {
    waitMs(5);
    world.frame(0.005);
  }
  EXPECT_FALSE(s->isPlaying());

  s->setLoop(true);
  s->play();
  EXPECT_NEAR(s->time(), 0.0f, 0.05f) << "play after the end starts again";
  waitMs(20);
  world.frame(0.02);
  EXPECT_TRUE(s->isPlaying());
  s->stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.0f);
  world.removeSystem(&audio);
}
