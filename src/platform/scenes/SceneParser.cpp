/*
 * Turns the Json of a scene or template file into a SceneDescription. parseFile reads the file and
 * hands it to a FileParser, which walks the objects depth first and appends nodes, components and
 * field values. References are only collected on the way, since they may point to objects further
 * down; finish resolves them, fits values to their ranges and returns either the description or
 * the errors. A placed template is loaded through Assets and its nodes are copied in with shifted
 * indices. The thread's stack of open templates catches cycles and overlong chains.
 */
#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "SceneFile.hpp"
#include "SceneParsing.hpp"
#include "Template.hpp"
#include "platform/core/LoadProgress.hpp"

namespace vl::scene_detail {

namespace fs = std::filesystem;

namespace {

constexpr const char* kUnknownType =
    "unknown component type (no component type of this name is registered: each folder registers its types in "
    "its registration file, such as src/hazards/HazardComponents.cpp, which src/app/Runner.cpp calls)";

// Templates being parsed on this thread, outermost first; placing one of them
// again closes a cycle. Per thread, because background loads parse on a worker.
struct OpenTemplate {
  // The resolved path, which the cycle check compares; relative is the path as given, for the
  // message.
  fs::path file;
  std::string relative;
};
thread_local std::vector<OpenTemplate> tOpenTemplates;

// Keeps a template on the stack for exactly the guard's lifetime, so that it is popped on every
// way out, exceptions included. Copying is ruled out because a copy would pop a second time.
struct OpenTemplateGuard {
  OpenTemplateGuard(fs::path file, std::string relative) {
    tOpenTemplates.push_back({std::move(file), std::move(relative)});
  }
  ~OpenTemplateGuard() { tOpenTemplates.pop_back(); }
  OpenTemplateGuard(const OpenTemplateGuard&) = delete;
  OpenTemplateGuard& operator=(const OpenTemplateGuard&) = delete;
};

// Counts an object of the file as built for the load's progress when it goes;
// countObjects told the progress about it when the file was read.
struct ObjectBuilt {
  // Running as a destructor, it covers each return of parseObject, so a rejected object counts as
  // done as well.
  ~ObjectBuilt() {
    if (LoadProgress* p = LoadProgress::current()) p->done();
  }
};

int countObjects(const Json& list);

// Counts the object itself and everything below it: one with two children, one of which has a
// child, gives 4. An item that isn't a Json object still counts as 1, as parseObject is called for
// it too. The insides of a placed template are not included.
int countObject(const Json& o) {
  const Json* children = o.isObject() ? o.find("children") : nullptr;
  return 1 + (children ? countObjects(*children) : 0);
}

int countObjects(const Json& list) {
  int n = 0;
  for (const Json& o : list.items()) n += countObject(o);
  return n;
}

constexpr const char* kObjectKeysText = "name, id, tag, active, position, rotation, scale, components, children";
constexpr const char* kPlacementKeysText =
    "template, name, id, tag, active, position, rotation, scale, overrides, components, children";

bool isObjectKey(const std::string& k) {
  static const std::unordered_set<std::string> keys{"name",     "id",    "tag",        "active",  "position",
                                                    "rotation", "scale", "components", "children"};
  return keys.count(k) > 0;
}

bool isPlacementKey(const std::string& k) { return isObjectKey(k) || k == "overrides"; }

// Tells the keys that readProperties handles from component type names in an override. A property
// added there has to be added here, or applyOverrides will look it up as a component type.
bool isPropertyKey(const std::string& k) {
  return k == "tag" || k == "active" || k == "position" || k == "rotation" || k == "scale";
}

// Drops empty lines: "a\n\nb\n" gives just "a" and "b".
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t nl = text.find('\n', start);
    std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (!line.empty()) out.push_back(std::move(line));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return out;
}

// Builds the hint for an unknown field. Read-only fields are left out, since setFields refuses
// them.
std::string settableFields(const TypeInfo& type) {
  std::string list;
  for (const FieldInfo& f : type.fields) {
    if (f.readOnly) continue;
    if (!list.empty()) list += ", ";
    list += f.name;
  }
  return list.empty() ? type.name + " has no fields that scene files set" : type.name + " has " + list;
}

// Parses one file and collects errors instead of stopping at the first. Call one of the two parse
// methods, then finish once, as finish moves the results out. Nodes are identified by index
// throughout, because the vectors that hold them move when they grow.
class FileParser final : public ValueReader {
 public:
  FileParser(Assets& assets, std::string source)
      : assets_(assets), source_(std::move(source)), out_(std::make_shared<SceneDescription>()) {
    out_->source = source_;
  }

