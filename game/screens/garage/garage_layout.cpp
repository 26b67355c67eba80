/*
 * Picks the garage layout from an override held in memory for this run or, without one, from a
 * stored integer, and converts layouts to and from the names used on the command line.
 */
#include "game/screens/garage/garage_layout.h"

#include "game/profile/typed_prefs.h"

namespace game {

namespace {
std::optional<GarageLayout> g_override;
}

GarageLayout GarageLayoutChoice::Current() {
  if (g_override) return *g_override;
  // Any stored number other than 1 reads as Tabbed, so an unknown value still gives a valid
  // layout.
  return TypedPrefs::GetInt(STR_GARAGE_LAYOUT, 0) == static_cast<int>(GarageLayout::SingleScreen) ? GarageLayout::SingleScreen
                                                                                                 : GarageLayout::Tabbed;
}

void GarageLayoutChoice::Store(GarageLayout layout) {
  TypedPrefs::SetInt(STR_GARAGE_LAYOUT, static_cast<int>(layout));
  TypedPrefs::Flush();
}

void GarageLayoutChoice::Override(std::optional<GarageLayout> layout) { g_override = layout; }

std::optional<GarageLayout> GarageLayoutChoice::FromName(const std::string& name) {
  if (name == "tabbed") return GarageLayout::Tabbed;
  if (name == "single") return GarageLayout::SingleScreen;
  return std::nullopt;
}

const char* GarageLayoutChoice::Name(GarageLayout layout) {
  return layout == GarageLayout::SingleScreen ? "single" : "tabbed";
}

}  // namespace game
