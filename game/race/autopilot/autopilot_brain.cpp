#include "game/race/autopilot/autopilot_brain.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace game {

namespace {
constexpr float kCorridorMargin = 0.3f;  // m beside the player car's width, each side
constexpr float kArrived = 0.5f;         // m from the lane centre: in the lane
constexpr float kLateralSpeed = 6;       // m/s the car moves across while changing lanes

struct Span {
  float lo, hi;
  bool overlaps(const Span& o) const { return lo < o.hi && o.lo < hi; }
};
Span spanOf(const RoadCar& c) {
  return {std::min(c.x, c.targetX) - c.halfWidth, std::max(c.x, c.targetX) + c.halfWidth};
}
Span corridor(const RoadView& v, float centre) {
  float half = v.halfWidth + kCorridorMargin;
  return {centre - half, centre + half};
}
}  // namespace

AutopilotBrain::AutopilotBrain(uint64_t seed, const Style& style) : style_(style), rng_(seed) {}

void AutopilotBrain::reset() {
  target_ = origin_ = -1;
  replanIn_ = 0;
  lapseLeft_ = 0;
  last_ = Decision();
}

bool AutopilotBrain::inLane(const RoadView& v, const RoadCar& c, int lane) {
  if (lane < 0 || lane >= static_cast<int>(v.lanes.size())) return false;
  return spanOf(c).overlaps(corridor(v, v.lanes[static_cast<size_t>(lane)]));
}

float AutopilotBrain::planSpeed(const RoadView& v) { return std::max(v.world(v.maxSpeed), v.vz); }

LaneLook AutopilotBrain::look(const RoadView& v, int lane, float vz) {
  LaneLook best;
  best.gap = 1e9f;
  best.time = kOpen;
  for (const RoadCar& c : v.cars) {
    if (!inLane(v, c, lane)) continue;
    // Ahead: its tail in front of the player car's tail (one alongside is a side matter).
    if (c.z - c.halfLength <= v.z - v.halfLength) continue;
    float gap = std::max(0.0f, (c.z - c.halfLength) - (v.z + v.halfLength));
    float closing = vz - c.vz;
    float time = closing > 0.01f ? gap / closing : kOpen;
    if (!best.any || time < best.time || (time == best.time && gap < best.gap)) {
      best.gap = gap;
      best.closing = closing;
      best.time = std::min(time, kOpen);
      best.oncoming = c.vz < 0;
      best.any = true;
    }
  }
  return best;
}

bool AutopilotBrain::canMoveInto(const RoadView& v, int from, int to) const {
  const int n = static_cast<int>(v.lanes.size());
  if (to < 0 || to >= n || std::abs(to - from) != 1) return false;  // the road's edge
  const float t = style_.laneChangeTime;
  for (const RoadCar& c : v.cars) {
    if (!inLane(v, c, to)) continue;
    float rel = c.z - v.z;
    float reach = v.halfLength + c.halfLength;
    float front = reach + 2 + std::max(0.0f, v.vz - c.vz) * t;   // we close on it meanwhile
    float back = reach + 1.5f + std::max(0.0f, c.vz - v.vz) * t;  // it closes on us
    if (rel < front && rel > -back) return false;               // alongside, or about to be
  }
  // Not into a car close ahead at the speed the car is going now.
  if (look(v, to, v.vz).time < 1.6f) return false;
  // Onto the oncoming side only while it stays clear (within it, or back, the plan judges).
  if (v.oncomingSide(to) && !v.oncomingSide(from) && look(v, to, planSpeed(v)).time < style_.oncomingEnter)
    return false;
  return true;
}

float AutopilotBrain::stoppingRoom(const RoadView& v, float otherVz) {
  const float vz = std::max(v.vz, 0.0f);
  const float buffer = 4 + 0.25f * vz;
  const float floor = v.world(v.floorSpeed);
  const float to = std::max(otherVz, floor);  // the car cannot go slower than its floor
  if (vz <= to) return buffer;
  const float decel = std::max(0.5f, v.world(v.brake));
  return (vz * vz - to * to) / (2 * decel) + buffer;
}

