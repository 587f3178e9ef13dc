// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Kept apart from the rest of the backend: the X headers define names (Status, None) that
// clash with ours. The X library is the one SDL has already loaded, reached by name, so that
// the program needs no X at all on Wayland.
#include "platform/backend/sdl/SdlDisplay.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>

namespace platform::sdl {
namespace {

// The handful of Xlib calls used here.
class XLibrary {
 public:
  using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
  using InternAtom = Atom (*)(Display*, const char*, int);
  using GetWindowProperty = int (*)(Display*, Window, Atom, long, long, int, Atom, Atom*, int*, unsigned long*,
                                    unsigned long*, unsigned char**);
  using ChangeProperty = int (*)(Display*, Window, Atom, Atom, int, int, const unsigned char*, int);
  using DeleteProperty = int (*)(Display*, Window, Atom);
  using MoveWindow = int (*)(Display*, Window, int, int);
  using Flush = int (*)(Display*);
  using Free = int (*)(void*);

  XLibrary() : handle_(SDL_LoadObject("libX11.so.6")) {
    if (!handle_) return;
    queryExtension = reinterpret_cast<QueryExtension>(SDL_LoadFunction(handle_, "XQueryExtension"));
    internAtom = reinterpret_cast<InternAtom>(SDL_LoadFunction(handle_, "XInternAtom"));
    getWindowProperty = reinterpret_cast<GetWindowProperty>(SDL_LoadFunction(handle_, "XGetWindowProperty"));
    changeProperty = reinterpret_cast<ChangeProperty>(SDL_LoadFunction(handle_, "XChangeProperty"));
    deleteProperty = reinterpret_cast<DeleteProperty>(SDL_LoadFunction(handle_, "XDeleteProperty"));
    moveWindow = reinterpret_cast<MoveWindow>(SDL_LoadFunction(handle_, "XMoveWindow"));
    flush = reinterpret_cast<Flush>(SDL_LoadFunction(handle_, "XFlush"));
    free = reinterpret_cast<Free>(SDL_LoadFunction(handle_, "XFree"));
  }
  ~XLibrary() {
    if (handle_) SDL_UnloadObject(handle_);
  }
  XLibrary(const XLibrary&) = delete;
  XLibrary& operator=(const XLibrary&) = delete;

  bool Complete() const {
    return queryExtension && internAtom && getWindowProperty && changeProperty && deleteProperty && moveWindow &&
           flush && free;
  }

  QueryExtension queryExtension = nullptr;
  InternAtom internAtom = nullptr;
  GetWindowProperty getWindowProperty = nullptr;
  ChangeProperty changeProperty = nullptr;
  DeleteProperty deleteProperty = nullptr;
  MoveWindow moveWindow = nullptr;
  Flush flush = nullptr;
  Free free = nullptr;

 private:
  void* handle_;
};

constexpr Atom kAtomType = 4;     // XA_ATOM
constexpr Atom kWindowType = 33;  // XA_WINDOW
constexpr int kReplace = 0;

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);

constexpr unsigned char kTranslateCoordsRequest = 40;  // X_TranslateCoords
constexpr unsigned char kSetInputFocusRequest = 42;    // X_SetInputFocus

// Xlib keeps one error handler for the whole process and hands it nothing of ours, so the one
// it replaced has to live beside it.
ErrorHandler handlerBefore = nullptr;

// Two answers about windows in passing are not worth the game. SDL asks where a window's frame
// sits each time the window moves; a window manager destroys the frame when the window is
// hidden, and the question may arrive after the frame is gone. And the focus asked for a window
// that is not viewable yet: a window manager that started after the game holds a newly shown
// window back until it has framed it. Every other error goes on as before (by default Xlib's
// report and exit).
int ForgiveWindowsInPassing(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == kTranslateCoordsRequest) return 0;
  if (error->error_code == BadMatch && error->request_code == kSetInputFocusRequest) return 0;
  return handlerBefore ? handlerBefore(display, error) : 0;
}

bool X11Info(SDL_Window* window, SDL_SysWMinfo& info) {
  SDL_VERSION(&info.version);
  return SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

}  // namespace

