// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Presenting and frame pacing.
#include "platform/backend/sdl/SdlBackend.h"

#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/backend/sdl/Letterbox.h"
#include "platform/backend/sdl/SdlDisplay.h"
#include "platform/backend/sdl/SdlPads.h"
#include "platform/backend/sdl/SdlSignals.h"
#include "platform/device/Device.h"
#include "platform/report/Report.h"
#include "platform/language/Language.h"

namespace platform {
namespace {

constexpr double kLimiterPeriod = 1.0 / 60.0;
// How early a turn may end before the limiter bothers to sleep.
constexpr double kSleepSlack = 0.002;

std::string EnvironmentValue(const char* name) {
  const char* value = getenv(name);
  return value ? std::string("\"") + value + "\"" : "unset";
}

}  // namespace

SdlBackend::SdlBackend() {
  counterStart_ = SDL_GetPerformanceCounter();
  PrepareHints();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    Report(ReportKind::NoDisplay, "", Printf(Tr("cannot open the display: %s"), SDL_GetError()));
    return;
  }
  sdl::TreatHangUpAsTermination();
  if (DrawsWhereNobodySees()) {
    Report(ReportKind::NoDisplay, "",
           Printf(Tr("cannot open the display: no X or Wayland desktop answered (DISPLAY %s, WAYLAND_DISPLAY %s)"),
                  EnvironmentValue("DISPLAY").c_str(), EnvironmentValue("WAYLAND_DISPLAY").c_str()));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return;
  }
  videoReady_ = true;
  sdl::TolerateWindowsInPassing();
  // A window manager that starts after the game, or one that is replaced, is seen in X's own
  // events; nothing else of them is taken.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && SDL_strcmp(driver, "x11") == 0) SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  pads_ = std::make_unique<sdl::SdlPads>();
}

// With no desktop to reach, SDL falls back to a driver that draws into memory, and the game
// would play in a window nobody sees. A driver named in SDL_VIDEODRIVER is taken as asked.
bool SdlBackend::DrawsWhereNobodySees() {
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (asked && *asked) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
}

SdlBackend::~SdlBackend() {
  CloseAudio();
  DestroyAllWindows();
  pads_.reset();
  SDL_Quit();
}

SdlBackend::Window* SdlBackend::Find(WindowId window) {
  auto found = windows_.find(window);
  return found == windows_.end() ? nullptr : found->second.get();
}

SdlBackend::Window* SdlBackend::FindShown(WindowId window) {
  Window* entry = Find(window);
  return entry && !entry->spare ? entry : nullptr;
}

bool SdlBackend::UseHardwareRendering(SDL_Window* window) {
  if (hardwareRendering_ < 0) {
    // Someone who names a render driver knows what they want.
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    hardwareRendering_ = (asked && *asked) || sdl::XServerRendersInHardware(window) ? 1 : 0;
    // The framebuffer must not go through GL behind our back either.
    if (hardwareRendering_ == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  return hardwareRendering_ == 1;
}

void SdlBackend::Present(WindowId window, const Surface& frame) {
  Window* entry = Find(window);
  if (!entry) return;
  const auto fw = static_cast<int32_t>(frame.Width()), fh = static_cast<int32_t>(frame.Height());
  // The version names the pixels: a frame already on display costs nothing, and an unchanged
  // scene leaves the frame's version alone.
  if (entry->shown && fw == entry->frameWidth && fh == entry->frameHeight && frame.Version() == entry->frameVersion)
    return;
  if (entry->renderer)
    PresentWithRenderer(*entry, frame);
  else
    PresentFramebuffer(*entry, frame);
  if (entry->vsync) presentedWithVsync_ = true;
}

void SdlBackend::Redraw(Window& entry) {
  if (entry.renderer)
    RedrawWithRenderer(entry);
  else
    RedrawFramebuffer(entry);
}

void SdlBackend::PresentWithRenderer(Window& entry, const Surface& frame) {
  const auto fw = static_cast<int32_t>(frame.Width()), fh = static_cast<int32_t>(frame.Height());
  int tw = 0, th = 0;
  if (entry.texture) SDL_QueryTexture(entry.texture, nullptr, nullptr, &tw, &th);
  if (!entry.texture || tw != fw || th != fh) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
    entry.texture = SDL_CreateTexture(entry.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, fw, fh);
    if (!entry.texture) return;
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeNearest);
  }
  SDL_UpdateTexture(entry.texture, nullptr, frame.Pixels().data(), fw * 4);
  entry.shown = true;
  entry.frameWidth = fw;
  entry.frameHeight = fh;
  entry.frameVersion = frame.Version();
  RedrawWithRenderer(entry);
}