namespace {

constexpr float kStepTime = 0.5f;  // a step of the plan: also how long a lane change takes
constexpr int kSteps = static_cast<int>(AutopilotBrain::kHorizon / kStepTime);
constexpr int kSamples = 4;        // collision checks within a step
constexpr float kSightDistance = 160;  // m: how far ahead a car comes into sight
constexpr float kOncomingSpeed = 14;   // m/s: how fast one that does may come

// A car as the plan sees it in one of the lanes it is in: where it is now, from the player
// car, and how fast it goes along the road.
struct Mover {
  float z0, vz, halfLength;
  bool oncoming;
  bool unseen = false;  // one that may come into sight, not one seen
};

// One search for a plan from one lane: what it knows of the road (the cars in each lane, the
// speeds the car can go, its pedals) and the states the steps reach. A state is a lane and a
// speed to the metre a second after some steps, keeping the best score that reaches it.
class PlanSearch {
 public:
  struct State {
    bool live = false;
    float z = 0, speed = 0, score = -1e9f;
    int firstLane = 0, firstPedal = 1;
  };

  PlanSearch(const AutopilotBrain& brain, const RoadView& v, int from);
  // Step by step; how many steps some way keeps clear. When `escaping`, the first step in its
  // own lane is taken as it comes.
  int Run(bool escaping);
  // The best state of the last step, where the plan ends counting too (after `depth` steps):
  // open road ahead of it is worth more than a car's tail.
  State Best(int depth) const;

 private:
  void GatherMovers();
  size_t Index(int lane, float speed) const;
  // Whether a lane stays clear for the player car going on from z0 at speed v0 under
  // acceleration a, for the step that starts at time t0.
  bool ClearFor(int lane, float t0, float z0, float v0, float a) const;
  // Every state one step k on from state s in `lane` (moving a lane or not, each pedal); whether
  // it reached any.
  bool Extend(int k, bool escaping, int lane, const State& s);
  // The score of that step's way: the metres gained, less a lane change's cost, plus the
  // oncoming side's and the pickups' worth.
  float StepScore(int k, const State& s, int move, int to, float endZ) const;

