/*
 * Looks for faults in a scene that has parsed without errors. checkSceneData works on the plain
 * description alone, comparing the tags, companion types and required fields that each component
 * type asks for with what the nodes hold. checkComponentValues goes further and builds the
 * description into a throwaway Scene through scene_detail::buildNodes, because the types' own
 * checks run on real components. Both return finished message lines and leave the description
 * unchanged.
 */
#include "SceneChecks.hpp"

#include <algorithm>
#include <unordered_set>

#include "SceneParsing.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/log.hpp"

namespace vl {

namespace {

// Climbs the parent chain and puts each name in front, so a node Lamp under the root Room gives
// "/Room/Lamp". The climb ends at the root, whose parent is -1.
std::string pathOf(const SceneDescription& d, int node) {
  std::string path;
  for (int n = node; n >= 0; n = d.nodes[std::size_t(n)].parent) path = "/" + d.nodes[std::size_t(n)].name + path;
  return path;
}

// An item of -1 asks for a reference that is the whole value; 0 or more asks for one inside that
// list item.
bool refers(const SceneField& f, int item) {
  return std::any_of(f.refs.begin(), f.refs.end(), [item](const SceneRef& r) { return r.item == item; });
}

// What is missing from a required field, or empty when it is sound.
std::string missing(const FieldInfo& info, const SceneField* f) {
  const std::string required = requiredHint(info);
  if (!f) return required;
  switch (info.kind) {
    case ValueKind::Object:
    // Until the scene is built the value holds just a placeholder, so the refs list is what tells
    // whether a reference was set.
    case ValueKind::Component: return refers(*f, -1) ? "" : required;
    case ValueKind::Asset: return f->value.is<AssetValue>() && f->value.as<AssetValue>().ptr ? "" : required;
    case ValueKind::List: {
      if (!f->value.is<ValueList>() || f->value.as<ValueList>().items.empty()) return required;
      // Items of other kinds carry their own content, so a list of them only has to be non-empty.
      if (info.elementKind != ValueKind::Object && info.elementKind != ValueKind::Component) return "";
      const std::size_t n = f->value.as<ValueList>().items.size();
      for (std::size_t i = 0; i < n; ++i)
        if (!refers(*f, int(i))) return "item [" + std::to_string(i) + "] is null: every item must name an object";
      return "";
    }
    default: return f->value.isNone() ? required : "";
  }
}

}  // namespace

std::vector<std::string> checkSceneData(const SceneDescription& d) {
  std::vector<std::string> out;
  // The tags of the objects shown when the scene starts (parents come first).
  std::vector<bool> shown(d.nodes.size());
  std::unordered_set<std::string> shownTags;
  for (std::size_t n = 0; n < d.nodes.size(); ++n) {
    const SceneNode& node = d.nodes[n];
    // Parents come before their children in nodes, so the parent's entry is already final here. An
    // active object under a hidden parent counts as hidden.
    shown[n] = node.active && (node.parent < 0 || shown[std::size_t(node.parent)]);
    if (shown[n]) shownTags.insert(node.tag);
  }
  for (std::size_t n = 0; n < d.nodes.size(); ++n) {
    const SceneNode& node = d.nodes[n];
    for (const SceneComponent& c : node.components) {
      const TypeInfo& type = *c.type;
      for (const std::string& tag : type.neededTags)
        if (!shownTags.count(tag))
          out.push_back(d.source + ": " + pathOf(d, int(n)) + " " + type.name + ": needs a shown object tagged \"" +
                        tag + "\" in the scene; there is none");
      for (std::type_index need : type.needs) {
        // The companion must be of exactly this type; a disabled one still counts as present.
        bool there = std::any_of(node.components.begin(), node.components.end(),
                                 [need](const SceneComponent& o) { return o.type->type == need; });
        if (there) continue;
        const TypeInfo* needed = TypeRegistry::instance().find(need);
        out.push_back(d.source + ": " + pathOf(d, int(n)) + " " + type.name + ": " +
                      neededHint(needed ? needed->name : std::string("registered")));
      }
      for (const FieldInfo& info : type.fields) {
        if (!info.required) continue;
        // Fields are matched by the address of their FieldInfo. A field the file doesn't set is
        // passed on as null and reported, whatever its default is.
        auto f = std::find_if(c.fields.begin(), c.fields.end(), [&](const SceneField& s) { return s.field == &info; });
        std::string problem = missing(info, f == c.fields.end() ? nullptr : &*f);
        if (!problem.empty())
          out.push_back(d.source + ": " + pathOf(d, int(n)) + " " + type.name + "." + info.name + ": " + problem);
      }
    }
  }
  return out;
}

std::vector<std::string> checkComponentValues(const SceneDescription& d, Assets& assets) {
  std::vector<std::string> out;
  bool anyCheck = false;
  for (const SceneNode& n : d.nodes)
    for (const SceneComponent& c : n.components) anyCheck = anyCheck || bool(c.type->check);
  // Without a type that has a check, the cost of building a scene is saved.
  if (!anyCheck) return out;
  Time time;
  Log log;
  log.setEcho(false);
  Scene scene(SceneContext{time, log, assets, nullptr}, "validate");
  scene.beginBuild();
  for (Object* root : scene_detail::buildNodes(d, scene, nullptr)) {
    std::vector<Object*> objects{root};
    // The list grows while it is walked, which reaches the whole tree breadth first. The index
    // stays valid when push_back moves the storage; an iterator would not.
    for (std::size_t i = 0; i < objects.size(); ++i) {
      for (Object* child : objects[i]->children()) objects.push_back(child);
      for (const auto& c : objects[i]->components()) {
        std::vector<FieldProblem> problems = checkFields(*c);
        if (!problems.empty()) out.push_back(d.source + ": " + describeProblems(*c, problems));
      }
    }
  }
  // Left unfinished on purpose: the scene ends without waking what was built.
  return out;
}

}  // namespace vl
