// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// velmora-soak [--frames N] [--seed N] [--data DIR] [--trace] [--rss-check on|off]
// Plays the real game on the headless backend for a long time (two hours of game time at
// 60 Hz by default), steering the rabbit toward the gifts and pulling the sound output a
// frame's worth at a time, then closes it the proper way.
// Every frame the counters are checked against a model of the scoring rules in their own
// widths, so a counter that saturates, jumps or stops shows at once; a final run from just
// below the limits makes every counter wrap. Resident memory is sampled each game minute.
// Exit status 0 when every check held; a leak shows through LeakSanitizer in that build.
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "game/GameState.h"
#include "game/GameWorld.h"
#include "platform/backend/codecs/SystemCodecs.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/context/Context.h"
#include "platform/keyboard/Keyboard.h"

#ifndef VELMORA_SOURCE_DIR
#define VELMORA_SOURCE_DIR "."
#endif

#if defined(__SANITIZE_ADDRESS__)
#define VELMORA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMORA_ASAN 1
#endif
#endif

namespace fs = std::filesystem;

namespace {

constexpr long kFramesPerMinute = 3600;
constexpr double kFrameTime = 1.0 / 60.0;
constexpr uint32_t kAudioFramesPerFrame = 735;  // 44,100 Hz / 60
constexpr uint64_t kRssTolerance = 1024 * 1024;
// The forced run gives up after this long without seeing every counter wrap.
constexpr long kForcedRunLimit = 60 * kFramesPerMinute;

struct Options {
  long frames = 432000;
  uint32_t seed = 1;
  std::string data = std::string(VELMORA_SOURCE_DIR) + "/data";
  bool trace = false;
#ifdef VELMORA_ASAN
  bool rssCheck = false;  // the sanitizer's quarantine holds freed blocks back on purpose
#else
  bool rssCheck = true;
#endif
};

[[noreturn]] void Usage(const std::string& why) {
  std::fprintf(stderr,
               "velmora-soak: %s\nusage: velmora-soak [--frames N] [--seed N] [--data DIR] "
               "[--trace] [--rss-check on|off]\n",
               why.c_str());
  std::exit(2);
}

long WholeNumber(const char* text) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (*end != '\0' || value < 0) Usage(std::string("not a whole number: ") + text);
  return value;
}

Options ParseArguments(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--frames" && hasValue) {
      options.frames = WholeNumber(argv[++i]);
    } else if (arg == "--seed" && hasValue) {
      options.seed = static_cast<uint32_t>(WholeNumber(argv[++i]));
    } else if (arg == "--data" && hasValue) {
      options.data = argv[++i];
    } else if (arg == "--trace") {
      options.trace = true;
    } else if (arg == "--rss-check" && hasValue) {
      const std::string how = argv[++i];
      if (how != "on" && how != "off") Usage("--rss-check takes on|off");
      options.rssCheck = how == "on";
    } else {
      Usage("unknown argument " + arg);
    }
  }
  return options;
}

