#pragma once
// The CPU side of drawing a frame, free of GL: the frame's draw items are
// culled against a view volume, sorted, and grouped into batches that each
// become one instanced draw call.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/mesh/MeshData.hpp"
#include "platform/render/Frustum.hpp"

namespace vl {

/// What the queue needs to know of a material.
enum class MaterialKind : std::uint8_t {
  /// Drawn first, front to back by material and mesh, and casts shadows.
  Opaque,
  /// Blended over the opaque scene, back to front; casts no shadow.
  Transparent,
};

/// Items with the same mesh and material (and mirroring) drawn in one call.
struct DrawBatch {
  /// Mesh slot, as the renderer numbers them.
  std::uint32_t mesh = 0;
  /// Material slot (0 in the shadow pass, which needs none).
  std::uint32_t material = 0;
  /// The batch's first world matrix in BatchList::instances.
  std::uint32_t firstInstance = 0;
  /// How many matrices, that is items, the batch draws.
  std::uint32_t instanceCount = 0;
  /// The items' transforms mirror (negative determinant), which turns their
  /// triangles' fronts round.
  bool mirrored = false;
};

/// The batches of one pass and their world matrices, in drawing order.
struct BatchList {
  /// Opaque batches, sorted by material, then mesh.
  std::vector<DrawBatch> opaque;
  /// Transparent batches, farthest first.
  std::vector<DrawBatch> transparent;
  /// World matrices of every batch, contiguous per batch.
  std::vector<Mat4> instances;
  /// Items inside the volume.
  std::uint32_t visible = 0;
  /// Items left out by culling.
  std::uint32_t culled = 0;

  void clear();
};

/// Which pass a batch list is for.
enum class PassKind : std::uint8_t {
  /// The camera's view: opaque and transparent, grouped by material and mesh.
  View,
  /// The shadow map: opaque casters only, grouped by mesh alone.
  Shadow,
};

/// A frame's draw items. Fill it with add(), call prepare() once, then build()
/// a batch list for each pass.
class DrawQueue {
 public:
  /// Slots and items a queue can tell apart.
  static constexpr std::uint32_t kMaxSlots = 1u << 20;
  static constexpr std::uint32_t kMaxItems = 1u << 23;

  void clear();
  void reserve(std::size_t items);
  void add(std::uint32_t mesh, std::uint32_t material, const Mat4& world);
  std::size_t size() const { return items_.size(); }

  /// Works out each item's world box from its mesh's bounds (indexed by the
  /// item's mesh slot) and whether its material is transparent.
  void prepare(std::span<const Bounds> meshBounds, std::span<const MaterialKind> materialKinds);
  /// Culls against the volume and fills out. `eye` orders transparent items.
  void build(const Frustum& volume, Vec3 eye, PassKind pass, BatchList& out);

 private:
  struct Item {
    Mat4 world;
    std::uint32_t mesh;
    std::uint32_t material;
  };
  struct Prepared {
    Bounds box;
    bool transparent;
    bool mirrored;
  };
  std::vector<Item> items_;
  std::vector<Prepared> prepared_;
  // Sort keys with the item's index in their low bits (see build()).
  std::vector<std::uint64_t> opaqueKeys_;
  std::vector<std::uint64_t> transparentKeys_;
};

}  // namespace vl
