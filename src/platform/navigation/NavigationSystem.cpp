#include "platform/navigation/NavigationSystem.hpp"

#include <string>

#include "platform/core/Object.hpp"
#include "platform/core/check.hpp"
#include "platform/core/log.hpp"
#include "platform/navigation/NavGeometrySource.hpp"

namespace vl {

NavigationSystem::NavigationSystem(Scene& scene) : SceneSystem(scene) {}

NavigationSystem::~NavigationSystem() = default;

void NavigationSystem::setBuildSettings(const NavMeshBuildDef& def) {
  VL_CHECK(!tried_,
           "NavigationSystem::setBuildSettings: the mesh is already built; set the settings before the "
           "first agent asks for a path");
  def_ = def;
}

const NavMesh* NavigationSystem::mesh() {
  if (tried_) return mesh_ && mesh_->isBuilt() ? mesh_.get() : nullptr;
  tried_ = true;
  mesh_ = std::make_unique<NavMesh>(def_);
  for (Object* o : scene().allObjects()) {
    if (!o->activeInHierarchy() || o->isDestroyed()) continue;
    for (const auto& c : o->components()) {
      if (!c->enabled()) continue;
      if (const auto* source = dynamic_cast<const NavGeometrySource*>(c.get())) {
        source->appendNavGeometry(*mesh_);
        ++sources_;
      }
    }
  }
  if (mesh_->build(&scene().log())) return mesh_.get();
  scene().log().error(scene().linePrefix() + "navigation: scene \"" + scene().name() + "\" has no navigation mesh (" +
                      std::to_string(sources_) + " geometry sources); its agents stay where they are");
  return nullptr;
}

}  // namespace vl
