/*
 * Settles what a renderer draws when it wakes, by combining the scene fields into a material
 * instance and a shape, and lets game code alter that instance afterwards. Setters write to
 * instance_ and finish in changed(). The RenderSystem lists the component while it is enabled and
 * is told to release it on destruction.
 */
#include "platform/render/MeshRenderer.hpp"

#include <array>
#include <utility>

#include "platform/core/Scene.hpp"
#include "platform/core/log.hpp"
#include "platform/render/RenderSystem.hpp"

namespace vl {

namespace {

constexpr std::array<std::pair<const char*, BuiltinMesh>, 5> kShapes{{{"box", BuiltinMesh::Box},
                                                                      {"plane", BuiltinMesh::Plane},
                                                                      {"sphere", BuiltinMesh::Sphere},
                                                                      {"capsule", BuiltinMesh::Capsule},
                                                                      {"cylinder", BuiltinMesh::Cylinder}}};

}  // namespace

void MeshRenderer::awake() {
  // A copy of the definition, so later setters leave the shared asset as it was.
  instance_ = material ? material->def : MaterialDef{};
  // Channel by channel, opacity included: a material at 0.5 tinted by 0.5 starts at 0.25.
  instance_.color *= Vec4(color.r, color.g, color.b, color.a);
  builtin_ = BuiltinMesh::Box;
  bool known = false;
  for (const auto& [name, kind] : kShapes) {
    if (shape == name) {
      builtin_ = kind;
      known = true;
    }
  }
  // With a mesh set the shape is not drawn, so a bad name goes unreported; builtin_ is still the
  // box chosen above.
  if (!known && !mesh)
    logSceneProblem(*this, "shape",
                    "\"" + shape + "\" is not a built-in shape (box, plane, sphere, capsule, cylinder); drawing a box");
}

void MeshRenderer::onEnable() { scene().system<RenderSystem>().add(*this); }

void MeshRenderer::onDisable() {
  if (RenderSystem* s = scene().findSystem<RenderSystem>()) s->remove(*this);
}

void MeshRenderer::onDestroy() {
  if (RenderSystem* s = scene().findSystem<RenderSystem>()) s->release(*this);
}

// Any new setter must end here too, or revision_ would not show that instance_ differs.
void MeshRenderer::changed() {
  ownMaterial_ = true;
  ++revision_;
}

// Replaces the colour outright; the product of material and scene colour made in awake is lost.
void MeshRenderer::setColor(Color c) {
  instance_.color = {c.r, c.g, c.b, c.a};
  changed();
}

Color MeshRenderer::getColor() const {
  return {instance_.color.x, instance_.color.y, instance_.color.z, instance_.color.w};
}

void MeshRenderer::setMainTextureOffset(Vec2 offset) {
  instance_.mainTextureOffset = offset;
  changed();
}

void MeshRenderer::setMainTextureScale(Vec2 scale) {
  instance_.mainTextureScale = scale;
  changed();
}

void MeshRenderer::setEmissive(Vec3 emissive) {
  instance_.emissive = emissive;
  changed();
}

void MeshRenderer::reflect(TypeBuilder<MeshRenderer>& t) {
  t.field("shape", &MeshRenderer::shape)
      .field("mesh", &MeshRenderer::mesh)
      .field("material", &MeshRenderer::material)
      .field("color", &MeshRenderer::color)
      .property("instanceColor", &MeshRenderer::getColor)
      .property("mainTextureOffset", &MeshRenderer::mainTextureOffset);
}

}  // namespace vl
