#pragma once
// Draws a mesh on its object with a material ("MeshRenderer" in scene files).
//
// Scene fields (read once, when the component wakes):
//   shape     built-in shape: "box" (default), "plane", "sphere", "capsule",
//             "cylinder" (sizes in docs/rendering.md); used when no mesh is set
//   mesh      an OBJ model (asset kind "mesh"); drawn instead of the shape
//   material  a material file (asset kind "material"); none: plain white
//   color     multiplies the material's colour; default opaque white
//
// Each renderer has its own instance of its material: setColor or
// setMainTextureOffset on one renderer changes no other. Renderers whose
// instances are unchanged share the drawing material, so they still batch.

#include <cstdint>
#include <string>

#include "platform/core/Registry.hpp"
#include "platform/render/RenderAssets.hpp"
#include "platform/render/RenderTypes.hpp"

namespace vl {

class RenderSystem;

/// A mesh drawn with a material at its object's placement.
class MeshRenderer : public Component {
 public:
  /// Built-in shape drawn when no mesh is given; default "box".
  std::string shape = "box";
  /// OBJ model; when set it is drawn instead of the shape.
  Asset<MeshAsset> mesh;
  /// Material file; none: a plain white surface.
  Asset<MaterialAsset> material;
  /// Multiplies the material's colour (sRGB) and opacity; default white.
  Color color{};

  /// The built-in shape in use (box when the shape name is unknown).
  BuiltinMesh builtinShape() const { return builtin_; }
  /// This renderer's own material, as it is drawn.
  const MaterialDef& materialInstance() const { return instance_; }

  /// Colour and opacity of this renderer's material (sRGB).
  void setColor(Color c);
  Color getColor() const;
  /// The main texture's ("_MainTex") offset of this renderer's material, in
  /// whole-texture units; scrolling textures set it every frame.
  void setMainTextureOffset(Vec2 offset);
  Vec2 mainTextureOffset() const { return instance_.mainTextureOffset; }
  void setMainTextureScale(Vec2 scale);
  Vec2 mainTextureScale() const { return instance_.mainTextureScale; }
  /// Light the surface gives off, linear.
  void setEmissive(Vec3 emissive);
  Vec3 emissive() const { return instance_.emissive; }

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  static void reflect(TypeBuilder<MeshRenderer>& t);

 private:
  friend class RenderSystem;
  void changed();

  MaterialDef instance_{};
  BuiltinMesh builtin_ = BuiltinMesh::Box;
  // Set by the first run-time change: from then on the renderer draws with a
  // material of its own instead of the shared one.
  bool ownMaterial_ = false;
  std::uint32_t revision_ = 0;

  // The drawing copies, kept by the scene's RenderSystem.
  std::uint64_t gpuEpoch_ = 0;
  MeshId gpuMesh_{};
  MaterialId gpuMaterial_{};
  bool gpuOwnMaterial_ = false;
  std::uint32_t gpuRevision_ = 0;
  int listIndex_ = -1;
};

}  // namespace vl
