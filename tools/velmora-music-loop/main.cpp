// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Renders a tracker module into one pass of its loop as a WAV file (44.1 kHz, stereo, 16 bits),
// for the browser build, which has no module player: played over and over, the file sounds as
// the module looping does. The pass rendered is the second one, so its start already holds what
// rings on from the end of the pass before.
#include <libopenmpt/libopenmpt.hpp>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int32_t kRate = 44100;

void Put16(std::ofstream& out, uint16_t v) { out.put(static_cast<char>(v & 0xFF)).put(static_cast<char>(v >> 8)); }
void Put32(std::ofstream& out, uint32_t v) {
  Put16(out, static_cast<uint16_t>(v & 0xFFFF));
  Put16(out, static_cast<uint16_t>(v >> 16));
}

bool WriteWav(const std::string& path, const std::vector<int16_t>& samples) {
  std::ofstream out(path, std::ios::binary);
  const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  Put32(out, 36 + dataBytes);
  out.write("WAVEfmt ", 8);
  Put32(out, 16);
  Put16(out, 1);  // integer samples
  Put16(out, 2);
  Put32(out, kRate);
  Put32(out, kRate * 4);
  Put16(out, 4);
  Put16(out, 16);
  out.write("data", 4);
  Put32(out, dataBytes);
  for (int16_t s : samples) Put16(out, static_cast<uint16_t>(s));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: velmora-music-loop MODULE OUT.wav\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) {
    std::fprintf(stderr, "velmora-music-loop: cannot read %s\n", argv[1]);
    return 1;
  }
  try {
    openmpt::module module(bytes.data(), bytes.size());
    module.set_repeat_count(-1);
    const double seconds = module.get_duration_seconds();
    const auto loopFrames = static_cast<size_t>(std::llround(seconds * kRate));
    if (loopFrames == 0 || seconds > 15 * 60) {
      std::fprintf(stderr, "velmora-music-loop: %s has no loop of a usable length\n", argv[1]);
      return 1;
    }
    std::vector<float> pass(2 * loopFrames);
    std::vector<int16_t> samples(2 * loopFrames);
    for (int round = 0; round < 2; ++round) {
      size_t done = 0;
      while (done < loopFrames) {
        const size_t got = module.read_interleaved_stereo(kRate, loopFrames - done, pass.data() + 2 * done);
        if (got == 0) break;
        done += got;
      }
      if (done != loopFrames) {
        std::fprintf(stderr, "velmora-music-loop: %s ended before its loop did\n", argv[1]);
        return 1;
      }
    }
    for (size_t i = 0; i < samples.size(); ++i)
      samples[i] = static_cast<int16_t>(std::lround(std::fmax(-1.0f, std::fmin(1.0f, pass[i])) * 32767.0f));
    if (!WriteWav(argv[2], samples)) {
      std::fprintf(stderr, "velmora-music-loop: cannot write %s\n", argv[2]);
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "velmora-music-loop: %s: %s\n", argv[1], e.what());
    return 1;
  }
  return 0;
}
