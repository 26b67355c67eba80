/*
 * Reads and writes the game's values in the store that engine::prefs() returns, and keeps no state
 * of its own. The plain readers pass key and default to the store's getters. The checking readers
 * take the raw value, whose kind tells a missing key from a damaged one, and log what they repair.
 * A repair goes to the caller and the log, not back to the store, so the damaged value stays until
 * a setter replaces it.
 */
#include "game/profile/typed_prefs.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/core/log.h"
#include "engine/store/kv_store.h"

namespace game {

namespace {
std::string join(std::string_view a, std::string_view b) {
  std::string s(a);
  s += b;
  return s;
}

// The stored value for a log line: short, and printable whatever bytes it holds.
std::string describe(const engine::StoredValue& v) {
  // Shows the first 40 bytes; one outside printable ASCII becomes four characters, a tab turning
  // into \x09. Quotes and backslashes are escaped too, so the text cannot seem to end early.
  auto printable = [](std::string_view bytes) {
    std::string out;
    // Unsigned matters: as a negative char, byte 0xE9 would widen to FFFFFFE9 and be cut to \xFF
    // by the five-byte buffer.
    for (unsigned char c : bytes.substr(0, 40)) {
      if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
        out += static_cast<char>(c);
      } else {
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02X", c);
        out += hex;
      }
    }
    return out + (bytes.size() > 40 ? "..." : "");
  };
  if (const auto* i = std::get_if<long long>(&v)) return std::to_string(*i);
  if (const auto* d = std::get_if<double>(&v)) return "the real number " + std::to_string(*d);
  if (const auto* t = std::get_if<std::string>(&v)) return "the text \"" + printable(*t) + "\"";
  if (const auto* b = std::get_if<engine::StoredBlob>(&v))
    return b->bytes.empty() ? std::string("no value") : "a blob of " + std::to_string(b->bytes.size()) + " bytes";
  return "nothing";
}

void reportRepair(std::string_view key, const engine::StoredValue& v, const std::string& readAs) {
  engine::log::warn("profile: \"" + std::string(key) + "\" holds " + describe(v) + "; read as " + readAs);
}

// A text that is only a whole number (spaces around it allowed); out of range reads as an end.
std::optional<long long> wholeNumberIn(std::string_view t) {
  size_t a = t.find_first_not_of(" \t");
  size_t b = t.find_last_not_of(" \t");
  if (a == std::string_view::npos) return std::nullopt;
  t = t.substr(a, b - a + 1);
  if (!t.empty() && t[0] == '+') t.remove_prefix(1);
  long long v = 0;
  auto [end, err] = std::from_chars(t.data(), t.data() + t.size(), v);
  // Parsing stops at the first character that does not fit, so "12a" and "3.5" end early and are
  // refused.
  if (end != t.data() + t.size()) return std::nullopt;
  // On overflow from_chars still moves past all the digits, so such a text gets here; v is
  // untouched and the sign picks the end.
  if (err == std::errc::result_out_of_range) return t[0] == '-' ? LLONG_MIN : LLONG_MAX;
  // A lone "+" is empty by now: it passes the end test and is caught here.
  if (err != std::errc()) return std::nullopt;
  return v;
}
}  // namespace

bool TypedPrefs::GetBool(std::string_view key, bool def) {
  return engine::prefs().getString(key, def ? "true" : "false") == "true";
}

bool TypedPrefs::GetBool(std::string_view key) { return engine::prefs().getString(key, "") == "true"; }

bool TypedPrefs::GetStrictBool(std::string_view key, bool def) {
  engine::StoredValue v = engine::prefs().value(key);
  if (std::holds_alternative<std::monostate>(v)) return def;
  if (const auto* t = std::get_if<std::string>(&v)) {
    if (*t == "true") return true;
    if (*t == "false") return false;
  }
  reportRepair(key, v, def ? "true" : "false");
  return def;
}

std::optional<bool> TypedPrefs::GetOptionalBool(std::string_view key) {
  engine::StoredValue v = engine::prefs().value(key);
  if (std::holds_alternative<std::monostate>(v)) return std::nullopt;
  if (const auto* t = std::get_if<std::string>(&v)) {
    if (*t == "true") return true;
    if (*t == "false") return false;
  }
  reportRepair(key, v, "unset");
  return std::nullopt;
}

void TypedPrefs::SetBool(std::string_view key, bool value) { engine::prefs().setString(key, value ? "true" : "false"); }

int TypedPrefs::GetInt(std::string_view key, int def) { return engine::prefs().getInt(key, def); }

// With a range of 0 to 7, a stored 12 gives 7, the real 2.9 gives 2 and the text " 3 " gives 3,
// each with a warning. def is returned as passed, without a range check; min must not exceed max.
int TypedPrefs::GetInt(std::string_view key, int def, int min, int max) {
  engine::StoredValue v = engine::prefs().value(key);
  if (std::holds_alternative<std::monostate>(v)) return def;
  std::optional<long long> n;
  if (const auto* i = std::get_if<long long>(&v)) {
    if (*i >= min && *i <= max) return static_cast<int>(*i);
    n = *i;
  } else if (const auto* d = std::get_if<double>(&v)) {
    // Casting a real beyond the long long range is undefined, and 9.0e18 lies just inside it. NaN
    // and infinities leave n empty, which selects def.
    if (std::isfinite(*d)) n = static_cast<long long>(std::clamp(std::trunc(*d), -9.0e18, 9.0e18));
  } else if (const auto* t = std::get_if<std::string>(&v)) {
    n = wholeNumberIn(*t);
  }
  int result = n ? static_cast<int>(std::clamp<long long>(*n, min, max)) : def;
  reportRepair(key, v, std::to_string(result));
  return result;
}

void TypedPrefs::SetInt(std::string_view key, int value) { engine::prefs().setInt(key, value); }

engine::Vec4 TypedPrefs::GetColor(std::string_view key, const engine::Vec4& def) {
  auto& p = engine::prefs();
  auto part = [&](const char* suffix, float d) {
    std::string k = join(key, suffix);
    engine::StoredValue v = p.value(k);
    const double* x = std::get_if<double>(&v);
    if (!x) return d;  // missing, or another kind: the default, as for every reader
    if (std::isfinite(*x) && *x >= 0 && *x <= 1) return static_cast<float>(*x);
    // 1.7 becomes 1 and -0.2 becomes 0; a NaN would pass through the clamp, hence the finite test.
    float repaired = std::isfinite(*x) ? static_cast<float>(std::clamp(*x, 0.0, 1.0)) : d;
    reportRepair(k, v, std::to_string(repaired));
    return repaired;
  };
  return {part(STR_COLOR_R, def.r), part(STR_COLOR_G, def.g), part(STR_COLOR_B, def.b), part(STR_COLOR_A, def.a)};
}

// Components are stored as given; the 0..1 limit is applied on reading.
void TypedPrefs::SetColor(std::string_view key, const engine::Vec4& value) {
  auto& p = engine::prefs();
  p.setFloat(join(key, STR_COLOR_R), value.r);
  p.setFloat(join(key, STR_COLOR_G), value.g);
  p.setFloat(join(key, STR_COLOR_B), value.b);
  p.setFloat(join(key, STR_COLOR_A), value.a);
}

void TypedPrefs::Flush() { engine::prefs().flush(); }

std::string TypedPrefs::Key(std::string_view prefix, int index) { return join(prefix, std::to_string(index)); }

}  // namespace game
