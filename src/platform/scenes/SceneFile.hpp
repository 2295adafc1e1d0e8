#pragma once
// Loading scene files in two phases: parse (any thread) and build (main thread).
//
//   SceneParse p = parseSceneFile(assets, "scenes/lvl001.json");   // worker
//   if (p) std::vector<Object*> roots = buildScene(*p.scene, scene); // main
//
// Error lines name the file as "<asset folder name>/<path as given>", e.g.
// "assets/scenes/lvl001.json: /Lava LavaMoveUp.speedMove: expected a number, got \"fast\"".

#include <string>
#include <vector>

#include "SceneDescription.hpp"
#include "platform/core/Asset.hpp"
#include "platform/core/Scene.hpp"

namespace vl {

/// Parses and checks a scene file (path relative to the asset root) and loads
/// the assets and templates it names. Safe on a worker thread as long as the
/// component types and asset kinds were registered beforehand; registers the
/// "template" asset kind when it is missing.
SceneParse parseSceneFile(Assets& assets, const std::string& relative);

/// Builds a parsed scene into a scene, at its root, inside beginBuild/endBuild
/// so that creation and enabling happen after every field is set. Main thread.
std::vector<Object*> buildScene(const SceneDescription& description, Scene& scene);

/// The result of loadSceneInto.
struct SceneLoad {
  /// The root objects built; empty when the file has errors.
  std::vector<Object*> roots;
  /// Every error of the file; nothing was built when there are any.
  std::vector<std::string> errors;

  explicit operator bool() const { return errors.empty(); }
};

/// Parses and builds in one go, with the scene's own assets. Main thread.
SceneLoad loadSceneInto(Scene& scene, const std::string& relative);

}  // namespace vl