  const AutopilotBrain& brain_;
  const AutopilotBrain::Style& style_;
  const RoadView& v_;
  const int from_;
  const int n_;
  std::vector<std::vector<Mover>> inLanes_;
  float top_ = 0, floor_ = 0;
  int speeds_ = 0;
  float accel_ = 0, coast_ = 0, brake_ = 0;
  State start_;
  std::vector<State> now_, next_;
};

PlanSearch::PlanSearch(const AutopilotBrain& brain, const RoadView& v, int from)
    : brain_(brain), style_(brain.style()), v_(v), from_(from), n_(static_cast<int>(v.lanes.size())) {
  GatherMovers();
  top_ = std::max(v.world(v.maxSpeed), v.vz);
  floor_ = std::min(v.world(v.floorSpeed), top_);
  speeds_ = static_cast<int>(std::ceil(top_ - floor_)) + 2;
  now_.resize(static_cast<size_t>(n_ * speeds_));
  next_.resize(now_.size());
  start_.live = true;
  start_.z = 0;
  start_.speed = std::clamp(v.vz, floor_, top_);
  start_.score = 0;
  accel_ = std::max(0.3f, v.world(v.accel));
  coast_ = v.world(2);
  brake_ = std::max(0.5f, v.world(v.brake));
}

void PlanSearch::GatherMovers() {
  inLanes_.resize(static_cast<size_t>(n_));
  for (const RoadCar& c : v_.cars)
    for (int lane = 0; lane < n_; ++lane)
      if (AutopilotBrain::inLane(v_, c, lane))
        inLanes_[static_cast<size_t>(lane)].push_back({c.z - v_.z, c.vz, c.halfLength, c.vz < 0});
  // On the oncoming side a car may come into sight at any moment: the plan counts one just
  // out there in each oncoming lane, so it stays only while it can still get back in time.
  for (int lane = 0; lane < n_; ++lane)
    if (v_.oncomingSide(lane))
      inLanes_[static_cast<size_t>(lane)].push_back({kSightDistance, -kOncomingSpeed, 2.3f, true, true});
}

size_t PlanSearch::Index(int lane, float speed) const {
  int b = std::clamp(static_cast<int>(std::lround(speed - floor_)), 0, speeds_ - 1);
  return static_cast<size_t>(lane * speeds_ + b);
}

bool PlanSearch::ClearFor(int lane, float t0, float z0, float v0, float a) const {
  float z = z0, speed = v0;
  float prevZ = z0, prevT = t0;
  const float dt = kStepTime / kSamples;
  for (int i = 1; i <= kSamples; ++i) {
    speed = std::clamp(speed + a * dt, floor_, top_);
    z += speed * dt;
    const float t = t0 + static_cast<float>(i) * dt;
    for (const Mover& m : inLanes_[static_cast<size_t>(lane)]) {
      const float r0 = m.z0 + m.vz * prevT - prevZ, r1 = m.z0 + m.vz * t - z;
      const float toward = (r1 >= 0 ? 1 : -1) * (speed - m.vz);  // how fast the two close
      float w = v_.halfLength + m.halfLength + 1 + 0.12f * std::max(0.0f, toward);
      if (m.oncoming && !m.unseen) w += 0.25f * std::max(0.0f, toward);
      if (std::min(r0, r1) < w && std::max(r0, r1) > -w) return false;
    }
    prevZ = z;
    prevT = t;
  }
  return true;
}

float PlanSearch::StepScore(int k, const State& s, int move, int to, float endZ) const {
  float score = s.score + (endZ - s.z);
  // A change costs a little, and more the later it comes: a pass that is needed is begun
  // early, while the gap is there.
  if (move != 0) score -= style_.laneChangeCost * (1 + 0.25f * static_cast<float>(k));
  if (v_.oncomingSide(to)) score += style_.oncomingBonus;  // wrong-lane time pays
  for (const engine::Vec2& p : v_.pickups)
    if (v_.laneOf(p.x) == to && p.y - v_.z > s.z - 3 && p.y - v_.z <= endZ + 3) score += style_.pickupBonus;
  return score;
}

bool PlanSearch::Extend(int k, bool escaping, int lane, const State& s) {
  const float t0 = static_cast<float>(k) * kStepTime;
  bool any = false;
  for (int move : {0, -1, 1}) {
    const int to = lane + move;
    if (to < 0 || to >= n_) continue;  // the road's edge
    if (k == 0 && move != 0 && !brain_.canMoveInto(v_, from_, to)) continue;
    for (int pedal : {1, 0, -1}) {
      const float a = pedal > 0 ? accel_ : pedal == 0 ? -coast_ : -brake_;
      if (!(escaping && k == 0) && !ClearFor(lane, t0, s.z, s.speed, a)) continue;
      if (move != 0 && !ClearFor(to, t0, s.z, s.speed, a)) continue;
      const float endSpeed = std::clamp(s.speed + a * kStepTime, floor_, top_);
      const float endZ = s.z + 0.5f * (s.speed + endSpeed) * kStepTime;  // near enough
      const float score = StepScore(k, s, move, to, endZ);
      State& out = next_[Index(to, endSpeed)];
      if (score <= out.score) continue;
      out.live = true;
      out.z = endZ;
      out.speed = endSpeed;
      out.score = score;
      out.firstLane = k == 0 ? to : s.firstLane;
      out.firstPedal = k == 0 ? pedal : s.firstPedal;
      any = true;
    }
  }
  return any;
}

int PlanSearch::Run(bool escaping) {
  for (State& s : now_) s = State();
  now_[Index(from_, std::max(v_.vz, floor_))] = start_;
  int depth = 0;
  for (int k = 0; k < kSteps; ++k) {
    for (State& s : next_) s = State();
    bool any = false;
    for (int lane = 0; lane < n_; ++lane)
      for (int b = 0; b < speeds_; ++b) {
        const State& s = now_[static_cast<size_t>(lane * speeds_ + b)];
        if (s.live && Extend(k, escaping, lane, s)) any = true;
      }
    if (!any) break;
    std::swap(now_, next_);
    depth = k + 1;
  }
  return depth;
}

PlanSearch::State PlanSearch::Best(int depth) const {
  State best;
  const float horizonTime = static_cast<float>(depth) * kStepTime;
  for (int lane = 0; lane < n_; ++lane)
    for (int b = 0; b < speeds_; ++b) {
      State s = now_[static_cast<size_t>(lane * speeds_ + b)];
      if (!s.live) continue;
      float open = 100;
      for (const Mover& m : inLanes_[static_cast<size_t>(lane)]) {
        float ahead = m.z0 + m.vz * horizonTime - s.z;
        if (ahead > 0) open = std::min(open, ahead);
      }
      s.score += 0.3f * open;
      if (s.score > best.score) best = s;
    }
  return best;
}

}  // namespace