// Without it (a virtual display, a remote session) GL falls back to a software rasterizer that
// costs far more processor time and memory than copying our frame into the window, and offers
// no real vsync either. Asking GL itself would load that rasterizer for good, so the server's
// extensions are asked instead.
bool XServerRendersInHardware(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!X11Info(window, info)) return true;  // not X: SDL knows best
  XLibrary x;
  if (!x.Complete()) return true;
  int opcode = 0, event = 0, error = 0;
  Display* display = info.info.x11.display;
  return x.queryExtension(display, "DRI3", &opcode, &event, &error) ||
         x.queryExtension(display, "DRI2", &opcode, &event, &error) ||
         x.queryExtension(display, "NV-GLX", &opcode, &event, &error);
}

// A window manager that follows the desktop conventions names its check window on the root.
bool HasWindowManager(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!X11Info(window, info)) return true;
  XLibrary x;
  if (!x.Complete()) return true;
  Display* display = info.info.x11.display;
  const Atom check = x.internAtom(display, "_NET_SUPPORTING_WM_CHECK", 1);
  if (check == 0) return false;  // nobody ever named the atom
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* value = nullptr;
  const int status = x.getWindowProperty(display, DefaultRootWindow(display), check, 0, 1, 0, kWindowType, &type,
                                         &format, &count, &after, &value);
  if (value) x.free(value);
  return status == 0 && count == 1;
}

bool WindowManagerKnowsDialogs(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!X11Info(window, info)) return true;
  XLibrary x;
  if (!x.Complete()) return true;
  Display* display = info.info.x11.display;
  const Atom dialog = x.internAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", 0);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* value = nullptr;
  const int status = x.getWindowProperty(display, DefaultRootWindow(display), x.internAtom(display, "_NET_SUPPORTED", 0),
                                         0, 4096, 0, kAtomType, &type, &format, &count, &after, &value);
  bool known = false;
  if (status == 0 && value && format == 32) {
    const auto* atoms = reinterpret_cast<const Atom*>(value);  // Xlib hands 32-bit items as longs
    known = std::find(atoms, atoms + count, dialog) != atoms + count;
  }
  if (value) x.free(value);
  return known;
}

void MakeTopLevel(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!X11Info(window, info)) return;
  XLibrary x;
  if (!x.Complete()) return;
  x.deleteProperty(info.info.x11.display, info.info.x11.window, x.internAtom(info.info.x11.display, "WM_TRANSIENT_FOR", 0));
}

double ScaleOfDpiSetting(const char* resources) {
  if (!resources) return 1.0;
  for (const char* line = resources; *line;) {
    const char* end = SDL_strchr(line, '\n');
    const size_t length = end ? static_cast<size_t>(end - line) : SDL_strlen(line);
    constexpr const char kKey[] = "Xft.dpi:";
    if (length > sizeof kKey - 1 && SDL_strncmp(line, kKey, sizeof kKey - 1) == 0) {
      const double dpi = SDL_strtod(line + sizeof kKey - 1, nullptr);
      return dpi > 96.0 && dpi < 96.0 * 8 ? dpi / 96.0 : 1.0;
    }
    if (!end) break;
    line = end + 1;
  }
  return 1.0;
}

double DesktopScale() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || SDL_strcmp(driver, "x11") != 0) return 1.0;
  void* library = SDL_LoadObject("libX11.so.6");
  if (!library) return 1.0;
  using OpenDisplay = Display* (*)(const char*);
  using CloseDisplay = int (*)(Display*);
  using ResourceManagerString = char* (*)(Display*);
  const auto open = reinterpret_cast<OpenDisplay>(SDL_LoadFunction(library, "XOpenDisplay"));
  const auto close = reinterpret_cast<CloseDisplay>(SDL_LoadFunction(library, "XCloseDisplay"));
  const auto resources = reinterpret_cast<ResourceManagerString>(SDL_LoadFunction(library, "XResourceManagerString"));
  double scale = 1.0;
  if (open && close && resources) {
    if (Display* display = open(nullptr)) {
      scale = ScaleOfDpiSetting(resources(display));  // the string belongs to the display
      close(display);
    }
  }
  SDL_UnloadObject(library);
  return scale;
}

