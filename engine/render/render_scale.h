#pragma once
// How finely the 3D picture is drawn. The cameras that draw on the screen draw into a picture
// this fraction of the screen's width and height, which the renderer then scales up to the
// screen with a sharp (Catmull-Rom) filter; the UI is drawn over it at the screen's own
// resolution, so text and icons stay crisp. The standard answer of phone games to a GPU that
// cannot shade every pixel of the screen at the frame rate: the pixels shaded fall with the
// square of the scale.
//
// The scale in force is the one chosen (a setting, the command line), or when nothing is
// chosen the automatic one, which the renderer sets for the GL it runs on: a little under
// full size for a software rasteriser, full size for a GPU. Screen coordinates (input, UI,
// Camera::worldToScreenPoint) are the screen's whatever the scale.
//
// Dynamic resolution (DynamicResolution) may draw below the scale in force, never above it,
// when the frames are too slow for the frame rate: chosen on or off (a setting, the command
// line), or automatic, which the renderer sets for its GL: on for a software rasteriser, off on
// a GPU. Only a renderer told it may adapt (Renderer::adaptsScale) does so.
#include <optional>

namespace engine {

class RenderScale {
 public:
  static constexpr float kMin = 0.5f;
  static constexpr float kMax = 1.0f;
  // The automatic scale on a software rasteriser (llvmpipe and the like).
  static constexpr float kSoftware = 0.75f;

  // The scale the renderer draws at: the chosen one, else the automatic one.
  static float current();
  // A scale chosen by the player or the command line, clamped to kMin..kMax; nullopt goes
  // back to the automatic one.
  static void choose(std::optional<float> scale);
  static std::optional<float> chosen();
  // Set by the renderer from the GL it draws with.
  static void setAutomatic(float scale);
  static float automatic();

  // Whether the scale follows the frames' times: the chosen answer, else the automatic one.
  static bool dynamic();
  static void chooseDynamic(std::optional<bool> on);
  static std::optional<bool> dynamicChosen();
  static void setDynamicAutomatic(bool on);

  // The picture's side for a screen side of `screen` pixels at `scale` (at least one pixel).
  static int scaledSide(int screen, float scale);
};

}  // namespace engine
