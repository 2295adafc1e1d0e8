#pragma once
// One error line about a component's scene data, in the form the scene
// checks use: "/Path/To/Object Type.field: what is wrong".

#include <string_view>

namespace vl {

class Component;

/// Logs the error line for the component's field.
void logSceneDataError(const Component& c, std::string_view field, std::string_view problem);

}  // namespace vl
