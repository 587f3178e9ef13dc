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

// Hiding a dialog lets the window manager destroy its frame while SDL still asks where that
// frame is: the game must outlive the answer, and every other X error still reaches whoever
// handled them before.
TEST(SdlDisplayTest, AQuestionAboutAVanishedFrameIsForgivenAndOtherErrorsPassOn) {
  PrivateXServer server;
  if (server.Name().empty()) GTEST_SKIP() << "no Xvfb to start";
  setenv("DISPLAY", server.Name().c_str(), 1);
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("probe", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info));
  Display* display = info.info.x11.display;

  void* x = SDL_LoadObject("libX11.so.6");
  ASSERT_NE(x, nullptr);
  const auto setHandler = reinterpret_cast<ErrorHandler (*)(ErrorHandler)>(SDL_LoadFunction(x, "XSetErrorHandler"));
  const auto translate = reinterpret_cast<int (*)(Display*, Window, Window, int, int, int*, int*, Window*)>(
      SDL_LoadFunction(x, "XTranslateCoordinates"));
  const auto map = reinterpret_cast<int (*)(Display*, Window)>(SDL_LoadFunction(x, "XMapWindow"));
  const auto sync = reinterpret_cast<int (*)(Display*, int)>(SDL_LoadFunction(x, "XSync"));
  ASSERT_TRUE(setHandler && translate && map && sync);

  const ErrorHandler sdlHandler = setHandler(RecordError);
  platform::sdl::TolerateVanishingFrames();
  platform::sdl::TolerateVanishingFrames();  // a second backend in one process
  const Window gone = 0x3fffff;  // no window has this id
  int wx = 0, wy = 0;
  Window child = 0;
  EXPECT_FALSE(translate(display, gone, DefaultRootWindow(display), 0, 0, &wx, &wy, &child));
  map(display, gone);
  sync(display, 0);
  EXPECT_EQ(passedOn, std::vector<unsigned char>{8});  // X_MapWindow alone

  setHandler(sdlHandler);
  SDL_UnloadObject(x);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
