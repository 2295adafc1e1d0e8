#include "platform/render/Window.hpp"

#include <GL/glcorearb.h>
#include <SDL.h>
#include <dlfcn.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>
#include <link.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/check.hpp"
#include "platform/core/log.hpp"

namespace vl {

static_assert(int(KeyCode::A) == SDL_SCANCODE_A && int(KeyCode::F3) == SDL_SCANCODE_F3 &&
                  int(KeyCode::Up) == SDL_SCANCODE_UP && int(KeyCode::RightSuper) == SDL_SCANCODE_RGUI &&
                  int(KeyCode::Back) == SDL_SCANCODE_AC_BACK,
              "KeyCode values are SDL scancodes");
static_assert(int(GamepadButton::DpadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT &&
                  int(GamepadButton::North) == SDL_CONTROLLER_BUTTON_Y,
              "GamepadButton follows SDL's button order");

namespace {
bool gWindowOpen = false;

float axisValue(Sint16 raw) { return std::max(-1.f, float(raw) / 32767.f); }

#if defined(__SANITIZE_ADDRESS__)
#define VL_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VL_LEAK_CHECKED 1
#endif
#endif

// Mesa's EGL or GLX driver, its DRI driver and the GL dispatch libraries
// they load are unloaded when a window closes. Whatever they still held then
// is reachable only from their globals, which LeakSanitizer can no longer
// see, so it reports it as leaked, with stacks that name no library; and the
// thread-local storage they leave behind can crash its scan. Keeping every
// library loaded so far mapped until the process ends keeps those globals in
// view, and the reports go away with no suppression list. Only sanitised
// builds do this: the driver is meant to be unloaded.
void keepGlDriverLoaded() {
#ifdef VL_LEAK_CHECKED
  std::vector<std::string> libraries;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* out) {
        if (info->dlpi_name && info->dlpi_name[0] == '/')
          static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
        return 0;
      },
      &libraries);
  // RTLD_NODELETE on an already loaded library makes every later dlclose of
  // it keep it mapped. The handles are deliberately never closed.
  for (const std::string& path : libraries) dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}
}  // namespace

#ifdef VL_LEAK_CHECKED
// With an X11 window SDL talks to the session bus, and the D-Bus library
// keeps one block it never frees; it is the library's, not ours, and its
// report is the one left after a window run. LeakSanitizer reads this list
// at start-up; a clean run does not list what it matched.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  GlApi api = GlApi::Core33;
  std::string version;
  std::string renderer;
  Log* log = nullptr;
  bool mouseAsTouch = false;
  bool mouseTouchDown = false;
  bool padsAvailable = false;
  std::vector<SDL_GameController*> pads;
  std::uint64_t swaps = 0;

  void info(const std::string& text) const {
    if (log) log->info(text);
  }

  void openPad(int deviceIndex, EventSink* sink) {
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
      info(std::string("gamepad ") + std::to_string(deviceIndex) + " could not be opened: " + SDL_GetError());
      return;
    }
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    // SDL reports pads present at start-up as added too; each is opened once.
    for (SDL_GameController* p : pads) {
      if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) == id) {
        SDL_GameControllerClose(pad);
        return;
      }
    }
    pads.push_back(pad);
    const char* name = SDL_GameControllerName(pad);
    info(std::string("gamepad connected: ") + (name ? name : "unnamed"));
    if (sink) sink->onGamepadConnected(true, int(pads.size()));
  }

  void closePad(SDL_JoystickID id, EventSink* sink) {
    auto it = std::find_if(pads.begin(), pads.end(), [&](SDL_GameController* p) {
      return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) == id;
    });
    if (it == pads.end()) return;
    SDL_GameControllerClose(*it);
    pads.erase(it);
    info("gamepad disconnected");
    if (sink) sink->onGamepadConnected(false, int(pads.size()));
  }

  void translate(const SDL_Event& e, EventSink& sink);
  bool open(GlApi api, const WindowDef& def, std::string& reason);
};

