#pragma once
// Baked navigation meshes: `vaultline --bake-nav SCENE` writes a level's mesh
// to assets/navmesh/<scene>.navmesh, and --validate warns about a level with
// agents whose baked mesh is missing, out of date or damaged. Both make the
// mesh the way the game does: the scene loaded, its first frame run, then the
// mesh its first agent would get.

#include <string>
#include <vector>

#include "platform/navigation/NavigationSystem.hpp"

namespace vl {

class Engine;
struct SceneDescription;

/// Loads the scene of the list, runs its first frame as the headless game
/// does and makes its navigation mesh (from the baked file when useBaked and it
/// fits). Null when the scene does not load; the engine's scene is the scene.
NavigationSystem* firstNavMesh(Engine& engine, const std::string& scene, bool useBaked);

/// Whether any object of the scene has a NavMeshAgent.
bool hasNavAgents(const SceneDescription& scene);

/// The scenes of the list with agents, in list order.
std::vector<std::string> scenesWithNavAgents(Engine& engine);

/// Bakes each scene's mesh into the asset folder; a file already holding the
/// same bytes is left alone. Prints a line per scene; the exit code.
int bakeNavMeshes(Engine& engine, const std::vector<std::string>& scenes);

/// For a scene with agents whose baked mesh is missing, out of date or
/// damaged: a warning line naming the file and the command that bakes it
/// again. Empty otherwise. The scene is loaded and its first frame run.
std::string navBakeWarning(Engine& engine, const std::string& sceneName, const SceneDescription& scene);

}  // namespace vl