bool FrameExtents(SDL_Window* window, int& left, int& top) {
  left = top = 0;
  SDL_SysWMinfo info;
  if (!X11Info(window, info)) return false;
  XLibrary x;
  if (!x.Complete()) return false;
  Display* display = info.info.x11.display;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* value = nullptr;
  constexpr Atom kCardinalType = 6;  // XA_CARDINAL
  const int status = x.getWindowProperty(display, info.info.x11.window, x.internAtom(display, "_NET_FRAME_EXTENTS", 0),
                                         0, 4, 0, kCardinalType, &type, &format, &count, &after, &value);
  const bool read = status == 0 && value && format == 32 && count == 4;
  if (read) {
    const auto* sides = reinterpret_cast<const long*>(value);  // left, right, top, bottom
    left = static_cast<int>(sides[0]);
    top = static_cast<int>(sides[2]);
  }
  if (value) x.free(value);
  return read;
}

bool MoveFrame(SDL_Window* window, int x, int y) {
  SDL_SysWMinfo info;
  if (!X11Info(window, info)) return false;
  XLibrary x11;
  if (!x11.Complete()) return false;
  x11.moveWindow(info.info.x11.display, info.info.x11.window, x, y);
  x11.flush(info.info.x11.display);
  return true;
}

bool WindowManagerMayHaveChanged(const SDL_SysWMmsg& message) {
  if (message.subsystem != SDL_SYSWM_X11) return false;
  const XEvent& event = message.msg.x11.event;
  if (event.type == ReparentNotify) return true;
  if (event.type != PropertyNotify || event.xproperty.window != DefaultRootWindow(event.xproperty.display))
    return false;
  XLibrary x;
  return x.Complete() && event.xproperty.atom == x.internAtom(event.xproperty.display, "_NET_SUPPORTING_WM_CHECK", 1);
}

void MarkAsDialog(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!X11Info(window, info)) return;
  XLibrary x;
  if (!x.Complete()) return;
  Display* display = info.info.x11.display;
  const Window xwindow = info.info.x11.window;
  const Atom dialogType = x.internAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", 0);
  x.changeProperty(display, xwindow, x.internAtom(display, "_NET_WM_WINDOW_TYPE", 0), kAtomType, 32, kReplace,
                   reinterpret_cast<const unsigned char*>(&dialogType), 1);
  // The state of a window not yet shown is its own to set; a window manager reads it on mapping.
  const Atom states[] = {x.internAtom(display, "_NET_WM_STATE_MODAL", 0),
                         x.internAtom(display, "_NET_WM_STATE_SKIP_TASKBAR", 0),
                         x.internAtom(display, "_NET_WM_STATE_SKIP_PAGER", 0)};
  x.changeProperty(display, xwindow, x.internAtom(display, "_NET_WM_STATE", 0), kAtomType, 32, kReplace,
                   reinterpret_cast<const unsigned char*>(states), 3);
  // Motif hints: move and close only, a title and a menu but no minimise or maximise button.
  struct {
    unsigned long flags, functions, decorations;
    long inputMode;
    unsigned long status;
  } hints{1 | 2, 4 | 32, 2 | 8 | 16, 0, 0};
  const Atom motif = x.internAtom(display, "_MOTIF_WM_HINTS", 0);
  x.changeProperty(display, xwindow, motif, motif, 32, kReplace, reinterpret_cast<const unsigned char*>(&hints), 5);
}

void TolerateWindowsInPassing() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || SDL_strcmp(driver, "x11") != 0) return;
  // SDL holds the library open until it quits, and puts Xlib's own handler back then.
  void* library = SDL_LoadObject("libX11.so.6");
  if (!library) return;
  const auto setErrorHandler = reinterpret_cast<SetErrorHandler>(SDL_LoadFunction(library, "XSetErrorHandler"));
  if (setErrorHandler) {
    const ErrorHandler before = setErrorHandler(ForgiveWindowsInPassing);
    if (before != ForgiveWindowsInPassing) handlerBefore = before;
  }
  SDL_UnloadObject(library);
}

}  // namespace platform::sdl
