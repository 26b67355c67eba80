/*
 * Builds the parts of the overlay screens by calling the engine's UI builder with this kit's own
 * settings. makeRoot() gives the canvas object that the other parts hang under. onBack() leaves
 * its action in an OverlayBack component on that root, where OverlayKeys looks for it when it
 * walks the canvases from the top.
 */
#include "platform/overlay_kit.h"

#include "platform/overlay_keys.h"

namespace platform::overlay {

namespace ui = engine::ui;
using engine::Vec2;

engine::Object* makeRoot(engine::World& world, const std::string& name, int sortOrder) {
  engine::Canvas* canvas = ui::makeCanvas(world, name, Vec2(1280, 720), 0.5f, sortOrder);
  world.dontDestroyOnLoad(&canvas->object());
  return &canvas->object();
}

engine::Image* backdrop(engine::Object* root, const engine::Vec4& color) {
  return ui::makeImage(root, "Backdrop", ui::Place::fill(), color);
}

engine::Text* label(engine::Object* parent, const std::string& name, const ui::Place& place, const std::string& text,
                    int size, const engine::Vec4& color, engine::TextAnchor align) {
  engine::Text* t = ui::makeText(parent, name, place, text, size, color, align);
  t->setHorizontalOverflow(engine::Text::HorizontalOverflow::Wrap);
  t->setRaycastTarget(false);
  return t;
}

engine::Button* button(engine::Object* parent, const std::string& name, const ui::Place& place,
                       const std::string& text, const engine::Vec4& color, int size) {
  engine::Button* b = ui::makeButton(parent, name, place, text, size, color, kInk);
  // The caption is found by its child name, "Text"; without such a child the button is returned
  // with its font style unchanged.
  if (auto* t = b->object().find("Text") ? b->object().find("Text")->get<engine::Text>() : nullptr)
    t->setFontStyle(engine::Text::Style::Bold);
  return b;
}

void onBack(engine::Object* root, std::function<void()> back, bool fullScreen) {
  if (!root) return;
  // A root keeps a single OverlayBack, so a second call replaces the action and the flag.
  auto* keys = root->get<OverlayBack>() ? root->get<OverlayBack>() : root->add<OverlayBack>();
  keys->back = std::move(back);
  keys->fullScreen = fullScreen;
}

engine::Button* closeButton(engine::Object* parent, const std::string& name, Vec2 corner) {
  // The offset points from the corner into the parent: corner (1, 1) gives (-16, -16) and corner
  // (0, 1) gives (16, -16).
  Vec2 inward(corner.x > 0.5f ? -16 : 16, corner.y > 0.5f ? -16 : 16);
  return button(parent, name, ui::Place::at(corner, inward, Vec2(64, 64)), "X", engine::Vec4(0.3f, 0.32f, 0.38f, 0.95f),
                30);
}

}  // namespace platform::overlay
