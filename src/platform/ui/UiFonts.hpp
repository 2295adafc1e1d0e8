#pragma once
// The interface font: DejaVu Sans from the system's fonts, with Latin and
// Cyrillic glyphs, added to the ImGui context's font atlas. The app loads it
// once, after the window has made the ImGui context and before the first
// ImGui frame (the backend uploads the atlas in its first frame). Without it
// text is drawn in ImGui's built-in font, which has no Cyrillic.

#include <filesystem>
#include <string>

namespace vl {

/// Where Debian's fonts-dejavu-core puts DejaVu Sans.
inline constexpr const char* kInterfaceFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

/// Adds the interface font to the current ImGui context's atlas, rasterised
/// at pixelSize (text of other sizes is scaled from it). ImGui's own default
/// font stays the atlas's first, for ImGui's windows. False, with the reason
/// in error, when there is no context, the atlas is already built or in use,
/// or the file cannot be read as a font; loading twice is harmless.
bool loadInterfaceFont(std::string* error = nullptr, const std::filesystem::path& file = kInterfaceFontFile,
                       float pixelSize = 48.f);

/// The current ImGui context holds the interface font.
bool interfaceFontLoaded();

}  // namespace vl
