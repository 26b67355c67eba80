#pragma once
// The showroom's orbit camera: the player drags to turn the view round the car within vertical
// limits; left alone, the view starts to drift slowly round the car; for the paint page it
// glides to a fixed viewpoint (bodyColor) and back. The turn and drift factors are fractions
// per frame, as the showroom was tuned at its frame rate.
#include "engine/core/component.h"
#include "engine/math/math.h"

namespace game {

class CameraRotate : public engine::Component {
 public:
  engine::Object* targetObject = nullptr;  // the point orbited; "Cam Target" is made if none
  float averageDistance = 5;
  float xSpeed = 200;
  float ySpeed = 200;
  int yMinLimit = -80;
  int yMaxLimit = 80;
  float zoomDampening = 5;
  float rotateOnOff = 1;  // seconds without a drag before the drift; 0 or less: no drift
  float currentDistance = 5;
  float offsetX = 0;
  float offsetY = 0;
  bool setTarget = false;
  engine::Object* target = nullptr;  // the viewpoint in use while setTarget
  engine::Object* bodyColor = nullptr;  // the paint viewpoint
  bool drag = false;  // a finger is on the touch area

  // A drag step in screen pixels (ignored during the paint glide).
  void Drag(float x, float y);
  void Show();
  void Hide();
  // Starts the glide to bodyColor; ClearTarget ends it and frees the orbit.
  void SetTarget();
  void ClearTarget();
  static float ClampAngle(float angle, float min, float max);

  float XDeg() const { return xDeg; }
  float YDeg() const { return yDeg; }
  float IdleSmooth() const { return idleSmooth; }

  void onEnable() override;
  void lateUpdate() override;

 private:
  void Init();
  void Place();
  bool initialised = false;
  float xDeg = 0;
  float yDeg = 0;
  engine::Quat currentRotation{1, 0, 0, 0};
  engine::Quat desiredRotation{1, 0, 0, 0};
  engine::Quat rotation{1, 0, 0, 0};
  engine::Vec3 position{0};
  float idleTimer = 0;
  float idleSmooth = 0;
  engine::Vec3 dir{0};
};

}  // namespace game
