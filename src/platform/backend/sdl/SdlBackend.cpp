// Windows, presenting and frame pacing.
#include "platform/backend/sdl/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "platform/backend/sdl/Letterbox.h"
#include "platform/device/Device.h"

namespace platform {
namespace {

constexpr double kLimiterPeriod = 1.0 / 60.0;
// How early a turn may end before the limiter bothers to sleep.
constexpr double kSleepSlack = 0.002;

SDL_Renderer* CreateRenderer(SDL_Window* window) {
  // Vsync paces the loop where the desktop offers it; the software renderer is the fallback
  // that always works.
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  return renderer;
}

}  // namespace

SdlBackend::SdlBackend() {
  counterStart_ = SDL_GetPerformanceCounter();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "velmora: cannot open the display: %s\n", SDL_GetError());
    return;
  }
  videoReady_ = true;
}

SdlBackend::~SdlBackend() {
  CloseAudio();
  while (!windows_.empty()) DestroyWindow(windows_.begin()->first);
  SDL_Quit();
}

SdlBackend::Window* SdlBackend::Find(WindowId window) {
  auto found = windows_.find(window);
  return found == windows_.end() ? nullptr : found->second.get();
}

WindowId SdlBackend::CreateWindow(const std::string& title, uint32_t width, uint32_t height, WindowId owner) {
  if (!videoReady_ || width == 0 || height == 0) return 0;
  const int w = static_cast<int>(width), h = static_cast<int>(height);
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  Window* ownerWindow = owner != 0 ? Find(owner) : nullptr;
  if (ownerWindow) {
    int ox = 0, oy = 0, ow = 0, oh = 0;
    SDL_GetWindowPosition(ownerWindow->window, &ox, &oy);
    SDL_GetWindowSize(ownerWindow->window, &ow, &oh);
    x = ox + (ow - w) / 2;
    y = oy + (oh - h) / 2;
  }
  const Uint32 flags = SDL_WINDOW_SHOWN | (ownerWindow ? SDL_WINDOW_SKIP_TASKBAR : 0);
  SDL_Window* sdlWindow = SDL_CreateWindow(title.c_str(), x, y, w, h, flags);
  if (!sdlWindow) {
    std::fprintf(stderr, "velmora: cannot create the window \"%s\": %s\n", title.c_str(), SDL_GetError());
    return 0;
  }
  auto entry = std::make_unique<Window>();
  entry->window = sdlWindow;
  entry->renderer = CreateRenderer(sdlWindow);
  if (!entry->renderer) {
    std::fprintf(stderr, "velmora: cannot draw into the window \"%s\": %s\n", title.c_str(), SDL_GetError());
    SDL_DestroyWindow(sdlWindow);
    return 0;
  }
  SDL_RendererInfo info;
  entry->vsync = SDL_GetRendererInfo(entry->renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  if (ownerWindow) SDL_SetWindowModalFor(sdlWindow, ownerWindow->window);
  SDL_RaiseWindow(sdlWindow);

  const WindowId id = SDL_GetWindowID(sdlWindow);
  Redraw(*entry);
  windows_[id] = std::move(entry);
  if (owner == 0 && mainWindow_ == 0) mainWindow_ = id;
  return id;
}

void SdlBackend::DestroyWindow(WindowId window) {
  Window* entry = Find(window);
  if (!entry) return;
  const bool hadFocus = SDL_GetKeyboardFocus() == entry->window;
  if (entry->texture) SDL_DestroyTexture(entry->texture);
  SDL_DestroyRenderer(entry->renderer);
  SDL_DestroyWindow(entry->window);
  windows_.erase(window);
  if (window == mainWindow_) mainWindow_ = 0;
  // As when a dialog ends on the desktop: the focus goes back to the main window.
  if (hadFocus && mainWindow_ != 0) SDL_RaiseWindow(Find(mainWindow_)->window);
}

bool SdlBackend::SetFullscreen(WindowId window, bool fullscreen) {
  Window* entry = Find(window);
  if (!entry) return false;
  if (SDL_SetWindowFullscreen(entry->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    std::fprintf(stderr, "velmora: cannot switch the display: %s\n", SDL_GetError());
    return false;
  }
  // The cursor stays visible and is kept inside the full-screen window.
  SDL_SetWindowMouseGrab(entry->window, fullscreen ? SDL_TRUE : SDL_FALSE);
  Redraw(*entry);
  return true;
}

void SdlBackend::Present(WindowId window, const Surface& frame) {
  Window* entry = Find(window);
  if (!entry) return;
  const auto fw = static_cast<int32_t>(frame.Width()), fh = static_cast<int32_t>(frame.Height());
  if (!entry->texture || entry->frameWidth != fw || entry->frameHeight != fh) {
    if (entry->texture) SDL_DestroyTexture(entry->texture);
    entry->texture = SDL_CreateTexture(entry->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, fw, fh);
    if (!entry->texture) return;
    SDL_SetTextureBlendMode(entry->texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(entry->texture, SDL_ScaleModeNearest);
    entry->frameWidth = fw;
    entry->frameHeight = fh;
  }
  SDL_UpdateTexture(entry->texture, nullptr, frame.Row(0), fw * 4);
  Redraw(*entry);
  if (entry->vsync) presentedWithVsync_ = true;
}

void SdlBackend::Redraw(Window& entry) {
  if (!entry.texture) {
    // Until the first frame the window shows white, as a fresh desktop window does.
    SDL_SetRenderDrawColor(entry.renderer, 255, 255, 255, 255);
    SDL_RenderClear(entry.renderer);
    SDL_RenderPresent(entry.renderer);
    return;
  }
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(entry.renderer, &ow, &oh);
  const sdl::FrameRect placed = sdl::FitFrame(ow, oh, entry.frameWidth, entry.frameHeight);
  const SDL_Rect target{placed.x, placed.y, placed.w, placed.h};
  SDL_SetRenderDrawColor(entry.renderer, 0, 0, 0, 255);
  SDL_RenderClear(entry.renderer);
  SDL_RenderCopy(entry.renderer, entry.texture, nullptr, &target);
  SDL_RenderPresent(entry.renderer);
}

bool SdlBackend::MapPointer(WindowId window, int32_t px, int32_t py, int32_t& fx, int32_t& fy) {
  Window* entry = Find(window);
  fx = px;
  fy = py;
  if (!entry || !entry->texture) return true;  // nothing scaled yet: window pixels are frame pixels
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(entry->window, &ww, &wh);
  SDL_GetRendererOutputSize(entry->renderer, &ow, &oh);
  const sdl::FrameRect placed = sdl::FitFrame(ow, oh, entry->frameWidth, entry->frameHeight);
  return sdl::MapToFrame(placed, ww, wh, ow, oh, entry->frameWidth, entry->frameHeight, px, py, fx, fy);
}

void SdlBackend::WaitForNextFrame() {
  // With vsync the present itself waits for the display; the limiter then only catches a
  // present that did not wait (a hidden window, a driver without vsync). Without it, and in
  // turns without a frame (minimised, inactive), the loop runs at 60 Hz.
  double period = kLimiterPeriod;
  if (presentedWithVsync_ && mainWindow_ != 0) {
    SDL_DisplayMode mode;
    int refresh = 60;
    if (SDL_GetWindowDisplayMode(Find(mainWindow_)->window, &mode) == 0 && mode.refresh_rate > 60)
      refresh = mode.refresh_rate;
    period = 0.9 / refresh;
  }
  presentedWithVsync_ = false;
  double now = Seconds();
  if (now < nextFrame_ - kSleepSlack) {
    SDL_Delay(static_cast<Uint32>((nextFrame_ - now) * 1000.0));
    now = Seconds();
  }
  nextFrame_ = std::max(nextFrame_, now - period) + period;
}

double SdlBackend::Seconds() {
  return static_cast<double>(SDL_GetPerformanceCounter() - counterStart_) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

uint32_t SdlBackend::TickCount() { return SDL_GetTicks(); }

}  // namespace platform
