#pragma once
// Inside the ui library only: finding the interface font in the atlas.

struct ImFont;

namespace vl::detail {

/// The interface font of the current ImGui context, or null.
ImFont* interfaceFont();

}  // namespace vl::detail
