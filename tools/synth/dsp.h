#pragma once
// The synthesizer's building blocks: oscillators, noise, envelopes, RBJ biquad filters, a small
// stereo reverb and helpers to mix notes into buffers. Everything is deterministic (seeded
// noise), so running the tool twice writes the same sounds.
//
// Loops are rendered "circularly": notes that run past the end wrap round to the start, and
// filters and reverbs run over the buffer twice so their state at the start is the state the
// end leaves behind. The last sample then leads into the first like any two neighbours.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace synth {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr int kRate = 44100;

using Buf = std::vector<float>;

inline size_t frames(double seconds) { return static_cast<size_t>(std::lround(seconds * kRate)); }
inline double noteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }
inline float dbToGain(float db) { return std::pow(10.0f, db / 20.0f); }

// Small, fast, seedable noise source.
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) {}
  uint64_t next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 7;
    s_ ^= s_ << 17;
    return s_;
  }
  // Uniform in [0, 1).
  double uni() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
  double range(double a, double b) { return a + (b - a) * uni(); }
  // Uniform in [-1, 1).
  float bip() { return static_cast<float>(uni() * 2.0 - 1.0); }

 private:
  uint64_t s_;
};

// ---------------------------------------------------------------- oscillators

// Band-limiting correction for the jumps of saw and square waves (polyBLEP).
inline double polyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

struct Osc {
  double phase = 0;  // 0..1
  double sine(double hz) {
    double v = std::sin(2.0 * kPi * phase);
    advance(hz);
    return v;
  }
  double saw(double hz) {
    double dt = hz / kRate;
    double v = 2.0 * phase - 1.0 - polyBlep(phase, dt);
    advance(hz);
    return v;
  }
  double square(double hz, double width = 0.5) {
    double dt = hz / kRate;
    double v = phase < width ? 1.0 : -1.0;
    v += polyBlep(phase, dt);
    double t2 = phase - width;
    if (t2 < 0) t2 += 1.0;
    v -= polyBlep(t2, dt);
    advance(hz);
    return v;
  }
  double triangle(double hz) {
    double v = phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
    advance(hz);
    return v;
  }
  void advance(double hz) {
    phase += hz / kRate;
    phase -= std::floor(phase);
  }
};

// ---------------------------------------------------------------- filters

// Robert Bristow-Johnson's cookbook biquads.
struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

  static Biquad lowpass(double hz, double q = 0.707) { return make(0, hz, q); }
  static Biquad highpass(double hz, double q = 0.707) { return make(1, hz, q); }
  static Biquad bandpass(double hz, double q) { return make(2, hz, q); }  // 0 dB peak
  static Biquad peak(double hz, double q, double db) { return make(3, hz, q, db); }

  void set(int kind, double hz, double q, double db = 0) {
    Biquad n = make(kind, hz, q, db);
    b0 = n.b0, b1 = n.b1, b2 = n.b2, a1 = n.a1, a2 = n.a2;
  }
  float operator()(double x) {
    double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    return static_cast<float>(y);
  }

 private:
  static Biquad make(int kind, double hz, double q, double db = 0) {
    hz = std::clamp(hz, 10.0, kRate * 0.49);
    double w = 2.0 * kPi * hz / kRate, c = std::cos(w), s = std::sin(w), alpha = s / (2.0 * q);
    double A = std::pow(10.0, db / 40.0);
    double b0, b1, b2, a0, a1, a2;
    switch (kind) {
      case 0: b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2, a0 = 1 + alpha, a1 = -2 * c, a2 = 1 - alpha; break;
      case 1: b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2, a0 = 1 + alpha, a1 = -2 * c, a2 = 1 - alpha; break;
      case 2: b0 = alpha, b1 = 0, b2 = -alpha, a0 = 1 + alpha, a1 = -2 * c, a2 = 1 - alpha; break;
      default:
        b0 = 1 + alpha * A, b1 = -2 * c, b2 = 1 - alpha * A, a0 = 1 + alpha / A, a1 = -2 * c, a2 = 1 - alpha / A;
        break;
    }
    Biquad f;
    f.b0 = b0 / a0, f.b1 = b1 / a0, f.b2 = b2 / a0, f.a1 = a1 / a0, f.a2 = a2 / a0;
    return f;
  }
};

// Runs a filter over a buffer; circular runs it twice so a loop's start sees its end.
template <class F>
void filter(Buf& b, F f, bool circular = false) {
  if (circular)
    for (float v : b) (void)f(v);
  for (float& v : b) v = f(v);
}

// ---------------------------------------------------------------- envelopes and mixing

// Attack-decay envelope: linear rise over a, exponential fall with time constant tau.
inline double envAD(double t, double a, double tau) {
  if (t < 0) return 0;
  if (t < a) return t / a;
  return std::exp(-(t - a) / tau);
}
// Attack-sustain-release: linear rise over a, hold to len, linear fall over r.
inline double envASR(double t, double a, double len, double r) {
  if (t < 0) return 0;
  if (t < a) return t / a;
  if (t < len) return 1;
  if (t < len + r) return 1.0 - (t - len) / r;
  return 0;
}

