#pragma once
// The GL objects private to the renderer: shader programs, textures and render
// targets. GL names are plain unsigned numbers here, so this header needs no
// GL header.

#include <string>

#include "platform/render/Image.hpp"
#include "platform/render/Window.hpp"

namespace vl {

/// A linked shader program built from two embedded shader files.
class GlProgram {
 public:
  /// Compiles and links, putting the right #version line in front; false and
  /// the compiler's log when it fails.
  bool build(const char* vertexFile, const char* fragmentFile, GlApi api, std::string* error);
  void destroy();
  unsigned id() const { return id_; }
  /// A uniform's location (−1 when the shader does not use it). Look names up
  /// once after building, not per frame.
  int location(const char* name) const;
  /// Points a sampler uniform at a texture unit.
  void bindSampler(const char* name, int unit) const;

 private:
  unsigned id_ = 0;
};

/// An RGBA texture (sRGB-decoded when srgb), mipmapped and repeating; rows
/// are uploaded bottom first so texture coordinate (0, 0) is the image's
/// bottom-left corner.
unsigned createTexture(const Image& image, bool srgb);
void destroyTexture(unsigned texture);

/// A colour texture with a depth buffer to draw a scene into.
struct ColorTarget {
  /// The framebuffer object.
  unsigned framebuffer = 0;
  /// Its colour texture, sampled by the final pass.
  unsigned color = 0;
  /// Its depth renderbuffer.
  unsigned depth = 0;
  /// Size in pixels.
  int width = 0;
  int height = 0;
  /// The colour holds light above 1 (half floats), else 8 bits per channel.
  bool hdr = false;
};
/// Makes the target, trying half floats first when allowed; false when no
/// format is complete.
bool createColorTarget(ColorTarget& target, int width, int height, bool allowHdr);
void destroyColorTarget(ColorTarget& target);

/// A depth texture set up for shadow comparisons.
struct DepthTarget {
  /// The framebuffer object.
  unsigned framebuffer = 0;
  /// The depth texture.
  unsigned depth = 0;
  /// Side in texels.
  int size = 0;
};
bool createDepthTarget(DepthTarget& target, int size);
void destroyDepthTarget(DepthTarget& target);

/// True when the current context lists the extension.
bool hasGlExtension(const char* name);

}  // namespace vl
