// The developer's race picker: a small showroom that shows what the engine draws (a lit,
// fogged road with a car, a mirror picture, the colour effect) and a panel to pick a map, a
// mode and a car and start a race, skipping the menus.
#include "game/content/showcase_scene.h"

#include <memory>

#include "engine/core/time.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/color_adjust_effect.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/texture.h"
#include "engine/ui/builder.h"
#include "game/core/sound_manager.h"
#include "game/profile/car_manager.h"
#include "game/profile/map_manager.h"
#include "game/profile/player_manager.h"
#include "game/profile/run_entry.h"
#include "game/profile/set_manager.h"

namespace game::content {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
namespace ui = engine::ui;

namespace {

std::shared_ptr<engine::Material> lit(const Vec4& color, float gloss = 0.2f) {
  auto m = std::make_shared<engine::Material>(engine::ShaderKind::Lit, color);
  m->glossiness = gloss;
  return m;
}

// Returns the new object so that the caller can place it. The mesh and material are shared
// pointers, so many objects can draw one mesh, as the barriers and trees do.
engine::Object* meshObject(engine::World& w, const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                           std::shared_ptr<engine::Material> material, engine::Object* parent = nullptr) {
  engine::Object* o = w.create(name, parent);
  o->add<engine::MeshRenderer>(std::move(mesh), std::move(material));
  return o;
}

// Asphalt with dashed lane lines, drawn into a texture.
std::shared_ptr<engine::Texture> roadTexture() {
  auto tex = std::make_shared<engine::Texture>(64, 128);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 64; ++x) {
      // The remainder gives a grain of 0 to 8, so the grey runs from 52 to 60 and is the same on
      // each run. At x 1, y 1 it is 20 % 9 = 2, which makes 54.
      uint8_t g = static_cast<uint8_t>(52 + ((x * 7 + y * 13) % 9));
      engine::Color32 c{g, g, static_cast<uint8_t>(g + 3), 255};
      bool edge = x < 2 || x > 61;
      // The dashes sit near a quarter and three quarters of the width, which with the centre line
      // makes four lanes. They cover the first 32 of every 64 rows, so the 128 rows hold two whole
      // dashes and the pattern repeats without a break. Edge, dash and centre columns don't
      // overlap, so the order of the tests below doesn't matter.
      bool dash = (x == 16 || x == 17 || x == 47 || x == 48) && (y % 64) < 32;
      bool centre = (x == 31 || x == 32);
      if (edge || dash) c = {225, 225, 215, 255};
      if (centre) c = {230, 190, 40, 255};
      tex->pixels()[static_cast<size_t>(y * 64 + x)] = c;
    }
  tex->markChanged();
  return tex;
}

// A simple saloon from a few rounded boxes and wheels.
std::shared_ptr<engine::Mesh> showroomCar(const Vec4& paint) {
  engine::MeshBuilder b;
  using engine::trs;
  // The body spans heights 0.275 to 0.825 and the cabin starts at 0.8, so the two overlap slightly
  // and leave no gap.
  b.add(engine::shapes::bevelBox({1.9f, 0.55f, 4.4f}, 0.15f), trs({0, 0.55f, 0}), paint);
  b.add(engine::shapes::bevelBox({1.6f, 0.5f, 2.2f}, 0.18f), trs({0, 1.05f, -0.2f}), Vec4(0.12f, 0.16f, 0.2f, 1));
  // The wheels' centres are as high as their radius, 0.36, so the tyres touch the ground at y 0.
  for (float x : {-0.88f, 0.88f})
    for (float z : {-1.35f, 1.4f}) b.add(engine::shapes::wheel(0.36f, 0.26f), trs({x, 0.36f, z}), Vec4(0.08f, 0.08f, 0.08f, 1));
  // The body ends at z 2.2 and the lamps reach 2.235, so they stand out a little instead of
  // sharing its surface. The front is +z.
  b.add(engine::shapes::box({0.5f, 0.12f, 0.05f}), trs({-0.6f, 0.65f, 2.21f}), Vec4(1, 0.97f, 0.85f, 1));
  b.add(engine::shapes::box({0.5f, 0.12f, 0.05f}), trs({0.6f, 0.65f, 2.21f}), Vec4(1, 0.97f, 0.85f, 1));
  b.add(engine::shapes::box({0.45f, 0.1f, 0.05f}), trs({-0.65f, 0.7f, -2.21f}), Vec4(0.8f, 0.05f, 0.05f, 1));
  b.add(engine::shapes::box({0.45f, 0.1f, 0.05f}), trs({0.65f, 0.7f, -2.21f}), Vec4(0.8f, 0.05f, 0.05f, 1));
  return b.build();
}

// Turns the showroom car slowly.
class Turntable : public engine::Component {
 public:
  float degreesPerSecond = 18;
  // Scaled by the frame's time, so the speed doesn't depend on the frame rate: at 18 degrees a
  // second a full turn takes 20 seconds.
  void update() override { object().rotate(Vec3(0, 1, 0), degreesPerSecond * engine::Time::delta(), engine::Space::World); }
};

// The picker panel: map, mode and car, and the button that starts the race.
class RacePicker : public engine::Component {
 public:
  engine::Dropdown* maps = nullptr;
  engine::Dropdown* modes = nullptr;
  engine::Dropdown* cars = nullptr;
  engine::Text* status = nullptr;
  engine::Text* coins = nullptr;
  // Needed because locked cars are left out of the list: if only cars 0, 2 and 5 are unlocked,
  // entry 1 stands for id 2.
  std::vector<int> carIds;  // the dropdown's entries, as car ids
  engine::ColorAdjustEffect* effect = nullptr;
  // Set once a race starts to load and not cleared here. While it is set, Drive ignores further
  // presses and update shows the progress.
  std::shared_ptr<engine::SceneLoad> loading;

