// synth: writes every sound of the game from code.
//
//   synth [--out DIR] [--wav] [--quality Q] [--list] [NAME...]
//
// With no names it writes them all, as OGG Vorbis (or WAV with --wav) into DIR (default
// assets/sounds). --list prints the sounds with their one-line descriptions.
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "mix_plan.h"
#include "sounds.h"

namespace {

// Returns false when the file can't be opened or takes fewer frames than it was given, which main
// counts as a failure for this sound alone.
bool write(const std::filesystem::path& path, const synth::Sound& s, bool wav, double quality) {
  SF_INFO info{};
  info.samplerate = synth::kRate;
  info.channels = s.stereo() ? 2 : 1;
  info.format = wav ? (SF_FORMAT_WAV | SF_FORMAT_PCM_16) : (SF_FORMAT_OGG | SF_FORMAT_VORBIS);
  SNDFILE* f = sf_open(path.string().c_str(), SFM_WRITE, &info);
  if (!f) {
    std::fprintf(stderr, "synth: cannot write %s: %s\n", path.string().c_str(), sf_strerror(nullptr));
    return false;
  }
  // The quality goes in before the first frame, because the encoder is configured by then. WAV
  // output is plain 16-bit PCM and has no such setting.
  if (!wav) sf_command(f, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof(quality));
  std::vector<float> interleaved;
  // Stereo frames are stored as left 0, right 0, left 1, right 1, so right must be at least as
  // long as left.
  interleaved.reserve(s.left.size() * static_cast<size_t>(info.channels));
  for (size_t i = 0; i < s.left.size(); ++i) {
    interleaved.push_back(std::clamp(s.left[i], -1.0f, 1.0f));
    if (s.stereo()) interleaved.push_back(std::clamp(s.right[i], -1.0f, 1.0f));
  }
  sf_count_t n = static_cast<sf_count_t>(s.left.size());
  // sf_writef_float counts frames, not single samples, so the target is left.size() for mono and
  // stereo alike.
  bool ok = sf_writef_float(f, interleaved.data(), n) == n;
  sf_close(f);
  return ok;
}

// The loudest sample of a written file as it decodes (Vorbis overshoots the peak it was given,
// by up to a dB or two on sharp sounds).
float decodedPeak(const std::filesystem::path& path) {
  SF_INFO info{};
  SNDFILE* f = sf_open(path.string().c_str(), SFM_READ, &info);
  if (!f) return 0;
  std::vector<float> buf(4096 * static_cast<size_t>(std::max(info.channels, 1)));
  float peak = 0;
  sf_count_t got = 0;
  while ((got = sf_readf_float(f, buf.data(), 4096)) > 0)
    for (sf_count_t i = 0; i < got * info.channels; ++i) peak = std::max(peak, std::fabs(buf[static_cast<size_t>(i)]));
  sf_close(f);
  return peak;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path out = "assets/sounds";
  bool wav = false, list = false;
  double quality = 0.35;
  std::vector<std::string> only;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (a == "--wav") {
      wav = true;
    } else if (a == "--quality" && i + 1 < argc) {
      quality = std::atof(argv[++i]);
    } else if (a == "--list") {
      list = true;
    } else if (a == "--help" || a == "-h") {
      std::puts("usage: synth [--out DIR] [--wav] [--quality 0..1] [--list] [NAME...]");
      return 0;
    } else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "synth: unknown option %s\n", a.c_str());
      return 2;
    } else {
      only.push_back(a);
    }
  }

  std::vector<synth::Recipe> all;
  for (auto* group : {&synth::effectRecipes, &synth::loopRecipes, &synth::musicRecipes})
    for (auto& r : (*group)()) all.push_back(std::move(r));

  if (list) {
    for (auto& r : all) std::printf("- `%s`: %s\n", r.name.c_str(), r.about.c_str());
    return 0;
  }
  for (auto& name : only) {
    bool known = false;
    for (auto& r : all) known = known || r.name == name;
    if (!known) {
      std::fprintf(stderr, "synth: no sound named %s\n", name.c_str());
      return 2;
    }
  }

  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  int failures = 0;
  for (auto& r : all) {
    if (!only.empty() && std::find(only.begin(), only.end(), r.name) == only.end()) continue;
    const synth::PlannedLevel* level = synth::plannedLevel(r.name);
    if (!level) {
      std::fprintf(stderr, "synth: %s has no level in the mix plan\n", r.name.c_str());
      ++failures;
      continue;
    }
    synth::Sound s = r.make();
    const float planned = synth::dbToGain(level->peakDb);
    synth::toPeak(s, planned);
    auto path = out / (r.name + (wav ? ".wav" : ".ogg"));
    bool ok = write(path, s, wav, quality);
    // Written at the planned peak as it decodes: what overshoots is turned down and written again.
    for (int pass = 0; ok && pass < 3; ++pass) {
      const float got = decodedPeak(path);
      if (got <= planned * 1.02f) break;
      synth::toPeak(s, std::max(synth::peakOf(s.left), synth::peakOf(s.right)) * planned / got);
      ok = write(path, s, wav, quality);
    }
    if (ok) {
      std::printf("%-18s %6.2f s %s, peak %.1f dBFS\n", r.name.c_str(), static_cast<double>(s.left.size()) / synth::kRate,
                  s.stereo() ? "stereo" : "mono", static_cast<double>(level->peakDb));
    } else {
      ++failures;
    }
  }
  return failures ? 1 : 0;
}
