/*
 * Writes the widgets of one world as JSON. The layout is refreshed first, then the walk goes from
 * each sorting root through its objects, and an object with a RectTransform becomes one entry in
 * the order the walk meets it. What comes from above an object (alpha, clip, interactable) is
 * taken from the walk's context, the rest from its components. Fields such as text, state or
 * scroll exist only where the matching component does, so a reader must test for them.
 */
#include "engine/ui/ui_dump.h"

#include <cmath>

#include "engine/core/device.h"
#include "engine/ui/automation.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace engine::ui {

namespace {

// Keeps one decimal: 12.34 gives 12.3. Callers that need finer steps scale up before the call and
// down after it.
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

nlohmann::ordered_json dumpUi(const World& world) {
  using json = nlohmann::ordered_json;
  // Must come before the walk, which reads screen rectangles that depend on the layout.
  layoutAll(world);
  json widgets = json::array();
  for (Canvas* canvas : Canvas::sortingRoots(world)) {
    walk(canvas, [&](Object* o, const Context& ctx) {
      auto* rt = o->get<RectTransform>();
      // No entry is written, yet the walk gets the same true as for a written one.
      if (!rt) return true;
      json w;
      w["name"] = o->name();
      w["path"] = pathOf(o);
      json kinds = json::array();
      for (auto& c : o->components()) {
        Component* k = c.get();
        if (k->destroyed()) continue;
        const char* kind = nullptr;
        // The order matters: Button and Toggle derive from Selectable, so testing Selectable
        // earlier would hide their own names.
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
      // The JSON library reads a braced list of pairs that start with strings as an object, hence
      // named fields here.
      w["rect"] = {{"x", r1(r.x)}, {"y", r1(r.y)}, {"w", r1(r.w)}, {"h", r1(r.h)}};
      // Scaling by 100 around r1 leaves three decimals: 0.12345 becomes 0.123.
      w["alpha"] = r1(ctx.alpha * 100.0f) / 100.0f;
      // A negative width means no clip and leaves the field out; a clip of zero width is still
      // written.
      if (ctx.clip.w >= 0) w["clip"] = {{"x", r1(ctx.clip.x)}, {"y", r1(ctx.clip.y)}, {"w", r1(ctx.clip.w)}, {"h", r1(ctx.clip.h)}};
      bool drawn = false;
      // One visible graphic is enough, and a zero in any of the three alphas hides it. The clip is
      // not considered.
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
        // Two plain numbers make an array, x first, kept to four decimals.
        w["scroll"] = {r1(n.x * 1000.0f) / 1000.0f, r1(n.y * 1000.0f) / 1000.0f};
      }
      widgets.push_back(std::move(w));
      return true;
    });
  }
  return {{"screen", {{"width", Device::screenWidth()}, {"height", Device::screenHeight()}}}, {"widgets", widgets}};
}

}  // namespace engine::ui
