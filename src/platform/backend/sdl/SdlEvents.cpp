// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// SDL events to backend events, and the keyboard and pad snapshots.
#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/backend/sdl/SdlBackend.h"
#include "platform/backend/sdl/SdlDisplay.h"
#include "platform/backend/sdl/SdlKeymap.h"
#include "platform/backend/sdl/SdlPads.h"

namespace platform {
namespace {

// Long enough for the desktop to hand the focus from one of our windows to another.
constexpr uint32_t kFocusHandOverMs = 150;

Event Make(EventKind kind, WindowId window, int32_t x = 0, int32_t y = 0) {
  Event event;
  event.kind = kind;
  event.window = window;
  event.x = x;
  event.y = y;
  return event;
}

constexpr int kNoStep = 2;

// Ctrl+Plus (or Ctrl+=, the same key unshifted), Ctrl+Minus and Ctrl+0, on either keyboard block.
int WindowFactorStep(const SDL_Keysym& key) {
  if ((key.mod & KMOD_CTRL) == 0 || (key.mod & (KMOD_ALT | KMOD_GUI)) != 0) return kNoStep;
  switch (key.sym) {
    case SDLK_PLUS: case SDLK_EQUALS: case SDLK_KP_PLUS: return 1;
    case SDLK_MINUS: case SDLK_KP_MINUS: return -1;
    case SDLK_0: case SDLK_KP_0: return 0;
    default: return kNoStep;
  }
}

}  // namespace

bool SdlBackend::PollEvent(Event& event) {
  SDL_Event sdlEvent;
  while (SDL_PollEvent(&sdlEvent)) {
    if (Translate(sdlEvent, event)) return true;
  }
  return TakeFocusLoss(event);
}

bool SdlBackend::WaitEvent(Event& event, int timeoutMs) {
  const uint32_t start = SDL_GetTicks();
  for (;;) {
    if (PollEvent(event)) return true;
    const int left = timeoutMs - static_cast<int>(SDL_GetTicks() - start);
    if (left <= 0) return false;
    SDL_Event sdlEvent;
    const int wait = focusLossPending_ ? std::min(left, 20) : left;
    if (SDL_WaitEventTimeout(&sdlEvent, wait) && Translate(sdlEvent, event)) return true;
  }
}

bool SdlBackend::Translate(const SDL_Event& sdlEvent, Event& event) {
  switch (sdlEvent.type) {
    case SDL_QUIT:  // the last window closed, or the process was asked to end
      if (mainWindow_ == 0) return false;
      event = Make(EventKind::QuitRequested, mainWindow_);
      return true;
    case SDL_WINDOWEVENT:
      return TranslateWindowEvent(sdlEvent, event);
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const WindowId window = KeyWindow(sdlEvent.key.windowID);
      if (window != sdlEvent.key.windowID && !appFocused_) {
        // The keys say what SDL did not: the game has the keyboard again.
        focusLossPending_ = false;
        appFocused_ = true;
        event = Make(EventKind::FocusGained, window);
        return true;
      }
      // The window's own keys: they change its size and never reach the game.
      const int step = WindowFactorStep(sdlEvent.key.keysym);
      if (sdlEvent.type == SDL_KEYDOWN && step != kNoStep && StepWindowFactor(window, step)) return false;
      const uint8_t code = sdl::SetOneScanCode(sdlEvent.key.keysym.scancode);
      if (code == 0 || !FindShown(window)) return false;
      event = Make(sdlEvent.type == SDL_KEYDOWN ? EventKind::KeyDown : EventKind::KeyUp, window);
      event.scanCode = code;
      event.repeat = sdlEvent.key.repeat != 0;
      event.alt = (sdlEvent.key.keysym.mod & KMOD_ALT) != 0;
      return true;
    }
    case SDL_MOUSEMOTION: {
      int32_t x = 0, y = 0;
      // Outside the frame (the bars of full screen) the last position inside stays in effect.
      if (!FindShown(sdlEvent.motion.windowID) || !MapPointer(sdlEvent.motion.windowID, sdlEvent.motion.x, sdlEvent.motion.y, x, y))
        return false;
      event = Make(EventKind::MouseMove, sdlEvent.motion.windowID, x, y);
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (sdlEvent.button.button != SDL_BUTTON_LEFT || !FindShown(sdlEvent.button.windowID)) return false;
      int32_t x = 0, y = 0;
      MapPointer(sdlEvent.button.windowID, sdlEvent.button.x, sdlEvent.button.y, x, y);
      const bool down = sdlEvent.type == SDL_MOUSEBUTTONDOWN;
      event = Make(down ? EventKind::ButtonDown : EventKind::ButtonUp, sdlEvent.button.windowID, x, y);
      return true;
    }
    case SDL_SYSWMEVENT:
      if (sdlEvent.syswm.msg && sdl::WindowManagerMayHaveChanged(*sdlEvent.syswm.msg)) LookForWindowManager();
      return false;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
      if (pads_) pads_->HandleDeviceEvent(sdlEvent);
      return false;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      return TranslatePadButton(sdlEvent, event);
    case SDL_AUDIODEVICEREMOVED:
      if (!sdlEvent.adevice.iscapture && audioDevice_ != 0 && sdlEvent.adevice.which == audioDevice_) {
        SDL_CloseAudioDevice(audioDevice_);
        audioDevice_ = 0;
        OpenAudioDevice();  // the default device now; silence when there is none
      }
      return false;
    case SDL_AUDIODEVICEADDED:
      // A device came back after ours was lost with nothing to replace it.
      if (!sdlEvent.adevice.iscapture && audioDevice_ == 0 && audioCallback_) OpenAudioDevice();
      return false;
    default:
      return false;
  }
}

