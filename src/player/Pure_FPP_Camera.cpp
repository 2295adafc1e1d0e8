#include "player/Pure_FPP_Camera.hpp"

#include <cmath>

#include "platform/engine/Engine.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/UiTouchLookPad.hpp"
#include "player/Pure_FPP_Controller.hpp"

namespace vl {

namespace {

// std::clamp is undefined when a scene gives the limits the wrong way round;
// here the lower limit wins then.
float limit(float v, float lo, float hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

}  // namespace

float Pure_FPP_Camera::Clamp0360(float angle) {
  float result = angle - std::ceil(angle / 360.f) * 360.f;
  if (result < 0) result += 360.f;
  return result;
}

void Pure_FPP_Camera::start() {
  myCam = getComponent<Camera>();
  Input& in = engine().input();
  horizontalName_ = in.name(HorizontalInput);
  verticalName_ = in.name(VerticalInput);
}

void Pure_FPP_Camera::update() {
  Input& in = engine().input();
  // The pad serves on a touch screen (or once the player touches it), without
  // the scene having to say so; the mouse and the right stick otherwise.
  const bool touch = isMobileMouse || in.device() == InputDevice::Touch;
  UiTouchLookPad* pad = touch ? cameraTouchPad.get() : nullptr;
  Object* yawObject = HorizontalRotatingTransform.get();
  Object* pitchObject = VerticalRotatingTransform.get();

  // While game time stands still (the pause menu is open) the freed mouse
  // moves to the buttons: the view must not follow it.
  const bool turning = time().timeScale() > 0.f;
  // The right stick has its own sensitivity on top of the look's own.
  const float stick = !pad && in.device() == InputDevice::Gamepad ? GamepadSensitivity : 1.f;
  if (yawObject && turning) {
    const float d = (pad ? pad->delta().x : in.axis(horizontalName_)) * stick;
    TheHorizontalVector.y += d * HorizontalSensitivity;
  }
  if (pitchObject && turning) {
    const float d = (pad ? pad->delta().y : in.axis(verticalName_)) * stick * (InvertVertical ? -1.f : 1.f);
    // Looking up lowers the pitch angle.
    TheVerticalVector.x = limit(TheVerticalVector.x - d * VerticalSensitivity, MinVerticalAngle, MaxVerticalAngle);
  }
  if (yawObject) yawObject->setLocalEulerAngles(TheHorizontalVector);
  if (pitchObject) pitchObject->setLocalEulerAngles(TheVerticalVector);

  if (Camera* cam = myCam.get()) {
    const Pure_FPP_Controller* mover = PureFPPController.get();
    const float target = mover && mover->GetInputVertValue() != 0 ? maxFOV : startFOV;
    cam->fieldOfView += (target - cam->fieldOfView) * limit(speedFOV, 0.f, 1.f);
  }
}

void Pure_FPP_Camera::reflect(TypeBuilder<Pure_FPP_Camera>& t) {
  using C = Pure_FPP_Camera;
  t.field("HorizontalRotatingTransform", &C::HorizontalRotatingTransform)
      .field("VerticalRotatingTransform", &C::VerticalRotatingTransform)
      .field("HorizontalSensitivity", &C::HorizontalSensitivity)
      .field("VerticalSensitivity", &C::VerticalSensitivity)
      .field("InvertVertical", &C::InvertVertical)
      .field("GamepadSensitivity", &C::GamepadSensitivity)
      .range(Range::between(0, 10))
      .field("MaxVerticalAngle", &C::MaxVerticalAngle)
      .range(Range::between(-90, 90))
      .field("MinVerticalAngle", &C::MinVerticalAngle)
      .range(Range::between(-90, 90))
      .field("HorizontalInput", &C::HorizontalInput)
      .field("VerticalInput", &C::VerticalInput)
      .field("TheHorizontalVector", &C::TheHorizontalVector)
      .field("TheVerticalVector", &C::TheVerticalVector)
      .field("cameraTouchPad", &C::cameraTouchPad)
      .field("isMobileMouse", &C::isMobileMouse)
      .state("myCam", &C::myCam)
      .field("startFOV", &C::startFOV)
      .range(Range::between(1, 179))
      .field("maxFOV", &C::maxFOV)
      .range(Range::between(1, 179))
      .field("speedFOV", &C::speedFOV)
      .range(Range::between(0, 1))
      .field("PureFPPController", &C::PureFPPController);
}

}  // namespace vl
