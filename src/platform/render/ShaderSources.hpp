#pragma once
// The shader files of assets/shaders, embedded when the engine is built.

namespace vl {

/// The text of the shader file of that name ("lit.frag"), or null.
const char* shaderSource(const char* name);

}  // namespace vl
