#include "platform/render/Image.hpp"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>

namespace vl {

std::optional<Image> loadImage(const std::filesystem::path& file, std::string* error) {
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
  if (!pixels) {
    if (error) *error = file.string() + ": cannot read the image (" + stbi_failure_reason() + ")";
    return std::nullopt;
  }
  Image image;
  image.width = w;
  image.height = h;
  image.rgba.assign(pixels, pixels + std::size_t(w) * std::size_t(h) * 4);
  stbi_image_free(pixels);
  return image;
}

bool writePng(const std::filesystem::path& file, const Image& image, std::string* error) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != std::size_t(image.width) * std::size_t(image.height) * 4) {
    if (error) *error = file.string() + ": the image is empty or its size does not match its pixels";
    return false;
  }
  if (!stbi_write_png(file.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    if (error) *error = file.string() + ": cannot write the PNG file";
    return false;
  }
  return true;
}

}  // namespace vl
