#pragma once
// The game's window: an SDL2 window with an OpenGL context, its events turned
// into EventSink calls, gamepads opened as they are plugged in, and Dear
// ImGui's SDL2 and OpenGL3 backends set up so interface code can draw at once.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/WindowEvents.hpp"

namespace vl {

class Log;

/// How to open the window. Sizes are in window coordinates (points).
struct WindowDef {
  /// Title bar text.
  std::string title = "Vaultline";
  /// Client area width; ignored in fullscreen.
  int width = 1280;
  /// Client area height; ignored in fullscreen.
  int height = 720;
  /// Start in borderless fullscreen on the current display.
  bool fullscreen = false;
  /// Let the user resize the window.
  bool resizable = true;
  /// Wait for the display's refresh on swap.
  bool vsync = true;
  /// Ask for a full-resolution drawable on high-DPI screens.
  bool highDpi = true;
  /// Create the window without showing it.
  bool hidden = false;
  /// Also report the left mouse button and drags as touches (kMouseTouchId),
  /// so touch controls can be tried on a desktop.
  bool mouseAsTouch = false;
  /// Skip desktop OpenGL and ask for OpenGL ES 3.0 straight away, as on a
  /// phone; lets the phone path be tried on a desktop.
  bool forceGles = false;
  /// Where the window logs what context it got; may be null.
  Log* log = nullptr;
};

/// How the window sits on the screen.
enum class WindowMode : std::uint8_t {
  Windowed,    ///< a window with its frame, of the size asked for
  Fullscreen,  ///< the screen to itself, at the display's own resolution
  Borderless,  ///< a frameless window covering the desktop
};

/// The kind of GL context the window holds.
enum class GlApi { Core33, Gles30 };

/// A width and height.
struct Size {
  /// Across.
  int width = 0;
  /// Down.
  int height = 0;
};

/// One window with its GL context. Only one exists at a time; destroy the
/// Renderer before its Window.
class Window {
 public:
  /// Opens the window and its GL context (OpenGL 3.3 core, else OpenGL ES 3.0).
  /// Returns null and a message in error when no display or no context can be
  /// had, e.g. with no display server or an unknown SDL_VIDEODRIVER.
  static std::unique_ptr<Window> create(const WindowDef& def, std::string* error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Client area in window coordinates.
  Size size() const;
  /// Drawable area in pixels; larger than size() on high-DPI screens.
  Size drawableSize() const;
  /// Pixels per window coordinate.
  float pixelRatio() const;
  /// The device has a touch screen (SDL knows a touch device).
  bool hasTouchScreen() const;

  bool fullscreen() const;
  /// Switches borderless fullscreen on or off; returns false if the system refused.
  bool setFullscreen(bool on);
  /// The window's mode now.
  WindowMode mode() const;
  /// Puts the window in that mode; returns false if the system refused
  /// (the window then stays as it was).
  bool setMode(WindowMode mode);
  /// Waits for the display's refresh on swap, or not; returns false if the
  /// system refused.
  bool setVsync(bool on);
  /// Relative mouse mode: the cursor is hidden and held, and only motion deltas
  /// arrive. On while playing, off in menus and pause. Returns false if the
  /// system refused (the offscreen driver has no mouse).
  bool setRelativeMouse(bool on);
  bool relativeMouse() const;
  void setMouseAsTouch(bool on);
  void setTitle(const std::string& title);

  /// Hands every pending event to ImGui and then to sink.
  void pollEvents(EventSink& sink);
  /// True while ImGui has the pointer or the keyboard (a widget is hovered or
  /// a text field has focus), so game input can ignore those events.
  bool uiWantsMouse() const;
  bool uiWantsKeyboard() const;
  /// Number of gamepads open now.
  int gamepadCount() const;

  /// Presents the back buffer.
  void swap();
  /// How many times swap() ran.
  std::uint64_t swapCount() const;

  GlApi glApi() const;
  /// The GL_VERSION and GL_RENDERER strings of the context.
  const std::string& glVersion() const;
  const std::string& glRenderer() const;

  /// Starts and finishes an ImGui frame; the Renderer calls these around its
  /// overlay, which is where ImGui drawing belongs.
  void beginUiFrame();
  void endUiFrame();

 private:
  struct Impl;
  explicit Window(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace vl
