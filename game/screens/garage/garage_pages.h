#pragma once
// Builders of the garage's pages, laid out for a landscape phone on the garage's 1280x720
// reference canvas in the race screens' style. The "Garage" scene calls them under the canvas
// object it assembles; each returns the page's root (UIGameObject), inactive until opened.
//
// Widgets carry the names their screens' fields have (btnNextCar, btnBuyCar, btnUpSpeed, ...)
// so scripts reach every control by name.
namespace engine {
class Object;
class World;
}  // namespace engine

namespace game {

// The car page (CarsViewPresenter) with its showroom touch area.
engine::Object* buildCarPage(engine::World& world, engine::Object* parent);
// The map and mode page (MapViewPresenter) with the loading cover (LoadImg) over it.
engine::Object* buildMapPage(engine::World& world, engine::Object* parent);
// The single-screen garage (CarMainViewPresenter) with its own map page and message window;
// parent is the scene's canvas object.
engine::Object* buildSingleScreenGarage(engine::World& world, engine::Object* parent);

}  // namespace game
