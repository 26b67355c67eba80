/*
 * Translates the stored resolution choices into what the renderer takes. Automatic is 0 in the
 * store and an empty optional for the renderer; other percentages become fractions, so 85 becomes
 * 0.85. Both store methods write, flush and then apply, while Apply hands over the stored values
 * without writing.
 */
#include "game/profile/render_scale_setting.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "engine/render/render_scale.h"
#include "game/profile/typed_prefs.h"

namespace game {

namespace {
std::optional<float> scaleOf(int percent) {
  if (percent <= 0) return std::nullopt;
  return static_cast<float>(percent) / 100.0f;
}
}  // namespace

int RenderScaleSetting::Stored() {
  const int percent = TypedPrefs::GetInt(STR_RENDER_SCALE, 0, 0, 100);
  return percent == 0 ? 0 : std::max(percent, static_cast<int>(engine::RenderScale::kMin * 100));
}

void RenderScaleSetting::Store(int percent) {
  // Zero is sorted out before the clamp, which would otherwise turn automatic into the smallest
  // scale.
  percent = percent <= 0 ? 0 : std::clamp(percent, static_cast<int>(engine::RenderScale::kMin * 100), 100);
  TypedPrefs::SetInt(STR_RENDER_SCALE, percent);
  TypedPrefs::Flush();
  engine::RenderScale::choose(scaleOf(percent));
}

std::optional<bool> RenderScaleSetting::StoredDynamic() { return TypedPrefs::GetOptionalBool(STR_DYNAMIC_RESOLUTION); }

void RenderScaleSetting::StoreDynamic(bool on) {
  TypedPrefs::SetBool(STR_DYNAMIC_RESOLUTION, on);
  TypedPrefs::Flush();
  engine::RenderScale::chooseDynamic(on);
}

void RenderScaleSetting::Apply() {
  engine::RenderScale::choose(scaleOf(Stored()));
  engine::RenderScale::chooseDynamic(StoredDynamic());
}

int RenderScaleSetting::Index() {
  const int stored = Stored();
  if (stored == 0) return 0;
  // Starting at 1 keeps "Auto" out of the comparison. The strict test lets the earlier entry win a
  // tie: 80 is 5 away from both 85 and 75, so the result is index 2.
  size_t best = 1;
  for (size_t i = 2; i < kPercents.size(); ++i)
    if (std::abs(kPercents[i] - stored) < std::abs(kPercents[best] - stored)) best = i;
  return static_cast<int>(best);
}

}  // namespace game
