// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a large generated property file, against reading the same bytes with one fread.
// Also prints how much heap the load needs at its peak and how much the tree keeps.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "platform/context/Context.h"
#include "props/PropertyReader.h"
#include "props/PropertyTree.h"

namespace {

// Heap bytes in use, counted by the replaced operator new and delete below. The benchmarks run on
// one thread, so plain counters do.
int64_t heapInUse = 0;
// Highest value heapInUse has reached since ReportMemory last lowered it to the current use.
int64_t heapPeak = 0;

// Counts the usable size of the block rather than the size asked for. CountedFree can ask malloc
// for the same figure again, so the two balance with no size stored beside the block, and the
// totals include malloc's rounding up.
void* CountedAllocate(std::size_t size) {
  // malloc(0) may return null, which the next line would take for exhausted memory, while operator
  // new must give a real pointer even for size 0.
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  heapInUse += static_cast<int64_t>(malloc_usable_size(block));
  if (heapInUse > heapPeak) heapPeak = heapInUse;
  return block;
}

void CountedFree(void* block) {
  if (block == nullptr) return;
  // The size has to be read before the free; afterwards the block may no longer be asked about.
  heapInUse -= static_cast<int64_t>(malloc_usable_size(block));
  std::free(block);
}

}  // namespace

void* operator new(std::size_t size) { return CountedAllocate(size); }
void* operator new[](std::size_t size) { return CountedAllocate(size); }
void operator delete(void* block) noexcept { CountedFree(block); }
void operator delete[](void* block) noexcept { CountedFree(block); }
// The size passed in is left unused: it is the requested size, which can be smaller than the
// usable size that was added.
void operator delete(void* block, std::size_t) noexcept { CountedFree(block); }
void operator delete[](void* block, std::size_t) noexcept { CountedFree(block); }

namespace {

constexpr int kScreens = 100;
constexpr int kSpritesPerScreen = 99;  // with the screens, 10,000 elements under the root

// About 1 MB: screens of sprites, each sprite with a Name and five other attributes.
std::string GeneratePropertyText() {
  std::string text = "<?xml version=\"1.0\"?>\n<Properties>\n";
  for (int screen = 0; screen < kScreens; ++screen) {
    text += "  <Screen Name=\"screen" + std::to_string(screen) + "\" ImageFName=\"screen.png\">\n";
    for (int sprite = 0; sprite < kSpritesPerScreen; ++sprite) {
      // Numbers run on across screens, so no two sprites share a name: sprite 0 of screen 1 gets 1
      // * 99 + 0 = 99, and the last one gets 99 * 99 + 98 = 9899.
      const std::string id = std::to_string(screen * kSpritesPerScreen + sprite);
      text += "    <DSprite Name=\"sprite" + id + "\" ImageFName=\"sprites/sprite" + id + ".png\" X=\"" +
              std::to_string(sprite * 6) + "\" Y=\"" + std::to_string(screen * 4) +
              "\" Width=\"64\" Height=\"48\"/>\n";
    }
    text += "  </Screen>\n";
  }
  text += "</Properties>\n";
  return text;
}

class GeneratedFile {
 public:
  GeneratedFile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X in place, so pattern holds the real directory
    // only after this call.
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    dir_ = pattern;
    path_ = (dir_ / "properties.xml").string();
    const std::string text = GeneratePropertyText();
    size_ = text.size();
    std::FILE* file = std::fopen(path_.c_str(), "wb");
    if (file == nullptr || std::fwrite(text.data(), 1, text.size(), file) != text.size()) std::abort();
    std::fclose(file);
  }
  ~GeneratedFile() { std::filesystem::remove_all(dir_); }
  const std::string& Path() const { return path_; }
  std::size_t Size() const { return size_; }

 private:
  std::filesystem::path dir_;
  std::string path_;
  std::size_t size_ = 0;
};

// Written on the first call and shared by everything after it; the static's destructor removes the
// directory at normal exit.
const GeneratedFile& File() {
  static const GeneratedFile file;
  return file;
}

void BM_LoadAndClear(benchmark::State& state) {
  props::PropertyTree tree;
  for (auto _ : state) {
    tree.Load(File().Path());
    benchmark::DoNotOptimize(tree.GetRoot());
    // Inside the timed loop, so the figure covers freeing the tree as well as building it.
    tree.Clear();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * File().Size()));
}
BENCHMARK(BM_LoadAndClear)->Unit(benchmark::kMillisecond);

