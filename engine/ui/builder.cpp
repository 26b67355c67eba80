/*
 * Assembles ready-made widgets, with the larger builders calling the smaller ones: a button is an
 * image plus a text, and an image is a placed node plus a component. Child objects are made first
 * and then handed to the controlling component, which is what most builders return for further
 * adjustment. Several inner sizes are computed from the given place and font size at build time,
 * so changing the outer rectangle later does not recompute them.
 */
#include "engine/ui/builder.h"

#include "engine/core/world.h"

namespace engine::ui {

namespace {
// The parent must not be null: it also supplies the world in which the child is created.
Object* child(Object* parent, std::string name) { return parent->world().create(std::move(name), parent); }
}  // namespace

void apply(RectTransform* rt, const Place& p) {
  rt->setAnchors(p.anchorMin, p.anchorMax);
  rt->setPivot(p.pivot);
  rt->setSizeDelta(p.size);
  rt->setAnchoredPosition(p.position);
}

Canvas* makeCanvas(World& world, std::string name, Vec2 reference, float match, int sortOrder) {
  Object* o = world.create(std::move(name));
  rectOf(o);
  auto* canvas = o->add<Canvas>();
  canvas->setSortOrder(sortOrder);
  // While enabled, the scaler overrides the canvas's own scale factor. Its mode stays at the
  // default, ScaleWithScreenSize, which is what makes the reference and match values count.
  auto* scaler = o->add<CanvasScaler>();
  scaler->setReferenceResolution(reference);
  scaler->setMatchWidthOrHeight(match);
  return canvas;
}

RectTransform* makeNode(Object* parent, std::string name, const Place& place) {
  Object* o = child(parent, std::move(name));
  RectTransform* rt = rectOf(o);
  apply(rt, place);
  return rt;
}

Image* makeImage(Object* parent, std::string name, const Place& place, Vec4 color) {
  RectTransform* rt = makeNode(parent, std::move(name), place);
  auto* img = rt->object().add<Image>();
  img->setColor(color);
  return img;
}

Text* makeText(Object* parent, std::string name, const Place& place, std::string text, int fontSize, Vec4 color,
               TextAnchor alignment) {
  RectTransform* rt = makeNode(parent, std::move(name), place);
  auto* t = rt->object().add<Text>();
  t->setText(std::move(text));
  t->setFontSize(fontSize);
  t->setColor(color);
  t->setAlignment(alignment);
  return t;
}

Button* makeButton(Object* parent, std::string name, const Place& place, std::string label, int fontSize, Vec4 color,
                   Vec4 textColor) {
  Image* img = makeImage(parent, std::move(name), place, color);
  auto* b = img->object().add<Button>();
  b->setTargetGraphic(img);
  // The insets give a size delta of (-12, -4) with no offset, so a 200 by 50 button has a 188 by
  // 46 label area.
  Text* t = makeText(&img->object(), "Text", Place::fill(Vec4(6, 2, 6, 2)), std::move(label), fontSize, textColor);
  // Lets a touch on the words reach the button's image behind them.
  t->setRaycastTarget(false);
  return b;
}

Toggle* makeToggle(Object* parent, std::string name, const Place& place, std::string label, bool isOn, int fontSize) {
  RectTransform* rt = makeNode(parent, std::move(name), place);
  Object* o = &rt->object();
  // Expects a place of fixed height, since a stretched one carries a size difference here. A
  // height of 30 gives a box of 30, and 60 gives 40.
  float box = std::min(place.size.y, 40.0f);
  Image* bg = makeImage(o, "Background", Place::at(Vec2(0, 0.5f), Vec2(0), Vec2(box)), Vec4(0.9f, 0.9f, 0.9f, 1));
  // Inset by a fifth on each side: a box of 40 holds a mark of 24.
  Image* check = makeImage(&bg->object(), "Checkmark", Place::fill(Vec4(box * 0.2f)), Vec4(0.15f, 0.6f, 0.25f, 1));
  check->setRaycastTarget(false);
  // Starts 8 units past the box, so at 48 for a box of 40.
  Text* t = makeText(o, "Label", Place::fill(Vec4(box + 8, 0, 0, 0)), std::move(label), fontSize, Vec4(1),
                     TextAnchor::MiddleLeft);
  (void)t;
  auto* tg = o->add<Toggle>();
  tg->setTargetGraphic(bg);
  tg->setGraphic(check);
  // Comes after setGraphic, so the checkmark is already assigned when the starting state is set.
  tg->setIsOnWithoutNotify(isOn);
  return tg;
}

Dropdown* makeDropdown(Object* parent, std::string name, const Place& place, const std::vector<std::string>& options,
                       int fontSize) {
  Image* img = makeImage(parent, std::move(name), place, Vec4(0.92f, 0.92f, 0.94f, 1));
  Object* o = &img->object();
  Text* caption = makeText(o, "Label", Place::fill(Vec4(10, 2, 36, 2)), "", fontSize, Vec4(0.1f, 0.1f, 0.1f, 1),
                           TextAnchor::MiddleLeft);
  caption->setRaycastTarget(false);
  // The pivot equals the anchor, so the arrow's right edge sits 18 units inside the drop-down's.
  // The font size uses integer division: 20 gives 13.
  Text* arrow = makeText(o, "Arrow", Place::at(Vec2(1, 0.5f), Vec2(-18, 0), Vec2(28, place.size.y)), "\xE2\x96\xBC",
                         fontSize * 2 / 3, Vec4(0.1f, 0.1f, 0.1f, 1));
  arrow->setRaycastTarget(false);
  auto* d = o->add<Dropdown>();
  d->setTargetGraphic(img);
  d->setCaptionText(caption);
  d->listStyle().fontSize = fontSize;
  // List rows are at least as tall as the closed widget and leave room for the font: height 30
  // with font 24 gives 38.4.
  d->listStyle().itemHeight = std::max(place.size.y, static_cast<float>(fontSize) * 1.6f);
  d->addOptions(options);
  return d;
}

Scrollbar* makeScrollbar(Object* parent, std::string name, const Place& place, Scrollbar::Direction direction) {
  Image* track = makeImage(parent, std::move(name), place, Vec4(0.1f, 0.1f, 0.12f, 0.6f));
  Object* o = &track->object();
  RectTransform* area = makeNode(o, "Sliding Area", Place::fill(Vec4(2)));
  // Parented to the inset area instead of the track, so the handle keeps 2 units away from the
  // track's edges.
  Image* handle = makeImage(&area->object(), "Handle", Place::fill(), Vec4(0.85f, 0.85f, 0.9f, 1));
  auto* bar = o->add<Scrollbar>();
  bar->setTargetGraphic(handle);
  bar->setHandleRect(handle->rectTransform());
  bar->setDirection(direction);
  return bar;
}

ScrollRect* makeScrollView(Object* parent, std::string name, const Place& place, Vec2 contentSize, bool verticalBar) {
  Image* bg = makeImage(parent, std::move(name), place, Vec4(0, 0, 0, 0.35f));
  Object* o = &bg->object();
  const float barW = verticalBar ? 16.0f : 0.0f;
  RectTransform* viewport = makeNode(o, "Viewport", Place::fill(Vec4(0, 0, barW, 0)));
  // The mask sits on the viewport, not on the outer object, so the scroll bar beside it is not
  // clipped.
  viewport->object().add<RectMask2D>();
  RectTransform* content = makeNode(&viewport->object(), "Content", Place{Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1), Vec2(0), Vec2(0, contentSize.y)});
  // A positive width gives the content its own fixed size from the top left corner. Otherwise it
  // keeps the viewport's width: (0, 900) means full width and 900 tall.
  if (contentSize.x > 0) {
    content->setAnchors(Vec2(0, 1), Vec2(0, 1));
    content->setPivot(Vec2(0, 1));
    content->setSizeDelta(contentSize);
  }
  auto* sr = o->add<ScrollRect>();
  sr->setViewport(viewport);
  sr->setContent(content);
  // Stays off even for content wider than the viewport; the caller can turn it on through the
  // returned view.
  sr->setHorizontal(false);
  if (verticalBar) {
    // Stretched from bottom to top by its anchors, so the zero height means exactly the parent's
    // height.
    Scrollbar* bar = makeScrollbar(o, "Scrollbar Vertical", Place{Vec2(1, 0), Vec2(1, 1), Vec2(1, 0.5f), Vec2(0), Vec2(barW, 0)},
                                   Scrollbar::Direction::BottomToTop);
    sr->setVerticalScrollbar(bar);
  }
  return sr;
}

}  // namespace engine::ui
