#pragma once
// The asset kind "mesh": a Wavefront OBJ model that scene fields name by
// path. CPU data only, so it loads headless and on the scene loader's worker
// thread; the renderer, triangle-mesh colliders and navigation geometry all
// read the same triangles.

#include "platform/core/Asset.hpp"
#include "platform/mesh/MeshData.hpp"

namespace vl {

/// A model read from an OBJ file.
struct MeshAsset {
  static constexpr const char* kAssetKind = "mesh";
  /// The triangles as the renderer draws them (X already mirrored, see ObjOptions).
  MeshData data;
};

/// Registers the asset kind "mesh".
void registerMeshAssets(Assets& assets);

}  // namespace vl
