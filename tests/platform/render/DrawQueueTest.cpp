#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/CameraMath.hpp"
#include "platform/render/DrawQueue.hpp"

namespace vl {
namespace {

Mat4 at(Vec3 p, Vec3 scale = Vec3(1.f)) { return glm::scale(glm::translate(Mat4(1.f), p), scale); }

class DrawQueueTest : public ::testing::Test {
 protected:
  // Three unit-box meshes; materials 0 and 1 solid, 2 transparent.
  std::vector<Bounds> meshes{3, Bounds{Vec3(-0.5f), Vec3(0.5f)}};
  std::vector<MaterialKind> materials{MaterialKind::Opaque, MaterialKind::Opaque, MaterialKind::Transparent};
  CameraDef camera{};  // at the origin looking along +Z
  DrawQueue queue;
  BatchList out;

  void build(PassKind pass = PassKind::View) {
    queue.prepare(meshes, materials);
    Mat4 vp = projectionMatrix(camera, 1.f) * viewMatrix(camera);
    queue.build(Frustum::fromMatrix(vp), camera.position, pass, out);
  }
};

TEST_F(DrawQueueTest, CullsWhatTheCameraCannotSee) {
  struct Case {
    Vec3 position;
    bool visible;
  } cases[] = {
      {{0, 0, 10}, true},    {{0, 0, -10}, false}, {{1000, 0, 10}, false},
      {{0, 0, 2000}, false}, {{0, 0, 0.2f}, true},  // straddles the near plane
      {{6.2f, 0, 10}, true},                        // a box poking in at the side (60° view, half-width 5.77)
      {{0, -7, 10}, false},
  };
  for (const Case& c : cases) {
    queue.clear();
    queue.add(0, 0, at(c.position));
    build();
    EXPECT_EQ(out.visible, c.visible ? 1u : 0u) << c.position.x << "," << c.position.y << "," << c.position.z;
    EXPECT_EQ(out.culled, c.visible ? 0u : 1u);
  }
}

TEST_F(DrawQueueTest, OneBatchForManyOfTheSame) {
  for (int i = 0; i < 500; ++i) queue.add(1, 0, at({float(i % 20) - 10.f, float(i / 20) * 0.2f - 2.f, 30.f}));
  build();
  ASSERT_EQ(out.opaque.size(), 1u);
  EXPECT_EQ(out.opaque[0].instanceCount, 500u);
  EXPECT_EQ(out.instances.size(), 500u);
}

TEST_F(DrawQueueTest, GroupsByMaterialThenMeshWithContiguousInstances) {
  // Interleaved: three meshes by two solid materials.
  for (int i = 0; i < 60; ++i)
    queue.add(std::uint32_t(i % 3), std::uint32_t(i % 2), at({float(i % 7), 0.f, 10.f + float(i)}));
  build();
  ASSERT_EQ(out.opaque.size(), 6u);
  std::uint32_t next = 0;
  for (std::size_t b = 0; b < out.opaque.size(); ++b) {
    const DrawBatch& batch = out.opaque[b];
    EXPECT_EQ(batch.material, b / 3);
    EXPECT_EQ(batch.mesh, b % 3);
    EXPECT_EQ(batch.instanceCount, 10u);
    EXPECT_EQ(batch.firstInstance, next);
    next += batch.instanceCount;
    // Every instance in the batch really is an item of that mesh and material.
    for (std::uint32_t k = batch.firstInstance; k < batch.firstInstance + batch.instanceCount; ++k) {
      int i = int(out.instances[k][3][2] - 10.f + 0.5f);
      EXPECT_EQ(std::uint32_t(i % 3), batch.mesh);
      EXPECT_EQ(std::uint32_t(i % 2), batch.material);
    }
  }
}

TEST_F(DrawQueueTest, MirroredItemsGoInTheirOwnBatch) {
  queue.add(0, 0, at({0, 0, 10}));
  queue.add(0, 0, at({1, 0, 10}, {-1, 1, 1}));
  queue.add(0, 0, at({2, 0, 10}, {-1, -1, 1}));  // two flips make a turn, not a mirror
  build();
  ASSERT_EQ(out.opaque.size(), 2u);
  EXPECT_FALSE(out.opaque[0].mirrored);
  EXPECT_EQ(out.opaque[0].instanceCount, 2u);
  EXPECT_TRUE(out.opaque[1].mirrored);
}

TEST_F(DrawQueueTest, TransparentItemsComeFarthestFirstAndMergeOnlyNeighbours) {
  queue.add(0, 2, at({0, 0, 10}));
  queue.add(0, 2, at({0, 0, 30}));
  queue.add(1, 2, at({0, 0, 20}));
  queue.add(0, 2, at({0, 0, 40}));
  queue.add(0, 0, at({0, 0, 5}));
  build();
  ASSERT_EQ(out.opaque.size(), 1u);
  ASSERT_EQ(out.transparent.size(), 3u);
  // 40 and 30 share a call; 20 is another mesh; 10 cannot join them past it.
  EXPECT_EQ(out.transparent[0].instanceCount, 2u);
  EXPECT_EQ(out.instances[out.transparent[0].firstInstance][3][2], 40.f);
  EXPECT_EQ(out.instances[out.transparent[0].firstInstance + 1][3][2], 30.f);
  EXPECT_EQ(out.transparent[1].mesh, 1u);
  EXPECT_EQ(out.instances[out.transparent[2].firstInstance][3][2], 10.f);
}

TEST_F(DrawQueueTest, ShadowPassTakesSolidItemsByMeshAlone) {
  for (int i = 0; i < 12; ++i) queue.add(std::uint32_t(i % 2), std::uint32_t(i % 3), at({0, 0, 10.f + float(i)}));
  build(PassKind::Shadow);
  // Materials 0 and 1 are solid: 8 items over two meshes; the transparent 4 cast nothing.
  ASSERT_EQ(out.opaque.size(), 2u);
  EXPECT_TRUE(out.transparent.empty());
  EXPECT_EQ(out.opaque[0].instanceCount + out.opaque[1].instanceCount, 8u);
  EXPECT_EQ(out.visible, 8u);
}

}  // namespace
}  // namespace vl