  void parseScene(const Json& j);
  void parseTemplateRoot(const Json& j);
  SceneParse finish();

 protected:
  // Called back while a field is being read. where_ gives the object, component and field, and the
  // suffix narrows it down within the value.
  void valueError(const std::string& suffix, const std::string& message) override { error(where_ + suffix, message); }
  bool loadAsset(const std::string& kind, const std::string& path, const std::string& suffix, AssetValue& out) override;

 private:
  // What the parser needs to know about a node beyond the description. addNode appends to info_
  // and nodes() together, so one index fits both.
  struct NodeInfo {
    std::string path;
    int depth = 1;
  };
  // A reference waiting for resolveRefs. It holds indices because the vectors still grow, and its
  // own copy of the place in the file because where_ has moved on by then.
  struct Pending {
    int node, component, field;
    PendingRef ref;
    std::string where;
  };

  std::vector<SceneNode>& nodes() { return out_->nodes; }
  void error(const std::string& where, const std::string& message) {
    errors_.push_back(source_ + ": " + where + ": " + message);
  }
  void fileError(const std::string& message) { errors_.push_back(source_ + ": " + message); }
  std::string pathUnder(int parent, const std::string& name) const {
    return (parent < 0 ? std::string() : info_[std::size_t(parent)].path) + "/" + name;
  }

  int addNode(SceneNode node, int parent, int depth, std::string path);
  void parseObject(const Json& j, int parent, int depth, const std::string& slot);
  void parsePlacement(const Json& j, int parent, int depth, const std::string& slot);
  void parseChildren(const Json& j, int node, int depth);
  void readProperties(int node, const Json& j);
  void readId(int node, const Json& j);
  void parseComponents(int node, const Json& j);
  void addComponent(int node, const TypeInfo& type, const Json& body, const std::string& where);
  void setFields(int node, int component, const Json& body, const std::string& where);
  void applyOverrides(int root, const Json& j);
  int findUnder(int root, const std::string& relative, const std::string& where);
  int findPath(const std::string& path, const std::vector<std::vector<int>>& children, const std::vector<int>& roots,
               std::string& why) const;
  void resolveRefs();
  void fitRanges();
  std::shared_ptr<const Template> loadTemplate(const std::string& path, const std::string& where);

