// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: the game's window, its dialogs, full screen, and where the keyboard focus goes.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/backend/sdl/SdlBackend.h"
#include "platform/backend/sdl/SdlDisplay.h"
#include "platform/backend/sdl/WindowSettings.h"
#include "platform/device/Surface.h"
#include "platform/report/Report.h"
#include "platform/language/Language.h"
#include "platform/settings/Settings.h"

namespace platform {
namespace {

// The desktop entry is named after it: window class on X, application id on Wayland.
constexpr const char* kWindowClass = "velmora";

// The part of the display the window may be placed in.
SDL_Rect UsableBounds(SDL_Window* window) {
  SDL_Rect bounds{0, 0, 0, 0};
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
  if (SDL_GetDisplayUsableBounds(display, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0)
    SDL_GetDisplayBounds(display, &bounds);
  return bounds;
}

}  // namespace

void SdlBackend::PrepareHints() {
  // Someone who named the class in the environment knows what they want.
  setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", kWindowClass, 0);
  // A click into a window that has just been given the focus (the game after its dialog) is a
  // click, not only a change of focus.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
}

WindowId SdlBackend::CreateWindow(const std::string& title, uint32_t width, uint32_t height, WindowId owner) {
  if (!videoReady_ || width == 0 || height == 0) return 0;
  Window* ownerWindow = owner != 0 ? Find(owner) : nullptr;
  if (ownerWindow) return OpenDialogWindow(title, static_cast<int>(width), static_cast<int>(height), *ownerWindow);
  if (mainWindow_ != 0) {
    Window* entry = NewWindow(title, static_cast<int>(width), static_cast<int>(height), SDL_WINDOW_SHOWN);
    return entry ? entry->id : 0;
  }
  return OpenMainWindow(title, static_cast<int>(width), static_cast<int>(height));
}

// The game's window can grow: it opens at the size the player left it at, or on a first start at
// the largest whole factor that fits the screen comfortably; the frame scales to whatever size
// it is given.
WindowId SdlBackend::OpenMainWindow(const std::string& title, int frameWidth, int frameHeight) {
  settingsPath_ = settings::Path();
  settings_ = sdl::LoadSettings(settingsPath_);
  scaling_ = settings_.wholeFactorsOnly ? sdl::Scaling::WholeFactors : sdl::Scaling::Sharp;
  SDL_Rect screen{0, 0, frameWidth, frameHeight}, usable = screen;
  SDL_GetDisplayBounds(0, &screen);
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = screen;
  int width = settings_.width, height = settings_.height;
  if (width <= 0 || height <= 0)
    sdl::FirstWindowSize(screen.w, screen.h, frameWidth, frameHeight, sdl::DesktopScale(), width, height);
  // Never smaller than the frame itself, where the screen has room for it: below that the HUD's
  // small text (10 points) shrinks past reading.
  const int smallestWidth = std::min(frameWidth, std::max(1, usable.w));
  const int smallestHeight = std::min(frameHeight, std::max(1, usable.h));
  width = std::clamp(width, smallestWidth, std::max(smallestWidth, usable.w));
  height = std::clamp(height, smallestHeight, std::max(smallestHeight, usable.h));
  Window* entry = NewWindow(title, width, height, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
  if (!entry) return 0;
  sdl::MakeTopLevel(entry->window);
  SDL_SetWindowMinimumSize(entry->window, smallestWidth, smallestHeight);
  entry->frameWidth = frameWidth;
  entry->frameHeight = frameHeight;
  openedWidth_ = width;
  openedHeight_ = height;
  SDL_RaiseWindow(entry->window);
  mainWindow_ = entry->id;
  return entry->id;
}

// The size is kept only when the player changed it, so that a first start's choice follows
// the screen the game is started on next.
void SdlBackend::KeepWindowSize(Window& entry) {
  int width = entry.windowed.w, height = entry.windowed.h;
  if (!entry.fullscreen) SDL_GetWindowSize(entry.window, &width, &height);
  if (width <= 0 || height <= 0 || (width == openedWidth_ && height == openedHeight_)) return;
  settings_.width = width;
  settings_.height = height;
  sdl::SaveSettings(settingsPath_, settings_);
}

// Ctrl+Plus, Ctrl+Minus and Ctrl+0: the window one whole factor larger, smaller, or at the
// frame's own size, within the screen.
bool SdlBackend::StepWindowFactor(WindowId window, int step) {
  Window* entry = FindShown(window);
  if (!entry || window != mainWindow_ || entry->fullscreen) return false;
  const int fw = entry->frameWidth > 0 ? entry->frameWidth : 640, fh = entry->frameHeight > 0 ? entry->frameHeight : 480;
  int width = 0, height = 0;
  SDL_GetWindowSize(entry->window, &width, &height);
  const sdl::FrameRect placed = sdl::FitFrame(width, height, fw, fh, sdl::Scaling::WholeFactors);
  const SDL_Rect usable = UsableBounds(entry->window);
  const int largest = std::max(1, std::min(usable.w / fw, usable.h / fh));
  const int factor = step == 0 ? 1 : std::clamp(std::max(1, placed.h / fh) + step, 1, largest);
  SDL_SetWindowSize(entry->window, fw * factor, fh * factor);
  entry->barsStale = true;
  return true;
}

// A dialog grows by the whole factor its owner shows the frame at, so it stays legible beside it.
int SdlBackend::DialogFactor(Window& owner) {
  const int fw = owner.frameWidth > 0 ? owner.frameWidth : 640, fh = owner.frameHeight > 0 ? owner.frameHeight : 480;
  int width = 0, height = 0;
  SDL_GetWindowSize(owner.window, &width, &height);
  return std::max(1, sdl::FitFrame(width, height, fw, fh, sdl::Scaling::WholeFactors).h / fh);
}

SdlBackend::Window* SdlBackend::NewWindow(const std::string& title, int width, int height, uint32_t flags) {
  SDL_Window* sdlWindow =
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!sdlWindow) {
    Report(ReportKind::NoWindow, title, Printf(Tr("cannot create the window \"%s\": %s"), title.c_str(), SDL_GetError()));
    return nullptr;
  }
  auto entry = std::make_unique<Window>();
  entry->window = sdlWindow;
  entry->id = SDL_GetWindowID(sdlWindow);
  if (UseHardwareRendering(sdlWindow)) {
    entry->renderer = SDL_CreateRenderer(sdlWindow, -1, SDL_RENDERER_PRESENTVSYNC);
    SDL_RendererInfo info;
    if (entry->renderer && SDL_GetRendererInfo(entry->renderer, &info) == 0)
      entry->vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  }
  if (!entry->renderer && !SDL_GetWindowSurface(sdlWindow)) {
    Report(ReportKind::NoWindowDrawing, title, Printf(Tr("cannot draw into the window \"%s\": %s"), title.c_str(), SDL_GetError()));
    SDL_DestroyWindow(sdlWindow);
    return nullptr;
  }
  if (hasWindowManager_ < 0) hasWindowManager_ = sdl::HasWindowManager(sdlWindow) ? 1 : 0;
  Redraw(*entry);
  Window* created = entry.get();
  windows_[created->id] = std::move(entry);
  return created;
}

// On native Wayland SDL cannot make a window the child of another, so the compositor would
// place a dialog anywhere (tiled beside the game, at a corner of the screen): there it is drawn
// inside the game's frame. So it is under an X window manager that does not know the dialog
// type (weston's, for the games on Xwayland, puts it at the bottom left of the screen and
// lets the game be clicked). VELMORA_DIALOG (or the settings' dialog line) chooses either way
// on any desktop.
DialogWay SdlBackend::DialogWayFor(WindowId) {
  if (const char* asked = getenv("VELMORA_DIALOG"); asked && *asked) {
    if (const std::optional<DialogWay> way = sdl::DialogWayNamed(asked)) return *way;
    Report(ReportKind::UnreadableFile, "VELMORA_DIALOG",
           Printf(Tr("VELMORA_DIALOG=%s is not understood (in-frame or window); the desktop decides"), asked));
  }
  if (settings_.dialogWay) return *settings_.dialogWay;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && SDL_strcmp(driver, "wayland") == 0) return DialogWay::InFrame;
  Window* main = Find(mainWindow_);
  if (main && hasWindowManager_ == 1 && !sdl::WindowManagerKnowsDialogs(main->window)) return DialogWay::InFrame;
  return DialogWay::OwnWindow;
}

// One dialog window serves the whole run: it is hidden when a dialog ends and shown again for
// the next, since SDL on Wayland (with libdecor) crashes after a second window is destroyed.
WindowId SdlBackend::OpenDialogWindow(const std::string& title, int width, int height, Window& owner) {
  Window* dialog = nullptr;
  for (auto& [id, entry] : windows_) {
    if (entry->spare) dialog = entry.get();
  }
  const int factor = DialogFactor(owner);
  width *= factor;
  height *= factor;
  if (!dialog) dialog = NewWindow(title, width, height, SDL_WINDOW_HIDDEN | SDL_WINDOW_SKIP_TASKBAR);
  if (!dialog) return 0;
  dialog->spare = false;
  dialog->owner = owner.id;
  // It shows white again until the dialog's first frame.
  dialog->shown = false;
  dialog->frameVersion = 0;
  dialog->barsStale = true;
  SDL_SetWindowTitle(dialog->window, title.c_str());
  SDL_SetWindowSize(dialog->window, width, height);
  // Centred on the owner where it is now, and kept on its display.
  int ox = 0, oy = 0, ow = 0, oh = 0;
  SDL_GetWindowPosition(owner.window, &ox, &oy);
  SDL_GetWindowSize(owner.window, &ow, &oh);
  const SDL_Rect bounds = UsableBounds(owner.window);
  const int x = std::clamp(ox + (ow - width) / 2, bounds.x, std::max(bounds.x, bounds.x + bounds.w - width));
  const int y = std::clamp(oy + (oh - height) / 2, bounds.y, std::max(bounds.y, bounds.y + bounds.h - height));
  SDL_SetWindowPosition(dialog->window, x, y);
  sdl::MarkAsDialog(dialog->window);
  SDL_SetWindowModalFor(dialog->window, owner.window);
  SDL_ShowWindow(dialog->window);
  Redraw(*dialog);
  GiveFocus(*dialog);
  return dialog->id;
}

void SdlBackend::DestroyWindow(WindowId window) {
  Window* entry = Find(window);
  if (!entry || entry->spare) return;
  if (entry->owner != 0) {
    CloseDialogWindow(*entry);
    return;
  }
  if (window == mainWindow_) KeepWindowSize(*entry);
  if (entry->magnified) SDL_DestroyTexture(entry->magnified);
  if (entry->texture) SDL_DestroyTexture(entry->texture);
  if (entry->renderer) SDL_DestroyRenderer(entry->renderer);
  SDL_DestroyWindow(entry->window);
  windows_.erase(window);
  if (window == mainWindow_) mainWindow_ = 0;
}

void SdlBackend::SetWindowIcon(WindowId window, const Surface& icon) {
  Window* entry = Find(window);
  if (!entry || icon.Width() == 0 || icon.Height() == 0) return;
  // SDL copies the pixels into the window's icon property; the surface only lends them.
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint32_t*>(icon.Row(0)), static_cast<int>(icon.Width()), static_cast<int>(icon.Height()), 32,
      static_cast<int>(icon.Width() * 4), SDL_PIXELFORMAT_ARGB8888);
  if (!picture) {
    Report(ReportKind::NoIcon, "", Printf(Tr("cannot set the window icon: %s"), SDL_GetError()));
    return;
  }
  SDL_SetWindowIcon(entry->window, picture);
  SDL_FreeSurface(picture);
}