bool SdlBackend::TranslateWindowEvent(const SDL_Event& sdlEvent, Event& event) {
  const WindowId id = sdlEvent.window.windowID;
  Window* entry = Find(id);
  if (!entry) return false;
  // A spare dialog window still tells that it has lost the focus; nothing else of it counts.
  if (entry->spare && sdlEvent.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return false;
  switch (sdlEvent.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      entry->barsStale = true;
      [[fallthrough]];
    case SDL_WINDOWEVENT_EXPOSED:
      Redraw(*entry);
      event = Make(EventKind::Exposed, id);
      return true;
    case SDL_WINDOWEVENT_SHOWN:
      // A dialog takes the keys once it can: a window manager that started after the game
      // gives a newly framed window no focus of its own.
      if (entry->owner != 0) SDL_SetWindowInputFocus(entry->window);
      return false;
    case SDL_WINDOWEVENT_MINIMIZED:
      // A window manager that offers to minimise a dialog against its hints takes the game down
      // with it, and a modal game cannot be brought back from a task bar: both stay up.
      if (Window* dialog = entry->owner != 0 ? entry : OpenDialogOf(id)) {
        KeepDialogUp(*dialog);
        return false;
      }
      event = Make(EventKind::Minimized, id);
      return true;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      event = Make(EventKind::Restored, id);
      return true;
    case SDL_WINDOWEVENT_CLOSE:
      event = Make(EventKind::CloseRequested, id);
      return true;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      focusLossPending_ = false;
      // While a dialog is open its owner passes the focus on, as a disabled window does.
      if (Window* dialog = OpenDialogOf(id)) GiveFocus(*dialog);
      if (appFocused_) return false;
      appFocused_ = true;
      event = Make(EventKind::FocusGained, id);
      return true;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      if (appFocused_) ExpectFocusLoss(entry->spare ? mainWindow_ : id);
      return false;
    default:
      return false;
  }
}

// SDL 2.26 on Wayland (with libdecor) loses its keyboard focus when the compositor reconfigures
// the window for a resize by its edge or a click on its title bar: it tells the window unfocused,
// or focused again without taking the keyboard back, and then hands on the keys the compositor
// still sends to the game's surface as keys of no window. On Wayland the game has one window
// (its dialogs are drawn in its frame), so keys of no window are its keys there. Elsewhere a
// key of no window stays nobody's.
bool SdlBackend::KeysOfNoWindowAreOurs() const {
  if (waylandKeys_ < 0) {
    const char* driver = SDL_GetCurrentVideoDriver();
    waylandKeys_ = driver && SDL_strcmp(driver, "wayland") == 0 ? 1 : 0;
  }
  return waylandKeys_ == 1;
}

WindowId SdlBackend::KeyWindow(WindowId reported) const {
  if (reported != 0 || !KeysOfNoWindowAreOurs()) return reported;
  return mainWindow_;
}

SDL_Window* SdlBackend::KeyboardWindow() {
  SDL_Window* focused = SDL_GetKeyboardFocus();
  if (focused || !KeysOfNoWindowAreOurs() || !appFocused_) return focused;
  Window* main = Find(mainWindow_);
  return main ? main->window : nullptr;
}

void SdlBackend::ExpectFocusLoss(WindowId window) {
  focusLossPending_ = true;
  focusLossWindow_ = window;
  focusLossAt_ = SDL_GetTicks();
}

bool SdlBackend::TakeFocusLoss(Event& event) {
  if (!focusLossPending_ || SDL_GetTicks() - focusLossAt_ < kFocusHandOverMs) return false;
  focusLossPending_ = false;
  SDL_Window* focused = SDL_GetKeyboardFocus();
  if (focused && FindShown(SDL_GetWindowID(focused))) return false;
  appFocused_ = false;
  const WindowId window = FindShown(focusLossWindow_) ? focusLossWindow_ : mainWindow_;
  if (window == 0) return false;
  event = Make(EventKind::FocusLost, window);
  return true;
}

// A press goes where the keys go: to our window that has the keyboard focus, if any.
bool SdlBackend::TranslatePadButton(const SDL_Event& sdlEvent, Event& event) {
  const auto button = sdl::SdlPads::ButtonOf(sdlEvent);
  SDL_Window* focused = KeyboardWindow();
  if (!button || !focused || !Find(SDL_GetWindowID(focused))) return false;
  event = Make(sdlEvent.type == SDL_CONTROLLERBUTTONDOWN ? EventKind::PadButtonDown : EventKind::PadButtonUp,
               SDL_GetWindowID(focused));
  event.padButton = *button;
  return true;
}

bool SdlBackend::ReadPads(WindowId window, PadState& pads) {
  Window* entry = Find(window);
  if (!entry || KeyboardWindow() != entry->window) return false;
  pads = pads_ ? pads_->Read() : PadState{};
  return true;
}

bool SdlBackend::ReadKeyboard(WindowId window, uint8_t keys[256]) {
  Window* entry = FindShown(window);
  if (!entry || KeyboardWindow() != entry->window) return false;
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  std::memset(keys, 0, 256);
  for (int scancode = 0; scancode < count; ++scancode) {
    if (!state[scancode]) continue;
    const uint8_t code = sdl::SetOneScanCode(scancode);
    if (code != 0) keys[code] = 0x80;
  }
  return true;
}

// The name goes to the key the player's layout types it with, so "A" on an AZERTY keyboard is
// the key a US keyboard calls Q.
uint8_t SdlBackend::ScanCodeOfKeyName(const std::string& name) {
  const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
  if (key == SDLK_UNKNOWN) return 0;
  return sdl::SetOneScanCode(SDL_GetScancodeFromKey(key));
}

std::string SdlBackend::KeyNameOf(uint8_t scanCode) {
  const auto sdlScancode = static_cast<SDL_Scancode>(sdl::SdlScancodeOf(scanCode));
  if (sdlScancode == SDL_SCANCODE_UNKNOWN) return {};
  const SDL_Keycode key = SDL_GetKeyFromScancode(sdlScancode);
  const char* name = key == SDLK_UNKNOWN ? SDL_GetScancodeName(sdlScancode) : SDL_GetKeyName(key);
  return name ? name : "";
}

}  // namespace platform
