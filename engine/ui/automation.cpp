/*
 * Finds widgets by name, plays finger touches on them and reports the shown UI as JSON. Clicks and
 * presses first pass one shared check, which lays out the UI, takes the widget's centre and
 * raycasts there, and only then queue a pointer on the event system. A press also records its
 * pointer id in a process-wide table, where a later release looks it up to lift the same finger.
 * Failures come back as message text, so an empty string means the action was queued.
 */
#include "engine/ui/automation.h"

#include <cmath>
#include <map>

#include "engine/core/device.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace engine::ui {

namespace {

// The synthesised fingers holding widgets down, by event system and object.
struct Held {
  const EventSystem* system;
  uint64_t object;
  // Orders by system first, then object id, so equal ids under two event systems stay separate
  // entries.
  bool operator<(const Held& o) const { return system != o.system ? system < o.system : object < o.object; }
};
std::map<Held, int>& held() {
  static std::map<Held, int> h;
  return h;
}
// Every click or press takes the next value, so a click made while another widget is held never
// reuses the held finger's id.
int g_nextPointer = 1000;

// Empty segments are dropped: "/A//B/" gives A and B. The views point into the caller's string,
// which must outlive them.
std::vector<std::string_view> split(std::string_view path) {
  std::vector<std::string_view> out;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    if (!head.empty()) out.push_back(head);
    // Stops after the last segment. Without this, npos + 1 would wrap to 0 and the loop would cut
    // the same path for ever.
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
  // Layout has to be current before the centre is read, or the raycast would test an old position.
  layoutAll(world);
  centre = rt->screenCenter();
  Object* hit = es->raycast(centre);
  if (!hit) return "nothing at the centre of " + q(name) + " takes touches";
  // A hit on a descendant counts, and so does one on an ancestor, as when a label is named but the
  // button around it takes the touch.
  if (hit != target && !hit->isChildOf(target) && !target->isChildOf(hit))
    return q(name) + " is covered by " + q(pathOf(hit));
  return {};
}

float r1(float v) { return std::round(v * 10.0f) / 10.0f; }

const char* stateName(Selectable::State s) {
  switch (s) {
    case Selectable::State::Normal: return "normal";
    case Selectable::State::Highlighted: return "highlighted";
    case Selectable::State::Pressed: return "pressed";
    case Selectable::State::Selected: return "selected";
    case Selectable::State::Disabled: return "disabled";
  }
  return "?";
}

}  // namespace

std::string pathOf(const Object* o) {
  if (!o) return {};
  std::string p = o->name();
  for (const Object* a = o->parent(); a; a = a->parent()) p = a->name() + "/" + p;
  return p;
}

// The first segment may match an object anywhere in the world; the remaining segments are looked
// up below it. Every match is ranked and the lowest rank wins.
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
  // Above the largest possible rank, 2 + 1 + 4 = 7, so the first live candidate is always taken.
  int bestRank = 99;
  auto consider = [&](Object* o, bool fromRoot) {
    if (!o || o->destroyed()) return;
    int rank = (o->activeInHierarchy() ? 0 : 2) + (o->get<RectTransform>() ? 0 : 1);
    // Outweighs the other terms: a hidden non-widget reached from a root scores 3 and still beats
    // a shown widget reached from mid-tree, which scores 4.
    if (!fromRoot) rank += 4;
    // The strict comparison keeps the earliest object among equals.
    if (rank < bestRank) {
      best = o;
      bestRank = rank;
    }
  };
  for (auto& up : world.objects()) {
    Object* o = up.get();
    if (o->destroyed() || o->name() != parts[0]) continue;
    Object* found = rest.empty() ? o : o->find(rest);
    // A bare name never gets the mid-tree penalty, so a root object has no advantage over a nested
    // one of the same name.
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
  // Keyed by the resolved object, so a press by bare name can be released by full path when both
  // lead to the same object.
  Held key{es, target->id()};
  // A second press would overwrite the stored id and leave the first finger with no way to be
  // lifted.
  if (held().count(key)) return "widget " + q(name) + " is already pressed";
  int id = g_nextPointer++;
  held()[key] = id;
  es->queuePointer(id, centre, EventSystem::Action::Down);
  return {};
}

// Skips the shared touch check on purpose of state: a widget that was hidden or covered after its
// press can still be let go.
std::string release(World& world, std::string_view name) {
  EventSystem* es = EventSystem::of(world);
  if (!es) return "no event system runs the UI";
  Object* target = findWidget(world, name);
  if (!target) return "no widget named " + q(name);
  auto it = held().find(Held{es, target->id()});
  if (it == held().end()) return "widget " + q(name) + " is not pressed";
  // Copied out first, because erasing the entry invalidates the iterator.
  int id = it->second;
  held().erase(it);
  Vec2 at = target->get<RectTransform>() ? target->get<RectTransform>()->screenCenter() : Vec2(0);
  es->queuePointer(id, at, EventSystem::Action::Up);
  return {};
}