// Adds src into dst from sample offset (wrapping round when circular, else clipped).
inline void mixInto(Buf& dst, const Buf& src, long offset, float gain = 1.0f, bool circular = false) {
  const long n = static_cast<long>(dst.size());
  for (size_t i = 0; i < src.size(); ++i) {
    long j = offset + static_cast<long>(i);
    if (circular) {
      j %= n;
      if (j < 0) j += n;
    } else if (j < 0 || j >= n) {
      continue;
    }
    dst[static_cast<size_t>(j)] += src[i] * gain;
  }
}

inline float peakOf(const Buf& b) {
  float p = 0;
  for (float v : b) p = std::max(p, std::fabs(v));
  return p;
}
inline void scale(Buf& b, float g) {
  for (float& v : b) v *= g;
}
inline void normalize(Buf& b, float peak) {
  float p = peakOf(b);
  if (p > 0) scale(b, peak / p);
}
// Short fades so one-shots start and end on silence.
inline void fadeEdges(Buf& b, double inSeconds, double outSeconds) {
  size_t fi = std::min(b.size(), frames(inSeconds)), fo = std::min(b.size(), frames(outSeconds));
  for (size_t i = 0; i < fi; ++i) b[i] *= static_cast<float>(i) / static_cast<float>(fi);
  for (size_t i = 0; i < fo; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fo);
}
// Gentle saturation for grit and to tame peaks.
inline void saturate(Buf& b, float drive) {
  float norm = std::tanh(drive);
  for (float& v : b) v = std::tanh(v * drive) / norm;
}

// A value that wanders smoothly through random points, repeating every `points` steps over
// the buffer (so it loops with it). Returns one value per sample, in [-1, 1].
inline Buf wander(size_t n, int points, Rng& rng) {
  std::vector<float> k(static_cast<size_t>(points));
  for (float& v : k) v = rng.bip();
  Buf out(n);
  for (size_t i = 0; i < n; ++i) {
    double pos = static_cast<double>(i) / static_cast<double>(n) * points;
    int a = static_cast<int>(pos) % points, b = (a + 1) % points;
    double f = pos - std::floor(pos);
    double s = 0.5 - 0.5 * std::cos(kPi * f);
    out[i] = static_cast<float>(k[static_cast<size_t>(a)] * (1.0 - s) + k[static_cast<size_t>(b)] * s);
  }
  return out;
}

// ---------------------------------------------------------------- reverb

// A small Schroeder-Moorer reverb (eight damped combs, four allpasses a side, as in Freeverb).
class Reverb {
 public:
  Reverb(float room, float damp, float wet) : wet_(wet) {
    static const int combs[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int alls[4] = {556, 441, 341, 225};
    for (int side = 0; side < 2; ++side) {
      int spread = side ? 23 : 0;
      for (int i = 0; i < 8; ++i) comb_[side][i] = Comb(static_cast<size_t>(combs[i] + spread), room, damp);
      for (int i = 0; i < 4; ++i) all_[side][i] = Allpass(static_cast<size_t>(alls[i] + spread));
    }
  }
  // Processes a stereo pair in place (wet added to dry).
  void process(Buf& l, Buf& r, bool circular) {
    auto run = [&](bool write) {
      for (size_t i = 0; i < l.size(); ++i) {
        float in = (l[i] + r[i]) * 0.015f;
        float out[2];
        for (int side = 0; side < 2; ++side) {
          float acc = 0;
          for (auto& c : comb_[side]) acc += c(in);
          for (auto& a : all_[side]) acc = a(acc);
          out[side] = acc;
        }
        if (write) {
          l[i] += out[0] * wet_;
          r[i] += out[1] * wet_;
        }
      }
    };
    if (circular) run(false);
    run(true);
  }

 private:
  struct Comb {
    Comb() = default;
    Comb(size_t n, float fb, float damp) : buf(n, 0.0f), fb(fb), damp(damp) {}
    float operator()(float x) {
      float y = buf[i];
      store = y * (1 - damp) + store * damp;
      buf[i] = x + store * fb;
      if (++i >= buf.size()) i = 0;
      return y;
    }
    Buf buf;
    size_t i = 0;
    float fb = 0, damp = 0, store = 0;
  };
  struct Allpass {
    Allpass() = default;
    explicit Allpass(size_t n) : buf(n, 0.0f) {}
    float operator()(float x) {
      float b = buf[i];
      float y = -x + b;
      buf[i] = x + b * 0.5f;
      if (++i >= buf.size()) i = 0;
      return y;
    }
    Buf buf;
    size_t i = 0;
  };
  Comb comb_[2][8];
  Allpass all_[2][4];
  float wet_;
};

}  // namespace synth
