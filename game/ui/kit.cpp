#include "game/ui/kit.h"

namespace game::kit {

namespace ui = engine::ui;

void noTouch(engine::Graphic* g) {
  if (g) g->setRaycastTarget(false);
}

engine::Image* picture(Object* parent, std::string name, const Place& place, SpritePtr sprite, Vec4 color) {
  engine::Image* img = ui::makeImage(parent, std::move(name), place, color);
  img->setSprite(std::move(sprite));
  return img;
}

engine::Image* box(Object* parent, std::string name, const Place& place, Vec4 color) {
  engine::Image* img = picture(parent, std::move(name), place, panel(), color);
  img->setType(engine::Image::Type::Sliced);
  return img;
}

engine::Text* label(Object* parent, std::string name, const Place& place, std::string text, int size, Vec4 color,
                    engine::TextAnchor align, bool bold, bool outline) {
  engine::Text* t = ui::makeText(parent, std::move(name), place, std::move(text), size, color, align);
  if (bold) t->setFontStyle(engine::Text::Style::Bold);
  if (outline) t->setOutline(kShadow, Vec2(2, -2));
  t->setHorizontalOverflow(engine::Text::HorizontalOverflow::Overflow);
  t->setVerticalOverflow(engine::Text::VerticalOverflow::Overflow);
  noTouch(t);
  return t;
}

engine::Button* textButton(Object* parent, std::string name, const Place& place, std::string text, Vec4 color,
                           int size) {
  engine::Button* b = ui::makeButton(parent, std::move(name), place, std::move(text), size, color);
  if (engine::Image* img = b->image()) {
    img->setSprite(panel());
    img->setType(engine::Image::Type::Sliced);
  }
  // The label is found by its child name, so the style is skipped if there is none.
  if (engine::Text* t = buttonLabel(b)) t->setFontStyle(engine::Text::Style::Bold);
  return b;
}

engine::Button* iconButton(Object* parent, std::string name, const Place& place, SpritePtr icon, Vec4 color,
                           float iconScale) {
  // The text is empty, so the size of 20 has no visible effect.
  engine::Button* b = ui::makeButton(parent, std::move(name), place, "", 20, color);
  if (engine::Image* img = b->image()) img->setSprite(disc());
  // The icon's size follows the button's: at the default scale of 0.6, a 100-unit button gets a
  // 60-unit icon.
  noTouch(picture(&b->object(), "Icon", Place::centre(Vec2(0), place.size * iconScale), std::move(icon)));
  return b;
}

engine::Button* pictureButton(Object* parent, std::string name, const Place& place, SpritePtr sprite) {
  // White leaves the picture's own colours untinted.
  engine::Button* b = ui::makeButton(parent, std::move(name), place, "", 20, kWhite);
  if (engine::Image* img = b->image()) img->setSprite(std::move(sprite));
  return b;
}

engine::Button* settingToggle(Object* parent, const char* name, const char* caption, float y, engine::Image*& on,
                              engine::Image*& off, float height) {
  engine::Button* b = textButton(parent, name, at(Vec2(0.5f, 1), Vec2(0, y), Vec2(520, height)), "", kRow);
  label(&b->object(), "Caption", Place::fill(Vec4(22, 0, 0, 0)), caption, 28, kWhite, engine::TextAnchor::MiddleLeft, true);
  auto pill = [&](const char* pillName, const char* text, Vec4 color) {
    engine::Image* p = box(&b->object(), pillName, at(Vec2(1, 0.5f), Vec2(-70, 0), Vec2(110, 44)), color);
    noTouch(p);
    label(&p->object(), "Text", Place::fill(), text, 24, kWhite, engine::TextAnchor::MiddleCenter, true);
    return p;
  };
  on = pill("On", "ON", kGreen);
  off = pill("Off", "OFF", kGrey);
  off->object().setActive(false);
  return b;
}

Object* popUpRoot(engine::World& w, std::string name) {
  Object* root = w.create(std::move(name));
  ui::apply(ui::rectOf(root), Place::fill());
  // This image is not passed to noTouch, because it has to catch the touches meant for what lies
  // below.
  root->add<engine::Image>()->setColor(kDim);
  return root;
}

engine::Text* buttonLabel(engine::Button* b) {
  if (!b) return nullptr;
  // Depends on the child being named "Text"; a button without one gives null, which callers must
  // check.
  Object* o = b->object().find("Text");
  return o ? o->get<engine::Text>() : nullptr;
}

void takesFocus(engine::Selectable* s) {
  if (s) s->navigation().takesFocus = true;
}

void notMenuItems(Object* root) {
  if (!root) return;
  for (engine::Selectable* s : root->getAllInChildren<engine::Selectable>(true))
    s->navigation().mode = engine::Selectable::Navigation::Mode::None;
}

}  // namespace game::kit
