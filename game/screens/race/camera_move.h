#pragma once
// The showroom's wander camera: flies along a list of paths round the car, one after the
// other, with a fade to black between paths. The showroom's touch area starts it after eight
// idle seconds and stops it at the next touch.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {
class Material;
}

namespace game {

// One path: the camera travels from startPos to endPos (positions and rotations) at speed t.
struct CameraMovePosition {
  engine::Vec4 color{1};
  engine::Object* startPos = nullptr;
  engine::Object* endPos = nullptr;
  float t = 0.5f;  // a path takes 1 / t^2 seconds
};

class CameraMove : public engine::Component {
 public:
  int currentIndex = 0;
  std::vector<CameraMovePosition> points;  // at least one
  float _time = 0;
  std::shared_ptr<engine::Material> mat;  // the black fade overlay
  engine::Object* currentCamera = nullptr;  // the camera moved
  bool isChanging = false;

  // Takes over: shows the camera and fades in from black on the first path.
  void PlayCameraAni();
  // Fades partly to black over a quarter second, then calls action (never without an overlay).
  void StopCameraAni(std::function<void()> action);
  // On to the next path (after the last, the first).
  void ChangePoint();

  void update() override;

 private:
  void SetAlpha(float a);
  engine::Routine FadeIn(float seconds);
  engine::Routine PathChange();
  engine::Routine FadeOutThen(std::function<void()> action);
  engine::RoutineId fade = 0;
};

}  // namespace game
