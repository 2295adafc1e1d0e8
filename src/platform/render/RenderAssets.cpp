#include "platform/render/RenderAssets.hpp"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/JsonNesting.hpp"

namespace vl {

namespace {

using Json = nlohmann::json;

// Material files are flat; anything deeper than this is not one.
constexpr int kMaxDepth = 8;

bool tooDeep(std::string_view text) { return !jsonNestingWithin(text, kMaxDepth); }

bool numbers(const Json& j, std::size_t minCount, std::size_t maxCount, float* out) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return false;
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
    if (!std::isfinite(out[i])) return false;
  }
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
  for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
    int hi = hexDigit(s[i + 1]), lo = hexDigit(s[i + 2]);
    if (hi < 0 || lo < 0) return false;
    c[i / 2] = float(hi * 16 + lo) / 255.f;
  }
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

}  // namespace

std::optional<MaterialDef> parseMaterial(std::string_view text, const std::string& name, const Assets* assets,
                                         std::string* error) {
  auto fail = [&](const std::string& what) -> std::optional<MaterialDef> {
    if (error) *error = name + ": " + what;
    return std::nullopt;
  };
  if (tooDeep(text)) return fail("nested deeper than a material file can be");
  Json j;
  try {
    j = Json::parse(std::string(text));
  } catch (const Json::parse_error& e) {
    return fail(std::string("not valid JSON: ") + e.what());
  }
  if (!j.is_object()) return fail("a material file holds one JSON object");

  MaterialDef def;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const Json& v = it.value();
    if (key == "color") {
      float c[4] = {1.f, 1.f, 1.f, 1.f};
      if (v.is_string()) {
        if (!hexColor(v.get<std::string>(), def.color)) return fail("\"color\" must be \"#rrggbb\" or \"#rrggbbaa\"");
      } else if (numbers(v, 3, 4, c)) {
        def.color = {c[0], c[1], c[2], c[3]};
      } else {
        return fail("\"color\" must be [r, g, b] or [r, g, b, a] in 0…1, or \"#rrggbb\"");
      }
    } else if (key == "texture") {
      if (v.is_null()) continue;
      if (!v.is_string() || v.get<std::string>().empty())
        return fail("\"texture\" must be an image path relative to the asset folder, or null");
      def.texture = v.get<std::string>();
      if (assets) {
        std::string why;
        std::optional<std::filesystem::path> file = assets->resolve(def.texture, why);
        if (!file) return fail("\"texture\": " + why);
        if (!std::filesystem::is_regular_file(*file)) return fail("\"texture\": there is no file " + def.texture);
      }
    } else if (key == "mainTextureOffset" || key == "mainTextureScale") {
      float c[2];
      if (!numbers(v, 2, 2, c)) return fail("\"" + key + "\" must be [x, y]");
      (key == "mainTextureOffset" ? def.mainTextureOffset : def.mainTextureScale) = {c[0], c[1]};
    } else if (key == "emissive") {
      float c[3];
      if (!numbers(v, 3, 3, c) || c[0] < 0.f || c[1] < 0.f || c[2] < 0.f)
        return fail("\"emissive\" must be [r, g, b], 0 or more (linear light; above 1 glows)");
      def.emissive = {c[0], c[1], c[2]};
    } else if (key == "specular") {
      if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0 || v.get<double>() > 1)
        return fail("\"specular\" must be a number from 0 (matte) to 1 (a bright highlight)");
      def.specular = v.get<float>();
    } else if (key == "shininess") {
      if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 1 || v.get<double>() > 512)
        return fail("\"shininess\" must be a number from 1 (broad) to 512 (a pin-point highlight)");
      def.shininess = v.get<float>();
    } else if (key == "transparent") {
      if (!v.is_boolean()) return fail("\"transparent\" must be true or false");
      def.transparent = v.get<bool>();
    } else {
      return fail(
          "unknown key \"" + key +
          "\" (a material has color, texture, mainTextureOffset, mainTextureScale, emissive, specular, shininess, "
          "transparent)");
    }
  }
  return def;
}

void registerRenderAssets(Assets& assets) {
  assets.registerKind(MaterialAsset::kAssetKind,
                      [](const std::filesystem::path& file, Assets& owner, std::string& error) {
                        std::ifstream in(file, std::ios::binary);
                        if (!in) {
                          error = file.string() + ": cannot be read";
                          return std::shared_ptr<void>();
                        }
                        std::stringstream text;
                        text << in.rdbuf();
                        std::optional<MaterialDef> def = parseMaterial(text.str(), file.string(), &owner, &error);
                        if (!def) return std::shared_ptr<void>();
                        auto material = std::make_shared<MaterialAsset>();
                        material->def = std::move(*def);
                        return std::shared_ptr<void>(material);
                      });
}

}  // namespace vl
