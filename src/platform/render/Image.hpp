#pragma once
// Images on the CPU: PNG (and the other formats stb_image reads) in, PNG out.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vl {

/// An 8-bit RGBA picture, rows from the top down.
struct Image {
  /// Size in pixels.
  int width = 0;
  int height = 0;
  /// width × height × 4 bytes.
  std::vector<std::uint8_t> rgba;
};

/// Reads an image file as RGBA. Returns nothing and a message naming the file
/// when it cannot be read or decoded.
std::optional<Image> loadImage(const std::filesystem::path& file, std::string* error);
/// The next smaller mipmap level: half the size (at least 1), each pixel the
/// mean of the (up to) four beneath it; with srgb the colour is averaged in
/// linear light, so that a level is as bright as the one it comes from.
Image halfSize(const Image& image, bool srgb);
/// Writes a PNG file; returns false and a message when it cannot.
bool writePng(const std::filesystem::path& file, const Image& image, std::string* error);

}  // namespace vl
