#pragma once
// The Nomad, the one motorcycle: frame, tank, fairing and screen, the steering head with the
// handlebar, fork and front wheel turning together, the rider, the dials on the fairing and a
// mirror on it.
#include <memory>
#include <vector>

#include "engine/math/math.h"

namespace engine {
class Material;
class Object;
class World;
}  // namespace engine

namespace game::content {

struct MotorcycleParts {
  engine::Object* handlebar = nullptr;  // the driving model turns it about its steering axis
  engine::Object* speedPointer = nullptr;
  engine::Object* gearPointer = nullptr;
  engine::Object* hands = nullptr;
  engine::Object* backCamera = nullptr;
  std::vector<engine::Object*> wheels;
  engine::Vec3 handlebarRest{0};  // the handlebar's rest angles (motoSteeringWheeAngleBC)
  engine::Vec3 headlamp{0};       // where the headlamp sits
  engine::Vec3 tailLamp{0};
  engine::Vec3 exhaust{0};
};

MotorcycleParts buildMotorcycle(engine::World& world, engine::Object* root, engine::Object* body,
                                const std::shared_ptr<engine::Material>& paint, float maxSpeed, float farClip);

}  // namespace game::content
