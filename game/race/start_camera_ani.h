#pragma once
// The camera flight that opens every run: from where the start camera stands to two anchors
// in turn, then the run's countdown begins and the driving camera takes over. The flight is
// timed in physics steps (the run starts after the same steps however the frames fall, so a
// replay starts it where the run did); each frame places the camera between them.
#include <array>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace game {

class StartCameraAni : public engine::Component {
 public:
  engine::Object* cameraObj = nullptr;  // the driving camera, hidden during the flight
  std::array<engine::Object*, 2> cameraPaths{};   // view 0
  std::array<engine::Object*, 2> cameraPaths2{};  // view 1
  int index = 0;
  engine::Vec3 currentPos{0};
  float timer = 0;

  void StartAni(int cameraindex);
  bool Flying() const { return flying; }

  void fixedUpdate() override;
  void update() override;

 private:
  void Place(float t);
  void Land();

  engine::Quat currentRot{1, 0, 0, 0};
  int f = 1;
  int cameraPahtIndex = 0;
  std::array<engine::Object*, 2> currentCameraPaht{};
  bool flying = false;
};

}  // namespace game
