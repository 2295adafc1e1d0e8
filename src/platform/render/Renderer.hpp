#pragma once
// The scene renderer. It does not know the scene graph: each frame the caller
// opens a frame with the camera and light, submits what is to be drawn, and
// ends it; the renderer culls, batches, draws shadows, the sky, the scene at
// the render scale and the post-processing, and then the overlay.
//
// A frame: beginFrame(def), submit(...) per item, endFrame(), then (for a
// screenshot) readPixels or writePng, then Window::swap().

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/mesh/MeshData.hpp"
#include "platform/render/RenderTypes.hpp"

namespace vl {

class Log;
class Window;

/// How to set the renderer up.
struct RendererDef {
  /// Where relative texture and model paths are found.
  std::filesystem::path assetRoot{};
  /// Side of the shadow map, texels.
  int shadowMapSize = 2048;
  /// How far from the camera shadows reach, metres.
  float shadowDistance = 40.f;
  /// Where bad data (missing textures, models) is reported; may be null.
  Log* log = nullptr;
};

/// Draws frames into a Window's GL context. Create it after the window and
/// destroy it before.
class Renderer {
 public:
  /// Returns null and a message when the context cannot run our shaders.
  static std::unique_ptr<Renderer> create(Window& window, const RendererDef& def, std::string* error);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// One of the shapes every renderer holds; never destroyed.
  MeshId builtinMesh(BuiltinMesh shape) const;
  /// Uploads a mesh. An empty mesh is allowed and draws nothing.
  MeshId createMesh(const MeshData& data);
  /// Loads an OBJ model (ObjLoader.hpp); an invalid id and a message when it cannot.
  MeshId loadMesh(const std::filesystem::path& file, std::string* error);
  void destroyMesh(MeshId mesh);
  /// The mesh as uploaded: its triangles for triangle-mesh colliders.
  const MeshData& meshData(MeshId mesh) const;

  /// A texture that cannot be read is logged and drawn white.
  MaterialId createMaterial(const MaterialDef& def);
  void destroyMaterial(MaterialId material);
  const MaterialDef& material(MaterialId material) const;
  void setMaterialColor(MaterialId material, Vec4 color);
  /// The "_MainTex" offset; the scrolling textures set it every frame.
  void setMainTextureOffset(MaterialId material, Vec2 offset);
  void setMainTextureScale(MaterialId material, Vec2 scale);
  void setMaterialEmissive(MaterialId material, Vec3 emissive);

  /// Global shadow quality; None skips the shadow pass. Starts at Hard.
  void setShadowQuality(ShadowQuality quality);
  ShadowQuality shadowQuality() const;
  /// Fraction of the drawable size the scene is drawn at, kept within 0.1…1.0;
  /// scaled up, each scene pixel becomes a block of screen pixels. Starts at 1.
  void setRenderScale(float scale);
  float renderScale() const;
  /// The post-processing chain (tone mapping, colour grade, vignette). Without
  /// it the scene's light is only clipped to the screen's range. Starts on.
  void setPostProcessing(bool on);
  bool postProcessing() const;
  void setPostProcess(const PostProcessDef& def);
  const PostProcessDef& postProcess() const;
  /// Recolours the whole picture towards color (sRGB) by strength (0 none,
  /// 1 fully), keeping its brightness: slow motion, under water. Works with
  /// post-processing off too.
  void setScreenTint(Vec3 color, float strength);

  /// An image file (relative paths from RendererDef::assetRoot) as a texture
  /// for interface drawing: the handle ImGui's draw lists take, with
  /// texture coordinate (0, 0) at the image's top-left corner. Loaded once
  /// and kept while the renderer lives; 0 (logged once) when it cannot be read.
  std::uintptr_t interfaceTexture(const std::string& path);

  /// Called in every frame after the scene is drawn, inside an ImGui frame:
  /// interface drawing goes here. Empty to remove.
  void setOverlay(std::function<void()> overlay);
  /// The frame-time and draw-call readout in the corner (the app binds F3).
  void setStatsOverlay(bool visible);
  bool statsOverlay() const;
  void toggleStatsOverlay() { setStatsOverlay(!statsOverlay()); }

  void beginFrame(const FrameDef& frame);
  /// Queues one mesh with one material at a world transform.
  void submit(MeshId mesh, MaterialId material, const Mat4& world);
  /// Queues particles (copied). All of a frame's particles are drawn in one
  /// instanced call after the transparent surfaces, blended, not culled and
  /// not sorted, tested against the scene's depth without writing it.
  void submitParticles(std::span<const ParticleInstance> particles);
  /// Draws the frame into the window's back buffer.
  void endFrame();
  /// Has the GL driver build its code for one more kind of item the first
  /// frames may not draw (textures, glass, particles, the shadow pass), in a
  /// small frame of its own. Call it between frames, after a swap, until it
  /// returns false (the window does, from its first swap on). Statistics and
  /// the last frame's picture are left as they were.
  bool warmUpMore();
  const RenderStats& stats() const;

  /// The frame endFrame just drew, overlay included, as RGBA rows from the
  /// top. Call it before Window::swap(); afterwards there is no picture to
  /// read and it returns false.
  bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height);
  /// readPixels into a PNG file; false and a message when it cannot.
  bool writePng(const std::filesystem::path& file, std::string* error);

 private:
  struct Impl;
  explicit Renderer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace vl
