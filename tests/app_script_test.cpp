// Scripts run against the game as a player would click it, headless and in an offscreen window.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app_runner.h"

namespace {

namespace fs = std::filesystem;

// Gives each test its own folder for the script, the game's data and any dumps or screenshots. A
// test passes a script as text to run(), then checks the exit code, the messages on stderr and the
// files left behind. GoogleTest builds a new fixture for each test, and the folder goes in
// TearDown, so state is shared only between runs inside one test.
class ScriptTest : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("highway-script-" + std::to_string(getpid()));
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }

  // Writes the script and runs the game on it; returns the exit code, stderr in `err`.
  int run(const std::string& script, const std::string& extra, std::string& err) {
    // The name is fixed because tests look for it in messages, as in "test.script:2:".
    fs::path file = dir / "test.script";
    // The unnamed stream is closed at the end of this statement, so the whole script is on disk
    // before the game starts.
    std::ofstream(file) << script;
    app_runner::Run r =
        app_runner::runApp("--script " + file.string() + " --data-dir " + (dir / "data").string() + " " + extra);
    // Replaces the text of an earlier run, so a test can reuse one string for several runs.
    err = r.text;
    return r.code;
  }
};

TEST_F(ScriptTest, ClicksChecksAndDumpsTheOpeningScreen) {
  std::string err;
  std::string dump = (dir / "ui.json").string();
  // The waits between commands let the game run on, so a click or key has taken effect before the
  // next check. Escape is sent as a press and a release, and the dump comes last so that it shows
  // the screen after closing.
  int code = run("# the opening screen: the title menu\n"
                 "wait 0.5\n"
                 "expect-text txtTitle HIGHWAY\n"
                 "click btnMore\n"
                 "wait 0.2\n"
                 "expect-text ShareView/ShareCard/Title MORE\n"
                 "key escape down\n"
                 "key escape up\n"
                 "wait 0.1\n"
                 "dump-ui " + dump + "\n",
                 "--headless", err);
  EXPECT_EQ(code, 0) << err;
  std::ifstream in(dump);
  std::string json((std::istreambuf_iterator<char>(in)), {});
  // This check also guards the next one: a missing or empty dump has no "ShareView" either, but it
  // fails here. The quotes in the search make the whole name match.
  EXPECT_NE(json.find("\"btnPlay\""), std::string::npos);
  EXPECT_EQ(json.find("\"ShareView\""), std::string::npos) << "Escape closed the more-games screen";
}

TEST_F(ScriptTest, ThePickerIsADeveloperOption) {
  std::string err;
  // The data folder starts out new, so a single click has to bring the label to "off".
  int code = run("wait 0.5\n"
                 "click btnSound\n"
                 "wait 0.2\n"
                 "expect-text btnSound Sound: off\n",
                 "--headless --picker", err);
  EXPECT_EQ(code, 0) << err;
}

TEST_F(ScriptTest, AFailedCheckOrAnUnknownNameStopsWithTheLine) {
  std::string err;
  EXPECT_EQ(run("wait 0.1\nexpect-text txtTitle Something else\n", "--headless", err), 1);
  EXPECT_NE(err.find("test.script:2:"), std::string::npos) << err;
  EXPECT_EQ(run("wait 0.1\n\nclick btnNowhere\n", "--headless", err), 1);
  EXPECT_NE(err.find("test.script:3:"), std::string::npos) << err;
  EXPECT_EQ(run("jump 3\n", "--headless", err), 2) << "a line that does not parse";
  EXPECT_NE(err.find("test.script:1:"), std::string::npos) << err;
}

