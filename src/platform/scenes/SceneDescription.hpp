#pragma once
// A parsed scene or template file: plain data, checked against the component
// registry, with its assets loaded and its references resolved to indices.
// Making one touches no Scene, Object or Component and creates no Entity, so
// it can be made on a worker thread; building it into a scene is main-thread
// work (see SceneFile.hpp). The file format is described in docs/scene-format.md.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Registry.hpp"
#include "platform/core/Value.hpp"
#include "platform/core/math.hpp"

namespace vl {

/// Deepest tree of objects a scene or template may build, counting the
/// objects brought in by templates.
inline constexpr int kMaxObjectDepth = 32;

/// A reference inside a field value, resolved to a node of the same description.
struct SceneRef {
  /// Index into the field's list value, or -1 when the whole value is the reference.
  int item = -1;
  /// Index of the referenced node.
  int node = -1;
  /// Index into that node's components for a component reference; -1 for an object reference.
  int component = -1;
  /// In a call binding: 0 for its target, 1 for its object argument.
  int slot = 0;
};

/// One field value that the file sets.
struct SceneField {
  /// The registered field (never read-only).
  const FieldInfo* field = nullptr;
  /// The value; object and component references in it are placeholders filled from refs.
  Value value;
  /// The references the value holds.
  std::vector<SceneRef> refs;
};

/// One component of a node.
struct SceneComponent {
  /// The registered component type.
  const TypeInfo* type = nullptr;
  /// Whether the component starts enabled.
  bool enabled = true;
  /// The fields the file sets, in file order; the others keep their defaults.
  std::vector<SceneField> fields;
};

/// One object of the tree.
struct SceneNode {
  /// Object name.
  std::string name;
  /// Object tag.
  std::string tag = "Untagged";
  /// The object's own active flag.
  bool active = true;
  /// Local position.
  Vec3 position{0.f};
  /// Local rotation.
  Quat rotation = identityQuat();
  /// Local scale.
  Vec3 scale{1.f};
  /// Index of the parent node; -1 for a root. Always lower than this node's index.
  int parent = -1;
  /// Components in the order they are added.
  std::vector<SceneComponent> components;
};

/// The whole parsed file. Nodes are in depth-first order, parents before children.
struct SceneDescription {
  /// The file as error messages name it ("assets/scenes/lvl001.json").
  std::string source;
  /// Every object, templates expanded.
  std::vector<SceneNode> nodes;
  /// Levels of objects in the deepest branch (a lone root is 1).
  int depth = 0;
  /// Field values outside their range, each already replaced by the nearest
  /// valid value or with its component left off (and that field at its
  /// default): one line each, naming the file, object, component, field, the
  /// value and the range. They do not stop the file from loading: building
  /// logs them and validateAll lists them. A placed template's lines are
  /// among them.
  std::vector<std::string> problems;
};

/// The result of parsing a scene file.
struct SceneParse {
  /// The description; null when the file has errors.
  std::shared_ptr<const SceneDescription> scene;
  /// Every error of the file (and of the templates it uses), one line each.
  std::vector<std::string> errors;

  explicit operator bool() const { return scene != nullptr; }
};

}  // namespace vl