  void start() override {
    // The rosters exist once the boot has woken, after this scene's build.
    if (maps && MapManager::Instance) {
      std::vector<std::string> names;
      for (auto& m : MapManager::Instance->mapList) names.push_back(m->MapName());
      maps->clearOptions();
      maps->addOptions(names);
      // Uses the map's id as a position in the dropdown, while Drive uses the dropdown's value as
      // an index into mapList. Both hold only while each map's id equals its place in mapList.
      if (MapManager::Instance->currentMap) maps->setValueWithoutNotify(MapManager::Instance->currentMap->id);
    }
    if (cars && CarManager::Instance) {
      std::vector<std::string> names;
      carIds.clear();
      for (auto& c : CarManager::Instance->cars)
        if (!c->Locked()) {
          // Name and id are added together, so entry i of the dropdown always matches carIds[i].
          names.push_back(c->CarnName());
          carIds.push_back(c->id);
        }
      cars->clearOptions();
      cars->addOptions(names);
      // Finds the current car's entry by id, since its position depends on which cars are
      // unlocked. If there is no current car, or it is locked, nothing is selected here.
      for (size_t i = 0; i < carIds.size(); ++i)
        if (CarManager::Instance->currentCar && carIds[i] == CarManager::Instance->currentCar->id)
          cars->setValueWithoutNotify(static_cast<int>(i));
    }
    // Starts the music only when none is playing, so a track that is already running isn't cut
    // off.
    if (SoundManager::Instance && !SoundManager::Instance->isBGMPlaying()) SoundManager::Instance->PlayBGM("BGM0");
  }

  void update() override {
    if (coins && PlayerManager::Instance)
      coins->setText("Coins " + std::to_string(PlayerManager::Instance->Coins()) + "   Keys " +
                     std::to_string(PlayerManager::Instance->Tickets()));
    // Adding 0.5 before the cast rounds to the nearest whole percent: 0.456 gives 46, not 45.
    if (loading && status)
      status->setText("Loading " + std::to_string(static_cast<int>(loading->progress() * 100 + 0.5f)) + "%");
  }

