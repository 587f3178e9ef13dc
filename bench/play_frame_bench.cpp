// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The full play frame of the real game (AdvanceFrame + DrawFrame) on the software device with the
// shipped data/, mid-level with gifts in flight, against two references that draw the same
// picture:
// - SDL2's own software renderer (SDL_RenderGeometry into a 640 by 480 ARGB surface) replaying the
//   quads one play frame sends to our device, as the device noted them for its last scene;
// - a plain memcpy of the frame's 640 × 480 × 4 bytes: the memory limit.
// Our device replaying the same captured quads is timed too, so that the comparison with SDL is
// of drawing alone. Prints the times and their ratios at the end.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BenchmarkRun.h"
#include "ShippedGame.h"
#include "platform/backend/codecs/SystemCodecs.h"
#include "platform/context/Context.h"
#include "platform/device/Device.h"
#include "platform/sound/AudioLibrary.h"

using platform::Device;
using platform::PrimitiveType;
using platform::ScreenVertex;
using platform::Texture;

namespace {

constexpr uint32_t kW = Device::kFrameWidth, kH = Device::kFrameHeight;

using platform::RenderState;
using platform::TextureStageState;

// The device's render and texture stage states at a draw call.
struct DrawState {
  std::array<uint32_t, static_cast<size_t>(RenderState::Count)> render{};
  std::array<uint32_t, static_cast<size_t>(TextureStageState::Count)> stage{};
  uint32_t vertexFormat = 0;

  static DrawState Of(const Device& device) {
    DrawState s;
    for (size_t i = 0; i < s.render.size(); ++i) s.render[i] = device.GetRenderState(static_cast<RenderState>(i));
    for (size_t i = 0; i < s.stage.size(); ++i)
      s.stage[i] = device.GetTextureStageState(0, static_cast<TextureStageState>(i));
    s.vertexFormat = device.GetVertexFormat();
    return s;
  }
  static DrawState Of(const Device::DrawCall& call) {
    DrawState s;
    s.render = call.renderStates;
    s.stage = call.stageStates;
    s.vertexFormat = platform::kScreenVertexFormat;  // the one format the device draws
    return s;
  }
  // Sets on `device` what differs from `current`.
  void Apply(Device& device, const DrawState& current) const {
    for (size_t i = 0; i < render.size(); ++i)
      if (render[i] != current.render[i]) device.SetRenderState(static_cast<RenderState>(i), render[i]);
    for (size_t i = 0; i < stage.size(); ++i)
      if (stage[i] != current.stage[i]) device.SetTextureStageState(0, static_cast<TextureStageState>(i), stage[i]);
    if (vertexFormat != current.vertexFormat) device.SetVertexFormat(vertexFormat);
  }
};

// One draw call as the device received it, with its triangles as indices for SDL.
struct CapturedDraw {
  const Texture* texture = nullptr;
  DrawState state;
  PrimitiveType type = PrimitiveType::TriangleFan;
  uint32_t count = 0;
  std::vector<ScreenVertex> vertices;
  std::vector<int> indices;
};

// The draws of the scene the device drew last.
std::vector<CapturedDraw> CaptureLastScene(const Device& device) {
  const Device::Work& scene = device.LastScene();
  std::vector<CapturedDraw> draws;
  size_t firstVertex = 0;
  for (const Device::DrawCall& call : scene.draws) {
    CapturedDraw draw;
    draw.texture = call.texture;
    draw.state = DrawState::Of(call);
    draw.type = call.type;
    draw.count = call.primitiveCount;
    const bool fan = call.type == PrimitiveType::TriangleFan;
    const size_t n = fan ? call.primitiveCount + 2 : 3 * size_t{call.primitiveCount};
    draw.vertices.assign(scene.vertices.begin() + static_cast<std::ptrdiff_t>(firstVertex),
                         scene.vertices.begin() + static_cast<std::ptrdiff_t>(firstVertex + n));
    firstVertex += n;
    for (uint32_t t = 0; t < call.primitiveCount; ++t) {
      const std::array<int, 3> corners =
          fan ? std::array<int, 3>{0, static_cast<int>(t + 1), static_cast<int>(t + 2)}
              : std::array<int, 3>{static_cast<int>(3 * t), static_cast<int>(3 * t + 1), static_cast<int>(3 * t + 2)};
      draw.indices.insert(draw.indices.end(), corners.begin(), corners.end());
    }
    draws.push_back(std::move(draw));
  }
  return draws;
}

// The next play frame after StartMidLevel as the device received it, with copies of the textures
// it drew from (the game frees a gift's textures when the gift goes) and the frame it gave.
class CapturedFrame {
 public:
  CapturedFrame() {
    auto game = bench::StartMidLevel(bench::Env().backend);
    if (!game) {
      std::fprintf(stderr, "play_frame_bench: the game did not start into play\n");
      std::exit(1);
    }
    bench::AdvanceAutoplayed(*game);
    game->DrawFrame();
    pixels_ = game->device->Frame().Pixels();
    draws_ = CaptureLastScene(*game->device);
    for (CapturedDraw& draw : draws_) {
      if (!draw.texture) continue;
      auto& copy = textures_[draw.texture];
      if (!copy) {
        const platform::Surface& level = draw.texture->Level0();
        copy = std::make_unique<Texture>(level.Width(), level.Height(), level.GetDesc().format);
        copy->GetSurfaceLevel(0)->Pixels() = level.Pixels();
      }
      draw.texture = copy.get();
    }
    gifts_ = bench::GiftsInFlight(game->world);
    smiles_ = game->world.smiles.size();
  }

