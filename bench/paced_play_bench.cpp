// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The play frame as the game runs it: a frame every 16.7 ms, the thread asleep in between, so
// that each frame starts with the caches as other work left them. One frame is AdvanceFrame,
// DrawFrame and presenting the frame, as the SDL backend's software path does, into a window's
// memory of the given size (XRGB, as an X11 window of depth 24; 1366x768 is a fractional factor): skipped when the frame's version
// did not move, only the changed parts when the device says where they are. The time of a frame is the CPU time of the thread from the frame's start to the
// end of its present (the sleep is not counted); p50 and p95 are of those times. BM_HotPlay runs
// the same frames back to back, which keeps everything in the caches: the ratio of the two is
// what a hot loop flatters.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>
#include <vector>

#include "ShippedGame.h"
#include "platform/backend/sdl/FrameScaler.h"
#include "platform/backend/sdl/Letterbox.h"
#include "platform/device/Device.h"
#include "platform/sound/AudioLibrary.h"

namespace {

constexpr auto kPeriod = std::chrono::microseconds(16667);
constexpr int kFrames = 300;  // five seconds of play a run

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A window's memory and the present into it.
class Window {
 public:
  Window(int32_t width, int32_t height)
      : surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888)) {
    if (!surface_) return;
    const SDL_PixelFormat& f = *surface_->format;
    target_ = {static_cast<uint8_t*>(surface_->pixels), surface_->pitch, width, height,
               {f.BytesPerPixel, f.Rmask, f.Gmask, f.Bmask, f.Amask}};
    placed_ = platform::sdl::FitFrame(width, height, platform::Device::kFrameWidth, platform::Device::kFrameHeight);
    platform::sdl::FrameScaler::PaintBars(target_, placed_);
  }
  ~Window() { SDL_FreeSurface(surface_); }
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  bool Ok() const { return surface_ != nullptr; }
  // As the backend presents: only the parts the device says changed since the frame on display.
  void Present(const platform::Surface& frame) {
    if (frame.Version() == version_) return;
    const auto w = static_cast<int32_t>(frame.Width()), h = static_cast<int32_t>(frame.Height());
    const platform::sdl::FrameView view{frame.Pixels().data(), w, h, w};
    if (const std::vector<platform::Rect>* changes = version_ != 0 ? frame.ChangedSince(version_) : nullptr)
      scaler_.DrawParts(view, target_, placed_, *changes, sent_);
    else
      scaler_.Draw(view, target_, placed_);
    version_ = frame.Version();
    benchmark::DoNotOptimize(surface_->pixels);
    benchmark::ClobberMemory();
  }

 private:
  SDL_Surface* surface_;
  platform::sdl::PixelTarget target_;
  platform::sdl::FrameRect placed_;
  platform::sdl::FrameScaler scaler_;
  std::vector<platform::sdl::FrameRect> sent_;
  uint64_t version_ = 0;
};

void Play(benchmark::State& state, bool paced) {
  auto game = bench::StartMidLevel(bench::Env().backend);
  Window window(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
  if (!game || !window.Ok()) {
    state.SkipWithError("the game did not start into play");
    return;
  }
  std::vector<double> times;
  auto next = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (paced) {
      next += kPeriod;
      std::this_thread::sleep_until(next);
    }
    const double start = ThreadSeconds();
    bench::AdvanceAutoplayed(*game);
    game->DrawFrame();
    window.Present(std::as_const(*game->device).Frame());
    const double spent = ThreadSeconds() - start;
    state.SetIterationTime(spent);
    times.push_back(spent);
  }
  std::sort(times.begin(), times.end());
  state.counters["p50_us"] = times[times.size() / 2] * 1e6;
  state.counters["p95_us"] = times[times.size() * 95 / 100] * 1e6;
  if (paced) state.counters["core_pct"] = times[times.size() / 2] * 100.0 / 0.016667;
}

void BM_PacedPlay(benchmark::State& state) { Play(state, true); }
void BM_HotPlay(benchmark::State& state) { Play(state, false); }

void Windows(benchmark::internal::Benchmark* b) {
  b->Args({640, 480})->Args({1366, 768})->Args({3840, 2160})->UseManualTime()->Iterations(kFrames)->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_PacedPlay)->Apply(Windows);
BENCHMARK(BM_HotPlay)->Apply(Windows);

}  // namespace
