// Kept apart from the rest of the backend: the X headers define names (Status, None) that
// clash with ours.
#include "platform/backend/sdl/SdlDisplay.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace platform::sdl {

// Whether the X server renders OpenGL in hardware. Without it (a virtual display, a remote
// session) GL falls back to a software rasterizer that costs far more processor time and
// memory than copying our frame into the window, and offers no real vsync either. Asking GL
// itself would load that rasterizer for good, so the server's extensions are asked instead,
// through the X library SDL has already loaded.
bool XServerRendersInHardware(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;  // not X: SDL knows best
  void* xlib = SDL_LoadObject("libX11.so.6");
  if (!xlib) return true;
  using QueryExtension = int (*)(void*, const char*, int*, int*, int*);
  auto query = reinterpret_cast<QueryExtension>(SDL_LoadFunction(xlib, "XQueryExtension"));
  bool hardware = true;
  if (query) {
    int opcode = 0, event = 0, error = 0;
    void* display = info.info.x11.display;
    hardware = query(display, "DRI3", &opcode, &event, &error) || query(display, "DRI2", &opcode, &event, &error) ||
               query(display, "NV-GLX", &opcode, &event, &error);
  }
  SDL_UnloadObject(xlib);
  return hardware;
}

}  // namespace platform::sdl
