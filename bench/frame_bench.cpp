// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// One full scene of the game through our graphics device, and the same quads through SDL2's own
// software renderer (SDL_RenderGeometry into a 640 by 480 ARGB surface) in the same run: six
// full-screen pictures with alpha, 40 sprites of 64 by 64 (a few turned, a few scaled, some
// faded) and 200 glyphs of 8 by 12 from an atlas. Prints both times per frame and their ratio.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "BenchmarkRun.h"
#include "platform/backend/codecs/SystemCodecs.h"
#include "platform/context/Context.h"
#include "platform/device/Device.h"

namespace {

using platform::Device;
using platform::ScreenVertex;

constexpr uint32_t kW = Device::kFrameWidth, kH = Device::kFrameHeight;

// Rows run top to bottom with no padding and each word is 0xAARRGGBB, so both renderers can take
// the pixels as they are.
struct Image {
  uint32_t w, h;
  std::vector<uint32_t> pixels;
};

// Rounds to the nearest step: an alpha of 0.5 gives 127.5 + 0.5 = 128. A pixel whose alpha rounds
// to 0 becomes 0 as a whole, so transparent pixels carry no colour.
uint32_t Argb(double a, uint32_t rgb) {
  const auto alpha = static_cast<uint32_t>(std::clamp(a, 0.0, 1.0) * 255.0 + 0.5);
  return alpha == 0 ? 0 : alpha << 24 | (rgb & 0xFFFFFF);
}

// Coverage of a shape edge at signed distance d (negative inside), one pixel of smoothing.
double Cover(double d) { return std::clamp(0.5 - d, 0.0, 1.0); }

// Calls pixel with the centre of each pixel, so x runs from 0.5 to w - 0.5. The calls go row by
// row, left to right, which a painter drawing random numbers depends on.
template <class F>
Image Paint(uint32_t w, uint32_t h, F pixel) {
  Image img{w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h)};
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) img.pixels[static_cast<size_t>(y) * w + x] = pixel(x + 0.5, y + 0.5);
  return img;
}

// Pictures like the game's: an opaque background, then layers that are partly transparent.
std::vector<Image> Pictures() {
  // One fixed-seed generator serves the sky and then the clouds. The sky takes a number for every
  // pixel, so painting the clouds earlier, or changing the frame size, would move them.
  std::mt19937 rng(7);
  std::vector<Image> out;
  out.push_back(Paint(kW, kH, [&](double x, double y) {  // sky
    // Blue climbs from 120 at the top to 219 at the bottom, and the noise adds at most 7. The sum
    // of 226 stays within its byte and cannot spill into green.
    const auto b = static_cast<uint32_t>(120 + 100 * y / kH) + (rng() & 7);
    return 0xFF000000u | static_cast<uint32_t>(40 + x / 8) << 16 | 90u << 8 | b;
  }));
  out.push_back(Paint(kW, kH, [](double x, double y) {  // hills with a soft crest
    // y grows downward, so crest - y is negative below the crest and the hills fill the picture
    // from there to the bottom.
    const double crest = 330 + 40 * std::sin(x / 60) + 15 * std::sin(x / 17);
    return Argb(Cover(crest - y), 0x3C8C2Cu);
  }));
  out.push_back(Paint(kW, kH, [](double x, double y) {  // a dialog panel with a border
    // Signed distance to a box of 400 by 250 centred on (320, 240): the larger of the two
    // overshoots, negative inside.
    const double d = std::max(std::abs(x - 320) - 200, std::abs(y - 240) - 125);
    if (d > 0.5) return 0u;
    // The outer six pixels are the border, opaque but for the smoothed edge; everything deeper is
    // the panel's fill at alpha 160.
    return d > -6 ? Argb(Cover(d), 0xF0E0C0u) : Argb(160 / 255.0, 0x202040u);
  }));
  std::vector<std::array<double, 3>> clouds;
  for (int i = 0; i < 14; ++i)
    clouds.push_back(
        {static_cast<double>(rng() % kW), static_cast<double>(rng() % 300), 20.0 + static_cast<double>(rng() % 45)});
  out.push_back(Paint(kW, kH, [&](double x, double y) {  // clouds
    // The smallest distance to any circle makes the circles one shape, so overlapping clouds do
    // not add up to a denser patch.
    double best = 1e9;
    for (const auto& c : clouds) best = std::min(best, std::hypot(x - c[0], y - c[1]) - c[2]);
    return Argb(Cover(best) * 200 / 255.0, 0xFFFFFFu);
  }));
  out.push_back(Paint(kW, kH, [](double x, double y) {  // a title of rounded blocks
    double best = 1e9;
    for (int i = 0; i < 6; ++i) {
      const double cx = 110 + 84 * i, cy = 80, r = 10;
      // Distance to a block of 60 by 80 with corners of radius 10: the block is shrunk by r,
      // measured from there, and grown again by subtracting r. Clamping at 0 leaves straight sides
      // where only one axis is outside.
      const double qx = std::max(std::abs(x - cx) - 30 + r, 0.0), qy = std::max(std::abs(y - cy) - 40 + r, 0.0);
      best = std::min(best, std::hypot(qx, qy) - r);
    }
    return Argb(Cover(best), 0xE04020u);
  }));
  out.push_back(Paint(kW, kH, [](double x, double y) {  // darkened borders
    // The nearest frame edge decides: alpha is 0.7 at the very edge, 0.35 at 30 pixels in, and 0
    // from 60 pixels on, so the middle of this layer is fully transparent.
    const double edge = std::min({x, y, kW - x, kH - y});
    return Argb(std::clamp((60 - edge) / 60, 0.0, 1.0) * 0.7, 0x000000u);
  }));
  return out;
}

