/*
 * Warns when a player can fall off a level without ever meeting a trap volume. levelWarnings walks
 * the nodes once, building each world matrix from its parent's, and gathers one box around the
 * solid colliders that stay put and a separate box for each trap. It then looks for a single trap
 * that lies below those floors and spans them in x and z. Colliders are measured by worldBox,
 * which reads their fields through fieldOr.
 */
#include "LevelChecks.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace vl {

namespace {

// Starts inside out, so the first point added becomes both corners. add touches the three axes
// together, so empty can judge by x alone.
struct Box3 {
  Vec3 min{std::numeric_limits<float>::infinity()};
  Vec3 max{-std::numeric_limits<float>::infinity()};
  bool empty() const { return min.x > max.x; }
  void add(Vec3 p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  void add(const Box3& b) {
    // An empty box must be skipped: its min is plus infinity and would push max out to infinity.
    if (!b.empty()) add(b.min), add(b.max);
  }
};

const SceneComponent* component(const SceneNode& n, const char* type) {
  for (const SceneComponent& c : n.components)
    if (c.type && c.type->name == type) return &c;
  return nullptr;
}

// T comes from the fallback's type, so a field holding another type counts as absent.
template <class T>
T fieldOr(const SceneComponent& c, const char* name, T fallback) {
  for (const SceneField& f : c.fields)
    if (f.field && f.field->name == name && f.value.is<T>()) return f.value.as<T>();
  return fallback;
}

// The world box of a box collider: its corners through the node's placement.
Box3 worldBox(const Mat4& world, const SceneComponent& box) {
  const Vec3 size = fieldOr(box, "size", Vec3(1.f)), center = fieldOr(box, "center", Vec3(0.f));
  Box3 out;
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i pick the sides in x, y and z: with size 2 and center 0, i = 5 gives (1,
    // -1, 1). A rotated box can have its extreme at any corner, so all eight go in.
    const Vec3 corner = center + size * 0.5f * Vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
    out.add(Vec3(world * Vec4(corner, 1.f)));
  }
  return out;
}

// One decimal at most, with no trailing zeros: 3.14159 prints as 3.1 and 2.0 as 2.
std::string number(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", std::round(v * 10) / 10);
  return text;
}

std::string span(float a, float b) { return number(a) + " to " + number(b); }

}  // namespace

std::vector<std::string> levelWarnings(const SceneDescription& scene) {
  std::vector<Mat4> world(scene.nodes.size());
  bool hasPlayer = false;
  Box3 floors;
  std::vector<Box3> traps;
  for (std::size_t i = 0; i < scene.nodes.size(); ++i) {
    const SceneNode& n = scene.nodes[i];
    const Mat4 local =
        glm::translate(Mat4(1.f), n.position) * glm::mat4_cast(n.rotation) * glm::scale(Mat4(1.f), n.scale);
    // Reads the parent's finished matrix, so a parent must come before its children in the list.
    // It is stored before the collider test, because nodes without a box can still have children.
    world[i] = n.parent >= 0 ? world[std::size_t(n.parent)] * local : local;
    hasPlayer = hasPlayer || component(n, "Pure_FPP_Controller");
    const SceneComponent* box = component(n, "BoxCollider");
    if (!box) continue;
    const bool trigger = fieldOr(*box, "isTrigger", false);
    if (trigger && component(n, "TrapTrigger")) traps.push_back(worldBox(world[i], *box));
    // Loose bodies move; what stays put is the level.
    if (!trigger && !component(n, "Rigidbody")) floors.add(worldBox(world[i], *box));
  }
  if (!hasPlayer || floors.empty()) return {};
  constexpr float kSlack = 0.01f;
  // One trap has to cover the whole span alone; two halves side by side do not count. With floors
  // from x -5 to 5 and lowest y 0, it must reach from -4.99 or less to 4.99 or more, with its top
  // at 0.01 or lower.
  for (const Box3& t : traps)
    if (t.max.y <= floors.min.y + kSlack && t.min.x <= floors.min.x + kSlack && t.max.x >= floors.max.x - kSlack &&
        t.min.z <= floors.min.z + kSlack && t.max.z >= floors.max.z - kSlack)
      return {};
  return {scene.source + ": warning: a player who falls off this level falls for ever: no trap volume lies below its " +
          "lowest floor (y " + number(floors.min.y) + ") across its floors (x " + span(floors.min.x, floors.max.x) +
          ", z " + span(floors.min.z, floors.max.z) + "); place templates/KillFloor.json there, scaled to cover them"};
}

}  // namespace vl
