/*
 * Builds a run's tape step by step, looks up the controls in it, and turns it into bytes and back.
 * Add folds equal neighbouring steps into runs and At searches those runs. encodeRunTape writes
 * the payload through a Writer, then wraps it in a header and a checksum; decodeRunTape checks the
 * wrapping first and then pulls the fields from a Reader, whose first failure refuses the whole
 * file. The write and read helpers come in pairs that must handle the same fields in the same
 * order, as nothing in the file names a field.
 */
#include "game/race/replay/run_tape.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace game {

// ---------------------------------------------------------------- the tape

void RunTape::Add(uint64_t step, const DriverSample& s) {
  // With a last run of first 10 and count 3 (steps 10 to 12), step 12 is dropped, step 13 with
  // equal controls makes the count 4, and step 15 opens a new run, leaving 13 and 14 as a gap.
  if (!samples.empty()) {
    SampleRun& last = samples.back();
    if (step < last.first + last.count) return;  // that step is on the tape already
    // The count limit keeps the 32-bit length from wrapping to 0; past it a new run simply follows
    // on.
    if (step == last.first + last.count && last.sample == s && last.count < UINT32_MAX) {
      ++last.count;
      return;
    }
  }
  samples.push_back({step, 1, s});
}

// A binary search, so it relies on the runs being in step order without overlap. The pointer leads
// into `samples` and may dangle once Add appends a run.
const DriverSample* RunTape::At(uint64_t step) const {
  // Finds the first run that starts after `step`; the one before it is the only run that can hold
  // the step. With runs {0, 5} and {8, 2}, step 6 lands on the first run, whose end is 5, and so
  // gets null.
  auto it = std::upper_bound(samples.begin(), samples.end(), step,
                             [](uint64_t s, const SampleRun& r) { return s < r.first; });
  if (it == samples.begin()) return nullptr;
  --it;
  return step < it->first + it->count ? &it->sample : nullptr;
}

// A value that is not finite becomes 0. The work is done in double, as a float times 1000 would
// lose digits: 1.23456 becomes 1235 mm, then 1.235. The clamp is the same distance as kFar in
// decodeRunTape, so a quantized point stays within what the reader accepts.
float GhostPath::Quantize(float v) {
  if (!std::isfinite(v)) return 0;
  const double mm = std::clamp(std::round(static_cast<double>(v) * 1000.0), -1e12, 1e12);
  return static_cast<float>(mm / 1000.0);
}

// ---------------------------------------------------------------- CRC-32

uint32_t crc32(const uint8_t* data, size_t size) {
  // Built on the first call and kept: entry i is what eight single-bit steps, low bit first, make
  // of the byte i, so the loop below can take a whole byte at a time.
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  // Starting from all ones makes leading zero bytes count. With the final inversion, an empty
  // block gives 0.
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

namespace {

constexpr char kMagic[4] = {'H', 'W', 'R', 'P'};
// Magic, format version, race version and payload length: 12 bytes, so the payload starts at
// offset 12.
constexpr size_t kHeaderBytes = 4 + 2 + 2 + 4;
constexpr size_t kMostBytes = 64u << 20;     // no tape comes near: a day of driving is a few MB
constexpr uint64_t kMostSteps = 1ull << 36;  // steps of a run (the longest --seconds is 5e7)
constexpr int kMostIndex = 1000;
constexpr uint64_t kMostDraws = RunSetup::kMostDraws;  // map, car, level, counter values a tape may name

// A run of samples: one byte (throttle, brake, left, right, the steering source in 2 bits,
// the keys' target in 2 bits: 0, -1, 1, or 3 for "more follows"), then its length. Only a run
// whose keys' target field says "more follows" has a second byte (the target, and whether a gap
// of steps without controls comes before the run and whether the stick leans) and those
// values: the common run, keys or arrows with the stick at rest and no gap, is two bytes.
// An analog steer's float always follows.
enum KeysKind : uint8_t { KeysZero = 0, KeysLeft = 1, KeysRight = 2, KeysMore = 3 };
// Flags in a run's second byte, above the two low bits that hold the keys' target. readRun refuses
// any higher bit.
constexpr uint8_t kMoreGap = 4, kMoreStick = 8;

// Copies the bits instead of casting the pointer, which the aliasing rules forbid; the value comes
// back bit for bit.
uint32_t floatBits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}
float bitsFloat(uint32_t u) {
  float f;
  std::memcpy(&f, &u, sizeof f);
  return f;
}

class Writer {
 public:
  std::vector<uint8_t> out;
  void byte(uint8_t b) { out.push_back(b); }
  void u16(uint16_t v) { byte(static_cast<uint8_t>(v)), byte(static_cast<uint8_t>(v >> 8)); }
  void u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) byte(static_cast<uint8_t>(v >> (8 * i)));
  }
  // Seven bits a byte, lowest first, with the top bit set while more follow: 300 is written as AC
  // 02 in hex. A value below 128 takes one byte.
  void var(uint64_t v) {
    while (v >= 0x80) {
      byte(static_cast<uint8_t>(v | 0x80));
      v >>= 7;
    }
    byte(static_cast<uint8_t>(v));
  }
  // Folds the sign into the lowest bit so that small negative numbers stay short: 0, -1, 1, -2
  // become 0, 1, 2, 3.
  void zig(int64_t v) { var((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63)); }
  void f32(float f) { u32(floatBits(f)); }
};

