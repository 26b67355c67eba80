#pragma once
// A drop-down list: shows the chosen option's text; a click opens the list of options over
// everything else (its own canvas at a very high sort order, with a transparent blocker behind
// it that closes the list when the player taps elsewhere). Choosing an option sets the value
// and closes the list.
//
// The open list is built under the drop-down as "Dropdown List/Viewport/Content/Item <i>",
// each item a Toggle with an "Item Label" text, so automation can click items by path.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/weak.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace engine {

class Dropdown : public Selectable, public PointerClickHandler {
 public:
  struct Option {
    std::string text;
    std::shared_ptr<const Sprite> image;
  };
  // Looks of the list, in canvas units.
  struct ListStyle {
    float itemHeight = 40.0f;
    float maxHeight = 240.0f;
    float padding = 4.0f;
    int fontSize = 22;
    Vec4 listColor{0.12f, 0.12f, 0.14f, 0.97f};
    Vec4 itemColor{0.2f, 0.2f, 0.23f, 1.0f};
    Vec4 itemHighlight{0.32f, 0.32f, 0.38f, 1.0f};
    Vec4 itemPressed{0.42f, 0.42f, 0.5f, 1.0f};
    Vec4 textColor{1.0f};
    Vec4 checkColor{1.0f, 0.74f, 0.04f, 1.0f};
  };

  Signal<int> onValueChanged;

  const std::vector<Option>& options() const { return options_; }
  void setOptions(std::vector<Option> options);
  void addOptions(const std::vector<std::string>& texts);
  void clearOptions();

  // The chosen option's index, kept within the options.
  int value() const { return value_; }
  void setValue(int v) { set(v, true); }
  void setValueWithoutNotify(int v) { set(v, false); }

  Text* captionText() const { return caption_.get(); }
  void setCaptionText(Text* t);
  Image* captionImage() const { return captionImage_.get(); }
  void setCaptionImage(Image* i);
  void refreshShownValue();

  ListStyle& listStyle() { return style_; }

  void show();
  void hide();
  bool isExpanded() const { return list_.get() != nullptr; }
  Object* listObject() const { return list_.get(); }

  void onPointerClick(const PointerEvent& e) override;
  void onDisable() override;

 private:
  void set(int v, bool notify);
  void chooseItem(int index);

  std::vector<Option> options_;
  int value_ = 0;
  Weak<Text> caption_;
  Weak<Image> captionImage_;
  ListStyle style_;
  Weak<Object> list_, blocker_;
};

}  // namespace engine
