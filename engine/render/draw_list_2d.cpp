/*
 * Keeps one process-wide list of overlay sources as plain pointers it does not own; null and
 * repeated additions are ignored, and removing an absent source does nothing.
 */
#include "engine/render/draw_list_2d.h"

#include <algorithm>

namespace engine {

namespace {
// Built on first use, so static initialisers elsewhere can already register.
std::vector<OverlaySource*>& sources() {
  static std::vector<OverlaySource*> list;
  return list;
}
}  // namespace

void addOverlaySource(OverlaySource* source) {
  auto& list = sources();
  if (source && std::find(list.begin(), list.end(), source) == list.end()) list.push_back(source);
}

void removeOverlaySource(OverlaySource* source) {
  auto& list = sources();
  list.erase(std::remove(list.begin(), list.end(), source), list.end());
}

const std::vector<OverlaySource*>& overlaySources() { return sources(); }

}  // namespace engine