void SdlBackend::CloseDialogWindow(Window& dialog) {
  SDL_HideWindow(dialog.window);
  dialog.spare = true;
  Window* owner = Find(dialog.owner);
  dialog.owner = 0;
  // The desktop may not hand the focus back by itself (no window manager, Xwayland): ask for
  // it, and if none of our windows has it a moment later, the application has lost it.
  if (owner && !owner->spare) GiveFocus(*owner);
  if (appFocused_) ExpectFocusLoss(owner ? owner->id : mainWindow_);
}

void SdlBackend::KeepDialogUp(Window& dialog) {
  if (Window* owner = Find(dialog.owner)) SDL_RestoreWindow(owner->window);
  SDL_RestoreWindow(dialog.window);
  GiveFocus(dialog);
}

SdlBackend::Window* SdlBackend::OpenDialogOf(WindowId owner) {
  for (auto& [id, entry] : windows_) {
    if (!entry->spare && entry->owner == owner && owner != 0) return entry.get();
  }
  return nullptr;
}

void SdlBackend::LookForWindowManager() {
  Window* main = Find(mainWindow_);
  if (main) hasWindowManager_ = sdl::HasWindowManager(main->window) ? 1 : 0;
}

void SdlBackend::GiveFocus(Window& entry) {
  SDL_RaiseWindow(entry.window);
  // Without a window manager nobody answers the request to raise: set the X focus directly.
  if (hasWindowManager_ == 0) SDL_SetWindowInputFocus(entry.window);
}

