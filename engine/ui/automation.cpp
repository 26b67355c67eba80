/*
 * Turns a widget's name into touches queued on the world's event system, or into its text. A click
 * or press first resolves the name, then probes the widget's centre with a raycast, and queues
 * pointer events only when the touch would land there; otherwise the caller gets the reason as
 * text. A press records its pointer id in a table shared with release, which needs that entry to
 * lift the same finger.
 */
#include "engine/ui/automation.h"

#include <map>

#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"

namespace engine::ui {

namespace {

// The synthesised fingers holding widgets down, by event system and object.
struct Held {
  // Part of the key, so equal object ids under two event systems stay separate entries.
  const EventSystem* system;
  uint64_t object;
  bool operator<(const Held& o) const { return system != o.system ? system < o.system : object < o.object; }
};
std::map<Held, int>& held() {
  static std::map<Held, int> h;
  return h;
}
int g_nextPointer = 1000;

// Empty parts are dropped, so "/Canvas//btn/" gives "Canvas" and "btn". The parts are views into
// the caller's string and must not outlive it.
std::vector<std::string_view> split(std::string_view path) {
  std::vector<std::string_view> out;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    if (!head.empty()) out.push_back(head);
    if (slash == std::string_view::npos) break;
    path = path.substr(slash + 1);
  }
  return out;
}

std::string q(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Checks a widget can be touched at its centre; fills the centre.
std::string reach(World& world, std::string_view name, Object*& target, EventSystem*& es, Vec2& centre) {
  es = EventSystem::of(world);
  if (!es) return "no event system runs the UI";
  target = findWidget(world, name);
  if (!target) return "no widget named " + q(name);
  if (!target->activeInHierarchy()) return "widget " + q(name) + " is not shown";
  auto* rt = target->get<RectTransform>();
  if (!rt) return q(name) + " is not a widget";
  // Layout comes before the centre is read, so a widget moved earlier in the frame is probed at
  // its current place.
  layoutAll(world);
  centre = rt->screenCenter();
  Object* hit = es->raycast(centre);
  if (!hit) return "nothing at the centre of " + q(name) + " takes touches";
  // A hit on something inside the widget, such as a button's label, counts, and so does a hit on
  // an object above it, as when the label is named and its button takes the touch.
  if (hit != target && !hit->isChildOf(target) && !target->isChildOf(hit))
    return q(name) + " is covered by " + q(pathOf(hit));
  return {};
}

}  // namespace

std::string pathOf(const Object* o) {
  if (!o) return {};
  std::string p = o->name();
  for (const Object* a = o->parent(); a; a = a->parent()) p = a->name() + "/" + p;
  return p;
}

Object* findWidget(const World& world, std::string_view nameOrPath) {
  auto parts = split(nameOrPath);
  if (parts.empty()) return nullptr;
  std::string rest;
  for (size_t i = 1; i < parts.size(); ++i) {
    if (!rest.empty()) rest += '/';
    rest += parts[i];
  }
  // Best first: shown widgets, then shown objects, then hidden widgets, then anything.
  Object* best = nullptr;
  int bestRank = 99;
  auto consider = [&](Object* o, bool fromRoot) {
    if (!o || o->destroyed()) return;
    int rank = (o->activeInHierarchy() ? 0 : 2) + (o->get<RectTransform>() ? 0 : 1);
    // For "Pause/btn", a hidden widget under a root "Pause" (rank 2) beats a shown one under a
    // nested "Pause" (rank 4).
    if (!fromRoot) rank += 4;
    // On equal ranks the object met first in the world's list stays.
    if (rank < bestRank) {
      best = o;
      bestRank = rank;
    }
  };
  for (auto& up : world.objects()) {
    Object* o = up.get();
    if (o->destroyed() || o->name() != parts[0]) continue;
    Object* found = rest.empty() ? o : o->find(rest);
    // A single name carries no path, so it counts as from the root at any depth.
    consider(found, o->parent() == nullptr || parts.size() == 1);
  }
  return best;
}

std::string click(World& world, std::string_view name) {
  Object* target = nullptr;
  EventSystem* es = nullptr;
  Vec2 centre;
  if (auto err = reach(world, name, target, es, centre); !err.empty()) return err;
  int id = g_nextPointer++;
  es->queuePointer(id, centre, EventSystem::Action::Down);
  es->queuePointer(id, centre, EventSystem::Action::Up);
  return {};
}

std::string press(World& world, std::string_view name) {
  Object* target = nullptr;
  EventSystem* es = nullptr;
  Vec2 centre;
  if (auto err = reach(world, name, target, es, centre); !err.empty()) return err;
  Held key{es, target->id()};
  if (held().count(key)) return "widget " + q(name) + " is already pressed";
  int id = g_nextPointer++;
  held()[key] = id;
  es->queuePointer(id, centre, EventSystem::Action::Down);
  return {};
}

std::string release(World& world, std::string_view name) {
  EventSystem* es = EventSystem::of(world);
  if (!es) return "no event system runs the UI";
  Object* target = findWidget(world, name);
  if (!target) return "no widget named " + q(name);
  // Reachability is not checked here, so a widget covered since its press can still be released.
  // The name must resolve to the object that was pressed.
  auto it = held().find(Held{es, target->id()});
  if (it == held().end()) return "widget " + q(name) + " is not pressed";
  int id = it->second;
  held().erase(it);
  Vec2 at = target->get<RectTransform>() ? target->get<RectTransform>()->screenCenter() : Vec2(0);
  es->queuePointer(id, at, EventSystem::Action::Up);
  return {};
}

std::optional<std::string> textOf(const World& world, std::string_view name) {
  Object* o = findWidget(world, name);
  if (!o) return std::nullopt;
  // The widget's own Text wins even when it is empty.
  if (auto* t = o->get<Text>()) return t->text();
  if (auto* t = o->getInChildren<Text>()) return t->text();
  if (auto* t = o->getInChildren<Text>(true)) return t->text();
  return std::nullopt;
}

}  // namespace engine::ui
