#include "platform/render/DrawQueue.hpp"

#include <algorithm>
#include <bit>

#include "platform/core/check.hpp"

namespace vl {

void BatchList::clear() {
  opaque.clear();
  transparent.clear();
  instances.clear();
  visible = 0;
  culled = 0;
}

void DrawQueue::clear() {
  items_.clear();
  prepared_.clear();
}

void DrawQueue::reserve(std::size_t items) { items_.reserve(items); }

void DrawQueue::add(std::uint32_t mesh, std::uint32_t material, const Mat4& world) {
  VL_CHECK(mesh < kMaxSlots && material < kMaxSlots, "draw item's mesh or material slot is out of the queue's range");
  VL_CHECK(items_.size() < kMaxItems, "too many draw items in one frame");
  items_.push_back({world, mesh, material});
}

void DrawQueue::prepare(std::span<const Bounds> meshBounds, std::span<const MaterialKind> materialKinds) {
  prepared_.resize(items_.size());
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const Item& item = items_[i];
    VL_CHECK(item.mesh < meshBounds.size() && item.material < materialKinds.size(),
             "draw item names a mesh or material the queue was not told about");
    const Mat4& m = item.world;
    prepared_[i] = {transformBounds(meshBounds[item.mesh], m),
                    materialKinds[item.material] == MaterialKind::Transparent, glm::determinant(glm::mat3(m)) < 0.f};
  }
}

void DrawQueue::build(const Frustum& volume, Vec3 eye, PassKind pass, BatchList& out) {
  VL_CHECK(prepared_.size() == items_.size(), "DrawQueue::prepare must run after the last add and before build");
  out.clear();
  opaqueKeys_.clear();
  transparentKeys_.clear();

  // One 64-bit key per item, sorted as plain numbers: what groups items in
  // the high bits, the item's index in the low 23, so equal groups keep
  // submission order and no comparison needs a second field.
  constexpr std::uint64_t kItemBits = 23;
  for (std::uint32_t i = 0; i < std::uint32_t(items_.size()); ++i) {
    const Prepared& p = prepared_[i];
    if (pass == PassKind::Shadow && p.transparent) continue;
    if (!volume.intersects(p.box)) {
      ++out.culled;
      continue;
    }
    ++out.visible;
    const Item& item = items_[i];
    const std::uint64_t mirrored = p.mirrored ? 1u : 0u;
    if (p.transparent) {
      Vec3 d = p.box.center() - eye;
      // Squared distances are non-negative floats, whose bits sort like the
      // values; inverting them puts the farthest first.
      std::uint64_t far = ~std::bit_cast<std::uint32_t>(glm::dot(d, d));
      transparentKeys_.push_back(far << kItemBits | i);
    } else if (pass == PassKind::Shadow) {
      // Depth needs no material: every item of a mesh goes in one call.
      opaqueKeys_.push_back((std::uint64_t(item.mesh) << 1 | mirrored) << kItemBits | i);
    } else {
      opaqueKeys_.push_back(
          (std::uint64_t(item.material) << 21 | std::uint64_t(item.mesh) << 1 | mirrored) << kItemBits | i);
    }
  }
  std::sort(opaqueKeys_.begin(), opaqueKeys_.end());
  std::sort(transparentKeys_.begin(), transparentKeys_.end());

  out.instances.reserve(opaqueKeys_.size() + transparentKeys_.size());
  auto group = [&](const std::vector<std::uint64_t>& keys, std::vector<DrawBatch>& batches) {
    for (std::uint64_t key : keys) {
      const auto index = std::uint32_t(key & ((1u << kItemBits) - 1));
      const Item& item = items_[index];
      bool mirrored = prepared_[index].mirrored;
      std::uint32_t material = pass == PassKind::Shadow ? 0u : item.material;
      // Runs of the same mesh, material and mirroring share a call; for
      // transparent items only neighbours in distance order may join.
      if (batches.empty() || batches.back().mesh != item.mesh || batches.back().material != material ||
          batches.back().mirrored != mirrored) {
        batches.push_back({item.mesh, material, std::uint32_t(out.instances.size()), 0, mirrored});
      }
      ++batches.back().instanceCount;
      out.instances.push_back(item.world);
    }
  };
  group(opaqueKeys_, out.opaque);
  group(transparentKeys_, out.transparent);
}

}  // namespace vl
