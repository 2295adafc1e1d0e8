/*
 * Registers a loader that turns an OBJ file into a shared, type-erased MeshAsset, or a null
 * pointer on failure.
 */
#include "platform/mesh/MeshAsset.hpp"

#include "platform/mesh/ObjLoader.hpp"

namespace vl {

void registerMeshAssets(Assets& assets) {
  assets.registerKind(MeshAsset::kAssetKind, [](const std::filesystem::path& file, Assets&, std::string& error) {
    std::optional<MeshData> data = loadObj(file, &error);
    if (!data) return std::shared_ptr<void>();
    auto mesh = std::make_shared<MeshAsset>();
    mesh->data = std::move(*data);
    // The void pointer shares make_shared's control block, so the last release still runs
    // MeshAsset's destructor.
    return std::shared_ptr<void>(mesh);
  });
}

}  // namespace vl
