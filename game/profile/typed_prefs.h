#pragma once
// The typed layer over the key-value store, with the encodings every stored value of the game
// uses: whole numbers as the store's 32-bit integers, flags as the texts "true" and "false",
// colours as four floats under the colour's key followed by "STR_COLOR_R", "_G", "_B", "_A".
// Indexed keys are a prefix followed by the index in decimal ("C.active" + 12 = "C.active12").
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/math.h"

namespace game {

class TypedPrefs {
 public:
  // True exactly when the stored text is "true"; a missing key reads as the default, any
  // other stored text (including "True") as false.
  static bool GetBool(std::string_view key, bool def);
  // Missing reads false.
  static bool GetBool(std::string_view key);
  static void SetBool(std::string_view key, bool value);

  static int GetInt(std::string_view key, int def);
  static void SetInt(std::string_view key, int value);

  // Reading a damaged store. Each of these logs what it found under the key and what it read
  // it as, so a repaired value is never silent.
  //
  // A whole number within [min, max]: a number outside the range reads as the nearest end of
  // it; a real number as its whole part, a text holding only a whole number as that number
  // (both then kept in the range); anything else (another text, a blob, a real that is not
  // finite) as the default.
  static int GetInt(std::string_view key, int def, int min, int max);
  // A flag for which only "true" and "false" count: any other stored value reads as the default.
  // For flags whose misreading would give something away (a lock read as open).
  static bool GetStrictBool(std::string_view key, bool def);
  // A flag that may be left unset (a setting that follows the device until the player chooses):
  // missing reads as none, and so does anything but "true" and "false".
  static std::optional<bool> GetOptionalBool(std::string_view key);

  // Each component missing from the store, or not a finite number, takes the matching component
  // of the default; the others are kept within 0..1.
  static engine::Vec4 GetColor(std::string_view key, const engine::Vec4& def);
  static void SetColor(std::string_view key, const engine::Vec4& value);

  // Commits every write so far to durable storage.
  static void Flush();

  // prefix + index in decimal, no separator.
  static std::string Key(std::string_view prefix, int index);

  static constexpr const char* STR_COLOR_R = "STR_COLOR_R";
  static constexpr const char* STR_COLOR_G = "STR_COLOR_G";
  static constexpr const char* STR_COLOR_B = "STR_COLOR_B";
  static constexpr const char* STR_COLOR_A = "STR_COLOR_A";
};

}  // namespace game