AutopilotBrain::Plan AutopilotBrain::plan(const RoadView& v, int from) const {
  Plan p;
  p.lane = from;
  if (from < 0 || from >= static_cast<int>(v.lanes.size())) return p;
  PlanSearch search(*this, v, from);
  int depth = search.Run(false);
  // Already too close to something in its own lane (a car cut in, or it is touching one): a
  // way out sideways, taking the first half second there as it comes.
  if (depth == 0) depth = search.Run(true);
  if (depth == 0) {
    // Nothing keeps clear even for a step: brake in the lane.
    p.pedal = -1;
    return p;
  }
  const PlanSearch::State best = search.Best(depth);
  p.lane = best.firstLane;
  p.pedal = best.firstPedal;
  p.clear = static_cast<float>(depth) * kStepTime;
  p.progress = best.z;
  return p;
}

int AutopilotBrain::chooseLane(const RoadView& v, Plan& chosen) {
  const int n = static_cast<int>(v.lanes.size());
  const int cur = v.laneOf(v.x);
  if (target_ < 0 || target_ >= n) target_ = origin_ = cur;
  const float targetX = v.lanes[static_cast<size_t>(target_)];
  if (std::abs(v.x - targetX) > kArrived) {
    // Moving over: on, unless going back to the lane it left (still the nearer) keeps it clear
    // for longer.
    chosen = plan(v, target_);
    if (origin_ >= 0 && origin_ != target_ &&
        std::abs(v.x - v.lanes[static_cast<size_t>(origin_)]) < std::abs(v.x - targetX)) {
      Plan back = plan(v, origin_);
      if (back.clear > chosen.clear) {
        std::swap(origin_, target_);
        chosen = back;
        chosen.lane = target_;
      }
    }
    chosen.lane = target_;
    return target_;
  }
  chosen = plan(v, target_);
  // On the oncoming side with something close: out, whatever the plan says.
  if (v.oncomingSide(target_) && look(v, target_, planSpeed(v)).time < style_.oncomingLeave && chosen.lane == target_)
    for (int next : {target_ + 1, target_ - 1})
      if (canMoveInto(v, target_, next)) {
        chosen.lane = next;
        break;
      }
  if (chosen.lane != target_) {
    origin_ = target_;
    target_ = chosen.lane;
  }
  return target_;
}

namespace {
constexpr float kRoomBehind = 8;  // m behind a car beside that a move in behind it needs
}  // namespace

bool AutopilotBrain::BoxedIn(const RoadView& v, int lane) const {
  const int n = static_cast<int>(v.lanes.size());
  if (lane < 0 || lane >= n || std::abs(v.x - v.lanes[static_cast<size_t>(lane)]) > kArrived) return false;
  // Crawling close behind a car in its lane.
  if (v.vz > 0.6f * planSpeed(v)) return false;
  const LaneLook ahead = look(v, lane, v.vz);
  // (Close, or as far back as a drop back behind the car beside takes it.)
  if (!ahead.any || ahead.oncoming || ahead.gap > 15 + kRoomBehind + 7) return false;
  // And a lane beside it taken only by a car level with it, going its speed.
  for (int side : {lane - 1, lane + 1}) {
    if (side < 0 || side >= n || (v.oncomingSide(side) && !v.oncomingSide(lane))) continue;
    bool level = false, other = false;
    for (const RoadCar& c : v.cars) {
      if (!inLane(v, c, side)) continue;
      const float rel = c.z - v.z;
      const float reach = v.halfLength + c.halfLength + 1.5f;
      // Level, or not yet far enough ahead to move in behind it: the drop back goes on until
      // there is room behind it (stopping as soon as it is no longer alongside left the car
      // creeping up on it again, boxed in for good behind a pack at its pace).
      if (rel > -reach && rel < reach + kRoomBehind && std::abs(c.vz - v.vz) < 3) level = true;
      else if (rel > -reach - 4 && rel < reach + 12) other = true;  // no room behind it either
    }
    if (level && !other) return true;
  }
  return false;
}

