/*
 * Makes a scene's navigation mesh by loading the scene and running one headless frame, then either
 * writes the mesh to its file or reports why the baked one was not used. Baking and warning share
 * firstNavMesh and differ in its flag: bakeNavMeshes builds without the baked file, while
 * navBakeWarning asks for it and reads the outcome. Each call replaces the engine's current scene.
 */
#include "NavBake.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "FrameLoop.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/scenes/SceneFile.hpp"
#include "platform/scenes/SceneList.hpp"

namespace vl {

namespace fs = std::filesystem;

NavigationSystem* firstNavMesh(Engine& engine, const std::string& scene, bool useBaked) {
  if (!engine.scenes().loadNow(scene)) return nullptr;
  // Set before the frame runs, so a mesh first asked for during that frame already follows the
  // flag.
  engine.scene()->system<NavigationSystem>().setUseBaked(useBaked);
  Options first;
  first.headless = true;
  first.frames = 1;
  first.dt = 0.02;
  runHeadless(first, engine, nullptr);
  // Fetched again because the frame may have changed scene; a mesh from another scene must not
  // pass for this one's.
  Scene* now = engine.scene();
  if (!now || now->name() != scene) return nullptr;
  auto& nav = now->system<NavigationSystem>();
  nav.mesh();
  return &nav;
}

bool hasNavAgents(const SceneDescription& scene) {
  for (const SceneNode& node : scene.nodes)
    for (const SceneComponent& c : node.components)
      if (c.type && c.type->name == "NavMeshAgent") return true;
  return false;
}

// A list that does not load gives no names, and a scene that does not parse is left out.
std::vector<std::string> scenesWithNavAgents(Engine& engine) {
  std::vector<std::string> names;
  if (SceneListLoad list = SceneList::load(engine.assets()))
    for (const SceneListEntry& entry : list.list.entries())
      if (SceneParse parsed = parseSceneFile(engine.assets(), entry.file); parsed && hasNavAgents(*parsed.scene))
        names.push_back(entry.name);
  return names;
}

int bakeNavMeshes(Engine& engine, const std::vector<std::string>& scenes) {
  // A failed scene is counted and the rest are still baked; one failure is enough for exit code 1.
  int failed = 0;
  for (const std::string& name : scenes) {
    const fs::path file = engine.assets().root() / NavigationSystem::bakedPath(name);
    NavigationSystem* nav = firstNavMesh(engine, name, false);
    const NavMesh* mesh = nav ? nav->mesh() : nullptr;
    if (!mesh) {
      std::fprintf(stderr, "vaultline: --bake-nav %s: %s (see the lines above)\n", name.c_str(),
                   nav ? "the scene has no navigation mesh" : "the scene does not load");
      ++failed;
      continue;
    }
    const std::string bytes = mesh->bakedFile();
    // Stays empty when there is no file yet, so the comparison below differs and the mesh is
    // written.
    std::string before;
    if (std::ifstream in{file, std::ios::binary})
      before.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const std::string shown = engine.assets().displayName(file);
    if (before == bytes) {
      std::printf("%s: up to date (%d polygons)\n", shown.c_str(), mesh->polygonCount());
      continue;
    }
    // The error is not looked at here: without the folder the file cannot open, and the test of
    // the stream below reports it.
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // Closed before the test because buffered bytes may only reach the disk now, and a failure
    // then shows in the stream's state.
    out.close();
    if (!out) {
      std::fprintf(stderr, "vaultline: --bake-nav %s: cannot write %s\n", name.c_str(), file.string().c_str());
      ++failed;
      continue;
    }
    std::printf("%s: baked (%d polygons, %zu bytes)\n", shown.c_str(), mesh->polygonCount(), bytes.size());
  }
  return failed ? 1 : 0;
}

std::string navBakeWarning(Engine& engine, const std::string& sceneName, const SceneDescription& scene) {
  if (!hasNavAgents(scene)) return {};
  NavigationSystem* nav = firstNavMesh(engine, sceneName, true);
  // Silent when the scene did not load, when the baked mesh was used, and when there is no note to
  // pass on.
  if (!nav || nav->baked() == NavigationSystem::Baked::Used || nav->bakedNote().empty()) return {};
  return scene.source + ": warning: its baked navigation mesh " + nav->bakedNote() + "; bake it with " +
         NavigationSystem::bakeCommand(sceneName) + " (python3 tools/make-levels.py bakes every scene)";
}

}  // namespace vl
