// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Presenting one 640 by 480 frame into a window's memory on the software path (no GPU), at the
// sizes a player meets: a window of the frame's size, and full screen on 1366x768, 1920x1080,
// 1920x1200 and 3840x2160 desktops (the sharp fractional factors 1.6, 2.25, 2.5 and 4.5, as a
// whole factor is taken only where it fills nine tenths). The target is laid out as an X11 window
// surface of depth 24 is (32-bit XRGB, no alpha), with the placement FitFrame gives.
// - BM_Present: the backend's own scaler (FrameScaler::Draw), the frame drawn whole;
// - BM_SdlBlitScaled: what presenting cost before, SDL's software blit (a clear of the whole
//   surface and SDL_BlitScaled, or SDL_BlitSurface at 1:1), on the same frame and surface.
// The frame changes every iteration, as it does during play.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/backend/sdl/FrameScaler.h"
#include "platform/backend/sdl/Letterbox.h"

namespace {

using platform::sdl::FitFrame;
using platform::sdl::FrameRect;

constexpr int32_t kFrameW = 640, kFrameH = 480;

std::vector<uint32_t> NoiseFrame() {
  std::mt19937 random(7);
  std::vector<uint32_t> pixels(static_cast<size_t>(kFrameW) * kFrameH);
  for (uint32_t& p : pixels) p = random() | 0xFF000000u;
  return pixels;
}

struct Screen {
  int32_t w, h;
  SDL_Surface* surface;
  explicit Screen(const benchmark::State& state)
      : w(static_cast<int32_t>(state.range(0))), h(static_cast<int32_t>(state.range(1))),
        surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888)) {}
  ~Screen() { SDL_FreeSurface(surface); }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;
};

void Label(benchmark::State& state, const FrameRect& placed) {
  const double bytes = static_cast<double>(placed.w) * placed.h * 4;
  state.counters["MB_written"] = bytes / 1e6;
  state.SetBytesProcessed(static_cast<int64_t>(bytes) * static_cast<int64_t>(state.iterations()));
}

void BM_Present(benchmark::State& state) {
  Screen screen(state);
  std::vector<uint32_t> frame = NoiseFrame();
  const FrameRect placed = FitFrame(screen.w, screen.h, kFrameW, kFrameH);
  const SDL_PixelFormat& f = *screen.surface->format;
  const platform::sdl::PixelTarget target{static_cast<uint8_t*>(screen.surface->pixels), screen.surface->pitch,
                                          screen.w, screen.h, {f.BytesPerPixel, f.Rmask, f.Gmask, f.Bmask, f.Amask}};
  platform::sdl::FrameScaler scaler;
  platform::sdl::FrameScaler::PaintBars(target, placed);
  uint32_t turn = 0;
  for (auto _ : state) {
    frame[turn++ % frame.size()] ^= 1;
    scaler.Draw({frame.data(), kFrameW, kFrameH, kFrameW}, target, placed);
    benchmark::DoNotOptimize(screen.surface->pixels);
    benchmark::ClobberMemory();
  }
  Label(state, placed);
}

void BM_SdlBlitScaled(benchmark::State& state) {
  Screen screen(state);
  std::vector<uint32_t> frame = NoiseFrame();
  const FrameRect placed = FitFrame(screen.w, screen.h, kFrameW, kFrameH);
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(frame.data(), kFrameW, kFrameH, 32, kFrameW * 4,
                                                           SDL_PIXELFORMAT_ARGB8888);
  SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
  uint32_t turn = 0;
  for (auto _ : state) {
    frame[turn++ % frame.size()] ^= 1;
    SDL_Rect rect{placed.x, placed.y, placed.w, placed.h};
    SDL_FillRect(screen.surface, nullptr, SDL_MapRGB(screen.surface->format, 0, 0, 0));
    if (placed.w == kFrameW)
      SDL_BlitSurface(source, nullptr, screen.surface, &rect);
    else
      SDL_BlitScaled(source, nullptr, screen.surface, &rect);
    benchmark::DoNotOptimize(screen.surface->pixels);
    benchmark::ClobberMemory();
  }
  SDL_FreeSurface(source);
  Label(state, placed);
}

void Screens(benchmark::internal::Benchmark* b) {
  b->Args({640, 480})->Args({1366, 768})->Args({1920, 1080})->Args({1920, 1200})->Args({3840, 2160})->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Present)->Apply(Screens);
BENCHMARK(BM_SdlBlitScaled)->Apply(Screens);

}  // namespace
