#include "game/profile/typed_prefs.h"

#include "engine/store/kv_store.h"

namespace game {

namespace {
std::string join(std::string_view a, std::string_view b) {
  std::string s(a);
  s += b;
  return s;
}
}  // namespace

bool TypedPrefs::GetBool(std::string_view key, bool def) {
  return engine::prefs().getString(key, def ? "true" : "false") == "true";
}

bool TypedPrefs::GetBool(std::string_view key) { return engine::prefs().getString(key, "") == "true"; }

void TypedPrefs::SetBool(std::string_view key, bool value) { engine::prefs().setString(key, value ? "true" : "false"); }

int TypedPrefs::GetInt(std::string_view key, int def) { return engine::prefs().getInt(key, def); }

void TypedPrefs::SetInt(std::string_view key, int value) { engine::prefs().setInt(key, value); }

engine::Vec4 TypedPrefs::GetColor(std::string_view key, const engine::Vec4& def) {
  auto& p = engine::prefs();
  return {p.getFloat(join(key, STR_COLOR_R), def.r), p.getFloat(join(key, STR_COLOR_G), def.g),
          p.getFloat(join(key, STR_COLOR_B), def.b), p.getFloat(join(key, STR_COLOR_A), def.a)};
}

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