// Lines that cannot be meant are refused before the game starts, with one line naming the line
// and never echoing raw bytes.
TEST_F(ScriptTest, LinesThatCannotBeMeantAreRefusedAtOnce) {
  struct Case {
    std::string script;
    const char* mentions;
  };
  const Case cases[] = {
      {"wait inf\n", "inf"},
      {"wait nan\n", "nan"},
      {"wait -1\n", "-1"},
      {"wait 4000\n", "from 0 to 3600"},
      {"wait 1e308\n", "1e308"},
      {"# fine\nkey nowhere down\n", "test.script:2: unknown key"},
      {"key left sideways\n", "down or up"},
      {"pad z down\n", "unknown pad button \"z\""},
      {"pad start sideways\n", "down or up"},
      {"pad connect now\n", "takes nothing more"},
      {"pad-axis wheel 0\n", "unknown pad axis"},
      {"pad-axis leftx 2\n", "from -1 to 1"},
      {"pad-axis lefttrigger -0.5\n", "from 0 to 1"},
      {"pad-axis righty nan\n", "nan"},
      {std::string("\x7f"
                   "ELF\x02\x01\x01\x00\xff\xfe tail\n",
                   16),
       "\\x7FELF\\x02\\x01\\x01\\x00\\xFF\\xFE"},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_EQ(run(c.script, "--headless", err), 2) << c.script;
    EXPECT_NE(err.find(c.mentions), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    for (unsigned char ch : err) EXPECT_TRUE(ch == '\n' || (ch >= 0x20 && ch < 0x7f)) << "raw byte " << int(ch);
  }
}

// A script that is not a regular file of a script's size is a bad script: one line, exit 2, and
// it is never read without end (/dev/zero) or waited on (a pipe with no writer).
TEST_F(ScriptTest, AScriptThatIsNotATextFileIsABadScript) {
  const fs::path pipe = dir / "a pipe";
  const fs::path huge = dir / "huge.script";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
  {
    std::ofstream out(huge);
    for (int i = 0; i < 200000; ++i) out << "wait 0\n";  // 1.4 MB of sensible lines
  }
  struct Case {
    std::string file;
    const char* says;
  };
  const Case cases[] = {{"/dev/zero", "not a regular file"},
                        {"/dev/urandom", "not a regular file"},
                        {pipe.string(), "not a regular file"},
                        {huge.string(), "too large"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    app_runner::Run r = app_runner::runApp("--headless --script '" + c.file + "' --data-dir " + (dir / "data").string());
    EXPECT_EQ(r.code, 2) << r.text;
    EXPECT_NE(r.text.find(c.says), std::string::npos) << r.text;
    EXPECT_EQ(std::count(r.text.begin(), r.text.end(), '\n'), 1) << r.text;
  }
  fs::remove(pipe);
}

TEST_F(ScriptTest, AByteOrderMarkBeforeTheFirstLineIsNotPartOfIt) {
  std::string err;
  EXPECT_EQ(run("\xEF\xBB\xBFwait 0.3\nexpect-text txtTitle HIGHWAY\n", "--headless", err), 0) << err;
}

TEST_F(ScriptTest, ADumpThatCannotBeWrittenFails) {
  std::string err;
  // On Linux /dev/full can be opened, but writes to it fail as if the disk were full, so this
  // tests the write itself and not just the opening of the file.
  EXPECT_EQ(run("wait 0.1\ndump-ui /dev/full\n", "--headless", err), 1);
  EXPECT_NE(err.find("test.script:2: cannot write /dev/full"), std::string::npos) << err;
}

TEST_F(ScriptTest, APlayerDrivesFromThePickerPausesAndGoesToTheGarage) {
  std::string err;
  int code = run("wait 1\n"
                 "click btnDrive\n"
                 "wait 4\n"
                 "click btnInputOk\n"  // the first race ever shows the two-page reminder
                 "wait 0.3\n"
                 "click btnControlOk\n"
                 "wait 6\n"
                 "press btnThrottleA\n"  // no tilt sensor here: the arrows' layout
                 "wait 3\n"
                 "release btnThrottleA\n"
                 "click btnPause\n"
                 "wait 0.2\n"
                 "click btnCloseInterstitial\n"  // the test network serves an interstitial at every pause
                 "wait 1.5\n"
                 "expect-text txtMiss 0\n"
                 "click btnQuit\n"
                 "wait 3\n"
                 "expect-text _textTitle GARAGE\n",
                 "--headless --picker --ads test", err);
  EXPECT_EQ(code, 0) << err;
}

// Every menu on the way into a race and back out of its pause, with the pad alone: A presses
// what has the focus (each page's obvious button first), the d-pad moves it, B goes back,
// Start pauses.
TEST_F(ScriptTest, APlayerGoesFromTheTitleIntoARaceAndItsPauseWithThePadAlone) {
  std::string err;
  auto press = [](const char* button, double then) {
    return std::string("pad ") + button + " down\npad " + button + " up\nwait " + std::to_string(then) + "\n";
  };
  int code =
      run("wait 0.5\npad connect\n" + press("a", 3) +                // the title: A plays
              "expect-text _textTitle GARAGE\n" + press("a", 1.5) +  // CARS & RACE
              "wait-for txtCarName 1\n" + press("a", 1.5) +          // the car's NEXT
              "wait-for btnMap0 1\n" + press("a", 1.5) +             // the map's NEXT
              "wait-for btnType0 1\n" + press("a", 1) +              // PLAY
              press("a", 4) +                                        // the advert's close
              press("a", 0.5) + press("a", 4) +                      // the first run's two notes
              "pad-axis righttrigger 1\nwait 2\n" + press("start", 0.3) + press("a", 0.5) +  // the pause's advert
              "wait-for btnResume 1\n" + press("dpdown", 0.2) + press("a", 0.3) +            // SETTINGS
              "wait-for btnCloseSet 1\n" + press("b", 0.3) +                                 // back to the main page
              "wait-for btnResume 1\n" + press("b", 2.5) +                                   // and back to the road
              "wait-for btnPause 1\n",
          "--headless --ads test", err);  // the test network serves an interstitial at every request
  EXPECT_EQ(code, 0) << err;
}

TEST_F(ScriptTest, ScreenshotInAnOffscreenWindow) {
  std::string err;
  fs::path shot = dir / "shot.png";
  // No --headless here: a screenshot needs a window that is really drawn.
  int code = run("wait 0.3\nscreenshot " + shot.string() + "\n", "", err);
  ASSERT_EQ(code, 0) << err;
  // Stops the test if the picture is missing, because fs::file_size throws for a file that does
  // not exist.
  ASSERT_TRUE(fs::exists(shot));
  EXPECT_GT(fs::file_size(shot), 20000u) << "a real picture, not a blank frame";
}

}  // namespace
