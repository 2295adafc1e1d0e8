#pragma once
// The render asset kind scene fields name by path: "material" (a small JSON
// file; models are the "mesh" kind of platform/mesh). It holds CPU data only,
// so it loads headless and on the scene loader's worker thread; the
// renderer's copies are made when a frame first draws it.
//
// A material file:
//   {"color": [0.8, 0.3, 0.1], "texture": "textures/grid.png",
//    "mainTextureOffset": [0, 0], "mainTextureScale": [4, 4],
//    "emissive": [2.5, 0.8, 0.2], "specular": 0.2, "shininess": 32,
//    "transparent": false}
// Every key is optional; the defaults are MaterialDef's.

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Asset.hpp"
#include "platform/mesh/MeshAsset.hpp"
#include "platform/render/RenderTypes.hpp"

namespace vl {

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

/// Registers the asset kind "material".
void registerRenderAssets(Assets& assets);

}  // namespace vl
