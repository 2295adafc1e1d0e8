#pragma once
// The first-person look: look input turns the player (yaw) and tilts the
// camera (pitch) within its limits, and the field of view widens while the
// player moves forward or back.

#include <string>

#include "platform/core/Registry.hpp"
#include "platform/input/Input.hpp"

namespace vl {

class Camera;
class Pure_FPP_Controller;
class UiTouchLookPad;

class Pure_FPP_Camera : public Component {
 public:
  /// Receives the yaw (the player object); none: no yaw.
  Ref<Object> HorizontalRotatingTransform;
  /// Receives the pitch (the camera object); none: no pitch.
  Ref<Object> VerticalRotatingTransform;
  /// Degrees of yaw per unit of horizontal look input; default 0 (the look settings write it).
  float HorizontalSensitivity = 0;
  /// Degrees of pitch per unit of vertical look input; default 0 (the look settings write it).
  float VerticalSensitivity = 0;
  /// Looking up and down swapped (the player's choice); default false.
  bool InvertVertical = false;
  /// Factor on both look axes while the gamepad is the device in use, on top
  /// of the sensitivities; default 1 (the comfort settings write it).
  float GamepadSensitivity = 1;
  /// Upper pitch limit; default 90, degrees.
  float MaxVerticalAngle = 90;
  /// Lower pitch limit; default −90, degrees.
  float MinVerticalAngle = -90;
  /// Axis name of the horizontal look input; default "Mouse X".
  std::string HorizontalInput = "Mouse X";
  /// Axis name of the vertical look input; default "Mouse Y".
  std::string VerticalInput = "Mouse Y";
  /// Euler angles of the yaw object's local rotation, degrees; y is the yaw, never wrapped.
  Vec3 TheHorizontalVector{0};
  /// Euler angles of the pitch object's local rotation, degrees; x is the pitch.
  Vec3 TheVerticalVector{0};
  /// The touch-look pad, read instead of the axes while the touch screen is
  /// the device in use, or always when isMobileMouse is set.
  Ref<UiTouchLookPad> cameraTouchPad;
  /// Always take look input from the touch-look pad (pixels) instead of the
  /// named axes; default false (the pad then serves while touches are the input).
  bool isMobileMouse = false;
  /// Field of view when not moving forward or back; default 60, degrees.
  float startFOV = 60;
  /// Field of view when moving forward or back; default 80, degrees.
  float maxFOV = 80;
  /// Fraction of the remaining field-of-view difference closed per frame, 0…1; default 0.5.
  float speedFOV = 0.5f;
  /// Source of the forward input that widens the view.
  Ref<Pure_FPP_Controller> PureFPPController;

  /// Any angle into 0…360 (370 → 10, −10 → 350, 360 → 0).
  static float Clamp0360(float angle);

  void start() override;
  void update() override;

  static void reflect(TypeBuilder<Pure_FPP_Camera>& t);

  /// The camera on this object, found at start.
  Ref<Camera> myCam;

 private:
  InputName horizontalName_, verticalName_;
};

}  // namespace vl