void SdlBackend::RedrawWithRenderer(Window& entry) {
  SDL_Renderer* renderer = entry.renderer;
  if (!entry.shown || !entry.texture) {
    // Until the first frame the window shows white, as a fresh desktop window does.
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    return;
  }
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer, &ow, &oh);
  const sdl::FrameRect placed = sdl::FitFrame(ow, oh, entry.frameWidth, entry.frameHeight, scaling_);
  const SDL_Rect target{placed.x, placed.y, placed.w, placed.h};
  SDL_Texture* shown = SharpSource(entry, placed);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, shown, nullptr, &target);
  SDL_RenderPresent(renderer);
}

// A fractional enlargement on the renderer, as on the framebuffer: the frame magnified nearest-
// neighbour by the next whole factor up into a texture of its own, which is then filtered
// linearly down to the placement. Any other placement shows the frame's texture as it is.
SDL_Texture* SdlBackend::SharpSource(Window& entry, const sdl::FrameRect& placed) {
  const int fw = entry.frameWidth, fh = entry.frameHeight;
  if (sdl::WholeFactor(placed, fw, fh) > 0 || placed.w <= fw || placed.h <= fh ||
      !SDL_RenderTargetSupported(entry.renderer))
    return entry.texture;
  const int factor = (placed.w + fw - 1) / fw;
  int mw = 0, mh = 0;
  if (entry.magnified) SDL_QueryTexture(entry.magnified, nullptr, nullptr, &mw, &mh);
  if (!entry.magnified || mw != fw * factor || mh != fh * factor) {
    if (entry.magnified) SDL_DestroyTexture(entry.magnified);
    entry.magnified = SDL_CreateTexture(entry.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, fw * factor,
                                        fh * factor);
    if (!entry.magnified) return entry.texture;
    SDL_SetTextureBlendMode(entry.magnified, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(entry.magnified, SDL_ScaleModeLinear);
  }
  if (SDL_SetRenderTarget(entry.renderer, entry.magnified) != 0) return entry.texture;
  SDL_RenderCopy(entry.renderer, entry.texture, nullptr, nullptr);
  SDL_SetRenderTarget(entry.renderer, nullptr);
  return entry.magnified;
}

namespace {

sdl::PixelTarget TargetOf(SDL_Surface* screen) {
  sdl::PixelTarget target;
  target.pixels = static_cast<uint8_t*>(screen->pixels);
  target.pitch = screen->pitch;
  target.width = screen->w;
  target.height = screen->h;
  const SDL_PixelFormat& f = *screen->format;
  target.layout = {f.BytesPerPixel, f.Rmask, f.Gmask, f.Bmask, f.Amask};
  return target;
}

bool SamePlace(const sdl::FrameRect& a, const sdl::FrameRect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

}  // namespace

bool SdlBackend::BarsStand(const Window& entry, SDL_Surface* screen, const sdl::FrameRect& placed) {
  return !entry.barsStale && entry.barsSurface == screen && entry.barsWidth == screen->w &&
         entry.barsHeight == screen->h && SamePlace(entry.barsPlaced, placed);
}

void SdlBackend::NoteBars(Window& entry, SDL_Surface* screen, const sdl::FrameRect& placed) {
  entry.barsStale = false;
  entry.barsSurface = screen;
  entry.barsWidth = screen->w;
  entry.barsHeight = screen->h;
  entry.barsPlaced = placed;
}

void SdlBackend::PresentFramebuffer(Window& entry, const Surface& frame) {
  SDL_Surface* screen = SDL_GetWindowSurface(entry.window);  // a new one after a size change
  if (!screen) return;
  const auto fw = static_cast<int32_t>(frame.Width()), fh = static_cast<int32_t>(frame.Height());
  const sdl::FrameRect placed = sdl::FitFrame(screen->w, screen->h, fw, fh, scaling_);
  if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) != 0) return;
  const sdl::PixelTarget target = TargetOf(screen);
  // The bars stay in the framebuffer: they are painted only for a new surface or placement,
  // and then the whole window is sent; otherwise only the frame's rectangle is.
  const bool newLayout = !BarsStand(entry, screen, placed);
  if (newLayout) {
    sdl::FrameScaler::PaintBars(target, placed);
    NoteBars(entry, screen, placed);
  }
  const sdl::FrameView view{frame.Pixels().data(), fw, fh, fw};
  // A frame drawn over the one on display says where it changed; the rest is on screen already.
  const bool sameFrame = entry.shown && entry.frameWidth == fw && entry.frameHeight == fh && entry.frameVersion != 0;
  const std::vector<Rect>* changes = !newLayout && sameFrame ? frame.ChangedSince(entry.frameVersion) : nullptr;
  std::vector<sdl::FrameRect>& sent = entry.sent;
  if (changes) {
    entry.scaler.DrawParts(view, target, placed, *changes, sent);
  } else {
    entry.scaler.Draw(view, target, placed);
    sent.assign(1, placed);
  }
  if (SDL_MUSTLOCK(screen)) SDL_UnlockSurface(screen);
  entry.shown = true;
  entry.frameWidth = fw;
  entry.frameHeight = fh;
  entry.frameVersion = frame.Version();
  if (newLayout) {
    SDL_UpdateWindowSurface(entry.window);
    return;
  }
  std::vector<SDL_Rect> rects;
  const SDL_Rect whole{0, 0, screen->w, screen->h};
  for (const sdl::FrameRect& r : sent) {
    SDL_Rect area{r.x, r.y, r.w, r.h};
    if (SDL_IntersectRect(&area, &whole, &area)) rects.push_back(area);
  }
  if (!rects.empty()) SDL_UpdateWindowSurfaceRects(entry.window, rects.data(), static_cast<int>(rects.size()));
}