std::vector<Image> SpriteImages() {
  std::vector<Image> out;
  out.push_back(Paint(64, 64, [](double x, double y) {  // a smile
    const double d = std::hypot(x - 32, y - 32);
    // The dark outline is solid up to a radius of 30.5 and fades out at 31.5. Past that the line
    // below gives 0, as its own coverage ended at 30.5.
    if (d > 30 && d < 31.5) return Argb(Cover(d - 31), 0x202020u);
    return Argb(Cover(d - 30), 0xFFD020u);
  }));
  out.push_back(Paint(64, 64, [](double x, double y) {  // a gift
    const double d = std::max(std::abs(x - 32), std::abs(y - 34)) - 24;
    const bool ribbon = std::abs(x - 32) < 4 || std::abs(y - 34) < 4;
    return Argb(Cover(d), ribbon ? 0xF0F040u : 0xC02040u);
  }));
  out.push_back(Paint(64, 64, [](double x, double y) {  // a rabbit-ish blob
    // Dividing an axis stretches the circle: the body reaches 18 pixels sideways but 14.4 up and
    // down, the ears 5 and 12.5. Only the zero line is exact, so the ear tips fade over about 2.5
    // pixels instead of one.
    const double body = std::hypot((x - 32) / 1.0, (y - 44) / 0.8) - 18;
    const double ear = std::min(std::hypot(x - 24, (y - 16) / 2.5) - 5, std::hypot(x - 40, (y - 16) / 2.5) - 5);
    return Argb(Cover(std::min(body, ear)), 0xF0F0F0u);
  }));
  return out;
}

Image GlyphAtlas() {  // 16 by 5 cells of 8 by 12, strokes with soft edges
  std::mt19937 rng(11);
  std::vector<std::array<double, 4>> strokes;
  // Three strokes for each of the 80 cells, drawn up before painting because Paint crosses 16
  // cells in every row. End points stay within 1.5 to 5.5 across and 2 to 9 down; with a reach of
  // 0.8 plus 0.5 of smoothing, no stroke touches the neighbouring cell.
  for (int i = 0; i < 80 * 3; ++i)
    strokes.push_back({1.5 + static_cast<double>(rng() % 5), 2.0 + static_cast<double>(rng() % 8),
                       1.5 + static_cast<double>(rng() % 5), 2.0 + static_cast<double>(rng() % 8)});
  return Paint(128, 60, [&](double x, double y) {
    // For example (20.5, 13.5) lies in row 1, column 2: cell 18, with strokes 54 to 56.
    const int cell = static_cast<int>(y / 12) * 16 + static_cast<int>(x / 8);
    const double lx = std::fmod(x, 8), ly = std::fmod(y, 12);
    double best = 1e9;
    for (int s = 0; s < 3; ++s) {
      const auto& k = strokes[static_cast<size_t>(cell * 3 + s)];
      // The small term keeps a stroke whose two ends coincide from dividing by zero; it comes out
      // as a dot.
      const double dx = k[2] - k[0], dy = k[3] - k[1], len2 = dx * dx + dy * dy + 1e-9;
      // t is the nearest point along the stroke, held between its ends, which gives the stroke
      // round caps.
      const double t = std::clamp(((lx - k[0]) * dx + (ly - k[1]) * dy) / len2, 0.0, 1.0);
      best = std::min(best, std::hypot(lx - k[0] - t * dx, ly - k[1] - t * dy) - 0.8);
    }
    return Argb(Cover(best), 0xFFFFFFu);
  });
}

