#pragma once
// Render settings of the whole run: they belong to no scene and outlast
// every scene change. The renderer takes them up each frame.

#include <cstdint>

#include "platform/render/RenderTypes.hpp"
#include "platform/render/Window.hpp"

namespace vl {

/// How the game's window shows its frames (the desktop's display settings).
struct DisplayChoice {
  WindowMode mode = WindowMode::Windowed;
  /// Wait for the display's refresh on each frame.
  bool vsync = true;
  /// Most frames a second; 0 for no cap.
  int frameCap = 0;
  friend bool operator==(const DisplayChoice&, const DisplayChoice&) = default;
};

/// The run's global render settings.
struct RenderSettings {
  /// The global shadow quality: None skips the shadow pass, Hard draws one
  /// sharp-edged shadow map. Starts at Hard.
  static ShadowQuality shadowQuality;
  /// The player's comfort choice: the death's camera shake and shaking
  /// objects move what is seen. Off, they keep their time (and their sound)
  /// but hold still. Starts on.
  static bool shake;
  /// How strongly the screen effects show, 0…1: slow motion's tint and the
  /// post-processing vignette are drawn at this fraction of their own
  /// strength. Starts at 1.
  static float screenEffects;
  /// The display the player chose; the game's window takes a change up at
  /// its next frame. A run without a window keeps it unused.
  static DisplayChoice display;
  /// The game's window set `display` when it opened (from the store, and
  /// the command line); scenes then show it rather than read the store.
  static bool displayTakenUp;
};

}  // namespace vl
