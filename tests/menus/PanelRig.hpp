#pragma once
// A menu component on an object of its own with one panel object for each
// of its object fields, named after the field, all shown before the scene
// starts (so a test sees what the component hides). shown() lists, in field
// order, the panels that are shown.

#include <functional>
#include <map>
#include <string>

#include "GameWorld.hpp"
#include "platform/core/Registry.hpp"

namespace vl::test {

template <class C>
struct PanelRig {
  GameWorld w;
  C* menu = nullptr;
  std::map<std::string, Object*> panels;
  std::vector<std::string> order;

  /// `setup` runs after the panels are made and before the scene is built.
  explicit PanelRig(const std::function<void(PanelRig&)>& setup = {}) {
    Scene& s = *w.scene;
    s.beginBuild();
    Object* root = s.createObject("Menu");
    menu = root->addComponent<C>();
    for (const FieldInfo& f : menu->type().fields) {
      if (f.readOnly || f.kind != ValueKind::Object) continue;
      Object* o = s.createObject(f.name, root);
      f.set(*menu, Value(Ref<Object>(o)));
      panels[f.name] = o;
      order.push_back(f.name);
    }
    if (setup) setup(*this);
    s.endBuild({root});
  }

  Object* operator[](const std::string& name) const { return panels.at(name); }

  /// The shown panels, in field order, separated by blanks.
  std::string shown() const {
    std::string out;
    for (const std::string& name : order)
      if (panels.at(name)->activeSelf()) out += (out.empty() ? "" : " ") + name;
    return out;
  }
};

}  // namespace vl::test