  // Hands the choices over through the managers: it sets the current map, its mode and the current
  // car, then loads the scene named after the map. These are stored before the check for the
  // scene, so they stay set even if that map can't be loaded.
  void Drive() {
    if (loading) return;
    if (SoundManager::Instance) SoundManager::Instance->PlayAudio("PlayClick");
    MapManager* mm = MapManager::Instance;
    CarManager* cm = CarManager::Instance;
    if (!mm || !cm) return;
    int mapId = maps ? maps->value() : 0;
    mm->currentMap = mm->mapList[static_cast<size_t>(mapId)].get();
    // The dropdown's position is cast straight to ModeType, so the mode names in buildPicker must
    // stay in the order of the enum's values.
    mm->currentMap->type = static_cast<ModeType>(modes ? modes->value() : 0);
    // With no unlocked car carIds is empty, so the check fails and the current car stays as it
    // was. The id then serves as an index into cars, which needs each car's id to equal its place
    // there.
    if (cars && cars->value() < static_cast<int>(carIds.size()))
      cm->currentCar = cm->cars[static_cast<size_t>(carIds[static_cast<size_t>(cars->value())])].get();
    std::string scene = "Play" + std::to_string(mapId);
    // A map can be in the roster without a registered scene. Returning before loading is set
    // leaves the button working, so another map can be tried.
    if (!world().scenes().has(scene)) {
      if (status) status->setText("That map is still being built");
      if (SoundManager::Instance) SoundManager::Instance->PlayAudio("error");
      return;
    }
    // The picker is a developer's tool, like --play: its races (and their restarts) are free.
    RunEntry::developerRun = true;
    loading = world().loadSceneAsync(scene);
  }

  void ToggleEffect() {
    if (SoundManager::Instance) SoundManager::Instance->PlayAudio("ButtonClick");
    if (effect) effect->setEnabled(!effect->enabled());
  }

