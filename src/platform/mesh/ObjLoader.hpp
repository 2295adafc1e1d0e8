#pragma once
// Wavefront OBJ models: positions, texture coordinates, normals and polygon
// faces (fanned into triangles). Groups, objects, smoothing groups and
// material libraries are read past; a model is one mesh with one material.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/mesh/MeshData.hpp"

namespace vl {

/// How to read an OBJ file.
struct ObjOptions {
  /// Modelling tools write right-handed files; our world is left-handed, so X
  /// is negated (and the winding turned) to keep models unmirrored.
  bool mirrorX = true;
  /// Multiplies every position (e.g. 0.01 for a model made in centimetres).
  float scale = 1.f;
};

/// Parses OBJ text. `name` is used in messages. Returns nothing and a message
/// naming the line when the text is not a model we can draw. Faces without
/// normals get their own flat normal.
std::optional<MeshData> parseObj(std::string_view text, const std::string& name, std::string* error,
                                 const ObjOptions& options = {});
/// Reads and parses an OBJ file.
std::optional<MeshData> loadObj(const std::filesystem::path& file, std::string* error, const ObjOptions& options = {});

}  // namespace vl