void SdlBackend::RedrawFramebuffer(Window& entry) {
  SDL_Surface* screen = SDL_GetWindowSurface(entry.window);
  if (!screen) return;
  if (!entry.shown) {
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 255, 255, 255));
    SDL_UpdateWindowSurface(entry.window);
    return;
  }
  const sdl::FrameRect placed = sdl::FitFrame(screen->w, screen->h, entry.frameWidth, entry.frameHeight, scaling_);
  if (!BarsStand(entry, screen, placed)) {
    // A new surface holds nothing of the frame: black until the next present, which must then
    // draw even an unchanged frame.
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
    NoteBars(entry, screen, placed);
    entry.frameVersion = 0;
  }
  SDL_UpdateWindowSurface(entry.window);
}

bool SdlBackend::MapPointer(WindowId window, int32_t px, int32_t py, int32_t& fx, int32_t& fy) {
  Window* entry = Find(window);
  fx = px;
  fy = py;
  if (!entry || !entry->shown) return true;  // nothing shown yet: window pixels are frame pixels
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(entry->window, &ww, &wh);
  if (entry->renderer) {
    SDL_GetRendererOutputSize(entry->renderer, &ow, &oh);
  } else {
    SDL_Surface* screen = SDL_GetWindowSurface(entry->window);
    ow = screen ? screen->w : ww;
    oh = screen ? screen->h : wh;
  }
  const sdl::FrameRect placed = sdl::FitFrame(ow, oh, entry->frameWidth, entry->frameHeight, scaling_);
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

uint32_t SdlBackend::TickCount() {
  // The system's clock, not SDL's: SDL counts from its own start, a few milliseconds before the
  // game asks, so every start would read about the same tick count.
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u);
}

}  // namespace platform