void SdlBackend::DestroyAllWindows() {
  for (auto& [id, entry] : windows_) {
    if (entry->magnified) SDL_DestroyTexture(entry->magnified);
  if (entry->texture) SDL_DestroyTexture(entry->texture);
    if (entry->renderer) SDL_DestroyRenderer(entry->renderer);
    SDL_DestroyWindow(entry->window);
  }
  windows_.clear();
  mainWindow_ = 0;
}

bool SdlBackend::SetFullscreen(WindowId window, bool fullscreen) {
  Window* entry = Find(window);
  if (!entry) return false;
  if (fullscreen == entry->fullscreen) return true;
  if (fullscreen) {
    SDL_GetWindowPosition(entry->window, &entry->windowed.x, &entry->windowed.y);
    SDL_GetWindowSize(entry->window, &entry->windowed.w, &entry->windowed.h);
    // Asked of X itself: SDL learns the frame only some time after the window is shown.
    sdl::FrameExtents(entry->window, entry->windowed.left, entry->windowed.top);
  }
  if (hasWindowManager_ == 0) {
    if (fullscreen) CoverDisplay(*entry);
  } else if (SDL_SetWindowFullscreen(entry->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Report(ReportKind::NoDisplaySwitch, "", Printf(Tr("cannot switch the display: %s"), SDL_GetError()));
    return false;
  }
  entry->fullscreen = fullscreen;
  // Back exactly where it was, where the desktop lets a program place its windows. The frame is
  // placed, not the window: a window manager takes a position as its frame's, and the frame
  // SDL would reckon with has not come back yet (it is none in full screen), so the window
  // would land lower right by the frame's width on each return (xfwm4, icewm, fluxbox).
  if (!fullscreen) {
    SDL_SetWindowSize(entry->window, entry->windowed.w, entry->windowed.h);
    if (!sdl::MoveFrame(entry->window, entry->windowed.x - entry->windowed.left, entry->windowed.y - entry->windowed.top))
      SDL_SetWindowPosition(entry->window, entry->windowed.x, entry->windowed.y);
  }
  // The cursor stays visible and is kept inside the full-screen window.
  SDL_SetWindowMouseGrab(entry->window, fullscreen ? SDL_TRUE : SDL_FALSE);
  entry->barsStale = true;
  Redraw(*entry);
  return true;
}

// Full screen as a window manager makes it: the window over the whole display, on top, with
// the focus.
void SdlBackend::CoverDisplay(Window& entry) {
  SDL_Rect bounds{0, 0, 0, 0};
  SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(entry.window)), &bounds);
  SDL_SetWindowPosition(entry.window, bounds.x, bounds.y);
  SDL_SetWindowSize(entry.window, bounds.w, bounds.h);
  GiveFocus(entry);
}

}  // namespace platform
