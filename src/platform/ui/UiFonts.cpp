#include "platform/ui/UiFonts.hpp"

#include <imgui.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/ui/UiFontStore.hpp"

namespace vl {

namespace {

// The font is found again by this name in whatever context is current, so
// nothing outlives the context it belongs to.
constexpr const char* kFontName = "vaultline-interface";

bool looksLikeFont(const std::vector<char>& data) {
  if (data.size() < 12) return false;
  static const char* const kMagic[] = {"\x00\x01\x00\x00", "true", "OTTO"};
  for (const char* m : kMagic)
    if (std::memcmp(data.data(), m, 4) == 0) return true;
  return false;
}

const ImWchar* glyphRanges(ImFontAtlas& atlas) {
  // ImGui's Cyrillic ranges (with Basic Latin and Latin-1), and the general
  // punctuation that texts use: dashes, quotes, the ellipsis.
  static ImVector<ImWchar> ranges;
  if (ranges.empty()) {
    static const ImWchar kPunctuation[] = {0x2010, 0x205E, 0};
    ImFontGlyphRangesBuilder builder;
    builder.AddRanges(atlas.GetGlyphRangesCyrillic());
    builder.AddRanges(kPunctuation);
    builder.BuildRanges(&ranges);
  }
  return ranges.Data;
}

}  // namespace

namespace detail {

ImFont* interfaceFont() {
  if (!ImGui::GetCurrentContext()) return nullptr;
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  // The atlas's input configs name their fonts from the moment they are added.
  for (const ImFontConfig& c : atlas.ConfigData)
    if (std::strcmp(c.Name, kFontName) == 0) return c.DstFont;
  return nullptr;
}

}  // namespace detail

bool interfaceFontLoaded() { return detail::interfaceFont() != nullptr; }

bool loadInterfaceFont(std::string* error, const std::filesystem::path& file, float pixelSize) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  if (!ImGui::GetCurrentContext()) return fail("there is no ImGui context to load the interface font into");
  if (interfaceFontLoaded()) return true;
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  if (atlas.Locked) return fail("the interface font cannot be loaded inside an ImGui frame");
  if (atlas.IsBuilt())
    return fail("the ImGui font atlas is already built; load the interface font before the first ImGui frame");
  if (!(pixelSize >= 4.f && pixelSize <= 256.f))
    return fail("the interface font size must be 4 to 256 pixels, got " + std::to_string(pixelSize));

  std::ifstream in(file, std::ios::binary);
  std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) data.clear();
  if (data.empty()) return fail("cannot read the interface font " + file.string());
  // ImGui asserts on data that is not a font; check the header first.
  if (!looksLikeFont(data)) return fail(file.string() + " is not a TrueType or OpenType font");

  if (atlas.Fonts.empty()) atlas.AddFontDefault();
  ImFontConfig config;
  std::strncpy(config.Name, kFontName, sizeof(config.Name) - 1);
  // Large glyphs need no horizontal oversampling, and it would double the atlas.
  config.OversampleH = 1;
  config.OversampleV = 1;
  void* owned = IM_ALLOC(data.size());
  std::memcpy(owned, data.data(), data.size());
  if (!atlas.AddFontFromMemoryTTF(owned, int(data.size()), pixelSize, &config, glyphRanges(atlas)))
    return fail("ImGui refused the interface font " + file.string());
  return true;
}

}  // namespace vl
