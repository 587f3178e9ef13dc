// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The backend for real play, on SDL2: windows that show the device's frames scaled to fit,
// desktop full screen, keyboard, mouse and game controllers, audio output, message boxes, the browser, time.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/backend/sdl/FrameScaler.h"
#include "platform/backend/sdl/Letterbox.h"
#include "platform/backend/sdl/WindowSettings.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
union SDL_Event;

namespace platform {

namespace sdl {
class SdlPads;
}

class SdlBackend : public Backend {
 public:
  SdlBackend();
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  WindowId CreateWindow(const std::string& title, uint32_t width, uint32_t height, WindowId owner) override;
  void DestroyWindow(WindowId window) override;
  void SetWindowIcon(WindowId window, const Surface& icon) override;
  bool SetFullscreen(WindowId window, bool fullscreen) override;
  void Present(WindowId window, const Surface& frame) override;
  DialogWay DialogWayFor(WindowId owner) override;
  bool ClassicDialogLook() override { return settings_.classicDialogLook; }
  bool PollEvent(Event& event) override;
  bool WaitEvent(Event& event, int timeoutMs) override;
  void WaitForNextFrame() override;
  bool ReadKeyboard(WindowId window, uint8_t keys[256]) override;
  bool ReadPads(WindowId window, PadState& pads) override;
  double Seconds() override;
  uint32_t TickCount() override;
  Date UtcDate() override;
  DateTime LocalTime() override;
  bool OpenAudio(AudioRenderCallback callback) override;
  void CloseAudio() override;
  void LockAudio() override;
  void UnlockAudio() override;
  void ShowMessageBox(WindowId owner, const std::string& caption, const std::string& text) override;
  void OpenUrl(const std::string& url) override;
  [[noreturn]] void ExitProcess(int code) override;
  uint8_t ScanCodeOfKeyName(const std::string& name) override;
  std::string KeyNameOf(uint8_t scanCode) override;

 private:
  // A window shows its last frame either through a renderer (hardware, with vsync; the texture
  // keeps the frame) or, where the display has no hardware rendering, in its framebuffer, which
  // keeps the scaled frame and its bars between presents.
  struct Window {
    SDL_Window* window = nullptr;
    WindowId id = 0;
    WindowId owner = 0;  // a dialog's owner; 0 for the game's window
    bool spare = false;  // a hidden dialog window kept for the next dialog
    bool fullscreen = false;
    struct {
      int x = 0, y = 0, w = 0, h = 0;
      int left = 0, top = 0;  // the window manager's frame round it then
    } windowed;  // where the window was before full screen
    SDL_Renderer* renderer = nullptr;  // null: the framebuffer path
    SDL_Texture* texture = nullptr;
    SDL_Texture* magnified = nullptr;  // the renderer's frame at the next whole factor up
    bool shown = false;  // a frame has been presented
    int32_t frameWidth = 0, frameHeight = 0;
    uint64_t frameVersion = 0;  // the Version() of the frame on display; 0: none is
    bool vsync = false;
    // The framebuffer layout the bars were painted for; a new surface or placement paints them again.
    bool barsStale = true;
    SDL_Surface* barsSurface = nullptr;
    int32_t barsWidth = 0, barsHeight = 0;
    sdl::FrameRect barsPlaced;
    sdl::FrameScaler scaler;
    std::vector<sdl::FrameRect> sent;  // the window's rectangles the last present wrote
  };

  Window* Find(WindowId window);
  // A window that takes input: one of ours and not a spare.
  Window* FindShown(WindowId window);
  static void PrepareHints();
  static bool DrawsWhereNobodySees();
  bool UseHardwareRendering(SDL_Window* window);
  Window* NewWindow(const std::string& title, int width, int height, uint32_t flags);
  WindowId OpenMainWindow(const std::string& title, int frameWidth, int frameHeight);
  void KeepWindowSize(Window& entry);
  bool StepWindowFactor(WindowId window, int step);
  int DialogFactor(Window& owner);
  WindowId OpenDialogWindow(const std::string& title, int width, int height, Window& owner);
  void CloseDialogWindow(Window& dialog);
  void GiveFocus(Window& entry);
  void LookForWindowManager();
  Window* OpenDialogOf(WindowId owner);
  void KeepDialogUp(Window& dialog);
  void CoverDisplay(Window& entry);
  void DestroyAllWindows();
  void ExpectFocusLoss(WindowId window);
  void Redraw(Window& window);
  void RedrawWithRenderer(Window& window);
  SDL_Texture* SharpSource(Window& window, const sdl::FrameRect& placed);
  void RedrawFramebuffer(Window& window);
  void PresentWithRenderer(Window& window, const Surface& frame);
  void PresentFramebuffer(Window& window, const Surface& frame);
  static bool BarsStand(const Window& window, SDL_Surface* screen, const sdl::FrameRect& placed);
  static void NoteBars(Window& window, SDL_Surface* screen, const sdl::FrameRect& placed);
  bool Translate(const SDL_Event& sdlEvent, Event& event);
  bool TranslateWindowEvent(const SDL_Event& sdlEvent, Event& event);
  bool MapPointer(WindowId window, int32_t px, int32_t py, int32_t& fx, int32_t& fy);
  bool TakeFocusLoss(Event& event);
  bool KeysOfNoWindowAreOurs() const;
  WindowId KeyWindow(WindowId reported) const;
  SDL_Window* KeyboardWindow();
  bool TranslatePadButton(const SDL_Event& sdlEvent, Event& event);
  bool OpenAudioDevice();
  static void AudioTrampoline(void* self, uint8_t* stream, int length);

  bool videoReady_ = false;
  int hardwareRendering_ = -1;  // decided with the first window: 1 yes, 0 no
  std::map<WindowId, std::unique_ptr<Window>> windows_;
  WindowId mainWindow_ = 0;
  int hasWindowManager_ = -1;  // looked for with the first window and whenever one may come or go: 1 yes, 0 no
  std::string settingsPath_;  // the run's, as the main window opened
  sdl::WindowSettings settings_;
  sdl::Scaling scaling_ = sdl::Scaling::Sharp;
  int openedWidth_ = 0, openedHeight_ = 0;  // the game's window as it opened

  // Focus concerns the application: moving between our own windows is no loss. A loss is
  // reported once no window of ours has had the focus for a short while.
  bool appFocused_ = false;
  mutable int waylandKeys_ = -1;  // whether keys of no window are the game's (see KeyWindow): 1 yes, 0 no
  bool focusLossPending_ = false;
  WindowId focusLossWindow_ = 0;
  uint32_t focusLossAt_ = 0;

  // Frame pacing.
  uint64_t counterStart_ = 0;
  double nextFrame_ = 0.0;
  bool presentedWithVsync_ = false;

  std::unique_ptr<sdl::SdlPads> pads_;

  uint32_t audioDevice_ = 0;
  AudioRenderCallback audioCallback_;
};

}  // namespace platform
