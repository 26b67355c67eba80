#pragma once
// The player's resolution settings: how finely the 3D picture is drawn, as a percentage of the
// screen's size or automatic (the renderer's choice for its GL: full size on a GPU, smaller in
// software), and whether it is drawn finer or coarser below that as the frames' times allow
// (dynamic resolution: automatic is on in software, off on a GPU). Stored as a whole number
// under "STR_RENDER_SCALE" (0 automatic) and a flag under "STR_DYNAMIC_RESOLUTION" (none:
// automatic), each committed at every change; the command line's --render-scale and
// --dynamic-resolution override them for one run. The UI is always drawn at the screen's own
// resolution.
#include <array>
#include <optional>

namespace game {

class RenderScaleSetting {
 public:
  static constexpr const char* STR_RENDER_SCALE = "STR_RENDER_SCALE";
  static constexpr const char* STR_DYNAMIC_RESOLUTION = "STR_DYNAMIC_RESOLUTION";
  // The choices of the settings list, in order, and what it shows for each.
  static constexpr std::array<int, 5> kPercents = {0, 100, 85, 75, 60};
  static constexpr std::array<const char*, 5> kNames = {"Auto", "100%", "85%", "75%", "60%"};

  // The stored percentage; 0 (automatic) when none is stored. A damaged value reads as the
  // nearest the renderer can draw (50 to 100), or automatic.
  static int Stored();
  // Stores the percentage (0 automatic), commits it and applies it to the renderer at once.
  static void Store(int percent);
  // Dynamic resolution as stored: on, off, or none (automatic; also for a damaged value).
  static std::optional<bool> StoredDynamic();
  // Stores dynamic resolution on or off, commits it and applies it at once.
  static void StoreDynamic(bool on);
  // Hands the stored settings to the renderer (at start-up).
  static void Apply();
  // The settings list's entry for the stored value: the nearest choice.
  static int Index();
};

}  // namespace game
