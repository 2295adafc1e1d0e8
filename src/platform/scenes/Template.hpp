#pragma once
// Templates: an object subtree in a file of its own (assets/templates/*.json),
// placed in scenes with overrides and copied at run time by spawners. Component
// fields of type Asset<Template> name one by path.

#include <atomic>
#include <memory>
#include <string>

#include "SceneDescription.hpp"
#include "platform/core/Asset.hpp"
#include "platform/core/Scene.hpp"

namespace vl {

/// A loaded template file: one root node and everything under it.
class Template {
 public:
  /// Asset kind of template files.
  static constexpr const char* kAssetKind = "template";

  explicit Template(std::shared_ptr<const SceneDescription> description);

  /// The parsed subtree; node 0 is the root.
  const SceneDescription& description() const { return *description_; }
  /// Name of the root object.
  const std::string& name() const { return description_->nodes.front().name; }
  /// True the first time it is asked: the copy that logs the file's problems.
  bool firstCopy() const { return !problemsTold_.exchange(true); }

 private:
  std::shared_ptr<const SceneDescription> description_;
  mutable std::atomic<bool> problemsTold_{false};
};

/// Registers the loader of the "template" asset kind. Call once at start-up on
/// the main thread, before any background load.
void registerTemplateKind(Assets& assets);

/// Builds a copy of the template under parent (or at the scene's root), its
/// root placed at a world position and rotation; the root keeps the template's
/// scale. Creation and enabling happen after every field is set. Main thread.
Object* instantiate(Scene& scene, const Template& templ, Vec3 position, Quat rotation, Object* parent = nullptr);

}  // namespace vl
