#pragma once
// The mix: the peak level each sound is written at, in dB below full scale. Sounds that play
// together must sum below full scale, so each has its place by what it plays with:
//
// - in a race, the engine note is the bed (played at 0.75 by the car), the tyres, the barrier,
//   the wind and the nitro sit under or beside it, and a crash is the loudest moment: the
//   impact and the crash start on the same frame with a traffic horn over them (the engine
//   stops), so the three together peak below full scale;
// - the countdown, the overtake ping and the gear lever are cues over the engine, not above it;
// - in the menus the music plays at 0.65 and a click or a jingle plays over it.
//
// The engine plays every clip at the level written here (times its source's volume), so these
// levels are what adds up; OpenAL Soft's output limiter catches whatever still meets over full
// scale (engine/audio/audio_device.cpp).
#include <string_view>

namespace synth {

struct PlannedLevel {
  std::string_view name;
  float peakDb;
};

inline constexpr PlannedLevel kMixPlan[] = {
    // The race.
    {"engine_loop", -3.0f},
    {"engine_loop_moto", -3.0f},
    {"wind", -8.0f},
    {"skid", -8.0f},
    {"Moca", -8.0f},
    {"dq", -8.0f},
    {"siren", -9.0f},
    {"ZQ", -8.0f},
    {"Collsion", -4.0f},
    {"medium_horn_0", -13.0f},
    {"medium_horn_1", -13.0f},
    {"Car_Horn2", -10.0f},
    {"CC", -12.0f},
    {"gear", -11.0f},
    {"Start_Timer", -15.0f},
    {"Start_Go", -14.0f},
    {"ClockTicking", -9.0f},
    // The menus.
    {"BGM0", -1.0f},
    {"BGM1", -1.0f},
    {"ButtonClick", -5.0f},
    {"PlayClick", -4.0f},
    {"NoUse", -5.0f},
    {"error", -5.0f},
    {"buy", -4.0f},
    {"FreeCoins", -4.0f},
    {"CarUp", -4.0f},
    {"Unlocked", -4.0f},
    {"UnlockAni", -4.0f},
    {"lucky", -4.0f},
    {"lottery", -4.0f},
    {"Du", -7.0f},
    {"Da", -6.0f},
};

// The planned peak of a sound, or nothing (a sound missing from the plan is a mistake).
inline const PlannedLevel* plannedLevel(std::string_view name) {
  for (const PlannedLevel& p : kMixPlan)
    if (p.name == name) return &p;
  return nullptr;
}

}  // namespace synth