// Only the scanning half of Load: every markup read, no element built.
void BM_ReadTagsOnly(benchmark::State& state) {
  std::string markup;
  for (auto _ : state) {
    // Opened anew each iteration, so that scanning starts again at the top of the file; the
    // opening is timed too.
    props::PropertyFile file(File().Path());
    while (props::ReadTag(file, markup)) benchmark::DoNotOptimize(markup.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * File().Size()));
}
BENCHMARK(BM_ReadTagsOnly)->Unit(benchmark::kMillisecond);

void BM_Fread(benchmark::State& state) {
  // Allocated once outside the loop: the timing covers open, read and close, but not getting the
  // buffer.
  std::vector<char> bytes(File().Size());
  for (auto _ : state) {
    std::FILE* file = std::fopen(File().Path().c_str(), "rb");
    if (file == nullptr) std::abort();
    benchmark::DoNotOptimize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * File().Size()));
}
BENCHMARK(BM_Fread)->Unit(benchmark::kMillisecond);

// Remembers each benchmark's time per iteration for the comparison printed at the end.
class RememberingReporter : public benchmark::ConsoleReporter {
 public:
  RememberingReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    // Runs reported under the same name overwrite one another, so the last stays. Times come in
    // each benchmark's own unit; all three here use milliseconds, which lets main divide them
    // directly.
    for (const Run& run : runs) times[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

// ru_maxrss is the peak of the whole process so far, in KiB on Linux, and never goes down.
long MaxRssKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Walks the tree with its own stack instead of recursion. Adding up child counts leaves the root
// itself out: 100 children with 99 each give 100 + 9,900 = 10,000.
int CountElements(const props::PropertyNode& root) {
  int count = 0;
  std::vector<const props::PropertyNode*> pending{&root};
  while (!pending.empty()) {
    const props::PropertyNode* element = pending.back();
    pending.pop_back();
    count += static_cast<int>(element->children.size());
    for (const auto& child : element->children) pending.push_back(child.get());
  }
  return count;
}

void ReportMemory() {
  constexpr double kMiB = 1024.0 * 1024.0;
  // This first use of File() generates the text and writes the file, which must happen before the
  // starting figures below are taken.
  const double fileMiB = static_cast<double>(File().Size()) / kMiB;
  props::PropertyTree tree;
  const long rssBefore = MaxRssKiB();
  const int64_t heapBefore = heapInUse;
  // Drops the peak left by generating the text, which would otherwise hide the peak of Load.
  heapPeak = heapInUse;
  tree.Load(File().Path());
  const double peakMiB = static_cast<double>(heapPeak - heapBefore) / kMiB;
  const double heldMiB = static_cast<double>(heapInUse - heapBefore) / kMiB;
  const long rssGrowthKiB = MaxRssKiB() - rssBefore;
  // Counted only after the heap figures are taken, because the walk's stack allocates through the
  // counted operator new.
  const int elements = tree.GetRoot() == nullptr ? 0 : CountElements(*tree.GetRoot());
  tree.Clear();
  std::printf("file: %zu bytes (%.2f MiB), %d elements under the root\n", File().Size(), fileMiB, elements);
  std::printf("heap at the peak of Load: %.2f MiB (%.1f x the file); held by the loaded tree: %.2f MiB\n", peakMiB,
              peakMiB / fileMiB, heldMiB);
  std::printf("heap left after Clear: %lld bytes\n", static_cast<long long>(heapInUse - heapBefore));
  std::printf("peak RSS growth during the first Load (ru_maxrss): %.2f MiB\n\n", rssGrowthKiB / 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
  const platform::Context context;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Runs before the benchmarks: once they had loaded the file, the process peak would already be
  // raised and Load would show little or no RSS growth.
  ReportMemory();
  RememberingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  const auto fread = reporter.times.find("BM_Fread");
  for (const char* name : {"BM_LoadAndClear", "BM_ReadTagsOnly"}) {
    const auto found = reporter.times.find(name);
    // A benchmark filter may have left out either side, and a zero time cannot be divided by. With
    // 6 ms against 0.5 ms the line printed says 12.0 x.
    if (found == reporter.times.end() || fread == reporter.times.end() || fread->second <= 0) continue;
    std::printf("%s takes %.1f x the time of one fread of the same bytes\n", name, found->second / fread->second);
  }
  benchmark::Shutdown();
  return 0;
}
