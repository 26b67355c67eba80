// The profile store's start: opening a played-through profile (every key of the game's catalogue
// for ten cars and four maps, the leaderboards' table beside it), and what its check of the file
// costs: SQLite's full integrity check, which the store runs, against the quick check, which
// misses a damaged key.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/store/kv_store.h"

namespace {

namespace fs = std::filesystem;

// A profile as a player's after many sessions, written once per benchmark run.
const fs::path& playedProfile() {
  static const fs::path file = [] {
    const fs::path dir = fs::temp_directory_path() / ("highway-store-bench-" + std::to_string(getpid()));
    fs::remove_all(dir);
    const fs::path f = dir / "profile.db";
    engine::KeyValueStore s(f);
    s.setString("UmName", "desktop4821");
    for (const char* k : {"STR_COINS", "STR_TICKETS", "STR_TYPESCORE0", "STR_TYPESCORE1", "STR_TYPESCORE2",
                          "STR_PLAY_GAME_NUM", "SIGNNUM", "Year_STR", "Month_STR", "Day_STR", "Hour_STR", "Minute_STR",
                          "Second_STR", "STR_CONTROL", "STR_CAMERA", "isfristfrist"})
      s.setInt(k, 4700);
    for (const char* k : {"STR_FRIST_CC", "STR_FRIST_HS", "STR_FRIST_CCOMBO", "STR_FRIST_ERRORROAD", "STR_SHOW_RATE",
                          "Mute", "STR_MIRRORS", "isLocationInEeaStr", "mShowNonPersonalizedAdRequestsStr"})
      s.setString(k, "false");
    for (const char* family : {"No Brake", "Around the World", "The Champion", "On Fire", "Coffee Break", "Undeath",
                               "Richie Rich"})
      for (const char* tier : {" - Bronze", " - Bronze2", " - Bronze3"}) s.setString(std::string(family) + tier, "true");
    for (int car = 0; car < 10; ++car) {
      const std::string id = std::to_string(car);
      s.setString("C.active" + id, "false");
      for (const char* k : {"CAR_AD_NUM", "INT_SPEEDLEVEL", "INT_ACCLEVEL", "INT_BRAKELEVEL", "INT_FUELLEVEL"})
        s.setInt(k + id, 3);
      for (const char* c : {"STR_COLOR_R", "STR_COLOR_G", "STR_COLOR_B", "STR_COLOR_A"}) s.setFloat("CarOK" + id + c, 0.5f);
    }
    for (int map = 0; map < 4; ++map) {
      s.setString("STR_MAPLOCKED" + std::to_string(map), "false");
      s.setInt("AD_NUM" + std::to_string(map), 2);
    }
    s.flush();
    sqlite3_exec(s.database(),
                 "CREATE TABLE leaderboard_scores (leaderboard TEXT NOT NULL, player TEXT NOT NULL, score INTEGER NOT "
                 "NULL, reported_at INTEGER NOT NULL, PRIMARY KEY (leaderboard, player)) WITHOUT ROWID;"
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40)"
                 " INSERT INTO leaderboard_scores SELECT 'Leve' || (i % 4), 'player' || i, i * 1000, i FROM n;",
                 nullptr, nullptr, nullptr);
    return f;
  }();
  return file;
}

void check(benchmark::State& state, const char* pragma) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(playedProfile().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  for (auto _ : state) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, pragma, -1, &st, nullptr);
    const bool ok = sqlite3_step(st) == SQLITE_ROW && std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
    sqlite3_finalize(st);
    if (!ok) state.SkipWithError("the profile is damaged");
  }
  sqlite3_close(db);
  state.counters["file_bytes"] = static_cast<double>(fs::file_size(playedProfile()));
}

void BM_ProfileQuickCheck(benchmark::State& state) { check(state, "PRAGMA quick_check"); }
BENCHMARK(BM_ProfileQuickCheck)->Unit(benchmark::kMicrosecond);

void BM_ProfileIntegrityCheck(benchmark::State& state) { check(state, "PRAGMA integrity_check"); }
BENCHMARK(BM_ProfileIntegrityCheck)->Unit(benchmark::kMicrosecond);

// What a start pays for the profile: the lock, the open, the check, the set-up; and the close.
void BM_ProfileOpenAndClose(benchmark::State& state) {
  const fs::path& file = playedProfile();
  for (auto _ : state) {
    engine::KeyValueStore s(file);
    if (!s.canSave() || !s.recoveryMessage().empty()) state.SkipWithError("the profile did not open");
    benchmark::DoNotOptimize(s.getInt("STR_COINS"));
  }
}
BENCHMARK(BM_ProfileOpenAndClose)->Unit(benchmark::kMicrosecond);

}  // namespace
