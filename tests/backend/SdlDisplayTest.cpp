// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The backend's own X calls, on an X server the test starts itself.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/backend/sdl/SdlDisplay.h"

// Last: the X headers define names (None, Bool) that the others use for their own.
#include <SDL.h>
#include <SDL_syswm.h>

extern char** environ;

namespace {

// An Xvfb of its own, on the display number the server picks.
class PrivateXServer {
 public:
  PrivateXServer() {
    int ends[2];
    if (pipe(ends) != 0) return;
    const std::string fd = std::to_string(ends[1]);
    std::vector<char*> argv = {const_cast<char*>("Xvfb"),    const_cast<char*>("-displayfd"),
                               const_cast<char*>(fd.c_str()), const_cast<char*>("-nolisten"),
                               const_cast<char*>("tcp"),      const_cast<char*>("-screen"),
                               const_cast<char*>("0"),        const_cast<char*>("640x480x24"),
                               nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, ends[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    // The server writes the number and its newline apart: read up to the newline.
    std::string number;
    char c = 0;
    while (pid_ && read(ends[0], &c, 1) == 1 && c != '\n') number += c;
    close(ends[0]);
    if (c == '\n' && !number.empty()) display_ = ":" + number;
  }
  ~PrivateXServer() {
    if (pid_ == 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;

  const std::string& Name() const { return display_; }

 private:
  pid_t pid_ = 0;
  std::string display_;
};

using ErrorHandler = int (*)(Display*, XErrorEvent*);

std::vector<unsigned char> passedOn;  // the request codes of the errors that reached the handler before

int RecordError(Display*, XErrorEvent* error) {
  passedOn.push_back(error->request_code);
  return 0;
}

// SDL's X video on a server of the test's own, with one hidden window and the Xlib calls the
// checks make themselves.
class SdlDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (server_.Name().empty()) GTEST_SKIP() << "no Xvfb to start";
    setenv("DISPLAY", server_.Name().c_str(), 1);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window_ = SDL_CreateWindow("probe", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(window_, &info));
    display_ = info.info.x11.display;
    xwindow_ = info.info.x11.window;
    x_ = SDL_LoadObject("libX11.so.6");
    ASSERT_NE(x_, nullptr);
  }
  void TearDown() override {
    if (x_) SDL_UnloadObject(x_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  template <typename Function>
  Function Call(const char* name) {
    return reinterpret_cast<Function>(SDL_LoadFunction(x_, name));
  }
  Atom Intern(const char* name) { return Call<Atom (*)(Display*, const char*, int)>("XInternAtom")(display_, name, 0); }
  bool HasProperty(Atom property) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* value = nullptr;
    Call<int (*)(Display*, Window, Atom, long, long, int, Atom, Atom*, int*, unsigned long*, unsigned long*,
                 unsigned char**)>("XGetWindowProperty")(display_, xwindow_, property, 0, 1, 0, 0, &type, &format,
                                                          &count, &after, &value);
    if (value) Call<int (*)(void*)>("XFree")(value);
    return type != 0;
  }

  PrivateXServer server_;
  SDL_Window* window_ = nullptr;
  Display* display_ = nullptr;
  Window xwindow_ = 0;
  void* x_ = nullptr;
};

// Hiding a dialog lets the window manager destroy its frame while SDL still asks where that
// frame is, and a window manager that starts after the game holds a shown window back while the
// focus is asked for it: the game must outlive both answers, and every other X error still
// reaches whoever handled them before.
TEST_F(SdlDisplayTest, AVanishedFrameAndAnEarlyFocusAreForgivenAndOtherErrorsPassOn) {
  const auto setHandler = Call<ErrorHandler (*)(ErrorHandler)>("XSetErrorHandler");
  const auto translate =
      Call<int (*)(Display*, Window, Window, int, int, int*, int*, Window*)>("XTranslateCoordinates");
  const auto map = Call<int (*)(Display*, Window)>("XMapWindow");
  const auto focus = Call<int (*)(Display*, Window, int, unsigned long)>("XSetInputFocus");
  const auto image = Call<void* (*)(Display*, Window, int, int, unsigned, unsigned, unsigned long, int)>("XGetImage");
  const auto sync = Call<int (*)(Display*, int)>("XSync");
  ASSERT_TRUE(setHandler && translate && map && focus && image && sync);

  passedOn.clear();
  const ErrorHandler sdlHandler = setHandler(RecordError);
  platform::sdl::TolerateWindowsInPassing();
  platform::sdl::TolerateWindowsInPassing();  // a second backend in one process
  const Window gone = 0x3fffff;  // no window has this id
  int wx = 0, wy = 0;
  Window child = 0;
  EXPECT_FALSE(translate(display_, gone, DefaultRootWindow(display_), 0, 0, &wx, &wy, &child));  // forgiven
  focus(display_, xwindow_, RevertToParent, CurrentTime);  // not viewable, BadMatch: forgiven
  focus(display_, gone, RevertToParent, CurrentTime);      // BadWindow: passed on
  map(display_, gone);                                     // passed on
  EXPECT_EQ(image(display_, xwindow_, 0, 0, 8, 8, ~0ul, ZPixmap), nullptr);  // BadMatch elsewhere: passed on
  sync(display_, 0);
  EXPECT_EQ(passedOn, (std::vector<unsigned char>{42, 8, 73}));  // X_SetInputFocus, X_MapWindow, X_GetImage

  setHandler(sdlHandler);
}

// SDL names the root as the parent of its windows; the game's own window is nobody's dialog.
TEST_F(SdlDisplayTest, TheGamesWindowIsNoDialogOfTheRoot) {
  const Atom transient = Intern("WM_TRANSIENT_FOR");
  platform::sdl::MakeTopLevel(window_);
  Call<int (*)(Display*, int)>("XSync")(display_, 0);
  EXPECT_FALSE(HasProperty(transient));
}

// A window manager that lists the dialog type keeps a dialog over its owner; one that does not
// (weston's for Xwayland lists five states and moves) or lists nothing is taken at its word.
TEST_F(SdlDisplayTest, TheWindowManagersListSaysWhetherItKnowsDialogs) {
  const auto change = Call<int (*)(Display*, Window, Atom, Atom, int, int, const unsigned char*, int)>("XChangeProperty");
  const auto remove = Call<int (*)(Display*, Window, Atom)>("XDeleteProperty");
  const Atom supported = Intern("_NET_SUPPORTED");
  const Atom state = Intern("_NET_WM_STATE"), fullscreen = Intern("_NET_WM_STATE_FULLSCREEN");
  const Atom dialog = Intern("_NET_WM_WINDOW_TYPE_DIALOG");
  struct Case {
    std::vector<Atom> listed;
    bool known;
  } cases[] = {{{state, fullscreen, dialog}, true}, {{state, fullscreen}, false}, {{}, false}};
  for (const Case& c : cases) {
    std::vector<long> items(c.listed.begin(), c.listed.end());
    change(display_, DefaultRootWindow(display_), supported, 4 /* XA_ATOM */, 32, 0 /* PropModeReplace */,
           reinterpret_cast<const unsigned char*>(items.data()), static_cast<int>(items.size()));
    Call<int (*)(Display*, int)>("XSync")(display_, 0);
    EXPECT_EQ(platform::sdl::WindowManagerKnowsDialogs(window_), c.known) << c.listed.size() << " listed";
  }
  remove(display_, DefaultRootWindow(display_), supported);
}

// The desktop's scale comes from the Xft.dpi line of the X resources, wherever it stands.
TEST(DesktopScaleTest, TheXftDpiLineGivesTheScale) {
  struct Case {
    const char* resources;
    double scale;
  } cases[] = {{"Xft.dpi:\t192\n", 2.0},
               {"Xcursor.size:\t48\nXft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 1.5},
               {"Xft.dpi: 96\n", 1.0},
               {"Xft.dpi: 72\n", 1.0},  // a smaller desktop still gets the frame's own size
               {"Xft.dpi:\n", 1.0},
               {"Xft.dpix: 192\n", 1.0},
               {"", 1.0},
               {nullptr, 1.0}};
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(platform::sdl::ScaleOfDpiSetting(c.resources), c.scale) << (c.resources ? c.resources : "none");
}

// A window manager may have come or gone when the root's check window changes or one of our
// windows is framed; nothing else that passes says so.
TEST_F(SdlDisplayTest, AWindowManagerIsLookedForAgainWhenItCanHaveChanged) {
  const Window root = DefaultRootWindow(display_);
  struct Case {
    int type;
    Window window;
    const char* atom;
    bool changed;
  } cases[] = {
      {PropertyNotify, root, "_NET_SUPPORTING_WM_CHECK", true},
      {PropertyNotify, root, "_NET_ACTIVE_WINDOW", false},
      {PropertyNotify, xwindow_, "_NET_SUPPORTING_WM_CHECK", false},
      {ReparentNotify, xwindow_, nullptr, true},
      {ConfigureNotify, xwindow_, nullptr, false},
  };
  for (const Case& c : cases) {
    SDL_SysWMmsg message;
    SDL_zero(message);
    SDL_VERSION(&message.version);
    message.subsystem = SDL_SYSWM_X11;
    XEvent& event = message.msg.x11.event;
    event.type = c.type;
    event.xany.display = display_;
    event.xany.window = c.window;
    if (c.atom) event.xproperty.atom = Intern(c.atom);
    EXPECT_EQ(platform::sdl::WindowManagerMayHaveChanged(message), c.changed) << c.type << " " << (c.atom ? c.atom : "");
  }
}

}  // namespace