  const std::vector<CapturedDraw>& Draws() const { return draws_; }
  const std::vector<uint32_t>& Pixels() const { return pixels_; }
  size_t Gifts() const { return gifts_; }
  size_t Smiles() const { return smiles_; }

 private:
  std::vector<CapturedDraw> draws_;
  std::map<const Texture*, std::unique_ptr<Texture>> textures_;
  std::vector<uint32_t> pixels_;
  size_t gifts_ = 0, smiles_ = 0;
};

const CapturedFrame& Captured() {
  static const CapturedFrame captured;
  return captured;
}

// The captured draws again on a device of their own, each in the state it was drawn in. The
// frame is marked as changed first: the device leaves a scene like the last one undrawn over an
// unchanged frame, and the replay is there to time the drawing.
void DeviceReplay(Device& device, const std::vector<CapturedDraw>& draws) {
  device.Frame().LockRect();
  device.Frame().UnlockRect();
  device.Clear(0);
  device.BeginScene();
  DrawState current = DrawState::Of(device);
  for (const CapturedDraw& draw : draws) {
    draw.state.Apply(device, current);
    current = draw.state;
    device.SetTexture(0, draw.texture);
    device.DrawPrimitiveUp(draw.type, draw.count, draw.vertices.data(), sizeof(ScreenVertex));
  }
  device.EndScene();
}

class SdlReplay {
 public:
  explicit SdlReplay(const std::vector<CapturedDraw>& draws) : draws_(draws) {
    target_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = target_ ? SDL_CreateSoftwareRenderer(target_) : nullptr;
    if (!renderer_) return;
    for (const CapturedDraw& draw : draws) {
      if (draw.texture && !textures_.count(draw.texture)) textures_[draw.texture] = MakeTexture(*draw.texture);
      std::vector<SDL_Vertex> vertices;
      for (const ScreenVertex& v : draw.vertices) {
        const uint32_t c = v.color;
        vertices.push_back({{v.x, v.y},
                            {static_cast<Uint8>(c >> 16), static_cast<Uint8>(c >> 8), static_cast<Uint8>(c),
                             static_cast<Uint8>(c >> 24)},
                            {v.u, v.v}});
      }
      vertices_.push_back(std::move(vertices));
    }
  }
  ~SdlReplay() {
    for (auto& [source, texture] : textures_) SDL_DestroyTexture(texture);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
  }
  SdlReplay(const SdlReplay&) = delete;
  SdlReplay& operator=(const SdlReplay&) = delete;

  bool Ok() const { return renderer_ != nullptr; }
  void DrawFrame() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    for (size_t i = 0; i < draws_.size(); ++i) {
      const CapturedDraw& draw = draws_[i];
      SDL_Texture* texture = draw.texture ? textures_.at(draw.texture) : nullptr;
      SDL_RenderGeometry(renderer_, texture, vertices_[i].data(), static_cast<int>(vertices_[i].size()),
                         draw.indices.data(), static_cast<int>(draw.indices.size()));
    }
    SDL_RenderFlush(renderer_);
  }
  const uint32_t* Pixels() const { return static_cast<const uint32_t*>(target_->pixels); }

 private:
  SDL_Texture* MakeTexture(const Texture& source) {
    const platform::Surface& level = source.Level0();
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                       static_cast<int>(level.Width()), static_cast<int>(level.Height()));
    SDL_UpdateTexture(t, nullptr, level.Pixels().data(), static_cast<int>(level.Width() * 4));
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
  }

  const std::vector<CapturedDraw>& draws_;
  SDL_Surface* target_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::map<const Texture*, SDL_Texture*> textures_;
  std::vector<std::vector<SDL_Vertex>> vertices_;
};

// A minute of play from the middle of level 1, a frame per iteration, the same every run.
constexpr int kPlayFrames = 60 * 60;

