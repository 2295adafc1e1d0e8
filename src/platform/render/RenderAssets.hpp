#pragma once
// The render asset kinds scene fields name by path: "mesh" (a Wavefront OBJ
// model) and "material" (a small JSON file). Both hold CPU data only, so they
// load headless and on the scene loader's worker thread; the renderer's
// copies are made when a frame first draws them.
//
// A material file:
//   {"color": [0.8, 0.3, 0.1], "texture": "textures/grid.png",
//    "mainTextureOffset": [0, 0], "mainTextureScale": [4, 4],
//    "emissive": [2.5, 0.8, 0.2], "transparent": false}
// Every key is optional; the defaults are MaterialDef's.

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Asset.hpp"
#include "platform/render/MeshData.hpp"
#include "platform/render/RenderTypes.hpp"

namespace vl {

/// A model read from an OBJ file. Its triangles also serve triangle-mesh
/// colliders and navigation geometry.
struct MeshAsset {
  static constexpr const char* kAssetKind = "mesh";
  /// The triangles as the renderer draws them (X already mirrored, see ObjOptions).
  MeshData data;
};

/// A material read from a JSON file.
struct MaterialAsset {
  static constexpr const char* kAssetKind = "material";
  /// How the surface looks; the texture path is relative to the asset folder.
  MaterialDef def;
};

/// Parses a material file's text. `name` is used in messages. A texture must
/// be a path inside the asset folder that exists; with `assets` null the
/// path is not checked. Returns nothing and a message naming the file and key
/// when the text is not a material.
std::optional<MaterialDef> parseMaterial(std::string_view text, const std::string& name, const Assets* assets,
                                         std::string* error);

/// Registers the asset kinds "mesh" and "material".
void registerRenderAssets(Assets& assets);

}  // namespace vl
