#include "game/content/title_scene.h"

#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "game/content/car_body.h"
#include "game/content/car_styles.h"
#include "game/content/materials.h"
#include "game/content/showroom.h"
#include "game/profile/car_manager.h"
#include "game/race/autopilot/attract_mode.h"
#include "game/screens/garage/garage_screens.h"
#include "game/screens/garage/menu_view_presenter.h"
#include "game/screens/garage/share_view_presenter.h"
#include "game/screens/race/camera_rotate.h"
#include "game/services/consent_ui.h"
#include "game/ui/anim/car_container_rotate.h"
#include "game/ui/dialog_keys.h"

namespace game::content {

using engine::Object;
using engine::Vec3;

namespace {
Object* meshChild(engine::World& w, const char* name, Object* parent, std::shared_ptr<engine::Mesh> mesh,
                  std::shared_ptr<engine::Material> material, Vec3 at = Vec3(0)) {
  Object* o = w.create(name, parent);
  o->setLocalPosition(at);
  o->add<engine::MeshRenderer>(std::move(mesh), std::move(material));
  return o;
}

// Escape asks to quit, Enter plays; the share screen takes both while it shows.
void addKeys(engine::World& w, MenuViewPresenter* menu, ShareViewPresenter* share) {
  auto* keys = w.create("Keys")->add<DialogKeys>();
  keys->layers.push_back({"loading", [menu] { return menu->operation != nullptr; }, [] {}, [] {}});
  keys->layers.push_back(share->KeyLayer());
  keys->backWhenClear = [menu] { menu->OnBtnExitClick(); };
  keys->enterWhenClear = [menu] { menu->OnBtnPlayClick(); };
}

// The title's car on its stand: the current car in its own paint (the motorcycle gives way to
// the first car). It takes both when it wakes: on the game's first visit to the title the boot
// object opens the profile in the same build as this scene, so the roster is read only once
// the boot object has woken.
class TitleCar : public engine::Component {
 public:
  void awake() override {
    CarManager* cm = CarManager::Instance;
    int id = cm && cm->currentCar ? cm->currentCar->id : 0;
    engine::Vec4 paint = cm && cm->currentCar ? cm->currentCar->Color() : engine::Vec4(0.8f, 0.1f, 0.08f, 1);
    if (id == kMotorcycleId && cm && !cm->cars.empty()) {
      id = 0;
      paint = cm->cars[0]->Color();
    }
    engine::World& w = world();
    const std::shared_ptr<const CarBodyArt> shell = carBodyArt(id);
    const CarBodyArt& art = *shell;
    const CarStyle& s = carStyle(id);
    Object* body = w.create("Body", &object());
    meshChild(w, "Paint", body, art.paint, mat::paint(paint));
    meshChild(w, "Trim", body, art.trim, mat::matte());
    meshChild(w, "Chrome", body, art.chrome, mat::glossy());
    meshChild(w, "Lenses", body, art.lamps, mat::selfLit());
    meshChild(w, "Glass", body, art.glass, mat::glass());
    for (float z : {s.frontAxle, s.rearAxle})
      for (float side : {-1.0f, 1.0f})
        meshChild(w, "Wheel", body, art.wheel, mat::glossy(), Vec3(side * s.track, s.wheelRadius, z));
  }
};
}  // namespace

void buildDisplayCar(engine::World& w) {
  Object* stand = w.findByName("CarPos");
  Object* car = w.create("DisplayCar", stand);
  if (!stand) car->add<CarContainerRotate>()->speed = 12;
  car->add<TitleCar>();
}

void buildTitleScene(engine::World& w) {
  buildShowroom(w);
  // The car sits right of centre, clear of the menu.
  if (auto* orbit = w.findFirst<CameraRotate>()) orbit->offsetX = 1.7f;
  buildDisplayCar(w);
  Object* canvas = garage_screens::canvas(w, "TitleCanvas", 0);
  MenuViewPresenter* menu = garage_screens::buildTitleMenu(w, canvas);
  Object* dialogs = garage_screens::canvas(w, "DialogCanvas", 20);
  ShareViewPresenter* share = garage_screens::buildShareScreen(w, dialogs);
  addKeys(w, menu, share);
  // Left alone, the title plays a demo race on the bot; never over a dialog or the garage's load.
  w.create("AttractMode")->add<AttractMode>()->busy = [menu, share] {
    // Looked up at each call and tested for null, as the consent screen may not exist.
    ConsentUI* consent = ConsentUI::consentUI;
    return menu->operation != nullptr || share->Shown() ||
           (consent && consent->consentObj && consent->consentObj->activeInHierarchy());
  };
}

}  // namespace game::content
