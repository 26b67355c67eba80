#pragma once
// Which garage the game shows: the tabbed garage (top bar, home page, car, map and mode pages)
// or the single-screen garage. The choice is a setting ("STR_GARAGE_LAYOUT", stored and
// committed like the others) that the command line's --garage option overrides for one run.
#include <optional>
#include <string>

namespace game {

enum class GarageLayout { Tabbed = 0, SingleScreen = 1 };

class GarageLayoutChoice {
 public:
  static constexpr const char* STR_GARAGE_LAYOUT = "STR_GARAGE_LAYOUT";
  // The layout in force: this run's override, else the stored setting, else Tabbed.
  static GarageLayout Current();
  // Stores the setting (and commits it).
  static void Store(GarageLayout layout);
  // For this program run only (the command line); nullopt drops the override.
  static void Override(std::optional<GarageLayout> layout);
  // "tabbed" or "single"; nullopt for anything else.
  static std::optional<GarageLayout> FromName(const std::string& name);
  static const char* Name(GarageLayout layout);
};

}  // namespace game