void BM_PlayFrame(benchmark::State& state) {
  auto game = bench::StartMidLevel(bench::Env().backend);
  if (!game) {
    state.SkipWithError("the game did not start into play");
    return;
  }
  double gifts = 0, draws = 0;
  for (auto _ : state) {
    bench::AdvanceAutoplayed(*game);
    game->DrawFrame();
    // Read as the backend reads it to present: a frame like the one before may be left alone.
    const platform::Device& device = *game->device;
    benchmark::DoNotOptimize(device.Frame().Pixels().data());
    benchmark::ClobberMemory();
    gifts += static_cast<double>(bench::GiftsInFlight(game->world));
    draws += game->device->DrawCallsSinceClear();
  }
  const auto frames = static_cast<double>(state.iterations());
  state.counters["gifts_in_flight"] = gifts / frames;
  state.counters["quads"] = draws / frames;
  state.SetLabel("level " + std::to_string(game::gameState.level) + " at the end");
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond)->Iterations(kPlayFrames);

void BM_DeviceReplay(benchmark::State& state) {
  Device device;
  const auto& draws = Captured().Draws();
  for (auto _ : state) {
    DeviceReplay(device, draws);
    benchmark::DoNotOptimize(std::as_const(device).Frame().Pixels().data());
    benchmark::ClobberMemory();
  }
  state.counters["quads"] = static_cast<double>(draws.size());
}
BENCHMARK(BM_DeviceReplay)->Unit(benchmark::kMicrosecond);

void BM_SdlSoftwareReplay(benchmark::State& state) {
  SdlReplay sdl(Captured().Draws());
  if (!sdl.Ok()) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  for (auto _ : state) {
    sdl.DrawFrame();
    benchmark::DoNotOptimize(sdl.Pixels());
    benchmark::ClobberMemory();
  }
  state.counters["quads"] = static_cast<double>(Captured().Draws().size());
}
BENCHMARK(BM_SdlSoftwareReplay)->Unit(benchmark::kMicrosecond);

void BM_FrameMemcpy(benchmark::State& state) {
  const std::vector<uint32_t> source = Captured().Pixels();
  std::vector<uint32_t> dest(source.size());
  for (auto _ : state) {
    std::memcpy(dest.data(), source.data(), source.size() * sizeof(uint32_t));
    benchmark::DoNotOptimize(dest.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size() * sizeof(uint32_t)));
}
BENCHMARK(BM_FrameMemcpy)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's time per frame for the closing comparison: the median when the run
// was repeated, else the one run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (RunGaveNoTime(run)) continue;
      const std::string& name = run.run_name.function_name;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        median_[name] = run.GetAdjustedRealTime();
      else if (run.run_type == Run::RT_Iteration)
        single_[name] = run.GetAdjustedRealTime();
    }
  }
  void PrintSummary() const {
    const double play = Get("BM_PlayFrame"), replay = Get("BM_DeviceReplay"), sdl = Get("BM_SdlSoftwareReplay"),
                 copy = Get("BM_FrameMemcpy");
    std::fflush(stdout);
    std::printf("play frame: ours %.1f us (advance + draw), our device replaying its quads %.1f us, "
                "SDL software renderer %.1f us, memcpy of the frame %.1f us\n",
                play, replay, sdl, copy);
    if (play > 0 && replay > 0 && sdl > 0 && copy > 0)
      std::printf("ratios: SDL / ours = %.2fx (draw only %.2fx); ours / memcpy = %.1fx (draw only %.1fx)\n",
                  sdl / play, sdl / replay, play / copy, replay / copy);
  }

 private:
  double Get(const char* name) const {
    if (const auto found = median_.find(name); found != median_.end()) return found->second;
    const auto found = single_.find(name);
    return found == single_.end() ? 0.0 : found->second;
  }
  std::map<std::string, double> median_, single_;
};

// The replays must draw what the game drew: say how close each comes to the captured frame.
void CompareReplays() {
  const CapturedFrame& captured = Captured();
  Device device;
  DeviceReplay(device, captured.Draws());
  const bool deviceSame = device.Frame().Pixels() == captured.Pixels();
  SdlReplay sdl(captured.Draws());
  double close = 0;
  if (sdl.Ok()) {
    sdl.DrawFrame();
    const std::vector<uint32_t>& pixels = captured.Pixels();
    for (size_t i = 0; i < pixels.size(); ++i) {
      int worst = 0;
      for (int shift = 0; shift < 24; shift += 8)
        worst = std::max(worst, std::abs(static_cast<int>((pixels[i] >> shift) & 0xFF) -
                                         static_cast<int>((sdl.Pixels()[i] >> shift) & 0xFF)));
      close += worst <= 8;
    }
  }
  std::printf("captured frame: %zu quads, %zu gifts in flight, %zu smiles; our replay %s the game's frame; "
              "SDL's agrees within 8 per channel on %.1f %% of pixels\n",
              captured.Draws().size(), captured.Gifts(), captured.Smiles(), deviceSame ? "matches" : "DIFFERS FROM",
              100.0 * close / static_cast<double>(captured.Pixels().size()));
}

}  // namespace

int main(int argc, char** argv) {
  platform::Context context;
  platform::SystemCodecs codecs;
  context.InstallCodecs(&codecs);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::Env();
  CompareReplays();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary();
  benchmark::Shutdown();
  return 0;
}