// Reads the payload; the first problem met stops it and is kept.
class Reader {
 public:
  // Borrows the bytes: they must outlive the reader.
  Reader(const uint8_t* p, size_t n) : p_(p), end_(p + n) {}
  std::string problem;
  bool ok() const { return problem.empty(); }
  size_t left() const { return static_cast<size_t>(end_ - p_); }
  // Jumping to the end makes each later byte read fail too, so callers may read several fields in
  // a row and check ok() once afterwards. The first reason is kept, as the later ones only follow
  // from it.
  void fail(const std::string& why) {
    if (problem.empty()) problem = why;
    p_ = end_;
  }

  uint8_t byte(const char* what) {
    if (p_ >= end_) return fail(std::string("it ends inside its ") + what), 0;
    return *p_++;
  }
  uint32_t u32(const char* what) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(byte(what)) << (8 * i);
    return v;
  }
  uint64_t var(const char* what) {
    uint64_t v = 0;
    for (int shift = 0; shift < 70; shift += 7) {
      const uint8_t b = byte(what);
      if (!ok()) return 0;
      // The tenth byte has room for bit 63 alone, so anything above 1 there would not fit in 64
      // bits.
      if (shift == 63 && b > 1) return fail(std::string("its ") + what + " is out of range"), 0;
      v |= static_cast<uint64_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) return v;
    }
    return fail(std::string("its ") + what + " is out of range"), 0;
  }
  int64_t zig(const char* what) {
    const uint64_t u = var(what);
    return static_cast<int64_t>(u >> 1) ^ -static_cast<int64_t>(u & 1);
  }
  // A whole number from `least` to `most`.
  int whole(const char* what, int64_t least, int64_t most) {
    // The bounds passed in must fit an int, as the value is narrowed after the check. On failure
    // the result is 0, not the bad value.
    const int64_t v = zig(what);
    if (ok() && (v < least || v > most)) fail(std::string("its ") + what + " is out of range");
    return ok() ? static_cast<int>(v) : 0;
  }
  uint64_t count(const char* what, uint64_t most) {
    const uint64_t v = var(what);
    if (ok() && v > most) fail(std::string("its ") + what + " is out of range");
    return ok() ? v : 0;
  }
  float f32(const char* what, float least, float most) {
    const float f = bitsFloat(u32(what));
    // Infinities and NaN are refused along with values outside the bounds, so no such number gets
    // into a tape.
    if (ok() && !(std::isfinite(f) && f >= least && f <= most)) fail(std::string("its ") + what + " is out of range");
    return ok() ? f : 0;
  }
  bool flag(const char* what) {
    const uint8_t b = byte(what);
    if (ok() && b > 1) fail(std::string("its ") + what + " is neither yes nor no");
    return b == 1;
  }

 private:
  const uint8_t* p_;
  const uint8_t* end_;
};

