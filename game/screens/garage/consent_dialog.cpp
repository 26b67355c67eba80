/*
 * Lays out the question about personalised adverts as a dimmed screen with a card on it, and
 * connects its buttons to the component that handles the answers. The component goes on the canvas
 * object first; the widgets are built below it, and pointers to the dialog and its close button
 * are handed over at the end. The dialog starts hidden while the canvas stays active, so the
 * components are there to bring it up.
 */
#include "game/screens/garage/consent_dialog.h"

#include "engine/core/world.h"
#include "engine/ui/builder.h"
#include "game/services/consent_admob.h"
#include "game/services/consent_ui.h"
#include "game/ui/kit_art.h"

namespace game {

namespace ui = engine::ui;
using engine::Vec2;
using engine::Vec4;

namespace {
const Vec4 kPanel{0.09f, 0.1f, 0.13f, 0.97f};
const Vec4 kGreen{0.16f, 0.66f, 0.3f, 1};
const Vec4 kGrey{0.32f, 0.35f, 0.4f, 1};

engine::Text* words(engine::Object* parent, const char* name, const ui::Place& place, const char* text, int size,
                    Vec4 color = Vec4(1)) {
  engine::Text* t = ui::makeText(parent, name, place, text, size, color);
  t->setHorizontalOverflow(engine::Text::HorizontalOverflow::Wrap);
  // The words must not take the touches meant for what lies under them.
  t->setRaycastTarget(false);
  return t;
}

engine::Button* button(engine::Object* parent, const char* name, const ui::Place& place, const char* text, Vec4 color,
                       int size = 28) {
  engine::Button* b = ui::makeButton(parent, name, place, text, size, color);
  if (engine::Image* img = b->image()) {
    img->setSprite(kit::panel());
    img->setType(engine::Image::Type::Sliced);
  }
  return b;
}
}  // namespace

void BuildConsentDialog(engine::World& world) {
  engine::World::BuildScope scope(world);
  // Over the first scene's screens, under the phone's own overlays.
  engine::Canvas* canvas = ui::makeCanvas(world, "ConsentCanvas", Vec2(1280, 720), 0.5f, 5000);
  engine::Object* root = &canvas->object();
  // The dialog first: the check may ask the player as soon as it becomes active.
  auto* dialog = root->add<ConsentUI>();
  root->add<ConsentAdmob>();

  engine::Image* dim = ui::makeImage(root, "ConsentDialog", ui::Place::fill(), Vec4(0, 0, 0, 0.6f));
  engine::Image* card = ui::makeImage(&dim->object(), "ConsentCard", ui::Place::centre(Vec2(0), Vec2(760, 460)), kPanel);
  card->setSprite(kit::panel());
  card->setType(engine::Image::Type::Sliced);
  engine::Object* c = &card->object();
  words(c, "txtConsentTitle", ui::Place::at(Vec2(0.5f, 1), Vec2(0, -34), Vec2(680, 56)), "Your privacy", 40,
        Vec4(1, 0.78f, 0.16f, 1))
      ->setFontStyle(engine::Text::Style::Bold);
  words(c, "txtConsentBody", ui::Place::at(Vec2(0.5f, 1), Vec2(0, -110), Vec2(680, 170)),
        "We show adverts to keep the game free. May our partners use data about this device to choose adverts "
        "that suit you? If not, you will see adverts that are not personalised.",
        26, Vec4(0.9f, 0.91f, 0.94f, 1));
  // Yes and No are mirrored about the card's middle: centres at 170 and -170 with a width of 300
  // give spans of 20 to 320 and -320 to -20, so 40 units stay free between them.
  engine::Button* yes = button(c, "btnConsentYes", ui::Place::at(Vec2(0.5f, 0), Vec2(170, 110), Vec2(300, 76)),
                               "Yes, personalise", kGreen, 26);
  engine::Button* no = button(c, "btnConsentNo", ui::Place::at(Vec2(0.5f, 0), Vec2(-170, 110), Vec2(300, 76)),
                              "No, thanks", kGrey, 26);
  engine::Button* about = button(c, "btnConsentAbout", ui::Place::at(Vec2(0.5f, 0), Vec2(0, 30), Vec2(300, 56)),
                                 "Privacy policy", Vec4(0, 0, 0, 0), 24);
  engine::Button* close = button(c, "btnConsentClose", ui::Place::at(Vec2(1, 1), Vec2(-16, -16), Vec2(60, 60)), "X",
                                 kGrey, 28);
  yes->onClick.addListener([dialog] { dialog->ConsentYes(); });
  no->onClick.addListener([dialog] { dialog->ConsentNo(); });
  about->onClick.addListener([dialog] { dialog->ConsentAbout(); });
  close->onClick.addListener([dialog] { dialog->ConsentClose(); });
  // The dimmer is the parent of the card and its buttons, so switching this one object shows or
  // hides the whole dialog. The close button is passed separately so that it can be switched
  // without the rest.
  dialog->consentObj = &dim->object();
  dialog->closeObj = &close->object();
  dim->object().setActive(false);
}

}  // namespace game