  // Flips the setting first, so the music call, the click and the label all come after the change.
  // The label is read back from the setting, not tracked apart, and may be null.
  void ToggleSound(engine::Text* label) {
    SetManager* set = SetManager::Instance;
    if (!set) return;
    set->SoundMute(!set->SoundMute());
    if (SoundManager::Instance) {
      SoundManager::Instance->PlayBGM();
      SoundManager::Instance->PlayAudio("ButtonClick");
    }
    if (label) label->setText(set->SoundMute() ? "Sound: off" : "Sound: on");
  }
};

// Hands the camera's colour effect back through the reference, because buildPicker needs it for
// the effect button.
void buildPickerStage(engine::World& w, engine::ColorAdjustEffect*& effect) {
  auto& rs = engine::RenderSettings::current();
  // The render settings are shared by all scenes, so they go back to their defaults first.
  // Otherwise any value not set below would carry over from the scene before.
  rs = engine::RenderSettings{};
  rs.fog = true;
  rs.fogMode = engine::FogMode::Linear;
  rs.fogStart = 20;
  rs.fogEnd = 160;
  rs.fogColor = Vec3(0.72f, 0.78f, 0.86f);
  rs.skyColor = Vec3(0.3f, 0.5f, 0.82f);
  rs.ambientLight = Vec3(0.38f, 0.4f, 0.46f);

  engine::Object* sun = w.create("Sun");
  sun->setEulerAngles(Vec3(40, -30, 0));
  sun->add<engine::Light>(Vec3(1, 0.96f, 0.88f), 1.1f);

  // The road running away into the fog.
  auto roadMat = std::make_shared<engine::Material>(engine::ShaderKind::Lit, Vec4(1));
  roadMat->mainTexture = roadTexture();
  roadMat->textureScale = Vec2(1, 40);
  engine::Object* road = meshObject(w, "Road", std::make_shared<engine::Mesh>(engine::shapes::plane(14, 400)), roadMat);
  // Centred at z 150, the 400 m road runs from -50 to 350: it starts behind the camera and ends
  // well past fogEnd, so neither end shows.
  road->setPosition(Vec3(0, 0, 150));
  engine::Object* grass = meshObject(w, "Grass", std::make_shared<engine::Mesh>(engine::shapes::plane(400, 400)),
                                     lit(Vec4(0.3f, 0.5f, 0.24f, 1)));
  // Lies 2 cm below the road, since two surfaces at the same height would flicker where they
  // overlap.
  grass->setPosition(Vec3(0, -0.02f, 150));
  auto barrier = std::make_shared<engine::Mesh>(engine::shapes::box({0.3f, 0.8f, 400}));
  auto steel = lit(Vec4(0.7f, 0.72f, 0.75f, 1), 0.6f);
  for (float x : {-7.3f, 7.3f}) meshObject(w, "Barrier", barrier, steel)->setPosition(Vec3(x, 0.4f, 150));
  auto tree = std::make_shared<engine::Mesh>(engine::shapes::cylinder(1.4f, 5, 10));
  auto leaves = lit(Vec4(0.16f, 0.36f, 0.16f, 1));
  for (int i = 0; i < 24; ++i) {
    float side = i % 2 ? 1.0f : -1.0f;
    // Odd trees go right and even ones left, in five distances from 12 to 24 m. Tree 7 stands on
    // the right at x 12 + 2 * 3 = 18 and z 8 + 7 * 14 = 106. The height 2.5 is half the 5 m
    // cylinder, so its foot is on the ground.
    meshObject(w, "Tree", tree, leaves)->setPosition(Vec3(side * (12.0f + static_cast<float>(i % 5) * 3), 2.5f, 8.0f + static_cast<float>(i) * 14));
  }

  // The car on show, slowly turning.
  engine::Vec4 paint(0.8f, 0.1f, 0.08f, 1);
  // Read once, while the scene is built. If the roster or a current car isn't there yet, the red
  // above stays, and a later choice in the dropdown doesn't repaint the car.
  if (CarManager::Instance && CarManager::Instance->currentCar) paint = CarManager::Instance->currentCar->Color();
  // The mesh carries the colours of paint, glass, tyres and lamps, so the material is plain white.
  engine::Object* car = meshObject(w, "ShowCar", showroomCar(paint), lit(Vec4(1), 0.7f));
  car->setPosition(Vec3(0, 0, 9));
  car->add<Turntable>();

  // The main camera, with the colour effect the crash uses (off until the button).
  engine::Object* camObj = w.create("MainCamera");
  camObj->setTag("MainCamera");
  camObj->setPosition(Vec3(3.5f, 2.2f, 3));
  camObj->lookAt(Vec3(0, 0.8f, 9.5f));
  auto* cam = camObj->add<engine::Camera>();
  cam->fieldOfView = 50;
  cam->farClip = 400;
  effect = camObj->add<engine::ColorAdjustEffect>();
  effect->saturation = 0.15f;
  effect->tint = Vec3(1.05f, 0.95f, 0.9f);
  effect->setEnabled(false);

  // A mirror: a camera looking back down the road into a texture shown on a framed quad.
  auto mirrorTex = std::make_shared<engine::Texture>(256, 96);
  engine::Object* mirrorCam = w.create("MirrorCamera");
  // Stands 31 m beyond the car and faces back toward it, so the picture shows the car's front with
  // the road behind it.
  mirrorCam->setPosition(Vec3(0, 2.5f, 40));
  mirrorCam->setEulerAngles(Vec3(6, 180, 0));
  auto* mc = mirrorCam->add<engine::Camera>();
  // The camera draws into this texture and the mirror's material below shows the same one, so the
  // picture needs no copying.
  mc->targetTexture = mirrorTex;
  mc->fieldOfView = 40;
  mc->farClip = 200;
  auto mirrorMat = std::make_shared<engine::Material>(engine::ShaderKind::Unlit, Vec4(1));
  mirrorMat->mainTexture = mirrorTex;
  mirrorMat->doubleSided = true;
  // The quad's 2.4 by 0.9 has the same proportions as the 256 by 96 texture, so the picture isn't
  // stretched.
  engine::Object* mirror = meshObject(w, "Mirror", std::make_shared<engine::Mesh>(engine::shapes::quad(2.4f, 0.9f)), mirrorMat);
  mirror->setPosition(Vec3(-2.4f, 2.6f, 11));
  mirror->setEulerAngles(Vec3(0, 200, 0));
  engine::Object* frame = meshObject(w, "MirrorFrame", std::make_shared<engine::Mesh>(engine::shapes::box({2.6f, 1.1f, 0.08f})),
                                     lit(Vec4(0.1f, 0.1f, 0.12f, 1)));
  // Shares the mirror's turn and sits 0.06 behind it along z, about 0.056 along the facing
  // direction. That is more than half the frame's 0.08 depth, so the picture stays just in front,
  // with a 0.1 border on each side.
  frame->setPosition(Vec3(-2.4f, 2.6f, 11.06f));
  frame->setEulerAngles(Vec3(0, 200, 0));
}

// Puts the RacePicker on the canvas root and fills in its pointers as the widgets are made. The
// picker checks these for null before use, so a widget can be dropped without breaking the others.
void buildPicker(engine::World& w, engine::ColorAdjustEffect* effect) {
  engine::Canvas* canvas = ui::makeCanvas(w, "Canvas");
  engine::Object* root = &canvas->object();
  auto* picker = root->add<RacePicker>();
  picker->effect = effect;

  ui::makeText(root, "txtTitle", ui::Place::at(Vec2(0, 1), Vec2(40, -30), Vec2(600, 80)), "HIGHWAY", 64,
               Vec4(1, 0.85f, 0.2f, 1), engine::TextAnchor::UpperLeft)
      ->setOutline(true);
  ui::makeText(root, "txtSubtitle", ui::Place::at(Vec2(0, 1), Vec2(44, -105), Vec2(700, 40)),
               "Endless four-lane traffic. Speed, overtakes, combos.", 24, Vec4(1), engine::TextAnchor::UpperLeft);
  picker->coins = ui::makeText(root, "txtCoins", ui::Place::at(Vec2(1, 1), Vec2(-30, -30), Vec2(420, 40)), "", 26,
                               Vec4(1, 0.9f, 0.4f, 1), engine::TextAnchor::UpperRight);

  engine::Image* panel = ui::makeImage(root, "Panel", ui::Place::at(Vec2(0, 0), Vec2(30, 30), Vec2(460, 390)),
                                   Vec4(0.05f, 0.06f, 0.09f, 0.78f));
  engine::Object* p = &panel->object();
  // A label takes the same y as the dropdown beside it, and the rows are 60 units apart, so a new
  // row must move both together.
  auto label = [&](const char* name, const char* text, float y) {
    ui::makeText(p, name, ui::Place::at(Vec2(0, 1), Vec2(20, y), Vec2(120, 40)), text, 24, Vec4(0.85f, 0.88f, 0.95f, 1),
                 engine::TextAnchor::MiddleLeft);
  };
  label("lblMap", "Map", -40);
  // Left empty here, like the car list below, because RacePicker::start fills both from the
  // rosters.
  picker->maps = ui::makeDropdown(p, "dropMap", ui::Place::at(Vec2(0, 1), Vec2(150, -40), Vec2(290, 44)), {});
  label("lblMode", "Mode", -100);
  picker->modes = ui::makeDropdown(p, "dropMode", ui::Place::at(Vec2(0, 1), Vec2(150, -100), Vec2(290, 44)),
                                   {"One way", "Two way", "Timer"});
  label("lblCar", "Car", -160);
  picker->cars = ui::makeDropdown(p, "dropCar", ui::Place::at(Vec2(0, 1), Vec2(150, -160), Vec2(290, 44)), {});

  engine::Button* drive = ui::makeButton(p, "btnDrive", ui::Place::at(Vec2(0, 0), Vec2(20, 80), Vec2(420, 70)), "DRIVE", 34,
                                     Vec4(0.85f, 0.25f, 0.1f, 1));
  // The listeners keep a bare pointer to the picker, which sits on the canvas root above these
  // buttons. A button moved out of this canvas could outlive it.
  drive->onClick.addListener([picker] { picker->Drive(); });
  engine::Button* fx = ui::makeButton(p, "btnEffect", ui::Place::at(Vec2(0, 0), Vec2(20, 16), Vec2(200, 50)), "Colour effect", 20);
  fx->onClick.addListener([picker] { picker->ToggleEffect(); });
  // With no settings manager yet, the label starts as "Sound: on".
  bool muted = SetManager::Instance && SetManager::Instance->SoundMute();
  engine::Button* sound = ui::makeButton(p, "btnSound", ui::Place::at(Vec2(0, 0), Vec2(240, 16), Vec2(200, 50)),
                                     muted ? "Sound: off" : "Sound: on", 20);
  // Looks up the button's own caption object so that ToggleSound can rewrite it. If it isn't found
  // the pointer is null, and the button still switches the sound.
  engine::Text* soundLabel = sound->object().find("Text") ? sound->object().find("Text")->get<engine::Text>() : nullptr;
  sound->onClick.addListener([picker, soundLabel] { picker->ToggleSound(soundLabel); });
  picker->status = ui::makeText(root, "txtStatus", ui::Place::at(Vec2(0.5f, 0), Vec2(0, 30), Vec2(600, 40)), "", 26,
                                Vec4(1), engine::TextAnchor::MiddleCenter);
}

}  // namespace

// The stage comes first because it creates the colour effect that the panel's button switches.
// After the build, RacePicker::start fills the lists, update keeps the coin and loading texts
// current, and Drive leaves for the race.
void buildShowcase(engine::World& world) {
  engine::ColorAdjustEffect* effect = nullptr;
  buildPickerStage(world, effect);
  buildPicker(world, effect);
}

}  // namespace game::content
