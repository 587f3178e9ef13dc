// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the display offers, as far as the backend must know, and the few window properties SDL
// has no call for.
#pragma once

struct SDL_Window;
struct SDL_SysWMmsg;

namespace platform::sdl {

// Whether the X server renders OpenGL in hardware (true as well on displays that are not X).
bool XServerRendersInHardware(SDL_Window* window);

// Whether a window manager runs on the window's X display (true on displays that are not X,
// where the compositor is the window manager).
bool HasWindowManager(SDL_Window* window);

// Whether the X window manager says it knows the dialog window type (in the root's list of
// what it supports), and so keeps a dialog over its owner. True on displays that are not X.
bool WindowManagerKnowsDialogs(SDL_Window* window);

// Makes a window that is not yet shown an X dialog: the dialog window type, the modal state
// and no minimise or maximise buttons. Nothing on displays that are not X.
void MarkAsDialog(SDL_Window* window);

// SDL names the root window as the parent of every X window it makes; a window manager may
// then take the game's own window for a dialog of nobody (modal, or deaf to a click). This
// removes that for a window of the game's own.
void MakeTopLevel(SDL_Window* window);

// How much the desktop enlarges what it shows: on X the Xft.dpi setting over 96 (a 192-dpi
// desktop: 2), 1 where it is not set. On Wayland SDL already measures the screen in the
// desktop's scaled pixels, so 1 there. ScaleOfDpiSetting reads the X resources' text.
double DesktopScale();
double ScaleOfDpiSetting(const char* resources);

// The window manager's frame round an X window as it says it now (its left and top sides);
// false where it says nothing (no window manager, not X).
bool FrameExtents(SDL_Window* window, int& left, int& top);

// Asks for the window's frame (its own top-left corner where no window manager runs) at x, y
// of the screen, as X window managers take a position asked for. False on displays that are
// not X, where SDL places the window if the desktop lets it.
bool MoveFrame(SDL_Window* window, int x, int y);

// Whether an X event (SDL's window-system event) may mean that a window manager came or went:
// the root's check window changed, or one of our windows was framed or unframed.
bool WindowManagerMayHaveChanged(const SDL_SysWMmsg& message);

// On X, lets the game outlive SDL asking about a window frame the window manager has just
// destroyed (a dialog hidden while it moved) and a focus asked for a window not yet viewable
// (a window manager that started after the game has not framed it yet); other X errors end the
// program as before. Nothing on displays that are not X. Call after SDL's video has started.
void TolerateWindowsInPassing();

}  // namespace platform::sdl