// Sets up the attributes for one kind of context and opens the window with it.
// The window is made anew for each attempt, as EGL picks its configuration
// from these attributes when the window is created.
bool Window::Impl::open(GlApi kind, const WindowDef& def, std::string& reason) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // The scene is drawn into its own target with its own depth buffer; the
  // window's buffer only receives the finished picture and the interface.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  if (kind == GlApi::Core33) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  }

  Uint32 flags = SDL_WINDOW_OPENGL;
  if (def.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (def.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= def.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (def.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

  SDL_Window* w = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   std::max(1, def.width), std::max(1, def.height), flags);
  if (!w) {
    reason = std::string("cannot create the window: ") + SDL_GetError();
    return false;
  }
  SDL_GLContext c = SDL_GL_CreateContext(w);
  if (!c) {
    reason = SDL_GetError();
    SDL_DestroyWindow(w);
    return false;
  }
  SDL_GL_MakeCurrent(w, c);
  const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (!v) {
    reason = "the context gives no GL_VERSION";
    SDL_GL_DeleteContext(c);
    SDL_DestroyWindow(w);
    return false;
  }
  keepGlDriverLoaded();
  window = w;
  context = c;
  api = kind;
  version = v;
  renderer = r ? r : "";
  return true;
}

std::unique_ptr<Window> Window::create(const WindowDef& def, std::string* error) {
  VL_CHECK(!gWindowOpen, "only one Window can be open at a time; destroy the old one first");
  auto fail = [&](std::string message) -> std::unique_ptr<Window> {
    if (error) *error = std::move(message);
    return nullptr;
  };

  // Touches are reported as touches; the mouse becomes a touch only when we
  // are asked to, so SDL must not synthesise either from the other.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::string message = std::string("cannot open a display: ") + SDL_GetError();
    if (const char* driver = SDL_getenv("SDL_VIDEODRIVER")) message += std::string(" (SDL_VIDEODRIVER=") + driver + ")";
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    return fail(message);
  }

  // With no display SDL may quietly take its offscreen (or dummy) driver,
  // and the game would run in a window nobody sees. Those drivers serve only
  // when asked for by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  const bool fallback = driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy");
  if (fallback && !(asked && std::string_view(asked) == driver)) {
    std::string message = std::string("cannot open a display (SDL found none and fell back to its ") + driver +
                          " driver; set SDL_VIDEODRIVER=offscreen to draw without one)";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    return fail(message);
  }

  auto impl = std::make_unique<Impl>();
  impl->log = def.log;
  impl->mouseAsTouch = def.mouseAsTouch;

  std::string coreReason, esReason;
  bool opened = false;
  if (!def.forceGles) {
    opened = impl->open(GlApi::Core33, def, coreReason);
    if (!opened) impl->info("OpenGL 3.3 core is not available (" + coreReason + "); trying OpenGL ES 3.0");
  }
  if (!opened) opened = impl->open(GlApi::Gles30, def, esReason);
  if (!opened) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    std::string message = "cannot create an OpenGL context";
    if (!coreReason.empty()) message += ": OpenGL 3.3 core: " + coreReason;
    message += (coreReason.empty() ? ": " : "; ") + std::string("OpenGL ES 3.0: ") + esReason;
    return fail(message);
  }
  impl->info(std::string("GL context: ") + (impl->api == GlApi::Core33 ? "OpenGL 3.3 core" : "OpenGL ES 3.0") + " (" +
             impl->version + ", " + impl->renderer + ")");

  if (SDL_GL_SetSwapInterval(def.vsync ? 1 : 0) != 0 && def.vsync)
    impl->info(std::string("vsync is not available: ") + SDL_GetError());

  // Gamepads are optional: without them the game still runs.
  impl->padsAvailable = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!impl->padsAvailable) impl->info(std::string("no gamepad support: ") + SDL_GetError());

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  // Nothing of ImGui's own is written next to the game.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  ImGui::StyleColorsDark();
  ImGui_ImplSDL2_InitForOpenGL(impl->window, impl->context);
  ImGui_ImplOpenGL3_Init(impl->api == GlApi::Core33 ? "#version 330 core" : "#version 300 es");

  gWindowOpen = true;
  return std::unique_ptr<Window>(new Window(std::move(impl)));
}

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Window::~Window() {
  // The driver may have loaded more libraries since the context was made
  // (the first frames, a screenshot); keep those mapped too.
  keepGlDriverLoaded();
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
  for (SDL_GameController* pad : impl_->pads) SDL_GameControllerClose(pad);
  if (impl_->padsAvailable) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  SDL_GL_DeleteContext(impl_->context);
  SDL_DestroyWindow(impl_->window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  gWindowOpen = false;
}

Size Window::size() const {
  Size s;
  SDL_GetWindowSize(impl_->window, &s.width, &s.height);
  return s;
}

Size Window::drawableSize() const {
  Size s;
  SDL_GL_GetDrawableSize(impl_->window, &s.width, &s.height);
  return s;
}

bool Window::hasTouchScreen() const { return SDL_GetNumTouchDevices() > 0; }

float Window::pixelRatio() const {
  Size w = size(), d = drawableSize();
  return w.width > 0 ? float(d.width) / float(w.width) : 1.f;
}

bool Window::fullscreen() const {
  return (SDL_GetWindowFlags(impl_->window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

bool Window::setFullscreen(bool on) {
  return SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

WindowMode Window::mode() const {
  const Uint32 flags = SDL_GetWindowFlags(impl_->window);
  if ((flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP) return WindowMode::Borderless;
  if (flags & SDL_WINDOW_FULLSCREEN) return WindowMode::Fullscreen;
  return WindowMode::Windowed;
}

bool Window::setMode(WindowMode mode) {
  SDL_Window* w = impl_->window;
  switch (mode) {
    case WindowMode::Windowed: return SDL_SetWindowFullscreen(w, 0) == 0;
    case WindowMode::Borderless: return SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
    case WindowMode::Fullscreen: {
      // The display's own resolution rather than the nearest to the window's size.
      SDL_DisplayMode desktop;
      const int display = SDL_GetWindowDisplayIndex(w);
      if (display >= 0 && SDL_GetDesktopDisplayMode(display, &desktop) == 0) SDL_SetWindowDisplayMode(w, &desktop);
      return SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN) == 0;
    }
  }
  return false;
}

bool Window::setVsync(bool on) { return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0; }

bool Window::setRelativeMouse(bool on) { return SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE) == 0; }

bool Window::relativeMouse() const { return SDL_GetRelativeMouseMode() == SDL_TRUE; }

void Window::setMouseAsTouch(bool on) {
  if (!on && impl_->mouseTouchDown) impl_->mouseTouchDown = false;
  impl_->mouseAsTouch = on;
}

void Window::setTitle(const std::string& title) { SDL_SetWindowTitle(impl_->window, title.c_str()); }

void Window::Impl::translate(const SDL_Event& e, EventSink& sink) {
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING: sink.onQuit(); break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        sink.onResize(w, h);
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        sink.onFocus(true);
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        sink.onFocus(false);
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (!e.key.repeat) sink.onKey(KeyCode(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEMOTION:
      // Touches arrive as touches; the mouse copies SDL makes of them are dropped.
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      sink.onMouseMotion(float(e.motion.xrel), float(e.motion.yrel), float(e.motion.x), float(e.motion.y));
      if (mouseAsTouch && mouseTouchDown)
        sink.onTouch(kMouseTouchId, TouchPhase::Moved, float(e.motion.x), float(e.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (e.button.button >= SDL_BUTTON_LEFT && e.button.button <= SDL_BUTTON_X2)
        sink.onMouseButton(MouseButton(e.button.button), down, float(e.button.x), float(e.button.y));
      if (mouseAsTouch && e.button.button == SDL_BUTTON_LEFT && down != mouseTouchDown) {
        mouseTouchDown = down;
        sink.onTouch(kMouseTouchId, down ? TouchPhase::Began : TouchPhase::Ended, float(e.button.x), float(e.button.y));
      }
      break;
    }
    case SDL_MOUSEWHEEL:
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      sink.onMouseWheel(e.wheel.preciseX, e.wheel.preciseY);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      int w = 0, h = 0;
      SDL_GetWindowSize(window, &w, &h);
      TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                         : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                  : TouchPhase::Moved;
      sink.onTouch(std::int64_t(e.tfinger.fingerId), phase, e.tfinger.x * float(w), e.tfinger.y * float(h));
      break;
    }
    case SDL_CONTROLLERDEVICEADDED: openPad(e.cdevice.which, &sink); break;
    case SDL_CONTROLLERDEVICEREMOVED: closePad(e.cdevice.which, &sink); break;
    case SDL_CONTROLLERAXISMOTION: {
      float v = axisValue(e.caxis.value);
      switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: sink.onGamepadAxis(GamepadAxis::LeftX, v); break;
        // SDL's stick y grows downwards; ours grows upwards like the game's vertical axes.
        case SDL_CONTROLLER_AXIS_LEFTY: sink.onGamepadAxis(GamepadAxis::LeftY, -v); break;
        case SDL_CONTROLLER_AXIS_RIGHTX: sink.onGamepadAxis(GamepadAxis::RightX, v); break;
        case SDL_CONTROLLER_AXIS_RIGHTY: sink.onGamepadAxis(GamepadAxis::RightY, -v); break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: sink.onGamepadAxis(GamepadAxis::LeftTrigger, std::max(0.f, v)); break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: sink.onGamepadAxis(GamepadAxis::RightTrigger, std::max(0.f, v)); break;
        default: break;
      }
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (e.cbutton.button <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT)
        sink.onGamepadButton(GamepadButton(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    default: break;
  }
}

void Window::pollEvents(EventSink& sink) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    ImGui_ImplSDL2_ProcessEvent(&e);
    impl_->translate(e, sink);
  }
}

bool Window::uiWantsMouse() const { return ImGui::GetIO().WantCaptureMouse; }

bool Window::uiWantsKeyboard() const { return ImGui::GetIO().WantCaptureKeyboard; }

int Window::gamepadCount() const { return int(impl_->pads.size()); }

void Window::swap() {
  SDL_GL_SwapWindow(impl_->window);
  ++impl_->swaps;
}

std::uint64_t Window::swapCount() const { return impl_->swaps; }

GlApi Window::glApi() const { return impl_->api; }

const std::string& Window::glVersion() const { return impl_->version; }

const std::string& Window::glRenderer() const { return impl_->renderer; }

void Window::beginUiFrame() {
  ImGui_ImplOpenGL3_NewFrame();
  // The first frame's call above built the font atlas and uploaded it; the
  // atlas's pixels (a few MiB) are needed no more. They are made again from
  // the fonts should the texture ever be rebuilt.
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  if (atlas.TexID && (atlas.TexPixelsAlpha8 || atlas.TexPixelsRGBA32)) atlas.ClearTexData();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
}

void Window::endUiFrame() {
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace vl