constexpr float kBig = 1e9f;

// Checks no ranges: those are applied by readSetup, which must be changed along with this, and
// with kTapeFormatVersion if the layout moves.
void writeSetup(Writer& w, const RunSetup& s) {
  w.u32(static_cast<uint32_t>(s.seed)), w.u32(static_cast<uint32_t>(s.seed >> 32));
  w.var(s.draws);
  w.zig(s.map), w.zig(s.mode), w.zig(s.car);
  for (int l : s.levels) w.zig(l);
  for (float f : s.figures) w.f32(f);
  for (float f : s.paint) w.f32(f);
  w.zig(s.view);
  w.byte(s.autopilot ? 1 : 0);
  w.f32(s.lastGameTime);
  w.zig(s.showOverRateNum);
  w.byte(s.rateShowed ? 1 : 0), w.byte(s.car3Locked ? 1 : 0), w.byte(s.car7Locked ? 1 : 0);
}

RunSetup readSetup(Reader& r) {
  RunSetup s;
  // The two halves are read in the order they are declared, low first, as writeSetup puts them.
  const uint64_t lo = r.u32("seed"), hi = r.u32("seed");
  s.seed = lo | hi << 32;
  // Bounded because a replay has to skip this many draws before it can start.
  s.draws = r.count("random numbers drawn", kMostDraws);
  s.map = r.whole("map", 0, kMostIndex);
  s.mode = r.whole("mode", 0, 3);
  s.car = r.whole("car", 0, kMostIndex);
  for (int& l : s.levels) l = r.whole("car level", 0, kMostIndex);
  for (float& f : s.figures) f = r.f32("car figure", 0, kBig);
  for (float& f : s.paint) f = r.f32("paint", 0, 1000);
  s.view = r.whole("view", 0, 3);
  s.autopilot = r.flag("driver");
  s.lastGameTime = r.f32("last run's length", 0, kBig);
  s.showOverRateNum = r.whole("rating count", 0, 1'000'000'000);
  s.rateShowed = r.flag("rating answer");
  s.car3Locked = r.flag("car lock");
  s.car7Locked = r.flag("car lock");
  return s;
}

// Only the sign is kept, so readRun gives back exactly -1, 0 or 1.
uint8_t keysKind(float keys) { return keys < 0 ? KeysLeft : keys > 0 ? KeysRight : KeysZero; }

// `gap` is the number of steps without controls just before the run. Throttle with the keys'
// target at 1 gives 81 hex (before the steering source's bits) and then the count. With a gap of 3
// the first byte becomes C1, and after the count come 06 (target 2 plus kMoreGap) and 03.
void writeRun(Writer& w, const SampleRun& run, uint64_t gap) {
  const DriverSample& s = run.sample;
  // A stick value is written only while the keys steer; with another source it is dropped.
  const bool stick = s.steer == DriverSample::Steer::Keys && s.stick != 0;
  const bool more = gap != 0 || stick;
  const uint8_t keys = keysKind(s.keys);
  const uint8_t keysField = more ? static_cast<uint8_t>(KeysMore) : keys;
  w.byte(static_cast<uint8_t>((s.throttle ? 1 : 0) | (s.brake ? 2 : 0) | (s.left ? 4 : 0) | (s.right ? 8 : 0) |
                              static_cast<uint8_t>(s.steer) << 4 | keysField << 6));
  w.var(run.count);
  if (more) {
    w.byte(static_cast<uint8_t>(keys | (gap ? kMoreGap : 0) | (stick ? kMoreStick : 0)));
    if (gap) w.var(gap);
    if (stick) w.zig(s.stick);
  }
  if (s.steer == DriverSample::Steer::Analog) w.f32(s.analog);
}

// The run, and the steps without controls before it.
SampleRun readRun(Reader& r, uint64_t& gap) {
  SampleRun run;
  DriverSample& s = run.sample;
  const uint8_t b = r.byte("controls");
  s.throttle = b & 1, s.brake = b & 2, s.left = b & 4, s.right = b & 8;
  s.steer = static_cast<DriverSample::Steer>((b >> 4) & 3);
  run.count = static_cast<uint32_t>(r.count("run of controls", UINT32_MAX));
  // The target from the first byte, unless that says KeysMore: then the second byte's two low bits
  // replace it.
  uint8_t keys = b >> 6;
  gap = 0;
  if (keys == KeysMore) {
    const uint8_t more = r.byte("controls");
    if (r.ok() && (more & ~(3 | kMoreGap | kMoreStick)) != 0) r.fail("its controls are out of range");
    keys = more & 3;
    if (more & kMoreGap) {
      gap = r.count("controls' step", kMostSteps);
      // A flagged gap of 0, a flagged stick of 0 and a second byte with neither flag are refused,
      // as writeRun does not produce them.
      if (r.ok() && gap == 0) r.fail("its controls are out of range");
    }
    if (more & kMoreStick) {
      s.stick = static_cast<int16_t>(r.whole("stick", -32767, 32767));
      if (r.ok() && (s.stick == 0 || s.steer != DriverSample::Steer::Keys)) r.fail("its stick is out of range");
    }
    if (r.ok() && !(more & (kMoreGap | kMoreStick))) r.fail("its controls are out of range");
  }
  switch (keys) {
    case KeysZero: s.keys = 0; break;
    case KeysLeft: s.keys = -1; break;
    case KeysRight: s.keys = 1; break;
    // Reached when the second byte's own target is 3, which has no meaning there.
    default: r.fail("its steering keys are out of range");
  }
  if (s.steer == DriverSample::Steer::Analog) s.analog = r.f32("steering", -1, 1);
  return run;
}

void writeRecord(Writer& w, const TapeRecord& t) {
  w.zig(t.score);
  w.f32(t.distance);
  w.zig(t.miss);
  w.f32(t.highSpeedTime);
  w.f32(t.errorRoadTime);
  w.byte(
      static_cast<uint8_t>((t.timeOver ? 1 : 0) | (t.showRate ? 2 : 0) | (t.showCar3 ? 4 : 0) | (t.showCar7 ? 8 : 0)));
}

TapeRecord readRecord(Reader& r) {
  TapeRecord t;
  // The score may be negative, so the whole int range is allowed; the overtakes below start at 0.
  t.score = r.whole("score", std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  t.distance = r.f32("distance", -kBig, kBig);
  t.miss = r.whole("overtakes", 0, std::numeric_limits<int>::max());
  t.highSpeedTime = r.f32("high-speed time", 0, kBig);
  t.errorRoadTime = r.f32("wrong-lane time", 0, kBig);
  const uint8_t flags = r.byte("record");
  // Four flags use the low four bits, so 15 is the highest value. A fifth flag needs this limit
  // raised.
  if (r.ok() && flags > 15) r.fail("its record is out of range");
  t.timeOver = flags & 1, t.showRate = flags & 2, t.showCar3 = flags & 4, t.showCar7 = flags & 8;
  return t;
}

// Ghost points are whole millimetres (GhostPath::Quantize): each is written as how its step
// from the last differs from the step before (a car keeps its pace: a byte or two a point).
int64_t millimetres(float v) { return std::llround(static_cast<double>(v) * 1000.0); }

}  // namespace

// Expects runs and events in step order, as RunTape keeps them: the distances below are unsigned,
// and a step back would wrap to a huge number. The payload is built first because the header holds
// its length.
std::vector<uint8_t> encodeRunTape(const RunTape& tape, uint16_t raceVersion) {
  Writer p;
  writeSetup(p, tape.setup);
  p.var(tape.samples.size());
  uint64_t next = 0;  // the step after the last run
  for (const SampleRun& run : tape.samples) {
    // After a run of first 0 and count 10, a run starting at 12 is written with a gap of 2.
    writeRun(p, run, run.first - next);
    next = run.first + run.count;
  }
  p.var(tape.events.size());
  uint64_t at = 0;
  for (const TapeEvent& e : tape.events) {
    // Events are stored as the distance from the one before, so two at the same step give 0 and
    // keep their order.
    p.var(e.step - at);
    p.byte(static_cast<uint8_t>(e.kind));
    // Only these two kinds carry a value; for the others it is left out and reads back as 0.
    if (e.kind == TapeEvent::Kind::Nitro || e.kind == TapeEvent::Kind::View) p.var(static_cast<uint64_t>(e.value));
    at = e.step;
  }
  p.byte(static_cast<uint8_t>(tape.end.reason));
  p.var(tape.end.step);
  p.var(static_cast<uint64_t>(tape.end.records));
  writeRecord(p, tape.end.record);
  p.var(tape.path.points.size());
  // The spacing is written only with points, so an empty path reads back with the default spacing.
  if (!tape.path.points.empty()) {
    p.var(tape.path.every);
    int64_t x = 0, z = 0, dx = 0, dz = 0;
    for (const auto& pt : tape.path.points) {
      const int64_t px = millimetres(pt[0]), pz = millimetres(pt[1]);
      // Positions 0, 500, 1000 and 1510 mm are written as 0, 500, 0, 10: a steady pace costs a
      // zero byte a point.
      p.zig(px - x - dx), p.zig(pz - z - dz);
      dx = px - x, dz = pz - z;
      x = px, z = pz;
    }
  }

  Writer w;
  for (char c : kMagic) w.byte(static_cast<uint8_t>(c));
  w.u16(kTapeFormatVersion);
  w.u16(raceVersion);
  w.u32(static_cast<uint32_t>(p.out.size()));
  w.out.insert(w.out.end(), p.out.begin(), p.out.end());
  // Must come last: it covers the header as well as the payload.
  w.u32(crc32(w.out.data(), w.out.size()));
  return w.out;
}

// The checks run from the outside in. Versions come before the checksum, so a file of another
// version is refused for that reason, and no payload field is read until the checksum matches.
TapeRead decodeRunTape(const uint8_t* data, size_t size, uint16_t raceVersion) {
  auto refuse = [](std::string why) { return TapeRead{std::nullopt, std::move(why)}; };
  if (size < 4 || std::memcmp(data, kMagic, 4) != 0) return refuse("it is not a replay");
  // Header and checksum together are 16 bytes; with at least that many, the fixed offsets read
  // below lie inside the data.
  if (size < kHeaderBytes + 4) return refuse("it is cut short");
  if (size > kMostBytes) return refuse("it is too large to be a replay");
  const auto u16at = [data](size_t i) { return static_cast<uint16_t>(data[i] | data[i + 1] << 8); };
  const uint16_t format = u16at(4), race = u16at(6);
  if (format != kTapeFormatVersion)
    return refuse("it is in replay format " + std::to_string(format) + ", this game reads format " +
                  std::to_string(kTapeFormatVersion));
  if (race != raceVersion)
    return refuse("it was recorded with race version " + std::to_string(race) + ", this game drives version " +
                  std::to_string(raceVersion));
  uint32_t length = 0;
  for (int i = 0; i < 4; ++i) length |= static_cast<uint32_t>(data[8 + i]) << (8 * i);
  if (kHeaderBytes + static_cast<size_t>(length) + 4 > size) return refuse("it is cut short");
  // Past this check the size is exactly header, payload and checksum, so the four checksum bytes
  // are there to read.
  if (kHeaderBytes + static_cast<size_t>(length) + 4 < size) return refuse("it has bytes after its end");
  uint32_t stored = 0;
  for (int i = 0; i < 4; ++i) stored |= static_cast<uint32_t>(data[kHeaderBytes + length + i]) << (8 * i);
  if (crc32(data, kHeaderBytes + length) != stored) return refuse("it is damaged (its checksum does not match)");

  // Sees the payload alone, so a field running too far cannot take the checksum for data.
  Reader r(data + kHeaderBytes, length);
  RunTape t;
  t.setup = readSetup(r);
  // Every run of samples takes at least two bytes, every event two, every point two.
  const uint64_t runs = r.count("control runs", r.left() / 2);
  uint64_t next = 0;
  for (uint64_t i = 0; i < runs && r.ok(); ++i) {
    uint64_t gap = 0;
    SampleRun run = readRun(r, gap);
    if (!r.ok()) break;
    run.first = next + gap;
    if (run.count == 0) r.fail("it has an empty run of controls");
    next = run.first + run.count;
    // Checked on each turn, so `next` starts the following one at 2^36 or less, and adding a gap
    // (at most 2^36) and a 32-bit count cannot overflow.
    if (next > kMostSteps) r.fail("its controls run past the longest run");
    t.samples.push_back(run);
  }
  const uint64_t events = r.count("events", r.left() / 2);
  uint64_t at = 0;
  for (uint64_t i = 0; i < events && r.ok(); ++i) {
    TapeEvent e;
    at += r.count("event's step", kMostSteps);
    e.step = at;
    const uint8_t kind = r.byte("event");
    // The kinds are numbered from 0 without holes, so kKinds is the first unknown one. A new kind
    // must raise it.
    if (r.ok() && kind >= TapeEvent::kKinds) r.fail("it has an event of an unknown kind");
    e.kind = static_cast<TapeEvent::Kind>(kind);
    if (e.kind == TapeEvent::Kind::Nitro) e.value = static_cast<int>(r.count("nitro", 1));
    if (e.kind == TapeEvent::Kind::View) e.value = static_cast<int>(r.count("view", 3));
    if (r.ok() && at > kMostSteps) r.fail("its events run past the longest run");
    t.events.push_back(e);
  }
  const uint8_t reason = r.byte("end");
  // 2 is RunEnd::Reason::Time, the last reason; adding another means raising this limit.
  if (r.ok() && reason > 2) r.fail("its end is of an unknown kind");
  t.end.reason = static_cast<RunEnd::Reason>(reason);
  t.end.step = r.count("length", kMostSteps);
  t.end.records = static_cast<int>(r.count("record count", 1'000'000'000));
  t.end.record = readRecord(r);
  const uint64_t points = r.count("ghost path", r.left() / 2);
  if (points > 0 && r.ok()) {
    t.path.every = static_cast<uint32_t>(r.count("ghost path's spacing", 1000));
    // A spacing of 0 would put all the points on the same step.
    if (r.ok() && t.path.every == 0) r.fail("its ghost path's spacing is out of range");
    int64_t x = 0, z = 0, dx = 0, dz = 0;
    // Positions lie within kFar either way, so a step between two is at most 2 * kFar and the
    // change from one step to the next at most 4 * kFar. The raw numbers are tested first, which
    // keeps the sums tested after them from overflowing.
    constexpr int64_t kFar = 1'000'000'000'000;  // a million kilometres, in millimetres
    auto near = [&](int64_t v, int64_t most) { return v >= -most && v <= most; };
    for (uint64_t i = 0; i < points && r.ok(); ++i) {
      const int64_t ddx = r.zig("ghost path"), ddz = r.zig("ghost path");
      if (!near(ddx, 4 * kFar) || !near(ddz, 4 * kFar) || !near(dx + ddx, 2 * kFar) || !near(dz + ddz, 2 * kFar) ||
          !near(x + dx + ddx, kFar) || !near(z + dz + ddz, kFar)) {
        r.fail("its ghost path is out of range");
        break;
      }
      // Undoes the encoder's differences: the change updates the step first, then the new step
      // moves the position. Reading 0, 500, 0, 10 gives 0, 500, 1000 and 1510 mm again.
      dx += ddx, dz += ddz;
      x += dx, z += dz;
      t.path.points.push_back(
          {static_cast<float>(static_cast<double>(x) / 1000.0), static_cast<float>(static_cast<double>(z) / 1000.0)});
    }
  }
  if (r.ok() && r.left() > 0) r.fail("it has bytes after its end");
  // The one exit for all the payload reads above: a partly filled tape is dropped here.
  if (!r.ok()) return refuse(r.problem);
  // What the steps say must hang together: nothing after the end.
  if (!t.samples.empty() && t.samples.back().first + t.samples.back().count > t.end.step)
    return refuse("its controls run past its end");
  // An event at the end step itself is allowed, since an event's step counts the steps already
  // run: in a run of 100 steps, numbered 0 to 99, one after the last step has step 100.
  if (!t.events.empty() && t.events.back().step > t.end.step) return refuse("its events run past its end");
  return {std::move(t), {}};
}

}  // namespace game
