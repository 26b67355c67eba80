// The music: two looping tracks built from a small step sequencer (drums, bass, pads, arpeggio
// and lead), rendered circularly so the end flows back into the start.
#include <string>

#include "sounds.h"

namespace synth {

namespace {

// Times are in beats, so one pattern works at any tempo; renderSong multiplies them by the beat
// length. At 104 bpm a beat is 0.577 s, and a len of 1.5 lasts 0.865 s.
struct Note {
  double beat;  // from the start of the bar
  double len;   // beats
  int midi;
};

// One 4/4 bar. With arp set, chord must hold at least one note, because the arpeggio index is
// taken modulo its size. The fill is played only when drums is also set.
struct Bar {
  std::vector<int> chord;  // pad voicing, MIDI
  int bass;                // MIDI root
  std::vector<Note> lead;
  bool arp = true;
  bool drums = true;
  bool fill = false;       // snare roll on the last beat
};

// Filled by position in bgm0 and bgm1, so reordering these fields would silently change their
// meaning there. The seed feeds the noise of snares and hats, so a song renders the same way each
// time.
struct Song {
  double bpm;
  std::vector<Bar> bars;
  int bassStyle;  // 0: pumping eighths with octave; 1: driving offbeat sixteenths
  bool fourOnTheFloor;
  double leadGain, arpGain, padGain;
  uint64_t seed;
};

// A stereo bus of exactly one loop's length. Sounds are placed by start time in seconds, and what
// runs past the end is carried round to the beginning.
class Mixer {
 public:
  Mixer(size_t n) : l(n, 0.0f), r(n, 0.0f) {}
  void add(const Buf& b, double seconds, float gain, float pan /* -1..1 */) {
    long at = static_cast<long>(std::lround(seconds * kRate));
    // Equal-power panning: the squares of gl and gr add up to the square of gain. Centre gives
    // each side 0.707 of the gain, and pan -1 gives all of it to the left. Outside -1..1 one
    // square root would be of a negative number.
    float gl = gain * std::sqrt(0.5f * (1.0f - pan)), gr = gain * std::sqrt(0.5f * (1.0f + pan));
    mixInto(l, b, at, gl, true);
    mixInto(r, b, at, gr, true);
  }
  Buf l, r;
};

// Calls f once per frame in rising time order. The voices below depend on this, because their
// oscillators, filters and noise generators carry state from one sample to the next.
template <class F>
Buf render(double seconds, F f) {
  Buf b(frames(seconds));
  for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<float>(f(static_cast<double>(i) / kRate));
  return b;
}

// The pitch drops from 160 Hz towards 45 Hz, passing about 87 Hz after 30 ms, with a very short
// noise click on top. The seed is fixed, so renderSong can render one kick and reuse it for every
// hit.
Buf kick() {
  Osc o;
  Rng rng(1);
  return render(0.4, [&](double t) {
    double f = 45 + 115 * std::exp(-t / 0.03);
    return o.sine(f) * envAD(t, 0.001, 0.13) + 0.3 * rng.bip() * envAD(t, 0.0002, 0.002);
  });
}

Buf snare(uint64_t seed) {
  Osc o;
  Rng rng(seed);
  Biquad bp = Biquad::bandpass(2400, 0.6), hp = Biquad::highpass(5000);
  return render(0.3, [&](double t) {
    // One noise value is drawn per sample and fed to both filters, so the body and the bright edge
    // of the snare come from the same noise.
    double n = rng.bip();
    return 0.5 * o.sine(190 - 30 * t) * envAD(t, 0.001, 0.05) + bp(n) * envAD(t, 0.001, 0.08) + 0.4 * hp(n) * envAD(t, 0.001, 0.05);
  });
}

Buf hat(bool open, uint64_t seed) {
  Rng rng(seed);
  Biquad hp = Biquad::highpass(7500, 0.9);
  return render(open ? 0.3 : 0.08, [&](double t) { return hp(rng.bip()) * envAD(t, 0.0005, open ? 0.09 : 0.018); });
}

Buf bass(int midi, double seconds) {
  Osc a, b;
  Biquad lp;
  double hz = noteHz(midi);
  // The buffer outlasts the note by 0.04 s so that the release can finish inside it instead of
  // being cut off.
  return render(seconds + 0.04, [&](double t) {
    // The cut-off is moved before each sample is filtered: it starts at 1680 Hz and falls towards
    // 180 Hz, which gives each note its bite.
    lp.set(0, 180 + 1500 * std::exp(-t / 0.07), 1.3);
    return lp(0.7 * a.saw(hz) + 0.5 * b.square(hz * 0.5)) * envASR(t, 0.003, seconds - 0.01, 0.03);
  });
}

Buf pad(int midi, double seconds, float detune) {
  Osc o[3];
  Biquad lp = Biquad::lowpass(1500, 0.6);
  double hz = noteHz(midi);
  // Cents become a frequency ratio through 2^(cents/1200), so with detune 1 the outer saws sit
  // about 0.4% below and above the middle one. Their slow drift against each other thickens the
  // sound.
  const double cents[3] = {-7.0 * detune, 0.0, 7.0 * detune};
  return render(seconds + 0.7, [&](double t) {
    double v = 0;
    for (int i = 0; i < 3; ++i) v += o[i].saw(hz * std::pow(2.0, cents[i] / 1200.0));
    return lp(v / 3) * envASR(t, 0.35, seconds, 0.6);
  });
}

Buf pluckNote(int midi, double seconds) {
  Osc a, b;
  Biquad lp;
  double hz = noteHz(midi);
  // The extra 0.3 s lets the decay ring on past the short nominal length, so neighbouring arpeggio
  // notes overlap.
  return render(seconds + 0.3, [&](double t) {
    lp.set(0, 400 + 3500 * std::exp(-t / 0.05), 1.0);
    return lp(0.6 * a.saw(hz) + 0.4 * b.square(hz, 0.25)) * envAD(t, 0.002, 0.16);
  });
}

Buf lead(int midi, double seconds) {
  Osc a, b, lfo;
  Biquad lp = Biquad::lowpass(3200, 0.8);
  double hz = noteHz(midi);
  return render(seconds + 0.12, [&](double t) {
    // Vibrato is absent for the first 0.15 s, then grows to full depth at 0.4 s: 0.4% either way,
    // about 7 cents. Short notes therefore stay steady and long ones come alive.
    double vib = 1.0 + 0.004 * std::min(1.0, std::max(0.0, (t - 0.15) * 4)) * lfo.sine(5.5);
    double v = 0.55 * a.square(hz * vib, 0.35) + 0.45 * b.saw(hz * vib * 1.003);
    return lp(v) * envASR(t, 0.01, seconds - 0.02, 0.1);
  });
}

// Lays every bar on three buses, echoes the lead, adds reverb and levels the result. The buses
// share the loop length n, so everything wraps at the same point; sixteen bars at 104 bpm make
// about 36.9 s.
Sound renderSong(const Song& s) {
  const double beat = 60.0 / s.bpm;
  const double barLen = 4 * beat;
  const size_t n = frames(barLen * static_cast<double>(s.bars.size()));
  // Separate buses because they are treated differently: only the lead gets the echo, and the
  // drums skip the long reverb.
  Mixer drums(n), music(n), leadBus(n);
  // Each snare and hat takes the next seed from this generator, so repeated hits differ slightly.
  // Adding or removing a hit also changes the noise of the hits after it.
  Rng rng(s.seed);
  Buf k = kick();

  for (size_t bi = 0; bi < s.bars.size(); ++bi) {
    const Bar& bar = s.bars[bi];
    const double t0 = barLen * static_cast<double>(bi);
    // Drums.
    if (bar.drums) {
      for (int q = 0; q < 4; ++q) {
        if (s.fourOnTheFloor || q % 2 == 0) drums.add(k, t0 + q * beat, 1.0f, 0.0f);
        // Snares fall on the second and fourth beats. In a fill bar the fourth beat is left to the
        // roll, whose first stroke lands at that same moment.
        if (q % 2 == 1 && !(bar.fill && q == 3)) drums.add(snare(rng.next()), t0 + q * beat, 0.55f, 0.05f);
      }
      if (!s.fourOnTheFloor) drums.add(k, t0 + 2.5 * beat, 0.7f, 0.0f);
      int hats = s.fourOnTheFloor ? 16 : 8;
      for (int h = 0; h < hats; ++h) {
        double at = t0 + h * (4.0 * beat / hats);
        // Both cases open the hat halfway between beats: every fourth sixteenth from the third, or
        // every second eighth.
        bool open = s.fourOnTheFloor ? (h % 4 == 2) : (h % 2 == 1);
        drums.add(hat(open, rng.next()), at, open ? 0.16f : 0.22f, 0.3f);
      }
      if (bar.fill)
        for (int f = 0; f < 4; ++f) drums.add(snare(rng.next()), t0 + (3 + f * 0.25) * beat, 0.3f + 0.1f * f, -0.1f);
    }
    // Bass.
    if (s.bassStyle == 0) {
      // Even eighths play the root and odd ones the octave above, as in 45, 57, 45, 57. Each lasts
      // 0.45 of a beat within a half-beat step, which leaves a small gap.
      for (int e = 0; e < 8; ++e) music.add(bass(bar.bass + (e % 2 ? 12 : 0), beat * 0.45), t0 + e * beat * 0.5, 0.5f, 0.0f);
    } else {
      for (int e = 0; e < 16; ++e) {
        if (e % 4 == 0) continue;  // the kick has the downbeat
        music.add(bass(bar.bass, beat * 0.22), t0 + e * beat * 0.25, 0.5f, 0.0f);
      }
    }
    // Pad chord, one voice per note, spread across the stereo field.
    for (size_t v = 0; v < bar.chord.size(); ++v) {
      // Three notes land at -0.6, 0 and 0.6, and four at -0.6, -0.2, 0.2 and 0.6. A single note
      // stays central, which also avoids dividing by zero.
      float pan = bar.chord.size() > 1 ? -0.6f + 1.2f * static_cast<float>(v) / static_cast<float>(bar.chord.size() - 1) : 0.0f;
      // The pad buffer is 0.4 s longer than the bar, so chords cross-fade into each other, and the
      // last one into the first.
      music.add(pad(bar.chord[v], barLen - 0.3, 1.0f), t0, static_cast<float>(s.padGain), pan);
    }
    // Arpeggio: the chord an octave up in sixteenths, swinging left and right.
    if (bar.arp) {
      const int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
      for (int e = 0; e < 16; ++e) {
        // In the second half of the bar the odd steps rise one more octave. For chord 57, 60, 64,
        // step 0 gives 69 and step 9 gives 84. The pattern stops at index 2, so a fourth chord
        // note is heard only in the pad.
        int note = bar.chord[static_cast<size_t>(pattern[e % 8]) % bar.chord.size()] + 12 + (e >= 8 ? 12 * (e % 2) : 0);
        music.add(pluckNote(note, beat * 0.2), t0 + e * beat * 0.25, static_cast<float>(s.arpGain), e % 2 ? 0.45f : -0.45f);
      }
    }
    // Lead.
    for (const Note& nt : bar.lead) leadBus.add(lead(nt.midi, nt.len * beat), t0 + nt.beat * beat, static_cast<float>(s.leadGain), 0.1f);
  }

  // A dotted-eighth echo on the lead, wrapping round the loop.
  {
    // The taps read from copies of the dry lead. Reading the bus itself would feed earlier echoes
    // into later ones while it is being written.
    Buf el = leadBus.l, er = leadBus.r;
    long d = static_cast<long>(std::lround(0.75 * beat * kRate));
    for (int tap = 1; tap <= 3; ++tap) {
      float g = std::pow(0.38f, static_cast<float>(tap));
      // Odd taps swap the channels and even ones do not, so the echo alternates sides. The gains
      // are 0.38, 0.144 and 0.055.
      mixInto(leadBus.l, tap % 2 ? er : el, d * tap, g, true);
      mixInto(leadBus.r, tap % 2 ? el : er, d * tap, g, true);
    }
  }
  Buf l(n, 0.0f), r(n, 0.0f);
  mixInto(l, music.l, 0, 1.0f);
  mixInto(r, music.r, 0, 1.0f);
  mixInto(l, leadBus.l, 0, 1.0f);
  mixInto(r, leadBus.r, 0, 1.0f);
  // Music and lead pass through the strong reverb before the drums are added, which keeps the hits
  // clear. The lighter second reverb then covers the whole mix and binds it together.
  Reverb rev(0.84f, 0.4f, 0.9f);
  rev.process(l, r, true);
  mixInto(l, drums.l, 0, 1.0f);
  mixInto(r, drums.r, 0, 1.0f);
  Reverb room(0.5f, 0.5f, 0.25f);
  room.process(l, r, true);
  // One peak is used for both channels so that the stereo balance is kept. The mix is driven to
  // 1.4 into the saturator, then measured again, because saturation changes the peak, and set to
  // 0.85.
  float p = std::max(peakOf(l), peakOf(r));
  scale(l, 1.4f / p);
  scale(r, 1.4f / p);
  saturate(l, 1.0f);
  saturate(r, 1.0f);
  p = std::max(peakOf(l), peakOf(r));
  scale(l, 0.85f / p);
  scale(r, 0.85f / p);
  return Sound{std::move(l), std::move(r)};
}

// Chord voicings.
const std::vector<int> Am = {57, 60, 64}, F = {53, 57, 60}, C = {55, 60, 64}, G = {55, 59, 62}, E = {56, 59, 64},
                       Em = {55, 59, 64}, D = {54, 57, 62}, Cm7 = {55, 60, 64, 71}, B = {54, 59, 63};

Sound bgm0() {
  // Menu and garage: an easy synthwave groove in A minor, 104 bpm, sixteen bars.
  Song s{104, {}, 0, false, 0.22, 0.09, 0.12, 301};
  // Appends one bar, so the order of calls below is the order of playing. Drums are on in every
  // bar; arp and fill default to on and off.
  auto bar = [&](std::vector<int> chord, int bass, std::vector<Note> lead, bool arp = true, bool fill = false) {
    s.bars.push_back(Bar{std::move(chord), bass, std::move(lead), arp, true, fill});
  };
  bar(Am, 45, {});
  bar(F, 41, {});
  bar(C, 48, {});
  bar(G, 43, {}, true, true);
  bar(Am, 45, {{0, 1.5, 76}, {1.5, 0.5, 74}, {2, 1, 72}, {3, 1, 76}});
  bar(F, 41, {{0, 1.5, 77}, {1.5, 0.5, 76}, {2, 2, 72}});
  bar(C, 48, {{0, 1, 79}, {1, 1, 76}, {2, 1, 72}, {3, 1, 76}});
  bar(G, 43, {{0, 3, 74}, {3, 1, 71}});
  // The arpeggio rests for three bars here, thinning the texture before it returns under the long
  // held note.
  bar(F, 41, {{0, 1.5, 81}, {1.5, 0.5, 79}, {2, 1, 77}, {3, 1, 76}}, false);
  bar(G, 43, {{0, 1.5, 74}, {1.5, 0.5, 76}, {2, 2, 79}}, false);
  bar(Am, 45, {{0, 2, 81}, {2, 1, 76}, {3, 1, 72}}, false);
  bar(Am, 45, {{0, 4, 69}}, true);
  bar(F, 41, {{0, 1, 72}, {1, 1, 77}, {2, 1, 81}, {3, 1, 79}});
  bar(G, 43, {{0, 1, 71}, {1, 1, 74}, {2, 1, 79}, {3, 1, 77}});
  // E major, with its G sharp, pulls back to the A minor chord that opens the loop.
  bar(E, 40, {{0, 1.5, 76}, {1.5, 0.5, 80}, {2, 2, 83}});
  bar(E, 40, {{0, 2, 80}}, true, true);
  return renderSong(s);
}

Sound bgm1() {
  // A second, driving track in E minor, 124 bpm, four on the floor.
  Song s{124, {}, 1, true, 0.2, 0.08, 0.1, 302};
  // The same helper as in bgm0, but bound to this function's own song.
  auto bar = [&](std::vector<int> chord, int bass, std::vector<Note> lead, bool arp = true, bool fill = false) {
    s.bars.push_back(Bar{std::move(chord), bass, std::move(lead), arp, true, fill});
  };
  // Both riffs leave a half-beat rest after the third note, from beat 2 to 2.5.
  const std::vector<Note> riffA = {{0, 0.5, 76}, {0.5, 0.5, 79}, {1, 1, 83}, {2.5, 0.5, 81}, {3, 1, 79}};
  const std::vector<Note> riffB = {{0, 0.5, 76}, {0.5, 0.5, 79}, {1, 1, 84}, {2.5, 0.5, 83}, {3, 1, 81}};
  bar(Em, 40, {});
  bar(C, 36, {});
  bar(G, 43, {});
  bar(D, 38, {}, true, true);
  bar(Em, 40, riffA);
  bar(C, 36, riffB);
  bar(G, 43, {{0, 1, 79}, {1, 1, 83}, {2, 2, 86}});
  bar(D, 38, {{0, 2, 85}, {2, 1, 81}, {3, 1, 78}});
  bar(Cm7, 36, {{0, 3, 79}, {3, 1, 76}}, false);
  bar(D, 38, {{0, 3, 81}, {3, 1, 78}}, false);
  bar(Em, 40, {{0, 2, 83}, {2, 2, 79}});
  bar(Em, 40, {{0, 4, 76}});
  bar(C, 36, riffB);
  bar(D, 38, {{0, 0.5, 78}, {0.5, 0.5, 81}, {1, 1, 86}, {2.5, 0.5, 85}, {3, 1, 81}});
  // B major, with its D sharp, leads back to the opening E minor when the track repeats.
  bar(B, 35, {{0, 2, 83}, {2, 2, 78}});
  bar(B, 35, {{0, 2, 75}}, true, true);
  return renderSong(s);
}

}  // namespace

// The names serve both as command-line arguments and as file names without extension. The
// functions are only stored here, and a track is rendered when its make is called.
std::vector<Recipe> musicRecipes() {
  return {
      {"BGM0", "menu and garage music (37 s loop, stereo): an easy A-minor synthwave groove with pads, pumping bass, arpeggio and an echoing lead", bgm0},
      {"BGM1", "a second, driving E-minor track (31 s loop, stereo) at 124 bpm with four-on-the-floor drums", bgm1},
  };
}

}  // namespace synth
