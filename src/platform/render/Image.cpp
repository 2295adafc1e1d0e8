/*
 * Decodes image files into 8-bit RGBA, shrinks pictures to the next mipmap level and encodes them
 * as PNG, with stb handling the file formats. The functions have only the Image layout in common:
 * four bytes a pixel and no padding between rows. Reading and writing report failure through the
 * return value, and fill in the message only when the caller passes a string for it.
 */
#include "platform/render/Image.hpp"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace vl {

std::optional<Image> loadImage(const std::filesystem::path& file, std::string* error) {
  int w = 0, h = 0, channels = 0;
  // The last argument makes stb deliver four channels whatever the file holds, so the byte count
  // below uses 4 and not channels, which receives the file's own count.
  stbi_uc* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
  if (!pixels) {
    if (error) *error = file.string() + ": cannot read the image (" + stbi_failure_reason() + ")";
    return std::nullopt;
  }
  Image image;
  image.width = w;
  image.height = h;
  image.rgba.assign(pixels, pixels + std::size_t(w) * std::size_t(h) * 4);
  // stb allocated the buffer, so it is released through stb, and only after the pixels have been
  // copied out.
  stbi_image_free(pixels);
  return image;
}

namespace {

struct SrgbTables {
  std::array<float, 256> toLinear{};
  std::array<std::uint8_t, 4096> toSrgb{};
  SrgbTables() {
    for (int i = 0; i < 256; ++i) {
      const float c = float(i) / 255.f;
      toLinear[std::size_t(i)] = c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    }
    for (int i = 0; i < 4096; ++i) {
      // Each entry stands for the middle of its step. Entry 0 is about 0.00012, which encodes to
      // 0.4 of a byte step and rounds to 0, so black stays black.
      const float l = (float(i) + 0.5f) / 4096.f;
      const float c = l <= 0.0031308f ? l * 12.92f : 1.055f * std::pow(l, 1.f / 2.4f) - 0.055f;
      toSrgb[std::size_t(i)] = std::uint8_t(std::lround(std::clamp(c, 0.f, 1.f) * 255.f));
    }
  }
};

}  // namespace

Image halfSize(const Image& image, bool srgb) {
  static const SrgbTables tables;
  const int width = image.width, height = image.height;
  Image half{std::max(1, width / 2), std::max(1, height / 2), {}};
  half.rgba.resize(std::size_t(half.width) * std::size_t(half.height) * 4);
  // Clamps to the last row and column, so a side of 1 pixel reads the same pixel twice instead of
  // running past the edge.
  auto at = [&](int x, int y, int c) {
    return image
        .rgba[(std::size_t(std::min(y, height - 1)) * std::size_t(width) + std::size_t(std::min(x, width - 1))) * 4 +
              std::size_t(c)];
  };
  for (int y = 0; y < half.height; ++y) {
    for (int x = 0; x < half.width; ++x) {
      std::uint8_t* out = &half.rgba[(std::size_t(y) * std::size_t(half.width) + std::size_t(x)) * 4];
      for (int c = 0; c < 4; ++c) {
        const std::uint8_t p[4] = {at(2 * x, 2 * y, c), at(2 * x + 1, 2 * y, c), at(2 * x, 2 * y + 1, c),
                                   at(2 * x + 1, 2 * y + 1, c)};
        if (srgb && c < 3) {
          const auto& lin = tables.toLinear;
          const float l = (lin[p[0]] + lin[p[1]] + lin[p[2]] + lin[p[3]]) * 0.25f;
          // Full white gives 4096, one past the table, hence the limit. Two black and two white
          // pixels average 0.5, entry 2048, which encodes to 188; a plain mean of the bytes would
          // give a darker 128.
          out[c] = tables.toSrgb[std::size_t(std::min(4095.f, l * 4096.f))];
        } else {
          // Alpha, and every channel when srgb is off, is averaged as stored. Adding 2 rounds to
          // nearest: 1, 1, 1, 0 gives 5 / 4 = 1, not 0.
          out[c] = std::uint8_t((p[0] + p[1] + p[2] + p[3] + 2) / 4);
        }
      }
    }
  }
  return half;
}

bool writePng(const std::filesystem::path& file, const Image& image, std::string* error) {
  // stb reads width × height × 4 bytes from a bare pointer, so a shorter vector would be read past
  // its end.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != std::size_t(image.width) * std::size_t(image.height) * 4) {
    if (error) *error = file.string() + ": the image is empty or its size does not match its pixels";
    return false;
  }
  // Screenshots and test pictures: the quickest compression, a little larger
  // files (stb's default level spends several times as long).
  stbi_write_png_compression_level = 1;
  if (!stbi_write_png(file.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    if (error) *error = file.string() + ": cannot write the PNG file";
    return false;
  }
  return true;
}

}  // namespace vl
