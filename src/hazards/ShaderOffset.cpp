#include "hazards/ShaderOffset.hpp"

#include <cmath>

#include "platform/core/Time.hpp"
#include "platform/ui/UiImage.hpp"

namespace vl {

void ShaderOffset::start() {
  rend = getComponent<UiImage>();
  sceneValuesSound(*this);
}

void ShaderOffset::update() {
  UiImage* image = rend.get();
  if (!image) return;
  // The texture repeats, so only the fraction shows; keeping just that holds
  // the offset's precision in a menu left open for hours.
  const double offset = time().unscaledTime() * double(scrollSpeed);
  image->setMainTextureOffset({0.f, float(offset - std::floor(offset))});
}

void ShaderOffset::reflect(TypeBuilder<ShaderOffset>& t) {
  t.needs<UiImage>().state("scrollSpeed", &ShaderOffset::scrollSpeed).state("rend", &ShaderOffset::rend);
}

}  // namespace vl