struct Quad {
  int image;  // index into Scene::images
  // Top left, top right, bottom right, bottom left before turning. The device's triangle fan and
  // SdlRenderer's index list both count on this order around the edge.
  ScreenVertex v[4];
};

// Corners as the game sends them: +0.5, turned and scaled about the integer centre.
Quad SpriteQuad(int image, float x, float y, float w, float h, float angle, float scale, uint32_t color, float u0 = 0,
                float v0 = 0, float u1 = 1, float v1 = 1) {
  const float x0 = x + 0.5f, y0 = y + 0.5f, cx = x + std::floor(w / 2), cy = y + std::floor(h / 2);
  const float px[4] = {x0, x0 + w, x0 + w, x0}, py[4] = {y0, y0, y0 + h, y0 + h};
  const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
  const float c = std::cos(angle), s = std::sin(angle);
  Quad q{image, {}};
  for (int i = 0; i < 4; ++i) {
    // The half pixel is scaled along with the rest. A 64 wide sprite at x = 100 with scale 1.5 has
    // its centre at 132 and spans 132 - 47.25 = 84.75 to 132 + 48.75 = 180.75.
    const float qx = (px[i] - cx) * scale, qy = (py[i] - cy) * scale;
    q.v[i] = {cx + qx * c - qy * s, cy + qx * s + qy * c, 0, 1, color, us[i], vs[i]};
  }
  return q;
}

struct Scene {
  std::vector<Image> images;
  std::vector<Quad> quads;
};

// Built once, on the first call, and then shared read-only, so both renderers draw the very same
// quads. Their constructors call this, which keeps the painting out of the timed loops.
const Scene& TheScene() {
  static const Scene scene = [] {
    Scene s;
    s.images = Pictures();
    for (Image& img : SpriteImages()) s.images.push_back(std::move(img));
    s.images.push_back(GlyphAtlas());
    // These follow from the order of the pushes above: pictures are 0 to 5, sprites 6 to 8, the
    // atlas 9. Another picture or sprite shifts them, and the loop bounds and i % 3 below must
    // follow.
    const int sprites = 6, atlas = 9;
    // Order is depth: the opaque sky has to come first, as each later quad is blended over what is
    // there.
    for (int i = 0; i < 6; ++i) s.quads.push_back(SpriteQuad(i, 0, 0, kW, kH, 0, 1, 0xFFFFFFFFu));
    std::mt19937 rng(3);
    for (int i = 0; i < 40; ++i) {
      const float angle = i % 10 == 3 ? 0.4f * static_cast<float>(i) : 0.0f;                      // 4 turned
      const float scale = i % 10 == 7 ? (i % 20 == 7 ? 1.5f : 0.75f) : 1.0f;                      // 4 scaled
      // The alphas are 40, 90, 140 and 190, each used twice. The three conditions never meet, so a
      // sprite is turned, scaled or faded, but not two at once.
      const uint32_t color = i % 5 == 1 ? (40u + 50u * (i % 4)) << 24 | 0xFFFFFFu : 0xFFFFFFFFu;  // 8 fading
      // Positions stop 32 pixels short of the frame while a sprite is 64 wide, so some hang over
      // the right or bottom edge and need clipping.
      s.quads.push_back(SpriteQuad(sprites + i % 3, static_cast<float>(rng() % (kW - 32)),
                                   static_cast<float>(rng() % (kH - 32)), 64, 64, angle, scale, color));
    }
    const uint32_t textColors[] = {0xFFFFFFFFu, 0xFFFFFF00u, 0xC0FFFFFFu};
    for (int i = 0; i < 200; ++i) {
      // 7 shares no factor with 80, so all 80 glyphs appear before one repeats. At i = 14 the cell
      // is 98 % 80 = 18, whose corner is u0 = 16 / 128 and v0 = 12 / 60.
      const int cell = (i * 7) % 80;
      const float u0 = (cell % 16) * 8 / 128.0f, v0 = (cell / 16) * 12 / 60.0f;
      s.quads.push_back(SpriteQuad(atlas, 20.0f + 9.0f * (i % 40), 380.0f + 16.0f * (i / 40), 8, 12, 0, 1,
                                   textColors[i / 40 % 3], u0, v0, u0 + 8 / 128.0f, v0 + 12 / 60.0f));
    }
    return s;
  }();
  return scene;
}