void AutopilotBrain::pedals(const RoadView& v, Decision& d) const {
  const float vz = std::max(v.vz, 0.0f);
  const float targetX = v.lanes[static_cast<size_t>(d.lane)];
  const Span band{std::min(v.x, targetX) - v.halfWidth - 0.25f, std::max(v.x, targetX) + v.halfWidth + 0.25f};
  const Span goal = corridor(v, targetX);
  float margin = 1e9f;
  for (const RoadCar& c : v.cars) {
    const Span s = spanOf(c);
    if (!s.overlaps(band)) continue;
    if (c.z - c.halfLength <= v.z - v.halfLength) continue;  // behind or alongside
    const float gap = (c.z - c.halfLength) - (v.z + v.halfLength);
    const float closing = vz - c.vz;
    if (!s.overlaps(goal)) {
      // Only in the lane being left: no braking when the car is out of its way in time.
      float across = targetX > v.x ? s.hi + v.halfWidth + 0.1f - v.x : v.x - (s.lo - v.halfWidth - 0.1f);
      if (gap - closing * std::max(0.0f, across) / kLateralSpeed > 3) continue;
    }
    if (c.vz < 0) {
      // Coming the other way: braking cannot match it, only buy time to get out of its lane.
      if (closing > 0 && gap / closing < 2) margin = std::min(margin, -1.0f);
      continue;
    }
    margin = std::min(margin, gap - stoppingRoom(v, c.vz));
  }
  d.brake = margin < 0;
  d.throttle = !d.brake && margin >= vz * 0.3f;
}

Decision AutopilotBrain::decide(const RoadView& v, float dt) {
  if (v.lanes.empty()) {
    Decision d;
    d.throttle = true;
    return d;
  }
  hornCooldown_ = std::max(0.0f, hornCooldown_ - dt);
  if (lapseLeft_ > 0) {
    // Not looking: hands and feet stay as they were; looking again, it sees the road afresh.
    lapseLeft_ -= dt;
    replanIn_ = 0;
    Decision d = last_;
    d.horn = false;
    return d;
  }
  if (dt > 0 && uniform() < style_.lapsesPerMinute / 60 * dt) {
    lapseLeft_ = style_.lapseMin + uniform() * (style_.lapseMax - style_.lapseMin);
    ++lapseCount_;
  }

  Decision d;
  // The plan is made afresh ten times a second; the pedals follow it in between.
  replanIn_ -= dt;
  if (replanIn_ <= 0 || target_ < 0) {
    chooseLane(v, plan_);
    replanIn_ = kReplanSeconds;
  }
  const Plan& p = plan_;
  d.lane = target_;
  if (BoxedIn(v, d.lane)) {
    // Slow behind a car, a car level beside: drop back behind that one, where the lane
    // beside opens.
    d.throttle = false;
    d.brake = true;
  } else if (p.clear >= kHorizon) {
    // A way through: its pedals.
    d.throttle = p.pedal > 0;
    d.brake = p.pedal < 0;
  } else {
    // No way keeps clear: slow for what is ahead in the lanes it is in, and brake harder if the
    // plan says so.
    pedals(v, d);
    if (p.pedal < 0) d.brake = true;
    if (d.brake) d.throttle = false;
  }

  // Nitro on a clear stretch at speed, in the lane; never while braking.
  const bool inLaneNow = std::abs(v.x - v.lanes[static_cast<size_t>(d.lane)]) < kArrived * 2;
  const float topWithoutNitro = v.maxSpeed - (v.nitroBurning ? 20 / 3.6f : 0);
  const LaneLook ahead = look(v, d.lane, planSpeed(v));
  const bool burning = last_.nitro && v.nitroBurning;
  d.nitro = d.throttle && inLaneNow && ahead.time >= style_.nitroTime * (burning ? 0.6f : 1) &&
            v.fuel > (burning ? 0.05f : 1) && v.speed >= 0.85f * topWithoutNitro;

  // A honk (and a flash of the lights) at a car it is closing on in its lane.
  const LaneLook own = look(v, v.laneOf(v.x), v.vz);
  if (own.any && !own.oncoming && own.gap > 12 && own.gap < 50 && own.closing > 4 && hornCooldown_ <= 0) {
    hornCooldown_ = 5;
    d.horn = uniform() < style_.hornChance;
  }
  last_ = d;
  return d;
}

}  // namespace game
