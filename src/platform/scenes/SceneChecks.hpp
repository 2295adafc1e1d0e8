#pragma once
// Checks of a parsed scene that its file's syntax cannot show: fields a
// component type marks as required (FieldInfo::required) that the scene
// leaves empty, and components that need another on their object
// (TypeInfo::needs). These do not stop a scene from loading (the component
// copes: it logs and idles); validateAll reports them.

#include <string>
#include <vector>

#include "SceneDescription.hpp"
#include "platform/core/Asset.hpp"

namespace vl {

/// One line per problem: "<file>: /Path Type.field: what would be right".
std::vector<std::string> checkSceneData(const SceneDescription& scene);

/// The component types' own checks of their values (TypeBuilder::check, for
/// rules that depend on other fields): the scene is built into a scene of its
/// own without waking anything, and each checked component gives one line
/// "<file>: /Path Type.field: …; Type.other: …". Main thread.
std::vector<std::string> checkComponentValues(const SceneDescription& scene, Assets& assets);

}  // namespace vl