// Our device, set up the way the game sets it.
class OurRenderer {
 public:
  OurRenderer() {
    using namespace platform;
    device_.SetRenderState(RenderState::CullMode, cull::None);
    UseBlendedQuads(device_);
    for (const Image& img : TheScene().images) {
      textures_.push_back(device_.CreateTexture(img.w, img.h, PixelFormat::A8R8G8B8));
      textures_.back()->GetSurfaceLevel(0)->Pixels() = img.pixels;
    }
  }
  void DrawFrame() {
    // Touching the frame makes the device draw the scene again rather than keep the last
    // identical one, so the benchmark measures drawing.
    device_.Frame().Pixels();
    device_.Clear(0);
    device_.BeginScene();
    for (const Quad& q : TheScene().quads) {
      device_.SetTexture(0, textures_[static_cast<size_t>(q.image)].get());
      // Two triangles from the first corner: 0, 1, 2 and 0, 2, 3.
      device_.DrawPrimitiveUp(platform::PrimitiveType::TriangleFan, 2, q.v, sizeof(ScreenVertex));
    }
    device_.EndScene();
  }
  const uint32_t* Pixels() const { return device_.Frame().Pixels().data(); }
  uint32_t SpanQuads() const { return device_.SpanQuadsSinceClear(); }

 private:
  Device device_;
  std::vector<std::unique_ptr<platform::Texture>> textures_;
};

class SdlRenderer {
 public:
  // If the surface or renderer cannot be made, the object stays empty. Check Ok() before DrawFrame
  // or Pixels, which use both without looking.
  SdlRenderer() {
    target_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = target_ ? SDL_CreateSoftwareRenderer(target_) : nullptr;
    if (!renderer_) return;
    for (const Image& img : TheScene().images) {
      SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                         static_cast<int>(img.w), static_cast<int>(img.h));
      SDL_UpdateTexture(t, nullptr, img.pixels.data(), static_cast<int>(img.w * 4));
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      textures_.push_back(t);
    }
    // Vertices are converted here once, in step with the scene's quads, so that DrawFrame is timed
    // for drawing and not for conversion.
    for (const Quad& q : TheScene().quads) {
      std::array<SDL_Vertex, 4> v;
      for (int i = 0; i < 4; ++i) {
        // SDL wants separate bytes in the order red, green, blue, alpha: 0xC0FFFFFF becomes 255,
        // 255, 255, 192.
        const uint32_t c = q.v[i].color;
        v[i] = {{q.v[i].x, q.v[i].y},
                {static_cast<Uint8>(c >> 16), static_cast<Uint8>(c >> 8), static_cast<Uint8>(c),
                 static_cast<Uint8>(c >> 24)},
                {q.v[i].u, q.v[i].v}};
      }
      vertices_.push_back(v);
    }
  }
  ~SdlRenderer() {
    // Textures go before the renderer that owns them, and the renderer before the surface it draws
    // into.
    for (SDL_Texture* t : textures_) SDL_DestroyTexture(t);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
  }
  bool Ok() const { return renderer_ != nullptr; }
  void DrawFrame() {
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    const auto& quads = TheScene().quads;
    for (size_t i = 0; i < quads.size(); ++i)
      SDL_RenderGeometry(renderer_, textures_[static_cast<size_t>(quads[i].image)], vertices_[i].data(), 4, kIndices,
                         6);
    // SDL queues draw calls. Without the flush the work could fall outside the timed iteration,
    // and Pixels could show an unfinished frame.
    SDL_RenderFlush(renderer_);
  }
  const uint32_t* Pixels() const { return static_cast<const uint32_t*>(target_->pixels); }

 private:
  SDL_Surface* target_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::vector<SDL_Texture*> textures_;
  std::vector<std::array<SDL_Vertex, 4>> vertices_;
};

