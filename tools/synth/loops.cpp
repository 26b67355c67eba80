// Seamless loops: the car and motorcycle engines, the tyre skid and the barrier scrape. Every
// part repeats exactly over the loop (whole numbers of cycles, circular filters), so the last
// sample runs into the first without a click when the clip loops.
#include "sounds.h"

namespace synth {

namespace {

// Phase (in cycles) of a tone whose frequency varies per sample, bent so that the loop holds
// a whole number of cycles and so the tone joins itself at the seam.
std::vector<double> loopPhase(const Buf& hz) {
  std::vector<double> ph(hz.size() + 1, 0.0);
  for (size_t i = 0; i < hz.size(); ++i) ph[i + 1] = ph[i] + hz[i] / kRate;
  double err = ph.back() - std::round(ph.back());
  for (size_t i = 0; i <= hz.size(); ++i) ph[i] -= err * static_cast<double>(i) / static_cast<double>(hz.size());
  ph.pop_back();
  return ph;
}

// One combustion pulse: a fast rise and a short decay, like the pressure wave in the exhaust.
double pulseShape(double t, double tau) { return t < 0 ? 0 : (t / tau) * std::exp(1.0 - t / tau); }

struct EngineSpec {
  double loopSeconds;
  double cycleHz;                 // engine cycles (two crank turns) a second at pitch 1
  std::vector<double> firing;     // where in the cycle each cylinder fires, 0..1
  std::vector<double> cylinderGain;
  double pulseTau;
  struct Res {
    double hz, q, gain;
  };
  std::vector<Res> resonances;    // exhaust and body resonances
  double noise, drive, lowpass;
  uint64_t seed;
};

Buf engine(const EngineSpec& e) {
  const size_t n = frames(e.loopSeconds);
  Rng rng(e.seed);
  const int cycles = static_cast<int>(std::lround(e.cycleHz * e.loopSeconds));
  const double cycle = e.loopSeconds / cycles;

  // The pulse train: every cylinder firing once a cycle, with small cycle-to-cycle variation
  // in strength and timing (combustion is never perfectly even).
  Buf pulses(n, 0.0f), envelope(n, 0.0f);
  const size_t width = frames(e.pulseTau * 48);
  for (int c = 0; c < cycles; ++c) {
    for (size_t k = 0; k < e.firing.size(); ++k) {
      double at = (c + e.firing[k]) * cycle + rng.range(-0.00025, 0.00025);
      double amp = e.cylinderGain[k] * (1.0 + 0.09 * rng.bip());
      long start = static_cast<long>(std::floor(at * kRate));
      double frac = at * kRate - static_cast<double>(start);
      for (size_t i = 0; i < width; ++i) {
        size_t j = static_cast<size_t>((start + static_cast<long>(i)) % static_cast<long>(n));
        double t = (static_cast<double>(i) - frac) / kRate;
        double p = pulseShape(t, e.pulseTau);
        pulses[j] += static_cast<float>(amp * p);
        envelope[j] += static_cast<float>(amp * pulseShape(t, e.pulseTau * 4));
      }
    }
  }
  // Remove the pulses' average so the exhaust "breathes" around zero.
  double mean = 0;
  for (float v : pulses) mean += v;
  mean /= static_cast<double>(n);
  for (float& v : pulses) v -= static_cast<float>(mean);

  Buf out(n, 0.0f);
  for (auto& r : e.resonances) {
    Buf band = pulses;
    filter(band, Biquad::bandpass(r.hz, r.q), true);
    mixInto(out, band, 0, static_cast<float>(r.gain));
  }
  // Direct low end: the firing rate itself and the crank's half-rate rumble.
  Buf low = pulses;
  filter(low, Biquad::lowpass(e.cycleHz * e.firing.size() * 1.5), true);
  mixInto(out, low, 0, 0.8f);

  // Intake and valve noise, breathing with each firing.
  Buf hiss(n);
  for (float& v : hiss) v = rng.bip();
  filter(hiss, Biquad::bandpass(1800, 0.7), true);
  filter(envelope, Biquad::lowpass(300), true);
  float envPeak = peakOf(envelope);
  for (size_t i = 0; i < n; ++i) out[i] += static_cast<float>(e.noise) * hiss[i] * (0.3f + envelope[i] / envPeak);

  normalize(out, 1.0f);
  saturate(out, static_cast<float>(e.drive));
  filter(out, Biquad::lowpass(e.lowpass, 0.6), true);
  filter(out, Biquad::highpass(28), true);
  normalize(out, 0.75f);
  return out;
}

Sound engineLoop() {
  // An inline four: four even firings per cycle, 80 a second at pitch 1 (2400 rpm), so the
  // game's pitch range of about 0.6..2 spans idle to the red line.
  EngineSpec e;
  e.loopSeconds = 2.0;
  e.cycleHz = 20;
  e.firing = {0.0, 0.25, 0.5, 0.75};
  e.cylinderGain = {1.0, 0.74, 0.92, 0.68};
  e.pulseTau = 0.0009;
  e.resonances = {{95, 1.2, 1.0}, {260, 3.0, 0.7}, {520, 4.0, 0.45}, {1150, 3.0, 0.25}, {2400, 2.5, 0.1}};
  e.noise = 0.12;
  e.drive = 2.2;
  e.lowpass = 4200;
  e.seed = 201;
  return Sound{engine(e), {}};
}

Sound engineLoopMoto() {
  // A parallel twin with a 270-degree crank: uneven firing gaps give the rough, lumpy beat.
  EngineSpec e;
  e.loopSeconds = 2.0;
  e.cycleHz = 40;
  e.firing = {0.0, 0.375};
  e.cylinderGain = {1.0, 0.9};
  e.pulseTau = 0.0006;
  e.resonances = {{120, 1.0, 1.0}, {420, 3.5, 0.8}, {980, 3.0, 0.5}, {2100, 3.0, 0.3}, {3600, 2.0, 0.12}};
  e.noise = 0.2;
  e.drive = 3.2;
  e.lowpass = 5500;
  e.seed = 202;
  return Sound{engine(e), {}};
}

Sound skid() {
  // Tyre squeal: a howling tone near 1.2 kHz that wavers in pitch and strength, the band of
  // noise around it, and the rumble of rubber on asphalt underneath.
  const double len = 2.0;
  const size_t n = frames(len);
  Rng rng(211);
  Buf drift = wander(n, 6, rng), jitter = wander(n, 180, rng), swell = wander(n, 10, rng);
  Buf hz(n);
  for (size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kRate;
    hz[i] = static_cast<float>(1200 * (1 + 0.035 * drift[i] + 0.008 * std::sin(2 * kPi * 7 * t)));
  }
  auto ph = loopPhase(hz);
  Buf tone(n), noise(n), rumble(n);
  for (size_t i = 0; i < n; ++i) {
    double p = 2 * kPi * ph[i];
    double amp = (0.75 + 0.25 * swell[i]) * (0.8 + 0.2 * jitter[i]);
    tone[i] = static_cast<float>(amp * (std::sin(p) + 0.3 * std::sin(2 * p) + 0.12 * std::sin(3 * p + 0.5)));
    noise[i] = rng.bip();
    rumble[i] = rng.bip();
  }
  Buf band = noise, band2 = noise;
  filter(band, Biquad::bandpass(1250, 4.0), true);
  filter(band2, Biquad::bandpass(2500, 3.0), true);
  filter(rumble, Biquad::lowpass(260), true);
  Buf out(n);
  for (size_t i = 0; i < n; ++i) out[i] = 0.5f * tone[i] + 1.6f * band[i] + 0.8f * band2[i] + 1.2f * rumble[i];
  saturate(out, 1.3f);
  filter(out, Biquad::lowpass(6000), true);
  normalize(out, 0.7f);
  return Sound{out, {}};
}

Sound moca() {
  // Metal grinding on a barrier: noise through the barrier's inharmonic resonances, a rough,
  // uneven pressure, grit and sparks crackling, and now and then a screech.
  const double len = 2.0;
  const size_t n = frames(len);
  Rng rng(221);
  Buf noise(n);
  for (float& v : noise) v = rng.bip();
  Buf out(n, 0.0f);
  const double res[][3] = {{880, 7, 1.0}, {1830, 8, 0.8}, {3170, 9, 0.6}, {4420, 8, 0.35}, {610, 5, 0.6}};
  for (auto& r : res) {
    Buf b = noise;
    filter(b, Biquad::bandpass(r[0], r[1]), true);
    mixInto(out, b, 0, static_cast<float>(r[2] * 3.0));
  }
  Buf rough = wander(n, 90, rng), slow = wander(n, 8, rng), gate = wander(n, 6, rng);
  for (size_t i = 0; i < n; ++i) out[i] *= static_cast<float>(std::exp(0.7 * rough[i] + 0.3 * slow[i]));
  // Grit: sparse clicks.
  Buf grit(n, 0.0f);
  for (int k = 0; k < 500; ++k) grit[static_cast<size_t>(rng.uni() * static_cast<double>(n))] += rng.bip();
  filter(grit, Biquad::highpass(2500), true);
  mixInto(out, grit, 0, 1.5f);
  // The screech comes and goes.
  Buf hz(n);
  for (size_t i = 0; i < n; ++i) hz[i] = static_cast<float>(2150 * (1 + 0.02 * slow[i]));
  auto ph = loopPhase(hz);
  for (size_t i = 0; i < n; ++i) {
    double g = std::max(0.0, static_cast<double>(gate[i]));
    out[i] += static_cast<float>(0.35 * g * std::sin(2 * kPi * ph[i]));
  }
  Buf rumble = noise;
  filter(rumble, Biquad::lowpass(180), true);
  mixInto(out, rumble, 0, 2.0f);
  normalize(out, 1.0f);
  saturate(out, 1.5f);
  normalize(out, 0.75f);
  return Sound{out, {}};
}

Sound siren() {
  // A two-tone siren, hi-lo as the police cars of Europe sound it: two horn notes a fourth
  // apart (466 and 622 Hz), 0.6 s each, gliding into each other in 25 ms. The driver is a
  // narrow pulse (the buzz of a horn's diaphragm) through the horn's throat and bell
  // resonances, with a slight waver, driven a little into saturation. Each note holds a whole
  // number of cycles over the loop's 1.2 s, so the loop joins cleanly.
  const double len = 1.2, half = len / 2, glide = 0.025;
  const double lo = 466, hi = 622;
  const size_t n = frames(len);
  Rng rng(231);
  Buf waver = wander(n, 12, rng);
  Buf hz(n);
  for (size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kRate;
    // 0 on the high note, 1 on the low, with smooth glides at 0 and at half the loop.
    double into = std::min(1.0, std::fmod(t, half) / glide);
    double s = into * into * (3 - 2 * into);
    double toLow = t < half ? s : 1 - s;
    hz[i] = static_cast<float>((hi + (lo - hi) * toLow) * (1 + 0.003 * waver[i]));
  }
  auto ph = loopPhase(hz);
  Buf out(n);
  for (size_t i = 0; i < n; ++i) {
    double p = ph[i] - std::floor(ph[i]);
    // A narrow pulse, its edges softened so the tone is not harsh.
    double pulse = std::exp(-std::pow((p - 0.5) / 0.09, 2)) - 0.16;
    out[i] = static_cast<float>(pulse);
  }
  Buf throat = out, bell = out, body = out;
  filter(throat, Biquad::bandpass(1100, 1.6), true);
  filter(bell, Biquad::bandpass(2400, 2.2), true);
  filter(body, Biquad::lowpass(900), true);
  Buf mix(n);
  for (size_t i = 0; i < n; ++i) mix[i] = 1.2f * body[i] + 1.0f * throat[i] + 0.45f * bell[i];
  normalize(mix, 1.0f);
  saturate(mix, 1.6f);
  filter(mix, Biquad::lowpass(7000), true);
  normalize(mix, 0.7f);
  return Sound{mix, {}};
}

Sound wind() {
  // The air and the road at speed: a broad roar of low noise, a hiss of wind at the pillars and
  // mirrors that gusts a little, and tyre rumble under it all. It is played louder and higher
  // the faster the car goes.
  const double len = 3.0;
  const size_t n = frames(len);
  Rng rng(241);
  Buf roar(n), hiss(n), rumble(n);
  for (size_t i = 0; i < n; ++i) roar[i] = rng.bip(), hiss[i] = rng.bip(), rumble[i] = rng.bip();
  filter(roar, Biquad::lowpass(520, 0.6), true);
  filter(roar, Biquad::highpass(60), true);
  filter(hiss, Biquad::bandpass(2300, 0.7), true);
  filter(rumble, Biquad::lowpass(140), true);
  Buf gust = wander(n, 9, rng), flutter = wander(n, 60, rng);
  Buf out(n);
  for (size_t i = 0; i < n; ++i) {
    double g = 0.8 + 0.2 * gust[i];
    out[i] = static_cast<float>(2.2 * roar[i] * g + 0.5 * hiss[i] * (0.7 + 0.3 * gust[i]) * (0.9 + 0.1 * flutter[i]) +
                                2.4 * rumble[i]);
  }
  normalize(out, 0.7f);
  return Sound{out, {}};
}

}  // namespace

std::vector<Recipe> loopRecipes() {
  return {
      {"engine_loop", "car engine loop (2 s): an inline four's firing pulses through exhaust resonances, with intake noise breathing at the firing rate; pitch 1..2 runs from low to high revs", engineLoop},
      {"engine_loop_moto", "motorcycle engine loop (2 s): a 270-degree twin's uneven, raspier beat", engineLoopMoto},
      {"skid", "tyre skid loop (2 s): a wavering 1.2 kHz squeal over band noise and road rumble", skid},
      {"Moca", "barrier scrape loop (2 s): grinding metal resonances, grit crackle and a coming-and-going screech", moca},
      {"siren", "police siren loop (1.2 s): a two-tone hi-lo horn, 466 and 622 Hz, 0.6 s a note", siren},
      {"wind", "wind and road noise loop (3 s): low roar, gusting hiss at the pillars and tyre rumble; played louder and higher with speed", wind},
  };
}

}  // namespace synth
