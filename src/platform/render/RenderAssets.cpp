/*
 * Turns material JSON into a MaterialDef, from text in memory or from files loaded through Assets.
 * Both ways meet in material(), which passes on a syntax error or else lets readMaterial check the
 * keys. Reading stops at the first fault and yields no half-filled material; keys left out keep
 * the defaults of MaterialDef.
 */
#include "platform/render/RenderAssets.hpp"

#include "platform/json/Json.hpp"

namespace vl {

namespace {

using Json = json::Value;

// The size is checked before anything is written, so out needs room for maxCount floats. Entries
// past the array's end are left alone, which lets callers preset them; after a failure out may be
// partly written.
bool numbers(const Json& j, std::size_t minCount, std::size_t maxCount, float* out) {
  if (!j.isArray() || j.size() < minCount || j.size() > maxCount) return false;
  std::string needed;
  for (std::size_t i = 0; i < j.size(); ++i)
    if (!json::readFloat(j[i], out[i], needed)) return false;
  return true;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#rrggbb" or "#rrggbbaa".
bool hexColor(const std::string& s, Vec4& out) {
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
  float c[4] = {1.f, 1.f, 1.f, 1.f};
  // Each pass reads the two digits after i: "#ff8000" gives 1, 128 / 255 and 0, then stops at i =
  // 6, so alpha keeps its preset 1.
  for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
    int hi = hexDigit(s[i + 1]), lo = hexDigit(s[i + 2]);
    if (hi < 0 || lo < 0) return false;
    c[i / 2] = float(hi * 16 + lo) / 255.f;
  }
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

// Reads the top value of a material file; at the first fault, nothing, with
// where and what filled.
std::optional<MaterialDef> readMaterial(const Json& j, const Assets* assets, std::string& where, std::string& what) {
  // Notes the place and reason and returns the empty result, so each check can leave in one
  // statement.
  auto fail = [&](const Json& at, std::string why) -> std::optional<MaterialDef> {
    where = at.path();
    what = std::move(why);
    return std::nullopt;
  };
  if (!j.isObject()) return fail(j, "a material file holds one JSON object");

  MaterialDef def;
  for (const auto& [key, v] : j.members()) {
    if (key == "color") {
      // Preset to 1 so that a three-number colour comes out opaque.
      float c[4] = {1.f, 1.f, 1.f, 1.f};
      if (v.isString()) {
        if (!hexColor(v.text(), def.color)) return fail(v, json::expected("\"#rrggbb\" or \"#rrggbbaa\"", v));
      } else if (numbers(v, 3, 4, c)) {
        def.color = {c[0], c[1], c[2], c[3]};
      } else {
        return fail(v, json::expected("[r, g, b] or [r, g, b, a] in 0…1, or \"#rrggbb\"", v));
      }
    } else if (key == "texture") {
      // null means the same as leaving the key out.
      if (v.isNull()) continue;
      if (!v.isString() || v.text().empty())
        return fail(v, json::expected("an image path relative to the asset folder, or null", v));
      def.texture = v.text();
      // Without Assets there is no folder to resolve against, so the path is kept as written and
      // not looked for on disk.
      if (assets) {
        std::string why;
        std::optional<std::filesystem::path> file = assets->resolve(def.texture, why);
        if (!file) return fail(v, why);
        // The error_code form does not throw; a path that cannot be examined counts as no file.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(*file, ec)) return fail(v, "there is no file " + def.texture);
      }
    } else if (key == "mainTextureOffset" || key == "mainTextureScale") {
      float c[2];
      if (!numbers(v, 2, 2, c)) return fail(v, json::expected("[x, y]", v));
      (key == "mainTextureOffset" ? def.mainTextureOffset : def.mainTextureScale) = {c[0], c[1]};
    } else if (key == "emissive") {
      float c[3];
      // numbers must come first: c has no initial values, and the comparisons may read it only
      // once all three are filled.
      if (!numbers(v, 3, 3, c) || c[0] < 0.f || c[1] < 0.f || c[2] < 0.f)
        return fail(v, json::expected("[r, g, b], 0 or more (linear light; above 1 glows)", v));
      def.emissive = {c[0], c[1], c[2]};
    } else if (key == "specular") {
      // The type is tested before the value is read, here and for shininess.
      if (!v.isNumber() || v.number() < 0 || v.number() > 1)
        return fail(v, json::expected("a number from 0 (matte) to 1 (a bright highlight)", v));
      def.specular = float(v.number());
    } else if (key == "shininess") {
      if (!v.isNumber() || v.number() < 1 || v.number() > 512)
        return fail(v, json::expected("a number from 1 (broad) to 512 (a pin-point highlight)", v));
      def.shininess = float(v.number());
    } else if (key == "transparent") {
      if (!v.isBool()) return fail(v, json::expected("true or false", v));
      def.transparent = v.boolean();
    } else {
      // An unknown key is a fault, so a misspelt "colour" is reported instead of quietly leaving
      // the default. The place given is the object, not the key's value.
      return fail(j, "unknown key \"" + key +
                         "\" (a material has color, texture, mainTextureOffset, mainTextureScale, emissive, specular, "
                         "shininess, transparent)");
    }
  }
  return def;
}

std::optional<MaterialDef> material(const json::Document& doc, const std::string& name, const Assets* assets,
                                    std::string* error) {
  std::string where, what;
  // Has to come before doc.root is dereferenced; only the first syntax error is passed on.
  if (!doc) {
    if (error) *error = doc.errors.front();
    return std::nullopt;
  }
  std::optional<MaterialDef> def = readMaterial(*doc.root, assets, where, what);
  if (!def && error) *error = json::message(name, where, what);
  return def;
}

}  // namespace

std::optional<MaterialDef> parseMaterial(std::string_view text, const std::string& name, const Assets* assets,
                                         std::string* error) {
  return material(json::parse(text, name), name, assets, error);
}

void registerRenderAssets(Assets& assets) {
  assets.registerKind(MaterialAsset::kAssetKind,
                      [](const std::filesystem::path& file, Assets& owner, std::string& error) {
                        const std::string name = owner.displayName(file);
                        // Passing the owner means texture paths in loaded files are resolved and
                        // checked.
                        std::optional<MaterialDef> def = material(json::readFile(file, name), name, &owner, &error);
                        // An empty pointer stands for failure; error has been filled by then.
                        if (!def) return std::shared_ptr<void>();
                        auto material = std::make_shared<MaterialAsset>();
                        material->def = std::move(*def);
                        // The type is erased for the registry, but the shared pointer still
                        // destroys the object as a MaterialAsset.
                        return std::shared_ptr<void>(material);
                      });
}

}  // namespace vl
