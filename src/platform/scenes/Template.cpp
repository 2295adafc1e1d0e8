/*
 * Loads template files as assets and copies their objects into scenes. The loader registered here
 * parses a file into a Template, or returns null with the error text filled in. Each instantiate
 * call then builds from that kept description, so repeated copies need no new parse.
 */
#include "Template.hpp"

#include "SceneParsing.hpp"
#include "platform/core/check.hpp"
#include "platform/core/log.hpp"

namespace vl {

Template::Template(std::shared_ptr<const SceneDescription> description) : description_(std::move(description)) {
  // name() reads the first node unchecked, so an empty description has to be caught here.
  VL_CHECK(description_ && !description_->nodes.empty(), "a template needs a root object");
}

void registerTemplateKind(Assets& assets) {
  assets.registerKind(
      Template::kAssetKind,
      [](const std::filesystem::path& file, Assets& owner, std::string& error) -> std::shared_ptr<void> {
        const std::string relative = file.lexically_relative(owner.root()).generic_string();
        SceneParse parsed = scene_detail::parseFile(owner, relative, scene_detail::FileKind::Template);
        if (parsed) return std::make_shared<Template>(std::move(parsed.scene));
        // One line per error; the scene that places the template lists them.
        error.clear();
        for (const std::string& line : parsed.errors) error += (error.empty() ? "" : "\n") + line;
        return nullptr;
      });
}

Object* instantiate(Scene& scene, const Template& templ, Vec3 position, Quat rotation, Object* parent) {
  // A spawner copies its template again and again; its value problems are told once.
  if (templ.firstCopy())
    for (const std::string& p : templ.description().problems) scene.log().error(p);
  scene.beginBuild();
  std::vector<Object*> roots = scene_detail::buildNodes(templ.description(), scene, parent);
  Object* root = roots.front();
  // Placement comes before endBuild, so whatever that call does with the new objects finds the
  // root at its final place.
  root->setPosition(position);
  root->setRotation(rotation);
  scene.endBuild(roots);
  return root;
}

}  // namespace vl
