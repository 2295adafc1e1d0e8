#pragma once
// The values the renderer takes and gives: handles, materials, what a frame
// is drawn with, and the numbers a frame leaves behind. Colours are given as
// a designer picks them (sRGB, 0…1) unless a field says it is linear light.

#include <cstdint>
#include <string>

#include "platform/core/math.hpp"
#include "platform/render/CameraMath.hpp"

namespace vl {

/// A mesh held by the renderer. Using one after it was destroyed is caught.
struct MeshId {
  /// Slot in the renderer; ~0 for no mesh.
  std::uint32_t index = ~0u;
  /// Which use of the slot this is.
  std::uint32_t generation = 0;
  bool valid() const { return index != ~0u; }
  bool operator==(const MeshId&) const = default;
};

/// A material held by the renderer. Using one after it was destroyed is caught.
struct MaterialId {
  /// Slot in the renderer; ~0 for no material.
  std::uint32_t index = ~0u;
  /// Which use of the slot this is.
  std::uint32_t generation = 0;
  bool valid() const { return index != ~0u; }
  bool operator==(const MaterialId&) const = default;
};

/// The shapes every renderer has (sizes in MeshData.hpp).
enum class BuiltinMesh { Box, Plane, Sphere, Capsule, Cylinder };

/// How a surface looks.
struct MaterialDef {
  /// Base colour (sRGB) and opacity; the texture is multiplied by it.
  Vec4 color{1.f};
  /// Image file for the main texture; empty for none. Relative paths are taken
  /// from RendererDef::assetRoot.
  std::string texture{};
  /// The main texture's ("_MainTex") offset, in whole-texture units: (0, 0.5)
  /// moves the picture half its height down the surface. It repeats.
  Vec2 mainTextureOffset{0.f};
  /// Repeats of the main texture across the mesh's texture coordinates.
  Vec2 mainTextureScale{1.f};
  /// Light the surface gives off itself, linear; above 1 glows (lava).
  Vec3 emissive{0.f};
  /// Strength of the sun's highlight, 0 (matte, the default's lower end) to 1.
  float specular = 0.2f;
  /// How tight the highlight is: 8 broad (stone) … 128 small and sharp (metal).
  float shininess = 32.f;
  /// Blend by the colour's (and texture's) alpha instead of drawing solid.
  /// Transparent surfaces are drawn after solid ones and cast no shadow.
  bool transparent = false;
};

/// One particle as it is drawn: a round, soft-edged sprite that faces the
/// camera, unlit, blended over the scene by its opacity.
struct ParticleInstance {
  /// Centre, world space.
  Vec3 position{0.f};
  /// Width, metres.
  float size = 0.f;
  /// Colour (sRGB) and opacity.
  Vec4 color{1.f};
};

/// The global shadow setting.
enum class ShadowQuality {
  /// No shadow pass at all.
  None,
  /// One shadow map for the directional light, sharp-edged.
  Hard,
};

/// The sky behind everything, a gradient from the ground up to the zenith.
struct SkyDef {
  /// Straight up.
  Vec3 zenith{0.24f, 0.45f, 0.78f};
  /// At eye level, all round.
  Vec3 horizon{0.70f, 0.82f, 0.93f};
  /// Below the horizon, seen where no ground is drawn.
  Vec3 ground{0.36f, 0.35f, 0.33f};
  /// Draw the sun's glow in the light's direction.
  bool sun = true;
  /// Light bounced off the ground onto surfaces facing down, as a share of
  /// the light's ambient, per channel.
  Vec3 groundBounce{0.55f, 0.5f, 0.45f};
};

/// Distance fog: surfaces blend into its colour between start and end.
struct FogDef {
  /// Off draws every surface in its own colour however far.
  bool on = false;
  /// The fog's colour (sRGB), usually the sky's horizon.
  Vec3 color{0.70f, 0.82f, 0.93f};
  /// Metres from the camera where the fog begins.
  float start = 40.f;
  /// Metres from the camera where it hides everything (above start).
  float end = 320.f;
};

/// The one directional light (the sun).
struct LightDef {
  /// The way the light travels, world space (need not be unit length).
  Vec3 direction{-0.35f, -1.f, 0.45f};
  /// The sunlight's colour.
  Vec3 color{1.f, 0.96f, 0.88f};
  /// Multiplies color.
  float intensity = 1.1f;
  /// Light from the sky that reaches every surface, shadowed or not.
  Vec3 ambient{0.42f, 0.47f, 0.56f};
};

/// What one frame is drawn with.
struct FrameDef {
  /// Where the frame is seen from.
  CameraDef camera{};
  /// Draw the sky gradient; without it the picture is cleared to clearColor.
  bool drawSky = true;
  /// The sky's colours.
  SkyDef sky{};
  /// Distance fog (off by default).
  FogDef fog{};
  /// Background when the sky is not drawn.
  Vec3 clearColor{0.f};
  /// The sun.
  LightDef light{};
};

/// The post-processing chain's settings (used while post-processing is on).
struct PostProcessDef {
  /// Multiplies the scene's light before tone mapping.
  float exposure = 1.f;
  /// 1 leaves colours, 0 is grey, above 1 is more vivid.
  float saturation = 1.12f;
  /// Around mid grey; 1 leaves the picture.
  float contrast = 1.06f;
  /// Colour grade, per channel: raises the darks (0 leaves them).
  Vec3 lift{0.f};
  /// Colour grade, per channel: above 1 brightens the mid tones, below darkens them.
  Vec3 gamma{1.f};
  /// Colour grade, per channel: scales the lights.
  Vec3 gain{1.f};
  /// How much the corners darken, 0…1.
  float vignette = 0.3f;
  /// Smooth the stair-steps of edges (a fast approximate anti-aliasing pass).
  bool antialias = true;
};

/// Numbers of the last frame.
struct RenderStats {
  /// GL draw calls of all passes.
  std::uint32_t drawCalls = 0;
  /// GL draw calls of the shadow pass alone.
  std::uint32_t shadowDrawCalls = 0;
  /// Triangles drawn in the view (not counting the shadow pass).
  std::uint64_t triangles = 0;
  /// Items submitted.
  std::uint32_t submitted = 0;
  /// Items inside the camera's view.
  std::uint32_t visible = 0;
  /// Items left out by culling.
  std::uint32_t culled = 0;
  /// Instanced calls of the view pass.
  std::uint32_t batches = 0;
  /// Particles drawn (all of them in one instanced call).
  std::uint32_t particles = 0;
  /// CPU time of endFrame (culling, sorting, uploads, GL calls), milliseconds.
  float cpuMs = 0.f;
  /// Time since the previous beginFrame, milliseconds.
  float frameMs = 0.f;
  /// Width of the scene's target after the render scale, pixels.
  int sceneWidth = 0;
  /// Height of the scene's target, pixels.
  int sceneHeight = 0;
};

}  // namespace vl
