#pragma once
// The scene's navigation mesh, built once, when an agent first needs it,
// from every NavGeometrySource component that is enabled on a shown object at
// that moment. Geometry that appears later is not in it.

#include <memory>

#include "platform/core/Scene.hpp"
#include "platform/navigation/NavMesh.hpp"

namespace vl {

/// Builds and keeps the one NavMesh of a scene for its NavMeshAgents.
class NavigationSystem : public SceneSystem {
 public:
  explicit NavigationSystem(Scene& scene);
  ~NavigationSystem() override;

  /// How the mesh is built and for what size of agent; only before it is built.
  void setBuildSettings(const NavMeshBuildDef& def);
  const NavMeshBuildDef& buildSettings() const { return def_; }

  /// The scene's mesh, built on the first call. Null when it could not be
  /// built (the log says why, once); it is not tried again.
  const NavMesh* mesh();
  /// True once the build has been tried, whether or not it worked.
  bool buildTried() const { return tried_; }
  /// Number of geometry sources that the build asked.
  int sourceCount() const { return sources_; }

 private:
  NavMeshBuildDef def_;
  std::unique_ptr<NavMesh> mesh_;
  bool tried_ = false;
  int sources_ = 0;
};

}  // namespace vl
