#pragma once
// The scene's navigation mesh, made once, when an agent first needs it,
// from every NavGeometrySource component that is enabled on a shown object at
// that moment. Geometry that appears later is not in it. A level ships its
// mesh baked (assets/navmesh/<scene>.navmesh), so it is read, not built.

#include <memory>
#include <string>

#include "platform/core/Scene.hpp"
#include "platform/navigation/NavMesh.hpp"

namespace vl {

/// Builds and keeps the one NavMesh of a scene for its NavMeshAgents.
class NavigationSystem : public SceneSystem {
 public:
  /// What became of the scene's baked mesh when its mesh was made.
  enum class Baked {
    NotLooked,  ///< not made yet, the scene has no file, or baking is off
    Used,       ///< the mesh came from the baked file
    Missing,    ///< there is no baked file; the mesh was built
    Stale,      ///< the file was baked from other geometry or settings; built
    Damaged,    ///< the file is not a sound baked mesh; built
  };

  explicit NavigationSystem(Scene& scene);
  ~NavigationSystem() override;

  /// How the mesh is built and for what size of agent; only before it is built.
  void setBuildSettings(const NavMeshBuildDef& def);
  const NavMeshBuildDef& buildSettings() const { return def_; }
  /// Off: the mesh is built even when a baked one fits (the bake itself).
  void setUseBaked(bool use) { useBaked_ = use; }

  /// The scene's mesh, made on the first call: taken from the baked file when
  /// that was baked from the same geometry and settings, built otherwise. Null
  /// when it could not be built (the log says why, once); it is not tried again.
  const NavMesh* mesh();
  /// True once the build has been tried, whether or not it worked.
  bool buildTried() const { return tried_; }
  /// Number of geometry sources that the build asked.
  int sourceCount() const { return sources_; }
  Baked baked() const { return baked_; }
  /// Why the baked file was not used: "assets/navmesh/X.navmesh is out of
  /// date (…)"; empty when it was used or not looked at.
  const std::string& bakedNote() const { return bakedNote_; }

  /// Where a scene's baked mesh lives, under the asset root.
  static std::string bakedPath(const std::string& sceneName);
  /// The command that bakes a scene's mesh again.
  static std::string bakeCommand(const std::string& sceneName);

 private:
  /// Takes the mesh from the scene's baked file when it fits; notes why not.
  bool loadBaked();

  NavMeshBuildDef def_;
  std::unique_ptr<NavMesh> mesh_;
  bool tried_ = false;
  bool useBaked_ = true;
  int sources_ = 0;
  Baked baked_ = Baked::NotLooked;
  std::string bakedNote_;
};

}  // namespace vl