  Assets& assets_;
  std::string source_;
  std::shared_ptr<SceneDescription> out_;
  std::vector<NodeInfo> info_;
  // Holds the ids given in this file only; copying a template's nodes brings none of its ids
  // along.
  std::unordered_map<std::string, int> ids_;
  std::vector<Pending> pending_;
  std::vector<std::string> errors_;
  std::string where_;  // the field being read, for valueError
};

// Appends a node and returns its index. The parent has to be there already, which keeps parents in
// front of children. References into nodes() or info_ may dangle after this call.
int FileParser::addNode(SceneNode node, int parent, int depth, std::string path) {
  node.parent = parent;
  nodes().push_back(std::move(node));
  info_.push_back({std::move(path), depth});
  out_->depth = std::max(out_->depth, depth);
  return int(nodes().size()) - 1;
}

void FileParser::parseScene(const Json& j) {
  // The isObject test comes first, so that find is called only on a Json object.
  if (!j.isObject() || !j.find("objects")) {
    fileError("expected a scene {\"objects\": [...]}, got " + j.quote());
    return;
  }
  for (const auto& [key, value] : j.members())
    if (key != "objects") fileError("unknown key \"" + key + "\" at the top of the scene (a scene has \"objects\")");
  const Json& objects = *j.find("objects");
  if (!objects.isArray()) {
    error("objects", "expected an array of objects, got " + objects.quote());
    return;
  }
  for (std::size_t i = 0; i < objects.size(); ++i) parseObject(objects[i], -1, 1, "objects[" + std::to_string(i) + "]");
}

void FileParser::parseTemplateRoot(const Json& j) {
  parseObject(j, -1, 1, "root");
  // Reports only when nothing else has explained why there is no root.
  if (nodes().empty() && errors_.empty()) fileError("a template needs one root object");
}

// The slot, such as "objects[3]", names the object by position for errors found before its name is
// known. A missing or wrong name is replaced with "?" and parsing goes on, so the object's other
// mistakes show up in the same run.
void FileParser::parseObject(const Json& j, int parent, int depth, const std::string& slot) {
  const ObjectBuilt built;
  if (!j.isObject()) {
    error(slot, "expected an object {\"name\": ...}, got " + j.quote());
    return;
  }
  if (j.find("template")) {
    parsePlacement(j, parent, depth, slot);
    return;
  }
  std::string name = "?";
  const Json* n = j.find("name");
  if (!n)
    error(slot, "an object needs a \"name\"");
  else if (!n->isString())
    error(slot + " name", "expected a string, got " + n->quote());
  else
    name = n->text();
  std::string path = pathUnder(parent, name);
  // Returning before the node is added also skips the children, which bounds the recursion: level
  // 32 is accepted, level 33 is not.
  if (depth > kMaxObjectDepth) {
    error(path, "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    return;
  }
  for (const auto& [key, value] : j.members())
    if (!isObjectKey(key)) error(path, "unknown key \"" + key + "\" (an object has " + kObjectKeysText + ")");
  SceneNode node;
  node.name = name;
  int index = addNode(std::move(node), parent, depth, path);
  readProperties(index, j);
  readId(index, j);
  if (const Json* c = j.find("components")) parseComponents(index, *c);
  if (const Json* c = j.find("children")) parseChildren(*c, index, depth + 1);
}

// Expands a template into this file's nodes. The placement's own name wins, then the template's
// name. After the copy come the placement's properties, its overrides, and last its extra
// components and children.
void FileParser::parsePlacement(const Json& j, int parent, int depth, const std::string& slot) {
  const Json& t = *j.find("template");
  std::string name;
  const Json* n = j.find("name");
  bool named = n && n->isString();
  if (n && !named) error(slot + " name", "expected a string, got " + n->quote());
  if (named) name = n->text();
  std::shared_ptr<const Template> templ;
  if (!t.isString()) {
    error(named ? pathUnder(parent, name) : slot,
          "expected a template path (relative to the asset folder), got " + t.quote());
    if (!named) name = "?";
  } else {
    const std::string& file = t.text();
    // A provisional name for error paths, "templates/Crate.json" giving "Crate". It stays in use
    // when the template fails to load.
    if (!named) name = fs::path(file).stem().string();
    templ = loadTemplate(file, pathUnder(parent, name));
    if (templ && !named) name = templ->name();
    if (templ)
      out_->problems.insert(out_->problems.end(), templ->description().problems.begin(),
                            templ->description().problems.end());
  }
  std::string path = pathUnder(parent, name);
  for (const auto& [key, value] : j.members())
    if (!isPlacementKey(key) && key != "template")
      error(path, "unknown key \"" + key + "\" (a template placement has " + kPlacementKeysText + ")");
  // The template's root sits at the placement's own level, hence the minus 1. At depth 30 a
  // template of 3 levels just fits (30 + 3 - 1 = 32); at depth 31 it doesn't.
  int levels = templ ? templ->description().depth : 1;
  if (depth + levels - 1 > kMaxObjectDepth) {
    error(path, "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels (counting the template's)");
    return;
  }
  int root;
  if (!templ) {
    // Keep a stand-in so that references to the placement do not add errors of their own.
    SceneNode stand;
    stand.name = name;
    root = addNode(std::move(stand), parent, depth, path);
  } else {
    const std::vector<SceneNode>& source = templ->description().nodes;
    // Template node i becomes node base + i. With 5 nodes present, template node 2 with parent 1
    // becomes node 7 with parent 6, while the template's root hangs under the placement's parent.
    const int base = int(nodes().size());
    for (std::size_t i = 0; i < source.size(); ++i) {
      SceneNode copy = source[i];
      int p = copy.parent < 0 ? parent : copy.parent + base;
      if (i == 0) copy.name = name;
      // The template's references carry node indices of its own description, so they shift like
      // the nodes. Item, component and slot are relative to the field or node and stay as they
      // are.
      for (SceneComponent& c : copy.components)
        for (SceneField& f : c.fields)
          for (SceneRef& r : f.refs) r.node += base;
      std::string childPath = i == 0 ? path : pathUnder(p, copy.name);
      // The parent was copied in an earlier round, so its info_ entry is there to count from.
      int d = i == 0 ? depth : info_[std::size_t(p)].depth + 1;
      addNode(std::move(copy), p, d, std::move(childPath));
    }
    root = base;
  }
  // The order matters. Overrides run after the placement's own properties, so an override with an
  // empty path wins over them, and before its components and children, so that it finds only what
  // the template brought.
  readProperties(root, j);
  readId(root, j);
  if (const Json* o = j.find("overrides"); o && templ) applyOverrides(root, *o);
  if (const Json* c = j.find("components")) parseComponents(root, *c);
  if (const Json* c = j.find("children")) parseChildren(*c, root, depth + 1);
}

void FileParser::parseChildren(const Json& j, int node, int depth) {
  const std::string path = info_[std::size_t(node)].path;  // info_ grows below
  if (!j.isArray()) {
    error(path + " children", "expected an array of objects, got " + j.quote());
    return;
  }
  for (std::size_t i = 0; i < j.size(); ++i)
    parseObject(j[i], node, depth, path + " children[" + std::to_string(i) + "]");
}

// Changes only what the Json names, so it serves new nodes and template copies alike. A value of
// the wrong kind is reported and the node keeps the one it had. The two references into the
// vectors hold because nothing here adds a node.
void FileParser::readProperties(int node, const Json& j) {
  SceneNode& n = nodes()[std::size_t(node)];
  const std::string& path = info_[std::size_t(node)].path;
  auto wrong = [&](const char* key, const std::string& expected, const Json& v) {
    error(path + " " + key, "expected " + expected + ", got " + v.quote());
  };
  if (const Json* v = j.find("tag")) {
    if (v->isString())
      n.tag = v->text();
    else
      wrong("tag", kindName(ValueKind::String), *v);
  }
  if (const Json* v = j.find("active")) {
    if (v->isBool())
      n.active = v->boolean();
    else
      wrong("active", kindName(ValueKind::Bool), *v);
  }
  if (const Json* v = j.find("position"); v && !readVec3(*v, n.position))
    wrong("position", kindName(ValueKind::Vec3), *v);
  if (const Json* v = j.find("rotation"); v && !readEuler(*v, n.rotation))
    wrong("rotation", kindName(ValueKind::Quat), *v);
  if (const Json* v = j.find("scale"); v && !readVec3(*v, n.scale)) wrong("scale", kindName(ValueKind::Vec3), *v);
}

void FileParser::readId(int node, const Json& j) {
  const Json* v = j.find("id");
  if (!v) return;
  const std::string& path = info_[std::size_t(node)].path;
  if (!v->isString() || v->text().empty()) {
    error(path + " id", "expected a non-empty string, got " + v->quote());
    return;
  }
  // emplace leaves an existing entry alone, so the first object keeps the id and the message can
  // name it.
  auto [it, added] = ids_.emplace(v->text(), node);
  if (!added)
    error(path, "duplicate id \"" + it->first + "\" (already given to " + info_[std::size_t(it->second)].path + ")");
}

void FileParser::parseComponents(int node, const Json& j) {
  const std::string path = info_[std::size_t(node)].path;
  if (!j.isObject()) {
    error(path + " components", "expected an object {\"ComponentType\": {\"field\": value}}, got " + j.quote());
    return;
  }
  for (const auto& [typeName, body] : j.members()) {
    std::string where = path + " " + typeName;
    const TypeInfo* type = TypeRegistry::instance().find(typeName);
    if (!type) {
      error(where, kUnknownType);
      continue;
    }
    // An array gives the object several components of the same type, in the order written.
    if (body.isArray()) {
      for (const Json& one : body.items()) addComponent(node, *type, one, where);
    } else {
      addComponent(node, *type, body, where);
    }
  }
}

void FileParser::addComponent(int node, const TypeInfo& type, const Json& body, const std::string& where) {
  if (!body.isObject()) {
    error(where, "expected an object of field values {\"field\": value}, got " + body.quote());
    return;
  }
  std::vector<SceneComponent>& comps = nodes()[std::size_t(node)].components;
  // Added before its fields are read, so references to a component with bad fields still find it
  // and cause no further errors.
  comps.push_back(SceneComponent{&type, true, {}});
  setFields(node, int(comps.size()) - 1, body, where);
}

// Sets fields on a new component or over those a template gave it. Each key is handled on its own,
// so one bad field doesn't keep the rest from being read.
void FileParser::setFields(int node, int component, const Json& body, const std::string& where) {
  const TypeInfo& type = *nodes()[std::size_t(node)].components[std::size_t(component)].type;
  for (const auto& [name, value] : body.members()) {
    // Has to be set before readField, because valueError and loadAsset take the place in the file
    // from it.
    where_ = where + "." + name;
    // Handled ahead of the field lookup, so a registered field called "enabled" could not be set
    // from a file.
    if (name == "enabled") {
      if (value.isBool())
        nodes()[std::size_t(node)].components[std::size_t(component)].enabled = value.boolean();
      else
        error(where_, std::string("expected ") + kindName(ValueKind::Bool) + ", got " + value.quote());
      continue;
    }
    const FieldInfo* f = type.field(name);
    if (!f) {
      error(where_, "unknown field (" + settableFields(type) + ")");
      continue;
    }
    if (f->readOnly) {
      error(where_, "is read-only working state; scene files cannot set it");
      continue;
    }
    Value v;
    std::vector<PendingRef> refs;
    // Reading may load assets and templates, which may parse other files.
    if (!readField(value, *f, v, refs)) continue;
    std::vector<SceneField>& fields = nodes()[std::size_t(node)].components[std::size_t(component)].fields;
    auto same = std::find_if(fields.begin(), fields.end(), [f](const SceneField& s) { return s.field == f; });
    // For a new field this equals the current size, which is the index push_back is about to give
    // it.
    int fieldIndex = int(same - fields.begin());
    if (same == fields.end()) {
      fields.push_back(SceneField{f, std::move(v), {}});
    } else {
      *same = SceneField{f, std::move(v), {}};
      // The replaced value may still have references waiting. Left in, they would be resolved into
      // the new value, since they find their field by index.
      std::erase_if(pending_, [&](const Pending& p) {
        return p.node == node && p.component == component && p.field == fieldIndex;
      });
    }
    for (PendingRef& r : refs) pending_.push_back({node, component, fieldIndex, std::move(r), where_});
  }
}

// Each key is a path below the placed root, and its body mixes properties with component types.
// Overrides change components that are there and can't add one. A bad entry is reported and
// skipped, and the others still apply.
void FileParser::applyOverrides(int root, const Json& j) {
  const std::string rootPath = info_[std::size_t(root)].path;
  if (!j.isObject()) {
    error(rootPath + " overrides",
          "expected an object {\"Child/Path\": {\"ComponentType\": {\"field\": value}}}, got " + j.quote());
    return;
  }
  for (const auto& [relative, body] : j.members()) {
    int target = relative.empty() ? root : findUnder(root, relative, rootPath + " overrides");
    if (target < 0) continue;
    const std::string path = info_[std::size_t(target)].path;
    if (!body.isObject()) {
      error(path, "expected an override {\"ComponentType\": {\"field\": value}}, got " + body.quote());
      continue;
    }
    readProperties(target, body);
    for (const auto& [key, fields] : body.members()) {
      if (isPropertyKey(key)) continue;
      std::string where = path + " " + key;
      const TypeInfo* type = TypeRegistry::instance().find(key);
      if (!type) {
        error(where, kUnknownType);
        continue;
      }
      const auto& comps = nodes()[std::size_t(target)].components;
      // When the object has several components of this type, the first one is overridden.
      auto c = std::find_if(comps.begin(), comps.end(), [type](const SceneComponent& s) { return s.type == type; });
      if (c == comps.end()) {
        error(where, "the template gives this object no " + key + " component to override");
        continue;
      }
      if (!fields.isObject()) {
        error(where, "expected an object of field values {\"field\": value}, got " + fields.quote());
        continue;
      }
      setFields(target, int(c - comps.begin()), fields, where);
    }
  }
}

// Follows the path one name at a time: "Arm/Hand" looks for Arm among the root's children, then
// for Hand among Arm's. Each step needs exactly one match; none or several is an error and gives
// -1.
int FileParser::findUnder(int root, const std::string& relative, const std::string& where) {
  int cur = root;
  std::size_t start = 0;
  while (start <= relative.size()) {
    std::size_t slash = relative.find('/', start);
    std::string part = relative.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    int found = -1, count = 0;
    // Children have higher indices than their parent, so the scan can begin right after it. Only a
    // matching name raises the count, and the first match is kept while counting goes on, for the
    // message.
    for (std::size_t i = std::size_t(cur) + 1; i < nodes().size(); ++i)
      if (nodes()[i].parent == cur && nodes()[i].name == part && count++ == 0) found = int(i);
    if (count != 1) {
      error(where, count == 0 ? "no object \"" + relative + "\" under " + info_[std::size_t(root)].path
                              : "\"" + relative + "\" is ambiguous: " + std::to_string(count) + " objects named \"" +
                                    part + "\" under " + info_[std::size_t(cur)].path);
      return -1;
    }
    cur = found;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return cur;
}

// Finds a node by its full path from the file's roots, or gives -1 with the reason in why. Objects
// brought in by templates are found as well, since their copies are ordinary nodes by now.
int FileParser::findPath(const std::string& path, const std::vector<std::vector<int>>& children,
                         const std::vector<int>& roots, std::string& why) const {
  const std::vector<int>* candidates = &roots;
  int cur = -1;
  // The path is expected to begin with a slash, which is skipped here.
  std::size_t start = 1;
  while (true) {
    std::size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    int found = -1, count = 0;
    for (int c : *candidates)
      if (out_->nodes[std::size_t(c)].name == part && count++ == 0) found = c;
    if (count == 0) {
      why = "no object at path \"" + path + "\" in this file";
      return -1;
    }
    if (count > 1) {
      why = "path \"" + path + "\" is ambiguous: " + std::to_string(count) + " objects named \"" + part + "\"" +
            (cur < 0 ? std::string(" at the root") : " under " + info_[std::size_t(cur)].path) +
            "; give one an \"id\" and refer to it as \"#id\"";
      return -1;
    }
    cur = found;
    if (slash == std::string::npos) return cur;
    // The next name is looked for only among the children of the match.
    candidates = &children[std::size_t(cur)];
    start = slash + 1;
  }
}

// Runs after the walk, when the node indices are final, so a reference may point forward as well
// as back. One that can't be resolved is reported and the rest are still tried.
void FileParser::resolveRefs() {
  if (pending_.empty()) return;
  // Child lists are built once for all references, so each step of a path looks at siblings
  // instead of scanning every node.
  std::vector<std::vector<int>> children(nodes().size());
  std::vector<int> roots;
  for (std::size_t i = 0; i < nodes().size(); ++i)
    (nodes()[i].parent < 0 ? roots : children[std::size_t(nodes()[i].parent)]).push_back(int(i));
  for (Pending& p : pending_) {
    const std::string where = p.where + p.ref.suffix;
    int target = -1;
    if (p.ref.target[0] == '#') {
      auto it = ids_.find(p.ref.target.substr(1));
      if (it == ids_.end()) {
        error(where, "no object with id \"" + p.ref.target.substr(1) + "\" in this file");
        continue;
      }
      target = it->second;
    } else {
      std::string why;
      target = findPath(p.ref.target, children, roots, why);
      if (target < 0) {
        error(where, why);
        continue;
      }
    }
    int component = -1;
    // A null component type means a reference to the object itself and leaves the index at -1.
    // Otherwise the first component of exactly that type is taken.
    if (p.ref.component) {
      const auto& comps = nodes()[std::size_t(target)].components;
      auto c =
          std::find_if(comps.begin(), comps.end(), [&](const SceneComponent& s) { return s.type == p.ref.component; });
      if (c == comps.end()) {
        error(where, "object " + info_[std::size_t(target)].path + " has no " + p.ref.component->name + " component");
        continue;
      }
      component = int(c - comps.begin());
    }
    // The field index still holds, as setFields replaces fields in place and never removes one.
    nodes()[std::size_t(p.node)].components[std::size_t(p.component)].fields[std::size_t(p.field)].refs.push_back(
        {p.ref.item, target, component, p.ref.slot});
  }
}

// The one place where field values meet their ranges, after every override:
// a value out of range becomes the nearest valid one, or, when there is none,
// its component is left off with that field at its default.
void FileParser::fitRanges() {
  for (std::size_t n = 0; n < nodes().size(); ++n) {
    for (SceneComponent& c : nodes()[n].components) {
      bool off = false;
      for (auto f = c.fields.begin(); f != c.fields.end();) {
        bool fieldOff = false;
        // Reads fieldOff afterwards: when it is set, the field is erased from the description, so
        // building leaves it at its default.
        for (const RangeProblem& p : fitToRange(*f->field, f->value, c.type->name, fieldOff))
          out_->problems.push_back(source_ + ": " + info_[n].path + " " + c.type->name + "." + f->field->name +
                                   p.suffix + ": " + p.message);
        off = off || fieldOff;
        f = fieldOff ? c.fields.erase(f) : f + 1;
      }
      // The component stays in the list, only disabled, so component indices in resolved
      // references remain right.
      if (off) c.enabled = false;
    }
  }
}

SceneParse FileParser::finish() {
  // References have to come first: they find their field by index, and fitRanges may erase fields
  // and shift those indices.
  resolveRefs();
  fitRanges();
  // A template placed twice brings its lines once.
  std::unordered_set<std::string> seenProblem;
  std::erase_if(out_->problems, [&](const std::string& p) { return !seenProblem.insert(p).second; });
  SceneParse r;
  // A broken template placed twice reports its lines once.
  std::unordered_set<std::string> seen;
  for (std::string& e : errors_)
    if (seen.insert(e).second) r.errors.push_back(std::move(e));
  // Any error withholds the description; range problems alone don't, and travel inside it.
  if (r.errors.empty()) r.scene = std::move(out_);
  return r;
}

// Checks the path, cycles, existence and nesting depth before loading, since loading may parse
// further templates and a cycle would otherwise recurse without end. Failures are reported here,
// so callers need only test for null.
std::shared_ptr<const Template> FileParser::loadTemplate(const std::string& path, const std::string& where) {
  std::string why;
  auto file = assets_.resolve(path, why);
  if (!file) {
    error(where, "template: " + why);
    return nullptr;
  }
  for (std::size_t i = 0; i < tOpenTemplates.size(); ++i) {
    if (tOpenTemplates[i].file != *file) continue;
    std::string chain;
    // The chain begins at the earlier opening of the same file: if A places B and B places A, it
    // reads "A -> B -> A".
    for (std::size_t k = i; k < tOpenTemplates.size(); ++k) chain += tOpenTemplates[k].relative + " -> ";
    error(where, "template cycle: " + chain + path);
    return nullptr;
  }
  std::error_code ec;
  if (!fs::is_regular_file(*file, ec)) {
    error(where, "template file \"" + path + "\" does not exist");
    return nullptr;
  }
  // Each template level adds an object level, so a longer chain can never fit;
  // stopping here also keeps the loader's recursion short.
  if (int(tOpenTemplates.size()) >= kMaxObjectDepth) {
    error(where, "templates nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    return nullptr;
  }
  AssetValue v = assets_.load(Template::kAssetKind, path, why);
  // Those lines already name their own file and go in without a prefix; the one added after them
  // tells where the template was used.
  if (!v.ptr) {
    // The loader's message is the template's own error lines.
    for (std::string& line : splitLines(why)) errors_.push_back(std::move(line));
    error(where, "template \"" + path + "\" has errors");
    return nullptr;
  }
  return std::static_pointer_cast<const Template>(v.ptr);
}

bool FileParser::loadAsset(const std::string& kind, const std::string& path, const std::string& suffix,
                           AssetValue& out) {
  const std::string where = where_ + suffix;
  // Template fields take the same route as placements, to get the same cycle and depth checks and
  // the template's own error lines.
  if (kind == Template::kAssetKind) {
    std::shared_ptr<const Template> t = loadTemplate(path, where);
    if (!t) return false;
    out = AssetValue{kind, path, std::const_pointer_cast<Template>(t)};
    return true;
  }
  std::string why;
  out = assets_.load(kind, path, why);
  if (!out.ptr) {
    error(where, why);
    return false;
  }
  return true;
}

}  // namespace

// Opening and reading problems return early with no description. What follows is left to a parser
// made for this one file, so a nested parse can't disturb the state of the outer one.
SceneParse parseFile(Assets& assets, const std::string& relative, FileKind kind) {
  SceneParse r;
  const std::string source = assets.displayName(relative);
  fs::path file;
  std::unique_ptr<const Json> j;
  {
    // The braces end this progress part as soon as the file has been read, before parsing starts.
    const LoadProgress::Part read;
    j = readAssetJson(assets, relative, source, "the file does not exist", r.errors, &file);
  }
  if (!j) return r;
  // The objects are announced before the walk, ahead of the first ObjectBuilt that reports one as
  // done.
  if (LoadProgress* p = LoadProgress::current()) {
    if (kind == FileKind::Template)
      p->found(countObject(*j));
    else if (const Json* objects = j->isObject() ? j->find("objects") : nullptr)
      p->found(countObjects(*objects));
  }
  FileParser parser(assets, source);
  if (kind == FileKind::Template) {
    // Stays open through parsing and finish, so every template loaded in between sees this file on
    // the stack. Scenes are not put there.
    OpenTemplateGuard open(file, relative);
    parser.parseTemplateRoot(*j);
    return parser.finish();
  }
  parser.parseScene(*j);
  return parser.finish();
}

}  // namespace vl::scene_detail
