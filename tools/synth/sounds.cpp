// One-shot effects: clicks, rewards, countdown, horns, impacts, the gear lever and the nitro.
#include "sounds.h"

#include <utility>

namespace synth {

namespace {

using Partials = std::vector<std::pair<double, double>>;  // frequency ratio, amplitude

// Calls f once per frame in rising time order, so lambdas may keep oscillators, filters and noise
// generators that advance by one sample per call.
template <class F>
Buf render(double seconds, F f) {
  Buf b(frames(seconds));
  for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<float>(f(static_cast<double>(i) / kRate));
  return b;
}

// Leaves the right channel empty, so a mono sound lives in left alone.
Sound mono(Buf b) { return Sound{std::move(b), {}}; }

// A struck metal or glass tone: partials that decay faster the higher they are.
Buf bell(double hz, double seconds, double tau, const Partials& partials, double attack = 0.002) {
  return render(seconds, [&](double t) {
    double v = 0;
    for (auto [ratio, amp] : partials) {
      double f = hz * ratio;
      // Partials close to half the sample rate are dropped, since above that limit they would fold
      // back as false lower tones.
      if (f > kRate * 0.45) continue;
      // The decay time shrinks with the ratio to the power 0.6. With tau 0.3, a partial at ratio
      // 4.16 decays with about 0.13 s. The sine can be computed straight from t because each
      // partial's frequency is constant.
      v += amp * std::sin(2 * kPi * f * t) * envAD(t, attack, tau / std::pow(ratio, 0.6));
    }
    return v;
  });
}
// The first number is a multiple of the base pitch, the second its level. These partials stay near
// whole multiples and sound tuned; the two sets below stray further and sound more like struck
// metal.
const Partials kChime = {{1.0, 1.0}, {2.0, 0.35}, {3.01, 0.18}, {4.16, 0.12}, {5.43, 0.06}};
const Partials kCoin = {{1.0, 1.0}, {1.52, 0.5}, {2.71, 0.45}, {3.93, 0.2}};
const Partials kMetal = {{1.0, 1.0}, {2.27, 0.7}, {3.27, 0.55}, {4.65, 0.35}, {6.48, 0.2}};

// Filtered noise shaped by an attack-decay envelope.
Buf noiseBurst(double seconds, uint64_t seed, Biquad f, double attack, double tau) {
  // The generator starts afresh from the seed and the filter is passed by value, so the same
  // arguments give the same burst and no state leaks between calls.
  Rng rng(seed);
  return render(seconds, [&](double t) { return f(rng.bip()) * envAD(t, attack, tau); });
}

// A sine whose frequency glides exponentially from f0 to f1 with time constant glide.
Buf sweepTone(double seconds, double f0, double f1, double glide, double attack, double tau) {
  // The oscillator keeps its own phase while the frequency moves. Computing sin(2 pi f t) with a
  // changing f would bend the pitch wrongly. From 2000 to 1300 Hz with a glide of 0.01, the tone
  // is near 1558 Hz after 10 ms.
  Osc o;
  return render(seconds, [&](double t) {
    double f = f1 + (f0 - f1) * std::exp(-t / glide);
    return o.sine(f) * envAD(t, attack, tau);
  });
}

// A short synth note: saw and square mixed, through a low-pass whose cut-off falls.
Buf pluck(double hz, double seconds, double tau, double bright = 3000) {
  Osc a, b;
  Biquad lp = Biquad::lowpass(bright);
  return render(seconds, [&](double t) {
    // With the default brightness the cut-off starts at 3300 Hz, is near 1400 Hz after 60 ms and
    // settles towards 300 Hz. The square is 0.2% sharp, so the two waves drift slowly against each
    // other.
    lp.set(0, 300 + bright * std::exp(-t / 0.06), 0.9);
    double v = 0.6 * a.saw(hz) + 0.4 * b.square(hz * 1.002, 0.3);
    return lp(v) * envAD(t, 0.002, tau);
  });
}

// Mono dry sound into a stereo image with a little room.
Sound roomy(const Buf& dry, float wet, float room = 0.78f, float damp = 0.35f, double tailSeconds = 0.6) {
  Buf l = dry, r = dry;
  // Silence is added before the reverb runs, giving its tail room to die away. Both channels need
  // the same length.
  l.resize(dry.size() + frames(tailSeconds), 0.0f);
  r.resize(l.size(), 0.0f);
  Reverb rev(room, damp, wet);
  // One-shot sounds do not loop, so the reverb is told not to wrap, unlike in the music.
  rev.process(l, r, false);
  Sound s{std::move(l), std::move(r)};
  // The louder channel sets one gain for both, which keeps the image in place; silence is left
  // alone to avoid dividing by zero. The peak of 1 set here is provisional, as the callers pass
  // the result to finishStereo.
  float p = std::max(peakOf(s.left), peakOf(s.right));
  if (p > 0) {
    scale(s.left, 1.0f / p);
    scale(s.right, 1.0f / p);
  }
  fadeEdges(s.left, 0, 0.05);
  fadeEdges(s.right, 0, 0.05);
  return s;
}

// Last step of the stereo effects: the louder channel reaches peak and the other keeps its
// proportion to it. A silent sound passes through unchanged.
Sound finishStereo(Sound s, float peak) {
  float p = std::max(peakOf(s.left), peakOf(s.right));
  if (p > 0) {
    scale(s.left, peak / p);
    scale(s.right, peak / p);
  }
  return s;
}

// Last step of the mono effects. The level is set first, then the edges are faded so that the
// sound starts and stops without a click. A peak lying inside a fade ends up below the requested
// level.
Sound finishMono(Buf b, float peak, double fadeOut = 0.01) {
  normalize(b, peak);
  fadeEdges(b, 0.0005, fadeOut);
  return mono(std::move(b));
}

// ---------------------------------------------------------------- interface sounds

Sound buttonClick() {
  // The effects follow one scheme: the buffer fixes the total length, and layers are added into it
  // at a frame offset with a gain. Offset 0 makes layers start together.
  Buf b(frames(0.07));
  mixInto(b, noiseBurst(0.02, 11, Biquad::bandpass(3200, 1.4), 0.0003, 0.003), 0, 0.9f);
  mixInto(b, sweepTone(0.07, 2000, 1300, 0.01, 0.0008, 0.012), 0, 0.6f);
  return finishMono(std::move(b), 0.55f, 0.01);
}

Sound playClick() {
  Buf b(frames(0.8));
  mixInto(b, noiseBurst(0.03, 21, Biquad::bandpass(2500, 1.2), 0.0003, 0.004), 0, 1.0f);
  mixInto(b, sweepTone(0.2, 180, 70, 0.03, 0.001, 0.05), 0, 0.8f);
  // Rising whoosh.
  Rng rng(22);
  Biquad bp;
  Buf whoosh = render(0.45, [&](double t) {
    // The centre climbs eightfold, from 400 to 3200 Hz, passing about 1131 Hz halfway. Equal times
    // give equal musical intervals, so the rise sounds even.
    bp.set(2, 400 * std::pow(8.0, t / 0.45), 1.6);
    // Half a sine wave serves as the envelope, so the whoosh starts and ends at zero.
    return bp(rng.bip()) * std::sin(kPi * t / 0.45);
  });
  mixInto(b, whoosh, 0, 0.5f);
  // Two chimes a fifth apart, 0.1 s after one another. The second ends at 0.76 s, inside the 0.8 s
  // buffer.
  mixInto(b, bell(noteHz(76), 0.5, 0.18, kChime), static_cast<long>(frames(0.06)), 0.45f);
  mixInto(b, bell(noteHz(83), 0.6, 0.25, kChime), static_cast<long>(frames(0.16)), 0.5f);
  return finishStereo(roomy(b, 0.25f), 0.8f);
}

Sound noUse() {
  Buf b(frames(0.42));
  // Each call creates its own oscillator and filter, so the second thud starts clean although the
  // first is still fading beneath it.
  auto thud = [](double f0, double f1) {
    Osc o;
    Biquad lp = Biquad::lowpass(900);
    return render(0.2, [&](double t) {
      double f = f1 + (f0 - f1) * std::exp(-t / 0.04);
      return lp(o.triangle(f) + 0.3 * o.square(f * 0.5)) * envAD(t, 0.003, 0.06);
    });
  };
  mixInto(b, thud(300, 250), 0, 1.0f);
  // The second thud is lower and slightly quieter, which gives the falling, negative gesture.
  mixInto(b, thud(230, 185), static_cast<long>(frames(0.13)), 0.9f);
  return finishMono(std::move(b), 0.6f, 0.03);
}

Sound error() {
  Buf b(frames(0.42));
  auto buzz = [] {
    Osc a, c;
    Biquad lp = Biquad::lowpass(1400, 1.1);
    // The two saws differ by 6.5 Hz and so beat about six and a half times a second. That makes
    // the buzz rough even within its 0.14 s.
    return render(0.14, [&](double t) { return lp(a.saw(110) + c.saw(116.5)) * envASR(t, 0.004, 0.12, 0.02); });
  };
  mixInto(b, buzz(), 0, 1.0f);
  mixInto(b, buzz(), static_cast<long>(frames(0.2)), 1.0f);
  return finishMono(std::move(b), 0.55f, 0.02);
}

// ---------------------------------------------------------------- rewards

Sound buy() {
  Buf b(frames(1.0));
  // "Ka": the drawer's mechanical click.
  mixInto(b, noiseBurst(0.04, 31, Biquad::bandpass(1800, 1.5), 0.0005, 0.008), 0, 0.8f);
  mixInto(b, sweepTone(0.08, 300, 150, 0.01, 0.0005, 0.02), 0, 0.5f);
  // "Ching": two bright coins.
  mixInto(b, bell(noteHz(96), 0.9, 0.35, kCoin), static_cast<long>(frames(0.05)), 0.6f);
  // The strikes are staggered by 25 and then 15 ms, close enough to fuse into one ring. The three
  // notes form a major chord.
  mixInto(b, bell(noteHz(100), 0.9, 0.4, kCoin), static_cast<long>(frames(0.075)), 0.5f);
  mixInto(b, bell(noteHz(103), 0.8, 0.3, kChime), static_cast<long>(frames(0.09)), 0.3f);
  return finishStereo(roomy(b, 0.3f), 0.75f);
}

Sound freeCoins() {
  Buf b(frames(1.7));
  Rng rng(41);
  for (int i = 0; i < 16; ++i) {
    // An exponent below 1 pushes the coins later: a draw of 0.5 lands at about 0.52 s rather than
    // 0.45 s. All of them start within the first 0.9 s.
    double at = 0.9 * std::pow(rng.uni(), 0.8);
    double hz = rng.range(2200, 3600);
    mixInto(b, bell(hz, 0.35, rng.range(0.08, 0.2), kCoin), static_cast<long>(frames(at)), static_cast<float>(rng.range(0.2, 0.45)));
  }
  // The arpeggio begins a new note every 70 ms and is complete at 0.28 s, while coins are still
  // falling.
  const int arp[] = {84, 88, 91, 96, 100};
  for (int i = 0; i < 5; ++i)
    mixInto(b, bell(noteHz(arp[i]), 0.8, 0.3, kChime), static_cast<long>(frames(0.07 * i)), 0.35f);
  return finishStereo(roomy(b, 0.35f), 0.75f);
}

Sound carUp() {
  Buf b(frames(1.1));
  const int arp[] = {72, 76, 79, 84, 88};
  // Notes start every 65 ms but last 0.4 s, so the arpeggio piles up into a chord.
  for (int i = 0; i < 5; ++i) mixInto(b, pluck(noteHz(arp[i]), 0.4, 0.12, 4000), static_cast<long>(frames(0.065 * i)), 0.45f);
  Rng rng(51);
  Biquad bp;
  Buf rise = render(0.45, [&](double t) {
    // The noise band climbs tenfold, from 500 to 5000 Hz, in 0.45 s.
    bp.set(2, 500 * std::pow(10.0, t / 0.45), 2.0);
    return bp(rng.bip()) * envASR(t, 0.3, 0.35, 0.1);
  });
  mixInto(b, rise, 0, 0.35f);
  // The chime enters at 0.33 s, just after the last arpeggio note has started at 0.26 s, and so
  // crowns the run.
  mixInto(b, bell(noteHz(96), 0.7, 0.3, kChime), static_cast<long>(frames(0.33)), 0.4f);
  return finishStereo(roomy(b, 0.3f), 0.75f);
}

Sound unlocked() {
  Buf b(frames(1.8));
  const int arp[] = {79, 83, 86, 91};
  for (int i = 0; i < 4; ++i) mixInto(b, bell(noteHz(arp[i]), 0.7, 0.3, kChime), static_cast<long>(frames(0.06 * i)), 0.4f);
  // The chord swells in behind like a brass section.
  const int chord[] = {67, 71, 74, 79};
  for (int n : chord) {
    // Oscillators and filter are made anew for each chord note, so every voice has its own phase
    // and filter memory.
    Osc a, c;
    Biquad lp;
    double hz = noteHz(n);
    Buf v = render(1.4, [&](double t) {
      // The cut-off follows its own envelope, so the chord opens and then darkens again, as brass
      // does. It ranges upwards from 600 Hz, to 3000 Hz when the envelope is at 1.
      lp.set(0, 600 + 2400 * envAD(t, 0.08, 0.5), 0.8);
      return lp(a.saw(hz) + c.saw(hz * 1.004)) * envASR(t, 0.06, 0.9, 0.45);
    });
    // The gain is low because four notes of two saws each add up here.
    mixInto(b, v, static_cast<long>(frames(0.22)), 0.18f);
  }
  mixInto(b, bell(noteHz(98), 1.2, 0.5, kChime), static_cast<long>(frames(0.24)), 0.35f);
  return finishStereo(roomy(b, 0.4f, 0.82f), 0.8f);
}

Sound unlockAni() {
  Buf b(frames(1.0));
  // A shimmer that climbs while the lock turns...
  Osc o[5];
  Rng rng(61);
  Biquad bp;
  Buf shimmer = render(0.72, [&](double t) {
    // The base climbs two octaves, from 400 to 1600 Hz, and the top partial from 1600 to 6400 Hz.
    // Higher partials are weaker, from full level down to a fifth.
    double f = 400 * std::pow(4.0, t / 0.72);
    double v = 0;
    const double ratio[] = {1.0, 1.5, 2.0, 3.0, 4.0};
    for (int i = 0; i < 5; ++i) v += o[i].sine(f * ratio[i]) / (1 + i);
    // The tremolo swings the tone between 0.2 and 1.0 fourteen times a second. The noise is added
    // outside it and stays steady.
    double trem = 0.6 + 0.4 * std::sin(2 * kPi * 14 * t);
    bp.set(2, f * 2, 1.5);
    return (v * trem + 0.5 * bp(rng.bip())) * envASR(t, 0.05, 0.65, 0.07);
  });
  mixInto(b, shimmer, 0, 0.5f);
  // ...and springs open with a clack.
  long at = static_cast<long>(frames(0.74));
  // The clack waits until 0.74 s, just after the 0.72 s shimmer has ended. A second, duller noise
  // 45 ms later makes it a two-part mechanism.
  mixInto(b, noiseBurst(0.05, 62, Biquad::bandpass(3500, 2.0), 0.0003, 0.006), at, 0.8f);
  mixInto(b, bell(1400, 0.25, 0.05, kMetal), at, 0.3f);
  mixInto(b, noiseBurst(0.05, 63, Biquad::bandpass(2200, 2.0), 0.0003, 0.008), at + static_cast<long>(frames(0.045)), 0.5f);
  return finishStereo(roomy(b, 0.25f), 0.7f);
}

Sound lucky() {
  Buf b(frames(1.4));
  const int run[] = {84, 86, 88, 91, 93, 96};
  for (int i = 0; i < 6; ++i) {
    // The wide ratios 1, 4 and 10 give a thin, music-box tone, unlike the fuller chime used for
    // the chord.
    mixInto(b, bell(noteHz(run[i]), 0.5, 0.15, {{1.0, 1.0}, {4.0, 0.25}, {10.0, 0.05}}), static_cast<long>(frames(0.06 * i)), 0.5f);
  }
  // The four notes sound together at 0.42 s, one and a half steps of the run after its last note
  // at 0.30 s.
  for (int n : {84, 88, 91, 96})
    mixInto(b, bell(noteHz(n), 1.0, 0.4, kChime), static_cast<long>(frames(0.42)), 0.3f);
  return finishStereo(roomy(b, 0.35f), 0.75f);
}

Sound lottery() {
  Buf b(frames(2.9));
  // The wheel's pawl clicks past the pegs, slowing down...
  double t = 0, gap = 0.04;
  int k = 0;
  // Each gap is 8.5% longer than the one before: 40 ms, 43.4 ms and so on. That gives 21 clicks,
  // the last near 1.94 s, and leaves a short pause before the chimes at 2.2 s. Changing the start
  // gap or the factor shifts that pause.
  while (t < 2.1) {
    float g = static_cast<float>(0.5 + 0.3 * (k % 2));
    // Every click has its own noise seed, and the gain alternates between 0.5 and 0.8, so the
    // wheel does not sound mechanical in the wrong way, like one repeated sample.
    mixInto(b, noiseBurst(0.03, 70 + static_cast<uint64_t>(k), Biquad::bandpass(2600, 3.0), 0.0002, 0.004),
            static_cast<long>(frames(t)), g);
    mixInto(b, sweepTone(0.03, 1900, 1700, 0.01, 0.0005, 0.006), static_cast<long>(frames(t)), 0.25f);
    t += gap;
    gap *= 1.085;
    ++k;
  }
  // ...and stops on a prize.
  long at = static_cast<long>(frames(2.2));
  mixInto(b, bell(noteHz(91), 0.7, 0.3, kChime), at, 0.5f);
  mixInto(b, bell(noteHz(96), 0.7, 0.35, kChime), at + static_cast<long>(frames(0.1)), 0.55f);
  return finishStereo(roomy(b, 0.3f), 0.75f);
}

// ---------------------------------------------------------------- countdowns and clocks

Sound clockTicking() {
  // Ten strikes half a second apart fill five seconds, the last at 4.5 s. The length is a whole
  // number of tick-tock pairs, so playing it again straight away keeps the rhythm.
  Buf b(frames(5.0));
  for (int i = 0; i < 10; ++i) {
    bool tick = i % 2 == 0;
    long at = static_cast<long>(frames(0.5 * i));
    // Even strikes use higher noise and bell pitches than odd ones, which tells tick from tock.
    mixInto(b, noiseBurst(0.04, 80 + static_cast<uint64_t>(i), Biquad::bandpass(tick ? 3000 : 2100, 6.0), 0.0002, 0.005), at, 1.0f);
    mixInto(b, bell(tick ? 1750 : 1300, 0.06, 0.012, kMetal), at, 0.3f);
    mixInto(b, sweepTone(0.05, 420, 380, 0.01, 0.0005, 0.01), at, 0.25f);
  }
  return finishMono(std::move(b), 0.6f, 0.02);
}

Sound startTimer() {
  Osc a;
  Buf b = render(0.28, [&](double t) {
    double hz = noteHz(76);
    // A faint third harmonic gives the pure beep some edge. It can be computed from t because the
    // pitch does not move.
    return (a.sine(hz) + 0.15 * std::sin(2 * kPi * 3 * hz * t)) * envASR(t, 0.004, 0.17, 0.09);
  });
  return finishMono(std::move(b), 0.45f, 0.01);
}

Sound startGo() {
  Osc a, c, d;
  Biquad lp = Biquad::lowpass(5000);
  Buf b = render(0.75, [&](double t) {
    // Note 88 is exactly one octave above the beep of startTimer, so the go signal sounds like its
    // answer.
    double hz = noteHz(88);
    // The saw at 1.5 times the pitch adds the fifth above. The sine strengthens the base note,
    // which the saw alone would leave thinner.
    double v = 0.6 * a.saw(hz) + 0.5 * c.sine(hz) + 0.25 * d.saw(hz * 1.5);
    return lp(v) * envASR(t, 0.004, 0.42, 0.3);
  });
  return finishStereo(roomy(b, 0.2f), 0.7f);
}

Sound du() {
  Osc a;
  Buf b = render(0.3, [&](double t) {
    double hz = noteHz(72);
    // The factor 4 pi makes this the second harmonic, an octave above the main tone.
    return (a.sine(hz) + 0.25 * std::sin(4 * kPi * hz * t)) * envASR(t, 0.005, 0.2, 0.08);
  });
  return finishMono(std::move(b), 0.45f);
}

Sound da() {
  Buf b(frames(0.16));
  // Only two partials and a 40 ms decay keep the tone dry; the noise over its first 20 ms supplies
  // the contact.
  mixInto(b, bell(noteHz(84), 0.16, 0.04, {{1.0, 1.0}, {3.0, 0.2}}), 0, 0.8f);
  mixInto(b, noiseBurst(0.02, 91, Biquad::bandpass(4000, 2.0), 0.0002, 0.003), 0, 0.4f);
  return finishMono(std::move(b), 0.55f);
}

// ---------------------------------------------------------------- car sounds

Sound gear() {
  Buf b(frames(0.3));
  // The lever leaves its gate with a metallic click...
  mixInto(b, noiseBurst(0.03, 101, Biquad::bandpass(3200, 2.5), 0.0002, 0.004), 0, 0.5f);
  // ...and drops into the next with a clunk.
  long at = static_cast<long>(frames(0.025));
  // The clunk starts 25 ms after the click, which is enough to hear two events in one movement. It
  // combines a falling thump, low noise and a faint metal ring.
  mixInto(b, sweepTone(0.15, 130, 70, 0.02, 0.001, 0.035), at, 1.0f);
  mixInto(b, noiseBurst(0.1, 102, Biquad::bandpass(650, 2.5), 0.0005, 0.025), at, 0.9f);
  mixInto(b, bell(900, 0.12, 0.03, kMetal), at, 0.2f);
  // A weaker knock at 0.1 s suggests the lever settling.
  mixInto(b, noiseBurst(0.06, 103, Biquad::bandpass(1100, 2.0), 0.0005, 0.012), static_cast<long>(frames(0.1)), 0.35f);
  return finishMono(std::move(b), 0.7f, 0.02);
}

// A car horn: each unit's diaphragm buzzes (a narrow pulse) and its trumpet resonates.
Buf horn(double f1, double f2, double seconds, uint64_t seed) {
  // Two separate oscillators, one for each unit of the horn, so their phases run freely against
  // each other.
  Osc a, c;
  Rng rng(seed);
  Biquad res1 = Biquad::bandpass(1800, 1.8), res2 = Biquad::bandpass(3000, 2.5), body = Biquad::lowpass(1200);
  Biquad top = Biquad::lowpass(6500);
  return render(seconds, [&](double t) {
    // The horn starts 3% flat and comes up to pitch with a 30 ms time constant, so a 400 Hz unit
    // begins at 388 Hz. The 6 Hz wobble below moves it by only 0.2%.
    double bend = 1.0 - 0.03 * std::exp(-t / 0.03);
    double wob = 1.0 + 0.002 * std::sin(2 * kPi * 6 * t);
    double x = a.square(f1 * bend * wob, 0.3) + 0.9 * c.square(f2 * bend * wob, 0.28) + 0.02 * rng.bip();
    // The three filters work side by side on the same input: a low body and two resonances. The
    // low-pass then tames the sum.
    double v = 0.7 * body(x) + 0.6 * res1(x) + 0.3 * res2(x);
    // The release is over 5 ms before the buffer ends, so the horn stops at silence.
    return top(v) * envASR(t, 0.012, seconds - 0.05, 0.045);
  });
}

Sound mediumHorn0() {
  // The two tones stand in a ratio of 5 to 4, a major third. Saturation comes before finishMono
  // because it changes the level that finishMono then sets.
  Buf b = horn(400, 500, 0.55, 111);
  saturate(b, 1.5f);
  return finishMono(std::move(b), 0.5f);
}

Sound mediumHorn1() {
  Buf b = horn(350, 440, 0.42, 112);
  saturate(b, 1.5f);
  return finishMono(std::move(b), 0.5f);
}

Sound carHorn2() {
  // Lower and longer than the two traffic horns, and driven harder into saturation, so it sounds
  // fuller.
  Buf b = horn(330, 415, 0.65, 113);
  saturate(b, 2.0f);
  return finishMono(std::move(b), 0.55f);
}

Sound zq() {
  Buf b(frames(0.9));
  // Thump, mid-range crunch and bright crack start together to form the hit; a second crunch 35 ms
  // later keeps it from sounding like a single drum stroke.
  mixInto(b, sweepTone(0.4, 140, 45, 0.05, 0.001, 0.11), 0, 1.0f);
  mixInto(b, noiseBurst(0.3, 121, Biquad::bandpass(1500, 0.8), 0.0005, 0.06), 0, 0.9f);
  mixInto(b, noiseBurst(0.1, 122, Biquad::highpass(4000), 0.0003, 0.02), 0, 0.4f);
  mixInto(b, noiseBurst(0.2, 123, Biquad::bandpass(900, 1.2), 0.0005, 0.04), static_cast<long>(frames(0.035)), 0.6f);
  // The panels ring a little.
  mixInto(b, bell(523, 0.9, 0.35, kMetal), 0, 0.22f);
  mixInto(b, bell(747, 0.9, 0.28, kMetal), static_cast<long>(frames(0.02)), 0.15f);
  // Saturating the finished mix presses the layers into one another, which saturating each alone
  // would not do. The level is set afterwards.
  saturate(b, 1.8f);
  return finishMono(std::move(b), 0.9f, 0.1);
}

Sound collsion() {
  Buf b(frames(2.0));
  Rng rng(131);
  mixInto(b, sweepTone(0.8, 110, 35, 0.08, 0.001, 0.25), 0, 1.0f);
  mixInto(b, noiseBurst(1.0, 132, Biquad::lowpass(300), 0.002, 0.35), 0, 0.8f);
  // The gaps between crunches grow as the wreck loses speed, and their gains fall: 1, 0.63, 0.45,
  // 0.36 and 0.29.
  const double crunches[] = {0.0, 0.05, 0.13, 0.26, 0.4};
  for (int i = 0; i < 5; ++i)
    mixInto(b, noiseBurst(0.5, 133 + static_cast<uint64_t>(i), Biquad::bandpass(rng.range(700, 1600), 0.9), 0.001, 0.07),
            static_cast<long>(frames(crunches[i])), static_cast<float>(1.0 / (1 + i * 0.6)));
  mixInto(b, bell(431, 1.6, 0.8, kMetal), 0, 0.25f);
  mixInto(b, bell(612, 1.6, 0.6, kMetal), static_cast<long>(frames(0.05)), 0.18f);
  // Glass showers onto the road.
  for (int i = 0; i < 45; ++i) {
    // An exponent above 1 crowds the shards towards the start: a draw of 0.5 lands at about 0.44 s
    // rather than 0.64 s. The latest possible start is 1.24 s.
    double at = 0.04 + 1.2 * std::pow(rng.uni(), 1.6);
    double hz = rng.range(3000, 9000);
    // Later shards are quieter. As no shard starts after 1.24 s, the factor 1.3 - at stays
    // positive.
    float g = static_cast<float>(rng.range(0.05, 0.2) * (1.3 - at));
    mixInto(b, bell(hz, 0.1, rng.range(0.01, 0.05), {{1.0, 1.0}, {1.73, 0.5}}), static_cast<long>(frames(at)), g);
  }
  // Debris knocks about.
  for (int i = 0; i < 10; ++i) {
    // Debris starts no earlier than 0.25 s, once the first blow has passed, and is spread evenly
    // up to 1.5 s.
    double at = rng.range(0.25, 1.5);
    mixInto(b, noiseBurst(0.06, 160 + static_cast<uint64_t>(i), Biquad::bandpass(rng.range(500, 1200), 2.0), 0.0005, 0.012),
            static_cast<long>(frames(at)), static_cast<float>(rng.range(0.1, 0.3)));
  }
  saturate(b, 1.6f);
  return finishMono(std::move(b), 0.95f, 0.3);
}

Sound cc() {
  Buf b(frames(0.65));
  Rng rng(141);
  Biquad bp;
  Buf whoosh = render(0.3, [&](double t) {
    double x = t / 0.3;
    // The noise band rises from 700 to 2500 Hz at the midpoint and falls back, like something
    // passing by. The squared sine envelope peaks at the same moment and starts and ends gently.
    bp.set(2, 700 + 1800 * std::sin(kPi * x), 1.8);
    return bp(rng.bip()) * std::sin(kPi * x) * std::sin(kPi * x);
  });
  mixInto(b, whoosh, 0, 0.6f);
  // The two notes are a fourth apart and enter around the loudest part of the whoosh, at 0.12 and
  // 0.19 s.
  mixInto(b, bell(noteHz(95), 0.4, 0.12, kChime), static_cast<long>(frames(0.12)), 0.45f);
  mixInto(b, bell(noteHz(100), 0.5, 0.18, kChime), static_cast<long>(frames(0.19)), 0.5f);
  return finishMono(std::move(b), 0.6f, 0.03);
}

Sound dq() {
  const double len = 3.0;
  Buf b(frames(len));
  Rng rng(151);
  // The valve opens with a thump, the gas rushes and a turbo whistle climbs.
  mixInto(b, sweepTone(0.6, 90, 45, 0.05, 0.002, 0.2), 0, 0.8f);
  Biquad bp, lp = Biquad::lowpass(450), top = Biquad::lowpass(7000);
  Osc whistle, rumbleAm;
  // One slow random value for each frame of the sound, used to make the gas pitch unsteady.
  Buf wob = wander(b.size(), 60, rng);
  Buf gas = render(len, [&](double t) {
    // The sweep climbs from 300 to 2400 Hz in the first half second; min then holds it there for
    // the rest.
    double sweep = 300 * std::pow(8.0, std::min(t, 0.5) / 0.5);
    // The index is capped at the last element so that rounding in frames(t) cannot read past the
    // end of wob.
    bp.set(2, sweep * (1 + 0.1 * wob[std::min(b.size() - 1, frames(t))]), 1.1);
    double hiss = bp(rng.bip());
    // The roar is separate low-passed noise whose loudness flutters 31 times a second between 0.4
    // and 1.0.
    double roar = lp(rng.bip()) * (0.7 + 0.3 * rumbleAm.sine(31));
    // The whistle fades in over 0.3 s while climbing from 3600 Hz towards 4500 Hz, reaching about
    // 4170 Hz after 0.6 s.
    double w = whistle.sine(3600 + 900 * (1 - std::exp(-t / 0.6))) * 0.08 * std::min(1.0, t / 0.3);
    return top(0.8 * hiss + 1.2 * roar + w) * envASR(t, 0.03, len - 0.9, 0.85);
  });
  mixInto(b, gas, 0, 1.0f);
  return finishMono(std::move(b), 0.8f, 0.05);
}

}  // namespace

// Each name is both the command-line argument and the file name, so renaming one renames the file
// written. The functions are stored, not called, and each builds its own generators from fixed
// seeds, so one sound can be rendered without the others.
std::vector<Recipe> effectRecipes() {
  return {
      {"ButtonClick", "a light, short click: a high noise tick over a falling 2 kHz blip", buttonClick},
      {"PlayClick", "start of a run: a firm click, a rising whoosh and two bright confirming chimes", playClick},
      {"NoUse", "a choice that cannot be used: two dull descending thuds", noUse},
      {"error", "refusal: two short low buzzes of beating saw waves", error},
      {"buy", "ka-ching: a drawer click, then two bright coins ringing", buy},
      {"FreeCoins", "a shower of coins over a quick rising chime arpeggio", freeCoins},
      {"CarUp", "upgrade: a rising synth arpeggio with a power-up sweep and a chime on top", carUp},
      {"Unlocked", "unlock fanfare: a bell arpeggio into a swelling major chord", unlocked},
      {"UnlockAni", "the lock turning: a climbing tremolo shimmer that ends in a metallic clack", unlockAni},
      {"lucky", "daily reward jingle: a bright pentatonic run landing on a chord", lucky},
      {"lottery", "a prize wheel: pawl clicks that slow to a stop, then two winning chimes", lottery},
      {"ClockTicking", "a clock's tick-tock twice a second, five seconds long", clockTicking},
      {"Start_Timer", "countdown step: a short clean E5 beep", startTimer},
      {"Start_Go", "countdown go: a brighter, longer E6 tone with a fifth above", startGo},
      {"Du", "a soft low electronic beep", du},
      {"Da", "a short bright tick with a plucked tone", da},
      {"gear", "gear lever: a metallic click out of the gate, then a low clunk into the next", gear},
      {"medium_horn_0", "traffic car horn: a dual-tone 400/500 Hz honk", mediumHorn0},
      {"medium_horn_1", "traffic car horn: a shorter, lower dual-tone 350/440 Hz honk", mediumHorn1},
      {"Car_Horn2", "the player's horn: a full dual-tone 330/415 Hz blast", carHorn2},
      {"ZQ", "impact with a car: a body thump, a crunch of noise and ringing panels (mono, positioned)", zq},
      {"Collsion", "crash: a heavy thump, repeated crunches, ringing metal, a shower of glass and debris", collsion},
      {"CC", "overtake scored: a quick pass-by whoosh and a two-note ping", cc},
      {"dq", "nitro: a thump, rushing gas rising in pitch, exhaust roar and a turbo whistle", dq},
  };
}

}  // namespace synth
