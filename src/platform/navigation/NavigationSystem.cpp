/*
 * Makes a scene's navigation mesh on the first call of mesh() and answers later calls from the
 * stored result, success or not. The scene's live geometry is gathered first, then loadBaked()
 * tries the baked file, and build() runs only when no baked mesh was taken. Settings therefore
 * have to arrive before that first call.
 */
#include "platform/navigation/NavigationSystem.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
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

std::string NavigationSystem::bakedPath(const std::string& sceneName) { return "navmesh/" + sceneName + ".navmesh"; }

std::string NavigationSystem::bakeCommand(const std::string& sceneName) {
  // A name with a blank or one of these shell characters is put in single quotes, so the logged
  // command can be pasted. A quote inside closes the string, adds an escaped quote and opens it
  // again: it's becomes 'it'\''s'.
  if (sceneName.find_first_of(" ()'\"\\$&;|<>*?`") == std::string::npos) return "vaultline --bake-nav " + sceneName;
  std::string quoted = "'";
  for (char c : sceneName) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return "vaultline --bake-nav " + quoted + "'";
}

const NavMesh* NavigationSystem::mesh() {
  if (tried_) return mesh_ && mesh_->isBuilt() ? mesh_.get() : nullptr;
  // Set before any work, so a failed attempt counts too: later calls return null without building
  // or logging again.
  tried_ = true;
  mesh_ = std::make_unique<NavMesh>(def_);
  // Gathered before the baked file is tried, because build() needs the geometry as soon as that
  // file is turned down.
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
  if (useBaked_ && !scene().source().empty() && loadBaked()) return mesh_.get();
  if (mesh_->build(&scene().log())) return mesh_.get();
  scene().log().error(scene().linePrefix() + "navigation: scene \"" + scene().name() + "\" has no navigation mesh (" +
                      std::to_string(sources_) + " geometry sources); its agents stay where they are");
  return nullptr;
}

bool NavigationSystem::loadBaked() {
  Assets& assets = scene().assets();
  std::string error;
  const auto file = assets.resolve(bakedPath(scene().name()), error);
  std::string bytes;
  bool found = false;
  if (file) {
    std::ifstream in(*file, std::ios::binary);
    if (in) {
      found = true;
      // Past the largest mesh a tile holds, the header alone shows the file is wrong.
      std::error_code sizeError;
      const std::uintmax_t size = std::filesystem::file_size(*file, sizeError);
      // When file_size fails it returns the largest uintmax_t, which the clamp would turn into a
      // full-size buffer; 0 is used instead. The resize after the read keeps only the bytes that
      // really arrived.
      bytes.resize(std::size_t(std::min<std::uintmax_t>(sizeError ? 0 : size, std::uintmax_t(kMaxBakedNavMesh))));
      in.read(bytes.data(), std::streamsize(bytes.size()));
      bytes.resize(std::size_t(in.gcount()));
    }
  }
  const std::string name = file ? assets.displayName(*file) : bakedPath(scene().name());
  NavBakeRead read;
  if (found) read = mesh_->loadBaked(bytes);
  if (read) {
    baked_ = Baked::Used;
    return true;
  }
  // A file that does not resolve and one that cannot be opened both count as missing; an empty
  // file that opens still goes through the mesh's own check.
  if (!found) {
    baked_ = Baked::Missing;
    bakedNote_ = name + " is missing";
  } else {
    const bool stale = read.result == NavBakeRead::Result::Stale;
    baked_ = stale ? Baked::Stale : Baked::Damaged;
    bakedNote_ = name + (stale ? " is out of date (" : " is damaged (") + read.why + ")";
  }
  const std::string line = "navigation: scene \"" + scene().name() + "\": its baked mesh " + bakedNote_ +
                           "; building the mesh instead (bake it with " + bakeCommand(scene().name()) + ")";
  // Only a damaged file is an error; a missing or stale one is expected while a level is being
  // changed.
  if (baked_ == Baked::Damaged)
    scene().log().error(line);
  else
    scene().log().info(line);
  return false;
}

}  // namespace vl
