#include "game/ui/focus_ring.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/builder.h"
#include "engine/ui/focus_navigator.h"
#include "game/ui/kit.h"

namespace game {

using engine::Vec2;
using engine::Vec4;

namespace {
// A round icon button (the kit's disc): a square picture that is not sliced.
bool looksRound(const engine::Selectable& s) {
  const engine::Image* img = s.image();
  if (!img || img->type() != engine::Image::Type::Simple || !img->sprite() || img->sprite()->border != Vec4(0))
    return false;
  const engine::UiRect r = s.rectTransform()->screenRect();
  return r.w > 0 && std::fabs(r.w - r.h) <= 0.02f * r.w;
}
}  // namespace

FocusRing* FocusRing::Of(engine::World& w) {
  if (auto* ring = w.findFirst<FocusRing>()) return ring;
  engine::Canvas* canvas = engine::ui::makeCanvas(w, "FocusCanvas", Vec2(1280, 720), 0.5f, kSortOrder);
  w.dontDestroyOnLoad(&canvas->object());
  auto* ring = canvas->object().add<FocusRing>();
  ring->shape = &engine::ui::makeNode(&canvas->object(), "FocusRing", kit::Place::fill())->object();
  auto part = [&](const char* name, Vec4 color) {
    engine::Image* img = kit::picture(ring->shape, name, kit::Place::fill(), kit::outline(), color);
    img->setType(engine::Image::Type::Sliced);
    kit::noTouch(img);
    return img;
  };
  // A white line in an amber glow: apart from the amber frames the screens draw round what is
  // chosen (a map, a mode, a tab), which the focus may sit beside.
  ring->glow = part("Glow", Vec4(kit::kAmber.r, kit::kAmber.g, kit::kAmber.b, 0.6f));
  ring->line = part("Line", kit::kWhite);
  ring->shape->setActive(false);
  return ring;
}

void FocusRing::Fit(engine::Image* image, float gap, const Vec4& r, float scale) const {
  engine::RectTransform* rt = image->rectTransform();
  rt->setAnchors(Vec2(0), Vec2(0));
  rt->setPivot(Vec2(0));
  // The widget's screen rectangle in this canvas's units, grown by the gap all round.
  Vec2 at = Vec2(r.x, r.y) / scale - Vec2(gap);
  Vec2 size = Vec2(r.z, r.w) / scale + Vec2(2 * gap);
  if (round) {
    const float side = std::max(size.x, size.y);
    at -= (Vec2(side) - size) * 0.5f;
    size = Vec2(side);
  }
  rt->setAnchoredPosition(at);
  rt->setSizeDelta(size);
}

void FocusRing::lateUpdate() {
  engine::FocusNavigator* nav = engine::FocusNavigator::of(world());
  engine::Selectable* focused = nav ? nav->focused() : nullptr;
  target = engine::Weak<engine::Object>(focused ? &focused->object() : nullptr);
  if (shape->activeSelf() != (focused != nullptr)) shape->setActive(focused != nullptr);
  if (!focused) return;
  // Round buttons get the kit's ring; the rest its rounded outline.
  round = looksRound(*focused);
  for (engine::Image* img : {line, glow}) {
    img->setSprite(round ? kit::ring() : kit::outline());
    img->setType(round ? engine::Image::Type::Simple : engine::Image::Type::Sliced);
  }
  const engine::UiRect r = focused->rectTransform()->screenRect();
  const float scale = std::max(1e-3f, object().get<engine::Canvas>()->effectiveScale());
  Fit(line, kGap, Vec4(r.x, r.y, r.w, r.h), scale);
  Fit(glow, kGlowGap, Vec4(r.x, r.y, r.w, r.h), scale);
  // The glow breathes in real time (menus work while the game is frozen).
  const float breath = 0.5f + 0.5f * std::sin(static_cast<float>(engine::Time::unscaledTime()) * 4.0f);
  glow->setColor(Vec4(kit::kAmber.r, kit::kAmber.g, kit::kAmber.b, 0.45f + 0.45f * breath));
}

}  // namespace game