// An unknown widget and a widget without text both give nullopt.
std::optional<std::string> textOf(const World& world, std::string_view name) {
  Object* o = findWidget(world, name);
  if (!o) return std::nullopt;
  if (auto* t = o->get<Text>()) return t->text();
  if (auto* t = o->getInChildren<Text>()) return t->text();
  if (auto* t = o->getInChildren<Text>(true)) return t->text();
  return std::nullopt;
}

nlohmann::ordered_json dumpUi(const World& world) {
  using json = nlohmann::ordered_json;
  layoutAll(world);
  json widgets = json::array();
  for (Canvas* canvas : Canvas::sortingRoots(world)) {
    walk(canvas, [&](Object* o, const Context& ctx) {
      auto* rt = o->get<RectTransform>();
      // Leaves the object out of the list, but returning true still lets the walk go on to its
      // children.
      if (!rt) return true;
      json w;
      w["name"] = o->name();
      w["path"] = pathOf(o);
      json kinds = json::array();
      for (auto& c : o->components()) {
        Component* k = c.get();
        if (k->destroyed()) continue;
        const char* kind = nullptr;
        // The first match names the component, so the general Selectable test must stay after
        // Button, Toggle, Dropdown and Scrollbar.
        if (dynamic_cast<Canvas*>(k)) kind = "Canvas";
        else if (dynamic_cast<CanvasGroup*>(k)) kind = "CanvasGroup";
        else if (dynamic_cast<RectMask2D*>(k)) kind = "RectMask2D";
        else if (auto* g = dynamic_cast<Graphic*>(k)) kind = g->typeName();
        else if (dynamic_cast<Button*>(k)) kind = "Button";
        else if (dynamic_cast<Toggle*>(k)) kind = "Toggle";
        else if (dynamic_cast<Dropdown*>(k)) kind = "Dropdown";
        else if (dynamic_cast<Scrollbar*>(k)) kind = "Scrollbar";
        else if (dynamic_cast<Selectable*>(k)) kind = "Selectable";
        else if (dynamic_cast<ScrollRect*>(k)) kind = "ScrollRect";
        else if (dynamic_cast<EventTrigger*>(k)) kind = "EventTrigger";
        if (kind) kinds.push_back(kind);
      }
      w["kinds"] = kinds;
      UiRect r = rt->screenRect();
      w["rect"] = {{"x", r1(r.x)}, {"y", r1(r.y)}, {"w", r1(r.w)}, {"h", r1(r.h)}};
      // Scaling around r1 keeps three decimals: 0.12345 becomes 12.345, then 12.3, then 0.123.
      w["alpha"] = r1(ctx.alpha * 100.0f) / 100.0f;
      if (ctx.clip.w >= 0) w["clip"] = {{"x", r1(ctx.clip.x)}, {"y", r1(ctx.clip.y)}, {"w", r1(ctx.clip.w)}, {"h", r1(ctx.clip.h)}};
      bool drawn = false;
      // One enabled graphic with a positive alpha product is enough. Clipping is not considered,
      // so a widget scrolled out of its view can still be reported as drawn.
      for (auto* g : o->getAll<Graphic>())
        if (g->isActiveAndEnabled() && g->color().a * g->tint().a * ctx.alpha > 0) drawn = true;
      w["drawn"] = drawn;
      if (auto* t = o->get<Text>(); t && t->isActiveAndEnabled()) w["text"] = t->text();
      if (auto* img = o->get<Image>(); img && img->type() == Image::Type::Filled) w["fill"] = img->fillAmount();
      if (auto* s = o->get<Selectable>()) {
        w["interactable"] = s->isInteractable() && ctx.interactable;
        w["state"] = stateName(s->currentState());
      }
      if (auto* tg = o->get<Toggle>()) w["isOn"] = tg->isOn();
      if (auto* d = o->get<Dropdown>()) {
        w["value"] = d->value();
        json opts = json::array();
        for (auto& op : d->options()) opts.push_back(op.text);
        w["options"] = opts;
        w["expanded"] = d->isExpanded();
      }
      if (auto* sb = o->get<Scrollbar>()) {
        w["value"] = sb->value();
        w["size"] = sb->size();
      }
      if (auto* sr = o->get<ScrollRect>()) {
        Vec2 n = sr->normalizedPosition();
        // Two plain numbers in braces make a JSON array; r1 at this scale keeps four decimals.
        w["scroll"] = {r1(n.x * 1000.0f) / 1000.0f, r1(n.y * 1000.0f) / 1000.0f};
      }
      widgets.push_back(std::move(w));
      return true;
    });
  }
  return {{"screen", {{"width", Device::screenWidth()}, {"height", Device::screenHeight()}}}, {"widgets", widgets}};
}

}  // namespace engine::ui
