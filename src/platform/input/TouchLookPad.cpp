#include "platform/input/TouchLookPad.hpp"

namespace vl {

void TouchLookPad::update(const Input& input) {
  delta_ = Vec2(0.f);
  switch (capture_.update(input, def_.area)) {
    case PointerCapture::State::Began: last_ = capture_.position(); break;
    case PointerCapture::State::Held: {
      Vec2 p = capture_.position();
      // Window y grows downward; the pad reports y up.
      delta_ = Vec2(p.x - last_.x, last_.y - p.y);
      last_ = p;
      break;
    }
    case PointerCapture::State::Ended:
    case PointerCapture::State::Idle: break;
  }
}

}  // namespace vl
