/*
 * Turns a parsed description into the objects of a Scene. buildScene brackets buildNodes with
 * beginBuild and endBuild, and loadSceneInto puts parsing in front, building nothing when the file
 * has errors. buildNodes makes two passes: the first creates the objects and components, the
 * second sets the fields and replaces the description's node and component indices with Ref
 * values.
 */
#include "SceneFile.hpp"

#include "SceneParsing.hpp"
#include "Template.hpp"
#include "platform/core/log.hpp"

namespace vl {

SceneParse parseSceneFile(Assets& assets, const std::string& relative) {
  // The parser loads placed templates as assets of this kind, so it has to be known before parsing
  // starts.
  if (!assets.hasKind(Template::kAssetKind)) registerTemplateKind(assets);
  return scene_detail::parseFile(assets, relative, scene_detail::FileKind::Scene);
}

std::vector<Object*> buildScene(const SceneDescription& description, Scene& scene) {
  for (const std::string& p : description.problems) scene.log().error(p);
  scene.setSource(description.source);
  scene.beginBuild();
  std::vector<Object*> roots = scene_detail::buildNodes(description, scene, nullptr);
  scene.endBuild(roots);
  return roots;
}

SceneLoad loadSceneInto(Scene& scene, const std::string& relative) {
  SceneParse parsed = parseSceneFile(scene.assets(), relative);
  if (!parsed) return SceneLoad{{}, std::move(parsed.errors)};
  return SceneLoad{buildScene(*parsed.scene, scene), {}};
}

namespace scene_detail {

// With a parent given, the description's roots are created under it; with null they have none. The
// function neither begins nor ends the build, so that is up to the caller.
std::vector<Object*> buildNodes(const SceneDescription& description, Scene& scene, Object* parent) {
  const std::vector<SceneNode>& nodes = description.nodes;
  std::vector<Object*> objects(nodes.size());
  // Component k of node i is components[firstComponent[i] + k]. Nodes with 2, 0 and 3 components
  // give the offsets 0, 2, 2 and a closing 5.
  std::vector<std::size_t> firstComponent(nodes.size() + 1);
  std::vector<Component*> components;
  std::vector<Object*> roots;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const SceneNode& n = nodes[i];
    // A parent's index is lower than its child's, so the parent has already been created.
    Object* o = scene.createObject(n.name, n.parent < 0 ? parent : objects[std::size_t(n.parent)]);
    objects[i] = o;
    o->setTag(n.tag);
    o->setLocalPosition(n.position);
    o->setLocalRotation(n.rotation);
    o->setLocalScale(n.scale);
    if (!n.active) o->setActive(false);
    firstComponent[i] = components.size();
    for (const SceneComponent& c : n.components) {
      Component* made = o->addComponent(*c.type);
      if (!c.enabled) made->setEnabled(false);
      components.push_back(made);
    }
    if (n.parent < 0) roots.push_back(o);
  }
  firstComponent[nodes.size()] = components.size();
  // Fields are set once every object exists, so that references can point anywhere.
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    for (std::size_t c = 0; c < nodes[i].components.size(); ++c) {
      Component& target = *components[firstComponent[i] + c];
      for (const SceneField& f : nodes[i].components[c].fields) {
        if (f.refs.empty()) {
          f.field->set(target, f.value);
          continue;
        }
        // The description is const, so references are filled into a copy of the value.
        Value v = f.value;
        for (const SceneRef& r : f.refs) {
          Value ref =
              r.component < 0
                  ? Value(Ref<Object>(objects[std::size_t(r.node)]))
                  : Value(Ref<Component>(components[firstComponent[std::size_t(r.node)] + std::size_t(r.component)]));
          // An item of 0 or more requires the value to be a ValueList; std::get throws otherwise.
          Value& slot = r.item < 0 ? v : std::get<ValueList>(v).items[std::size_t(r.item)];
          // A call binding can take two references, target and argument, so each one fills its own
          // part instead of replacing the whole slot.
          if (auto* call = std::get_if<CallBinding>(&slot)) {
            if (r.slot == 0)
              call->target = ref.as<Ref<Object>>();
            else
              call->argument = {std::move(ref)};
          } else {
            slot = std::move(ref);
          }
        }
        f.field->set(target, v);
      }
    }
  }
  return roots;
}

}  // namespace scene_detail

}  // namespace vl