// A copy of data/ in a temporary folder made the working folder, so the record the game
// writes on closing never touches the project's own data/.
class ScratchFolder {
 public:
  explicit ScratchFolder(const fs::path& data) {
    std::string pattern = (fs::temp_directory_path() / "velmora-soak-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw fs::filesystem_error("mkdtemp", std::error_code(errno, std::generic_category()));
    path_ = pattern;
    fs::copy(data, path_ / "data", fs::copy_options::recursive);
    fs::remove(path_ / "data" / "player.dat");
    fs::remove(path_ / "data" / "player.dat.tmp");
    previous_ = fs::current_path();
    fs::current_path(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::current_path(previous_, ignored);
    fs::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

 private:
  fs::path path_, previous_;
};

uint64_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  uint64_t sizePages = 0, residentPages = 0;
  statm >> sizePages >> residentPages;
  return residentPages * static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
}

// Steers toward the lowest uncaught gift that the rabbit can still reach in time, into the
// nearer of the two lanes from which it is within reach (the gift's own and the one left of it).
// A gift caught low on the field fades only while the rabbit stays within its reach, and one
// left standing holds up the removal of every newer gift; the rabbit waits for it first.
class Autopilot {
 public:
  int32_t TargetX(const game::GameWorld& world) {
    const game::Rabbit& rabbit = world.rabbit;
    for (auto gift = world.gifts.rbegin(); gift != world.gifts.rend(); ++gift) {
      if ((*gift)->caught && (*gift)->Y() > world.fadeStart && (*gift)->alpha > 0) {
        lane_ = CoveringLane(**gift, rabbit.lane);
        return lane_ * 64 + 32;
      }
    }
    const game::Gift* best = nullptr;
    int bestLane = rabbit.lane;
    for (const auto& gift : world.gifts) {
      if (gift->caught || gift->row < 0) continue;
      const int lane = CoveringLane(*gift, rabbit.lane);
      if (!InTime(*gift, lane, rabbit)) continue;
      if (!best || gift->Y() > best->Y()) {
        best = gift.get();
        bestLane = lane;
      }
    }
    if (best) lane_ = bestLane;
    return lane_ * 64 + 32;
  }

 private:
  static constexpr float kHopSeconds = 0.4f;
  static constexpr int32_t kLastCatchY = 383;  // below this a missed gift has faded out

  static int CoveringLane(const game::Gift& gift, int from) {
    const int own = gift.lane;
    const int left = own > 0 ? own - 1 : own;
    return std::abs(from - own) <= std::abs(from - left) ? own : left;
  }
  static bool InTime(const game::Gift& gift, int lane, const game::Rabbit& rabbit) {
    const float hops = static_cast<float>(std::abs(lane - rabbit.lane)) + (rabbit.standing ? 0.0f : 1.0f);
    const float pixelsPerSecond = 64.0f / gift.rowDuration;
    const float left = static_cast<float>(kLastCatchY - static_cast<int32_t>(gift.Y())) / pixelsPerSecond;
    return hops * kHopSeconds < left;
  }

  int lane_ = 4;
};

// What one frame may do to the counters, worked out from the gifts before and after it:
// catches come first (the chain grows, 5 points per step), then the misses (a point each while
// the score is not 0, the chain back to 0), and each arriving smile counts one gift. Kept in
// the counters' own widths, so the model wraps exactly where the game must.
class CounterModel {
 public:
  struct Counters {
    uint16_t score = 0, giftsCaught = 0;
    uint8_t chain = 0;
  };

  void Before(const game::GameWorld& world) {
    before_ = Read();
    gifts_.clear();
    for (const auto& gift : world.gifts) gifts_.push_back({gift.get(), gift->caught != 0, gift->Y()});
    smiles_ = world.smiles.size();
  }

  // Returns false (after saying why) when the frame did something the rules do not allow.
  bool After(const game::GameWorld& world, long frame) {
    const Counters now = Read();
    uint32_t catches = 0, misses = 0;
    CountChanges(world, catches, misses);
    Counters expected = before_;
    for (uint32_t i = 0; i < catches; ++i) {
      expected.chain = static_cast<uint8_t>(expected.chain + 1);
      if (expected.chain == 0) ++chainWraps;
      const auto score = static_cast<uint16_t>(expected.score + expected.chain * 5);
      if (score < expected.score) ++scoreWraps;
      expected.score = score;
    }
    for (uint32_t i = 0; i < misses; ++i) {
      if (expected.score != 0) --expected.score;
      expected.chain = 0;
    }
    const size_t arrived = smiles_ + catches - world.smiles.size();
    expected.giftsCaught = static_cast<uint16_t>(expected.giftsCaught + arrived);
    if (expected.giftsCaught < before_.giftsCaught) ++giftWraps;
    totalCatches += catches;
    totalMisses += misses;
    totalArrived += arrived;
    longestChain = std::max(longestChain, static_cast<uint32_t>(now.chain));
    if (now.score == expected.score && now.chain == expected.chain && now.giftsCaught == expected.giftsCaught)
      return true;
    std::fprintf(stderr,
                 "velmora-soak: frame %ld: %u catches, %u misses, %zu arrivals took score %u chain %u gifts %u to "
                 "score %u chain %u gifts %u; expected score %u chain %u gifts %u\n",
                 frame, catches, misses, arrived, before_.score, before_.chain, before_.giftsCaught, now.score,
                 now.chain, now.giftsCaught, expected.score, expected.chain, expected.giftsCaught);
    return false;
  }

  static Counters Read() {
    const game::GameState& s = game::gameState;
    return {s.score, s.giftsCaught, s.catchChain};
  }

  uint64_t totalCatches = 0, totalMisses = 0, totalArrived = 0;
  uint32_t scoreWraps = 0, giftWraps = 0, chainWraps = 0, longestChain = 0;

 private:
  struct Seen {
    const game::Gift* gift;
    bool caught;
    uint16_t y;
  };

  // A gift caught this frame was uncaught before it. A gift removed uncaught was missed; so was
  // a caught one removed below the miss line (caught late, after it had faded out). A caught
  // gift stops where it is and needs a while to fade, so none is caught and removed at once.
  void CountChanges(const game::GameWorld& world, uint32_t& catches, uint32_t& misses) const {
    for (const Seen& seen : gifts_) {
      auto found = std::find_if(world.gifts.begin(), world.gifts.end(),
                                [&](const auto& gift) { return gift.get() == seen.gift; });
      if (found == world.gifts.end()) {
        if (!seen.caught || seen.y >= world.missLine) ++misses;
      } else if (!seen.caught && (*found)->caught) {
        ++catches;
      }
    }
  }

  Counters before_;
  std::vector<Seen> gifts_;
  size_t smiles_ = 0;
};

class Soak {
 public:
  explicit Soak(const Options& options) : options_(options) {
    backend_.SetFrameTime(kFrameTime);
    context_.InstallBackend(&backend_);
    context_.InstallCodecs(&codecs_);
    game_ = std::make_unique<app::GameApp>(options.seed);
  }
  ~Soak() { game_.reset(); }
  Soak(const Soak&) = delete;
  Soak& operator=(const Soak&) = delete;

  int Run() {
    if (game_->CreateWindowAndDevice() < 0 || !Begin()) return 1;
    const auto start = std::chrono::steady_clock::now();
    if (!Play(options_.frames)) return 1;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const uint64_t rssEnd = ResidentBytes();
    PrintFigures(wall, rssEnd);
    const bool ok = CheckResults(rssEnd);
    return ForcedWrapRun() && Close() && ok ? 0 : 1;
  }

 private:
  // Says why the soak failed; returns false for the caller to pass on.
  static bool Report(const char* why) {
    std::fflush(stdout);
    std::fprintf(stderr, "velmora-soak: %s\n", why);
    return false;
  }

  // Enter on the start screen; the frame after it is the first of play.
  bool Begin() {
    backend_.KeyDown(platform::scancode::Enter);
    for (int i = 0; i < 2; ++i)
      if (!game_->RunOneFrame()) return Report("the game ended on the start screen");
    backend_.KeyUp(platform::scancode::Enter);
    return game::gameState.onStartScreen == 0 || Report("Enter did not start the game");
  }

  // One frame of play with its checks; false when the game ended or broke a rule.
  bool Step() {
    backend_.MoveMouse(autopilot_.TargetX(game_->world), 300);
    model_.Before(game_->world);
    if (!game_->RunOneFrame()) return Report("the game ended by itself");
    ListenToFrame();
    ++played_;
    return model_.After(game_->world, played_);
  }

  // The music loops for ever: each minute must have been heard.
  void ListenToFrame() {
    const std::vector<float> out = backend_.RenderAudio(kAudioFramesPerFrame);
    for (float sample : out) minutePeak_ = std::max(minutePeak_, std::abs(sample));
    if ((played_ + 1) % kFramesPerMinute != 0) return;
    if (minutePeak_ == 0.0f) ++silentMinutes_;
    minutePeak_ = 0.0f;
  }

  bool Play(long frames) {
    for (long i = 0; i < frames; ++i) {
      if (!Step()) return false;
      if (played_ % kFramesPerMinute == 0) SampleMemory();
    }
    return true;
  }

  void SampleMemory() {
    const uint64_t rss = ResidentBytes();
    if (options_.trace) {
      const struct mallinfo2 heap = ::mallinfo2();
      std::printf("minute %ld: resident %.2f MiB, heap in use %.2f MiB, level %u, %zu gifts, %zu smiles\n",
                  played_ / kFramesPerMinute, Mib(rss), Mib(heap.uordblks + heap.hblkhd), game::gameState.level,
                  game_->world.gifts.size(), game_->world.smiles.size());
    }
    if (played_ == kFramesPerMinute) rssOneMinute_ = rss;
    if (played_ < kFramesPerMinute) return;
    rssLow_ = std::min(rssLow_, rss);
    rssHigh_ = std::max(rssHigh_, rss);
  }

  // From just below every limit, until score, gift count and chain have each wrapped at least
  // once more; a miss that breaks the chain before it wraps sets it back near the top.
  bool ForcedWrapRun() {
    game::GameState& s = game::gameState;
    const uint32_t scoreWraps = model_.scoreWraps, giftWraps = model_.giftWraps, chainWraps = model_.chainWraps;
    s.score = 65500;
    s.giftsCaught = 65533;
    s.catchChain = 253;
    const uint8_t levelBefore = s.level;
    long frames = 0;
    const auto wrapped = [&] {
      return model_.scoreWraps > scoreWraps && model_.giftWraps > giftWraps && model_.chainWraps > chainWraps;
    };
    while (!wrapped() && frames < kForcedRunLimit) {
      if (model_.chainWraps == chainWraps && s.catchChain == 0) s.catchChain = 253;
      if (!Step()) return false;
      ++frames;
    }
    std::printf("forced run from score 65500, gifts 65533, chain 253: %ld frames; score %u, gifts caught %u, "
                "chain %u, level %u -> %u\n",
                frames, s.score, s.giftsCaught, s.catchChain, levelBefore, s.level);
    return wrapped() || Report("the forced run did not see every counter wrap");
  }

  bool Close() {
    backend_.RequestClose();
    for (int i = 0; i < 10 && game_->RunOneFrame(); ++i) {
    }
    if (!game_->Closed()) return Report("the game did not close");
    if (game_->ExitCode() != 0) return Report("the game closed with a nonzero exit code");
    return fs::exists("data/player.dat") || Report("closing wrote no data/player.dat");
  }

  void PrintFigures(double wall, uint64_t rssEnd) const {
    const game::GameState& s = game::gameState;
    std::printf("frames %ld (dt 1/60), game time %.0f s, wall time %.1f s (%.1f us per frame)\n", played_,
                static_cast<double>(played_) * kFrameTime, wall, wall * 1e6 / static_cast<double>(played_));
    std::printf("gifts caught %llu (counter %u), missed %llu, longest chain %u; score %u, level %u\n",
                static_cast<unsigned long long>(model_.totalCatches), s.giftsCaught,
                static_cast<unsigned long long>(model_.totalMisses), model_.longestChain, s.score, s.level);
    std::printf("wraps: score %u, gift count %u, chain %u; minutes without sound %ld\n", model_.scoreWraps,
                model_.giftWraps, model_.chainWraps, silentMinutes_);
    std::printf("resident memory: %.2f MiB at 1 min, %.2f MiB at the end, %.2f to %.2f MiB from 1 min on%s\n",
                Mib(rssOneMinute_), Mib(rssEnd), Mib(rssLow_ == UINT64_MAX ? 0 : rssLow_), Mib(rssHigh_),
                options_.rssCheck ? "" : " (not checked)");
    std::fflush(stdout);
  }

  bool CheckResults(uint64_t rssEnd) const {
    bool ok = model_.totalCatches > 0 || Report("autoplay caught nothing");
    if (silentMinutes_ > 0) ok = Report("the sound output fell silent");
    if (game::gameState.level < 2 && options_.frames >= 60 * kFramesPerMinute)
      ok = Report("an hour of autoplay did not leave level 1");
    if (options_.rssCheck && played_ > kFramesPerMinute) {
      const uint64_t high = std::max(rssHigh_, rssEnd), low = std::min(rssLow_, rssEnd);
      if (high - low > kRssTolerance) ok = Report("resident memory changed by more than 1 MiB after the first minute");
    }
    return ok;
  }

  static double Mib(uint64_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

  Options options_;
  platform::Context context_;
  platform::SystemCodecs codecs_;
  platform::HeadlessBackend backend_;
  std::unique_ptr<app::GameApp> game_;
  Autopilot autopilot_;
  CounterModel model_;
  long played_ = 0;
  float minutePeak_ = 0.0f;
  long silentMinutes_ = 0;
  uint64_t rssOneMinute_ = 0, rssLow_ = UINT64_MAX, rssHigh_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const Options options = ParseArguments(argc, argv);
  try {
    ScratchFolder folder(options.data);
    return Soak(options).Run();
  } catch (const fs::filesystem_error& error) {
    std::fprintf(stderr, "velmora-soak: %s\n", error.what());
    return 1;
  }
}
