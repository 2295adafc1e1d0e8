#pragma once
// A static box that is walkable geometry for the scene's navigation mesh:
// its top is floor where an agent fits, its sides are walls. It collides with
// nothing; it only shapes where agents walk.

#include "platform/core/Component.hpp"
#include "platform/core/Registry.hpp"
#include "platform/navigation/NavGeometrySource.hpp"

namespace vl {

/// A box of walkable geometry, placed, turned and scaled with its object.
class NavMeshSurfaceBox : public Component, public NavGeometrySource {
 public:
  /// Centre of the box in the object's own frame, in metres. Default (0, 0, 0).
  Vec3 center{0.f};
  /// Full size of the box in the object's own frame, in metres, each > 0. Default (1, 1, 1).
  Vec3 size{1.f};

  void appendNavGeometry(NavMesh& mesh) const override;

  static void reflect(TypeBuilder<NavMeshSurfaceBox>& t);
};

}  // namespace vl
