#pragma once
// Drawing of one scene. When the run has a renderer (the window sets it in
// the run's devices, Scene::devices(); headless runs have none), every frame
// after the late calls the system
// hands the renderer the drawing camera, the light, the camera's effects, the
// screen tint, the global shadow quality, every shown mesh renderer and the
// particles of every shown emitter, and draws the frame. Without a renderer
// nothing at all is drawn (the emitters still simulate).
//
// The drawing camera is the first shown, enabled Camera tagged "MainCamera"
// or "fppCamera", else the first shown, enabled one. Its object may carry a
// DownsamplingEffect (render scale) and a PostProcessingEffect (on while
// enabled; off without one). A scene without a camera is drawn from an
// overview camera that takes in all its mesh renderers.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Scene.hpp"
#include "platform/render/RenderTypes.hpp"

namespace vl {

class Camera;
class Environment;
class Light;
class MeshRenderer;
class ParticleEmitter;
class Renderer;
class ScreenTintEffect;
struct MaterialAsset;
struct MeshAsset;

/// The renderer state a frame is drawn with, before the renderer sees it.
struct SceneView {
  /// The drawing camera; null when the scene has none shown.
  Camera* camera = nullptr;
  /// Camera, light and sky.
  FrameDef frame{};
  /// The render scales of the camera's downsampling effect; 1 without one.
  bool downsampling = false;
  /// Post-processing runs: the camera's effect is shown and enabled.
  bool postProcessing = false;
  /// Its settings (the defaults without one).
  PostProcessDef post{};
  /// The first shown screen tint's colour (sRGB) and strength; 0 without one.
  Vec3 tintColor{1.f};
  float tintStrength = 0.f;
};

/// The drawing of one scene's mesh renderers.
class RenderSystem : public SceneSystem {
 public:
  explicit RenderSystem(Scene& scene);
  ~RenderSystem() override;

  /// The run's renderer, from the scene's devices; null draws nothing.
  /// Drawing copies made for an earlier renderer are forgotten, never used.
  Renderer* renderer() const;
  /// Frames this system has drawn.
  std::uint64_t framesDrawn() const { return framesDrawn_; }

  /// The drawing camera as the rules above choose it; null when there is none.
  Camera* drawingCamera();
  /// The camera a scene without one is drawn from: above and behind the
  /// middle of its shown mesh renderers, taking them all in.
  CameraDef overviewCamera() const;
  /// What the next frame would be drawn with; runs headless too.
  SceneView view();
  /// Mesh renderers shown and enabled now.
  std::size_t rendererCount() const { return renderers_.size(); }
  /// Particle emitters shown and enabled now.
  std::size_t emitterCount() const { return emitters_.size(); }
  /// Every live particle of the shown emitters as it would be drawn now.
  void collectParticles(std::vector<ParticleInstance>& out) const;

  /// Draws the frame when there is a renderer.
  void lateFrame() override;

  // Registration by the components.
  void add(MeshRenderer& renderer);
  void remove(MeshRenderer& renderer);
  /// Frees a renderer's own drawing material (it is being destroyed).
  void release(MeshRenderer& renderer);
  void add(Light& light);
  void remove(Light& light);
  void add(Environment& environment);
  void remove(Environment& environment);
  void add(ParticleEmitter& emitter);
  void remove(ParticleEmitter& emitter);
  void add(ScreenTintEffect& tint);
  void remove(ScreenTintEffect& tint);

 private:
  struct SharedMaterial {
    std::shared_ptr<MaterialAsset> asset;
    Color color;
    MaterialId id;
  };
  struct SharedMesh {
    std::shared_ptr<MeshAsset> asset;
    MeshId id;
  };

  template <class T>
  static void addUnordered(std::vector<T*>& list, T& item);
  template <class T>
  static void removeUnordered(std::vector<T*>& list, T& item);
  template <class T>
  static void addOrdered(std::vector<T*>& list, T& item);
  template <class T>
  static void removeOrdered(std::vector<T*>& list, T& item);
  Camera* findCamera() const;
  void forgetStaleCopies();
  void prepare(MeshRenderer& m, Renderer& r);
  MaterialId sharedMaterial(const MeshRenderer& m, Renderer& r);
  MeshId meshFor(const std::shared_ptr<MeshAsset>& asset, Renderer& r);

  /// The renderer epoch of the run's devices (0 without devices).
  std::uint64_t epoch() const;

  std::uint64_t framesDrawn_ = 0;

  std::vector<MeshRenderer*> renderers_;
  std::vector<Light*> lights_;
  std::vector<Environment*> environments_;
  std::vector<ParticleEmitter*> emitters_;
  std::vector<ScreenTintEffect*> tints_;
  std::vector<ParticleInstance> particles_;  // this frame's, kept for its room
  Ref<Camera> camera_;
  bool cameraPreferred_ = false;
  double nextCameraSearch_ = 0;

  // Drawing copies, made under renderer epoch gpuEpoch_.
  std::uint64_t gpuEpoch_ = 0;
  std::vector<SharedMaterial> sharedMaterials_;
  std::vector<SharedMesh> meshes_;
  std::vector<MaterialId> ownMaterials_;
};

}  // namespace vl
