#pragma once
// Walkable geometry for a scene's navigation mesh. A component that provides
// some implements this interface; the scene's NavigationSystem asks every
// enabled one on a shown object, once, when it builds the mesh.

#include "platform/navigation/NavMesh.hpp"

namespace vl {

/// A component that adds static geometry to its scene's navigation mesh.
class NavGeometrySource {
 public:
  virtual ~NavGeometrySource() = default;
  /// Adds this component's geometry to mesh, in world space; adds nothing
  /// when the component is not walkable geometry (a collider not marked so).
  virtual void appendNavGeometry(NavMesh& mesh) const = 0;
};

}  // namespace vl