void BM_DeviceFrame(benchmark::State& state) {
  OurRenderer ours;
  for (auto _ : state) {
    ours.DrawFrame();
    // Together with the clobber below, this makes the compiler treat the finished pixels as read,
    // so no drawing can be dropped as unused.
    benchmark::DoNotOptimize(ours.Pixels());
    benchmark::ClobberMemory();
  }
  state.counters["span_quads"] = ours.SpanQuads();
}
BENCHMARK(BM_DeviceFrame)->Unit(benchmark::kMicrosecond);

void BM_SdlSoftwareFrame(benchmark::State& state) {
  SdlRenderer sdl;
  if (!sdl.Ok()) {
    // An errored run is passed over by RatioReporter, so the closing ratio line is then left out.
    state.SkipWithError(SDL_GetError());
    return;
  }
  for (auto _ : state) {
    sdl.DrawFrame();
    benchmark::DoNotOptimize(sdl.Pixels());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SdlSoftwareFrame)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's time per frame for the closing comparison: the median of the
// repetitions when there are several, else the one run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (RunGaveNoTime(run)) continue;
      // A median replaces any single time stored before it, and once one is in, later single runs
      // are ignored. Without a median the last single run stands. Times arrive in the unit the
      // benchmark was registered with, hence the microseconds in PrintRatio.
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (median || (run.run_type == Run::RT_Iteration && !medians_.count(run.run_name.function_name)))
        perFrameUs_[run.run_name.function_name] = run.GetAdjustedRealTime();
      if (median) medians_.insert(run.run_name.function_name);
    }
  }
  void PrintRatio() const {
    const auto ours = perFrameUs_.find("BM_DeviceFrame"), sdl = perFrameUs_.find("BM_SdlSoftwareFrame");
    // Either time may be missing, for instance when a filter on the command line picks just one
    // benchmark.
    if (ours == perFrameUs_.end() || sdl == perFrameUs_.end()) return;
    std::fflush(stdout);
    std::printf("\nframe: device %.1f us, SDL software renderer %.1f us, SDL / device = %.2fx (goal >= 6x)\n",
                ours->second, sdl->second, sdl->second / ours->second);
  }

 private:
  std::map<std::string, double> perFrameUs_;
  std::set<std::string> medians_;
};

// Both draw the same picture (up to their sampling rules at edges): say how close they are.
void CompareFrames() {
  OurRenderer ours;
  SdlRenderer sdl;
  if (!sdl.Ok()) return;
  ours.DrawFrame();
  sdl.DrawFrame();
  size_t close = 0;
  for (size_t i = 0; i < static_cast<size_t>(kW) * kH; ++i) {
    int worst = 0;
    // Shifts 0, 8 and 16 are blue, green and red; alpha is left out. The worst channel decides, so
    // a pixel that is off by 9 in green alone does not count as close.
    for (int shift = 0; shift < 24; shift += 8)
      worst = std::max(worst, std::abs(static_cast<int>((ours.Pixels()[i] >> shift) & 0xFF) -
                                       static_cast<int>((sdl.Pixels()[i] >> shift) & 0xFF)));
    close += worst <= 8;
  }
  std::fflush(stdout);
  std::printf("frames agree within 8 per channel on %.1f %% of pixels; %u of %zu quads took the span path\n",
              100.0 * static_cast<double>(close) / (kW * kH), ours.SpanQuads(), TheScene().quads.size());
}

}  // namespace

int main(int argc, char** argv) {
  platform::Context context;
  platform::SystemCodecs codecs;
  context.InstallCodecs(&codecs);
  // Both renderers in turns, in random order, several times: a machine busy with other work
  // then slows both alike instead of skewing the ratio. Flags on the command line come later
  // and win.
  std::vector<char*> args(argv, argv + argc);
  // Writable arrays, since argv holds char*. They and args must live as long as argv is used,
  // because only pointers are handed on.
  char repetitions[] = "--benchmark_repetitions=12", interleave[] = "--benchmark_enable_random_interleaving=true",
       aggregates[] = "--benchmark_report_aggregates_only=true";
  args.insert(args.begin() + 1, {repetitions, interleave, aggregates});
  argc = static_cast<int>(args.size());
  argv = args.data();
  benchmark::Initialize(&argc, argv);
  // Initialize has taken out the flags it knows, so whatever remains is a mistake and ends the
  // program before any frame is drawn.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  CompareFrames();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Has to follow the run, which is what fills the reporter's times.
  reporter.PrintRatio();
  benchmark::Shutdown();
  return 0;
}
