/*
 * Builds the list of options as a temporary tree of widgets each time it opens and destroys that
 * tree on closing. Only weak handles to the list and its blocker are kept, so "expanded" simply
 * means the list object still exists. Edits to the options and changes of value both end in
 * refreshShownValue(), which copies the current option to the caption. A tap on an item goes from
 * its Toggle to chooseItem(), then set() and onValueChanged, and last to hide().
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/builder.h"
#include "engine/ui/canvas.h"
#include "engine/ui/scroll.h"

namespace engine {

namespace {
// The blocker takes one less than this, so the list is drawn and hit in front of it.
constexpr int kListSortOrder = 30000;
}

// Keeps the current index where it still fits: value 5 with three new options becomes 2.
// onValueChanged does not fire for this.
void Dropdown::setOptions(std::vector<Option> options) {
  options_ = std::move(options);
  // The empty case is split off because std::clamp is undefined when its upper bound, here -1, is
  // below the lower one.
  value_ = options_.empty() ? 0 : std::clamp(value_, 0, static_cast<int>(options_.size()) - 1);
  refreshShownValue();
}

void Dropdown::addOptions(const std::vector<std::string>& texts) {
  for (auto& t : texts) options_.push_back({t, nullptr});
  refreshShownValue();
}

void Dropdown::clearOptions() {
  options_.clear();
  value_ = 0;
  refreshShownValue();
}

void Dropdown::setCaptionText(Text* t) {
  caption_ = Weak<Text>(t);
  refreshShownValue();
}

void Dropdown::setCaptionImage(Image* i) {
  captionImage_ = Weak<Image>(i);
  refreshShownValue();
}

void Dropdown::refreshShownValue() {
  const Option* o = value_ >= 0 && value_ < static_cast<int>(options_.size()) ? &options_[static_cast<size_t>(value_)] : nullptr;
  if (Text* t = caption_.get()) t->setText(o ? o->text : std::string());
  if (Image* i = captionImage_.get()) {
    i->setSprite(o ? o->image : nullptr);
    i->setEnabled(o && o->image);
  }
}

// Out-of-range values are clamped before the comparison, so with three options and value 2, set(7)
// changes nothing and notifies nobody. Listeners run after the value and caption are updated.
void Dropdown::set(int v, bool notify) {
  if (options_.empty()) return;
  v = std::clamp(v, 0, static_cast<int>(options_.size()) - 1);
  if (v == value_) return;
  value_ = v;
  refreshShownValue();
  if (notify) onValueChanged.invoke(v);
}

void Dropdown::onPointerClick(const PointerEvent&) {
  if (!isActiveAndEnabled() || !isInteractable()) return;
  show();
}

// The blocker lives under the root canvas, not under this object, so it would stay and keep
// catching taps if it were not removed here.
void Dropdown::onDisable() {
  Selectable::onDisable();
  hide();
}

// Listeners of onValueChanged run while the list is still open. Picking the option already chosen
// notifies nobody but still closes the list.
void Dropdown::chooseItem(int index) {
  setValue(index);
  hide();
}

// Does nothing when the list is closed. Resetting the handles makes isExpanded() false at once.
void Dropdown::hide() {
  if (Object* l = list_.get()) world().destroy(l);
  if (Object* b = blocker_.get()) world().destroy(b);
  list_ = Weak<Object>();
  blocker_ = Weak<Object>();
}

void Dropdown::show() {
  if (isExpanded() || !isActiveAndEnabled() || !isInteractable() || options_.empty()) return;
  Canvas* root = rectTransform()->rootCanvas();
  if (!root) return;
  using ui::Place;
  const ListStyle& st = style_;

  // Behind the list: a clear full-screen catcher that closes it.
  Object* blocker = world().create("Blocker", &root->object());
  ui::apply(ui::rectOf(blocker), Place::fill());
  auto* bc = blocker->add<Canvas>();
  bc->setOverrideSorting(true);
  bc->setSortOrder(kListSortOrder - 1);
  blocker->add<Image>()->setColor(Vec4(0));
  Weak<Dropdown> self(this);
  auto* catcher = blocker->add<Button>();
  catcher->navigation().mode = Navigation::Mode::None;  // a tap elsewhere, not a menu item
  catcher->onClick.addListener([self] {
    if (Dropdown* d = self.get()) d->hide();
  });

  const int n = static_cast<int>(options_.size());
  const float contentH = static_cast<float>(n) * st.itemHeight;
  // With the default style, 3 options give min(240, 120 + 8) = 128 and all fit; 10 options need
  // 408, so the list stops at 240 and scrolls.
  const float listH = std::min(st.maxHeight, contentH + 2 * st.padding);
  Object* list = world().create("Dropdown List", &object());
  RectTransform* lrt = ui::rectOf(list);
  ui::apply(lrt, Place{Vec2(0, 0), Vec2(1, 0), Vec2(0.5f, 1), Vec2(0, -2), Vec2(0, listH)});
  auto* lc = list->add<Canvas>();
  lc->setOverrideSorting(true);
  lc->setSortOrder(kListSortOrder);
  list->add<Image>()->setColor(st.listColor);

  RectTransform* viewport = ui::makeNode(list, "Viewport", Place::fill(Vec4(st.padding)));
  viewport->object().add<RectMask2D>();
  RectTransform* content =
      ui::makeNode(&viewport->object(), "Content", Place{Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1), Vec2(0), Vec2(0, contentH)});
  auto* scroll = list->add<ScrollRect>();
  scroll->setViewport(viewport);
  scroll->setContent(content);
  scroll->setHorizontal(false);
  scroll->setMovementType(ScrollRect::Movement::Clamped);

  for (int i = 0; i < n; ++i) {
    Image* bg = ui::makeImage(&content->object(), "Item " + std::to_string(i),
                              Place{Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1), Vec2(0, -static_cast<float>(i) * st.itemHeight),
                                    Vec2(0, st.itemHeight - 2)},
                              st.itemColor);
    Object* item = &bg->object();
    const float mark = st.itemHeight * 0.3f;
    Image* check = ui::makeImage(item, "Item Checkmark", Place::at(Vec2(0, 0.5f), Vec2(mark, 0), Vec2(mark)), st.checkColor);
    // Neither the mark nor the label takes hits, so a tap lands on the item's background.
    check->setRaycastTarget(false);
    Text* label = ui::makeText(item, "Item Label", Place::fill(Vec4(mark * 2.5f, 0, 6, 0)), options_[static_cast<size_t>(i)].text,
                               st.fontSize, st.textColor, TextAnchor::MiddleLeft);
    label->setRaycastTarget(false);
    auto* tg = item->add<Toggle>();
    tg->setTargetGraphic(bg);
    // The item's picture is white; its state colours are the item colours themselves.
    bg->setColor(Vec4(1));
    Selectable::ColorBlock cb;
    cb.normal = st.itemColor;
    cb.highlighted = st.itemHighlight;
    cb.pressed = st.itemPressed;
    cb.selected = st.itemColor;
    cb.disabled = st.itemColor * Vec4(1, 1, 1, 0.5f);
    tg->setColors(cb);
    tg->setGraphic(check);
    // Set without notifying, so building the list never counts as a choice.
    tg->setIsOnWithoutNotify(i == value_);
    tg->navigation().takesFocus = i == value_;  // the menu focus opens on the chosen option
    // The new on/off state is ignored: tapping the chosen item switches its toggle off, yet must
    // still close the list.
    tg->onValueChanged.addListener([self, i](bool) {
      if (Dropdown* d = self.get()) d->chooseItem(i);
    });
  }

  // Open upward when there is no room below and more room above.
  UiRect mine = rectTransform()->screenRect();
  UiRect lr = lrt->screenRect();
  float screenH = root->rectTransform()->screenRect().h;
  // Screen y grows upward. On a screen 1000 high, a drop-down at y 100 and 40 high has 100 below
  // and 860 above; a 240 list would reach -142, so it flips.
  if (lr.y < 0 && mine.y < screenH - (mine.y + mine.h)) {
    ui::apply(lrt, Place{Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 0), Vec2(0, 2), Vec2(0, listH)});
  }
  // Scroll so the chosen item shows.
  float hidden = contentH - (listH - 2 * st.padding);
  // Position 1 is the top. Ten items of 40 in a 232 viewport hide 168: value 3 gives 1 - 120/168,
  // about 0.29, and value 8 is clamped to 0, the bottom.
  if (hidden > 0) scroll->setVerticalNormalizedPosition(1.0f - clamp01(static_cast<float>(value_) * st.itemHeight / hidden));

  list_ = Weak<Object>(list);
  blocker_ = Weak<Object>(blocker);
}

}  // namespace engine
