#pragma once
// The autopilot's decisions, made each frame from what it sees of the road: which lane to
// be in, and the pedals, nitro and horn. It passes slower cars by moving to the lane that
// stays clear longest, refuses a lane past the road's edge or into a car alongside, keeps
// its speed up where the road allows, brakes rather than hits when it cannot get by, burns
// nitro on clear stretches, makes for the time pickups in the timed mode and, on a two-way
// map, drives on the oncoming side while nothing comes.
//
// It is beatable: now and then (a seeded, repeatable few times a minute) its attention
// lapses for about a second and it drives on with its hands and feet as they were, which is
// when it crashes, as a good player does.
#include <cstdint>
#include <random>

#include "game/race/autopilot/road_view.h"

namespace game {

struct Decision {
  int lane = 0;           // the lane to be in: its centre is where the car steers to
  bool throttle = false;
  bool brake = false;
  bool nitro = false;
  bool horn = false;      // sound the horn this frame
};

// The nearest car ahead in a lane, as the bot judges it.
struct LaneLook {
  float gap = 0;       // m from the car's nose to that car's tail
  float closing = 0;   // m/s the gap shrinks by at the speed judged
  float time = 0;      // s until the gap is gone (kOpen when it never is)
  bool oncoming = false;
  bool any = false;    // a car was found
};

class AutopilotBrain {
 public:
  static constexpr float kOpen = 99;  // seconds: nothing to reach

  struct Style {
    float lapsesPerMinute = 1.5f;  // moments of inattention
    float lapseMin = 0.6f, lapseMax = 1.5f;
    float laneChangeTime = 0.9f;   // seconds to move over a lane, for the gap it needs beside
    float laneChangeCost = 1.5f;   // metres of road a lane change must gain
    float oncomingEnter = 3.5f;    // the oncoming side is taken when it stays clear this long
    float oncomingLeave = 2.3f;    // and left at once when what comes is this close
    float oncomingBonus = 3;       // metres of road each half second there is worth
    float pickupBonus = 40;        // metres of road a time pickup driven through is worth
    float nitroTime = 6;           // a clear stretch for nitro: this many seconds at full speed
    float hornChance = 0.25f;      // of a honk when closing on a car in its lane
  };

  explicit AutopilotBrain(uint64_t seed) : AutopilotBrain(seed, Style()) {}
  AutopilotBrain(uint64_t seed, const Style& style);

  // The decision for this frame (dt: game seconds since the last one). The first call after a
  // new run takes the lane the car is in.
  Decision decide(const RoadView& v, float dt);
  // Forgets the lane plan (a new run, or the car put back after a crash).
  void reset();

  // --- the judgements a decision is made of ---

  // Whether the car is in the lane's corridor (as wide as the player car with a margin),
  // counting the lane it is moving across to.
  static bool inLane(const RoadView& v, const RoadCar& c, int lane);
  // The nearest car ahead in the lane, judged at speed vz (world m/s).
  static LaneLook look(const RoadView& v, int lane, float vz);
  // Whether the car may move over from lane `from` into the next lane `to` now: a lane of the
  // road, no car alongside or about to be, not into a car close ahead, and on a two-way map
  // the oncoming side only when it stays clear for `oncomingEnter` seconds.
  bool canMoveInto(const RoadView& v, int from, int to) const;
  // The speed the bot plans with: the car's top speed (world m/s).
  static float planSpeed(const RoadView& v);
  // How much room the car needs to slow from its speed to that of a car ahead.
  static float stoppingRoom(const RoadView& v, float otherVz);
  // Boxed in: crawling close behind a car in `lane` with a car level beside it, at its speed,
  // in a neighbour lane that is otherwise open. No way on but to drop back behind that car.
  bool BoxedIn(const RoadView& v, int lane) const;
  // The best way through the traffic of the next kHorizon seconds, starting in lane `from`:
  // a search over moving a lane or not and throttle, coast or brake, each half second, that
  // keeps clear of every car (as they go now) and gets furthest down the road. Its first
  // step is what the bot does now.
  static constexpr float kHorizon = 4;
  struct Plan {
    int lane = 0;       // the lane to make for now
    int pedal = 1;      // 1 throttle, 0 coast, -1 brake
    float clear = 0;    // seconds the plan keeps clear of everything (kHorizon: all the way)
    float progress = 0; // metres it gets down the road by then
  };
  Plan plan(const RoadView& v, int from) const;

  bool lapsing() const { return lapseLeft_ > 0; }
  int lapses() const { return lapseCount_; }
  const Style& style() const { return style_; }

 private:
  int chooseLane(const RoadView& v, Plan& chosen);
  void pedals(const RoadView& v, Decision& d) const;
  float uniform() { return std::uniform_real_distribution<float>(0, 1)(rng_); }

  Style style_;
  std::mt19937_64 rng_;
  static constexpr float kReplanSeconds = 0.1f;
  int target_ = -1;
  int origin_ = -1;
  Plan plan_;
  float replanIn_ = 0;
  float lapseLeft_ = 0;
  int lapseCount_ = 0;
  float hornCooldown_ = 0;
  Decision last_;
};

}  // namespace game
