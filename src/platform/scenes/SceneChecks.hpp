#pragma once
// Checks of a parsed scene that its file's syntax cannot show: fields a
// component type marks as required (FieldInfo::required) that the scene
// leaves empty, and components that need another on their object
// (TypeInfo::needs). These do not stop a scene from loading (the component
// copes: it logs and idles); validateAll reports them.

#include <string>
#include <vector>

#include "SceneDescription.hpp"

namespace vl {

/// One line per problem: "<file>: /Path Type.field: what would be right".
std::vector<std::string> checkSceneData(const SceneDescription& scene);

}  // namespace vl
