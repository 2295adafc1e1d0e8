/*
 * Turns OBJ text into one indexed triangle mesh in a single pass from top to bottom. The file is
 * read whole into a string and cut into lines and words as views, while positions, uvs and normals
 * collect in lists that later face lines index. Each face becomes vertices plus a fan of
 * triangles, and corners that carry a normal are reused through a map. Scale and mirroring are
 * applied at the end, so parsing works in the file's own coordinates. The first bad line ends the
 * parse, and no partial mesh is returned.
 */
#include "platform/mesh/ObjLoader.hpp"

#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>
#include <vector>

namespace vl {

namespace {

// Walks one line word by word without copying. The views point into the caller's text, so that
// text must outlive them.
struct Cursor {
  std::string_view rest;

  void skipSpace() {
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t' || rest.front() == '\r'))
      rest.remove_prefix(1);
  }
  // Returns an empty view once the line is used up, which callers take as a missing value or the
  // end of a face. A carriage return counts as space, so CRLF lines parse the same.
  std::string_view word() {
    skipSpace();
    std::size_t n = 0;
    while (n < rest.size() && rest[n] != ' ' && rest[n] != '\t' && rest[n] != '\r') ++n;
    std::string_view w = rest.substr(0, n);
    rest.remove_prefix(n);
    return w;
  }
};

// The whole word must be one finite number: "1.5x", "nan" and an empty word are refused. out may
// already be overwritten when this returns false, as with "1.5x".
bool toFloat(std::string_view w, float& out) {
  if (w.empty()) return false;
  // from_chars rejects a leading '+', which some exporters write.
  if (w.front() == '+') w.remove_prefix(1);
  auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
  return ec == std::errc() && end == w.data() + w.size() && std::isfinite(out);
}

bool toInt(std::string_view w, long& out) {
  if (w.empty()) return false;
  auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
  return ec == std::errc() && end == w.data() + w.size();
}

// An OBJ index: 1-based from the start, or negative from the end so far.
// Returns -1 when absent, -2 when out of range or malformed.
long resolveIndex(std::string_view w, std::size_t count) {
  if (w.empty()) return -1;
  long i = 0;
  if (!toInt(w, i) || i == 0) return -2;
  // With 8 values read so far, 1 gives 0, -1 gives 7 and -8 gives 0, while 9 and -9 land outside
  // the list and give -2.
  long resolved = i > 0 ? i - 1 : long(count) + i;
  if (resolved < 0 || resolved >= long(count)) return -2;
  return resolved;
}

}  // namespace

std::optional<MeshData> parseObj(std::string_view text, const std::string& name, std::string* error,
                                 const ObjOptions& options) {
  std::vector<Vec3> positions, normals;
  std::vector<Vec2> uvs;
  MeshData mesh;
  // One vertex per distinct (position, uv, normal) triple; faces without
  // normals use their own flat normal and share nothing.
  std::map<std::tuple<long, long, long>, std::uint32_t> shared;
  int lineNo = 0;
  auto fail = [&](const std::string& what) -> std::optional<MeshData> {
    if (error) *error = name + ":" + std::to_string(lineNo) + ": " + what;
    return std::nullopt;
  };

  struct Corner {
    long v, t, n;
  };
  std::vector<Corner> face;
  while (!text.empty()) {
    std::size_t eol = text.find('\n');
    std::string_view line = text.substr(0, eol);
    text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
    // Counted before blank and comment lines are skipped, so messages name the real line of the
    // file.
    ++lineNo;
    if (std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    Cursor c{line};
    std::string_view tag = c.word();
    if (tag.empty()) continue;

    if (tag == "v" || tag == "vn") {
      Vec3 p;
      for (int k = 0; k < 3; ++k)
        if (!toFloat(c.word(), p[k])) return fail(std::string("'") + std::string(tag) + "' needs three numbers");
      (tag == "v" ? positions : normals).push_back(p);
    } else if (tag == "vt") {
      Vec2 t;
      if (!toFloat(c.word(), t.x)) return fail("'vt' needs at least one number");
      std::string_view second = c.word();
      t.y = 0.f;
      if (!second.empty() && !toFloat(second, t.y)) return fail("'vt' has a value that is not a number");
      uvs.push_back(t);
    } else if (tag == "f") {
      face.clear();
      for (std::string_view w = c.word(); !w.empty(); w = c.word()) {
        // "5/2/7" splits into 5, 2 and 7. "5//7" leaves the middle part empty, and "5/2" or "5"
        // leave the later parts empty, which resolveIndex reports as -1.
        std::size_t s1 = w.find('/');
        std::size_t s2 = s1 == std::string_view::npos ? s1 : w.find('/', s1 + 1);
        std::string_view vw = w.substr(0, s1);
        std::string_view tw =
            s1 == std::string_view::npos ? "" : w.substr(s1 + 1, s2 == std::string_view::npos ? s2 : s2 - s1 - 1);
        std::string_view nw = s2 == std::string_view::npos ? "" : w.substr(s2 + 1);
        // The counts are those at this line, so a face can only name values listed above it.
        Corner k{resolveIndex(vw, positions.size()), resolveIndex(tw, uvs.size()), resolveIndex(nw, normals.size())};
        if (k.v < 0)
          return fail("face corner '" + std::string(w) + "' names no position of the " +
                      std::to_string(positions.size()) + " read so far");
        if (k.t == -2 || k.n == -2)
          return fail("face corner '" + std::string(w) + "' has a texture or normal index out of range");
        face.push_back(k);
      }
      if (face.size() < 3) return fail("a face needs at least three corners");

      Vec3 flat(0.f);
      bool needsFlat = false;
      // One corner without a normal is enough to need the flat one; corners that name a normal
      // still use their own.
      for (const Corner& k : face) needsFlat |= k.n < 0;
      if (needsFlat) {
        // Newell's method: a sound normal even for a slightly bent polygon.
        for (std::size_t i = 0; i < face.size(); ++i) {
          // For the unit square (0,0), (1,0), (1,1), (0,1) in the xy plane the four cross products
          // sum to (0,0,2), twice the area along the normal; dividing by the length gives (0,0,1).
          Vec3 a = positions[face[i].v], b = positions[face[(i + 1) % face.size()].v];
          flat += glm::cross(a, b);
        }
        float len = glm::length(flat);
        flat = len > 0.f ? flat / len : Vec3(0, 1, 0);
      }

      std::vector<std::uint32_t> ids;
      ids.reserve(face.size());
      for (const Corner& k : face) {
        std::uint32_t id;
        if (k.n >= 0) {
          // A missing uv stays in the key as -1, so it never matches a corner that has one.
          auto key = std::make_tuple(k.v, k.t, k.n);
          auto it = shared.find(key);
          if (it != shared.end()) {
            ids.push_back(it->second);
            continue;
          }
          // The index the push_back below will fill, so it must be read before the vertex is
          // added.
          id = std::uint32_t(mesh.vertices.size());
          shared.emplace(key, id);
        } else {
          id = std::uint32_t(mesh.vertices.size());
        }
        Vertex v;
        v.position = positions[k.v];
        v.uv = k.t >= 0 ? uvs[k.t] : Vec2(0.f);
        Vec3 n = k.n >= 0 ? normals[k.n] : flat;
        float len = glm::length(n);
        v.normal = len > 0.f ? n / len : Vec3(0, 1, 0);
        mesh.vertices.push_back(v);
        ids.push_back(id);
      }
      // Corners 0, 1, 2, 3 become the triangles (0, 1, 2) and (0, 2, 3), which keep the face's
      // winding.
      for (std::size_t i = 1; i + 1 < ids.size(); ++i)
        mesh.indices.insert(mesh.indices.end(), {ids[0], ids[i], ids[i + 1]});
    }
    // Everything else (o, g, s, usemtl, mtllib, lines, points) does not change the mesh.
  }

  if (mesh.indices.empty()) {
    lineNo = 0;
    if (error) *error = name + ": the file has no faces";
    return std::nullopt;
  }
  for (Vertex& v : mesh.vertices) {
    v.position *= options.scale;
    if (options.mirrorX) {
      v.position.x = -v.position.x;
      v.normal.x = -v.normal.x;
    }
  }
  // A mirror turns every triangle inside out; swapping two corners turns it back.
  if (options.mirrorX)
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
  return mesh;
}

std::optional<MeshData> loadObj(const std::filesystem::path& file, std::string* error, const ObjOptions& options) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = file.string() + ": cannot open the file";
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // The temporary string lives until parseObj returns, which is as long as the parser's views into
  // it are used.
  return parseObj(text.str(), file.string(), error, options);
}

}  // namespace vl
