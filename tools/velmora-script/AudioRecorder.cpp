// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "AudioRecorder.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/sound/AudioLibrary.h"

namespace script {
namespace {

// Writes the headless backend's mix to a WAV file in step with its clock. Start notes the time and
// writes a header for no sound; CatchUp renders the frames that have come due since and rewrites
// the header; Stop catches up once more and closes the file. framesWritten_ decides both what is
// still due and the sizes in the header.
constexpr uint32_t kRate = platform::sound::kOutputRate;
constexpr uint32_t kChunkFrames = 4096;
constexpr uint32_t kBytesPerFrame = 4;  // two 16-bit sides

void Put32(std::ofstream& out, uint32_t value) {
  const char bytes[] = {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
                        static_cast<char>(value >> 24)};
  out.write(bytes, 4);
}

void Put16(std::ofstream& out, uint16_t value) {
  const char bytes[] = {static_cast<char>(value), static_cast<char>(value >> 8)};
  out.write(bytes, 2);
}

int16_t ToPcm(float value) {
  // Clamping comes first, as a louder mix would not fit 16 bits: 1.5 gives 32767, 0.5 gives 16384.
  const float scaled = std::round(std::clamp(value, -1.0f, 1.0f) * 32767.0f);
  return static_cast<int16_t>(scaled);
}

}  // namespace

bool AudioRecorder::Start(const std::string& path) {
  Stop();
  out_.open(path, std::ios::binary | std::ios::trunc);
  if (!out_) return false;
  startSeconds_ = backend_.Seconds();
  framesWritten_ = 0;
  WriteHeader();
  return static_cast<bool>(out_);
}

void AudioRecorder::CatchUp() {
  if (!Recording()) return;
  // Counted from the start of the recording, not from the last call, so rounding does not add up.
  // A clock behind the start gives 0 instead of a negative count.
  const auto due = static_cast<uint64_t>(std::llround(std::max(0.0, backend_.Seconds() - startSeconds_) * kRate));
  if (due <= framesWritten_) return;
  std::vector<char> bytes;
  while (framesWritten_ < due) {
    // A long gap is rendered in pieces: 10000 frames go as 4096, 4096 and 1808.
    const auto frames = static_cast<uint32_t>(std::min<uint64_t>(kChunkFrames, due - framesWritten_));
    const std::vector<float> mix = backend_.RenderAudio(frames);
    bytes.resize(static_cast<size_t>(frames) * kBytesPerFrame);
    for (size_t i = 0; i < mix.size(); ++i) {
      const auto sample = static_cast<uint16_t>(ToPcm(mix[i]));
      bytes[2 * i] = static_cast<char>(sample);
      bytes[2 * i + 1] = static_cast<char>(sample >> 8);
    }
    out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    framesWritten_ += frames;
  }
  WriteHeader();
}

void AudioRecorder::Stop() {
  if (!Recording()) return;
  CatchUp();
  out_.close();
}

void AudioRecorder::WriteHeader() {
  // The size fields have 32 bits; the cap leaves room for the 36 added below, so the sum cannot
  // wrap.
  const auto dataBytes = static_cast<uint32_t>(std::min<uint64_t>(framesWritten_ * kBytesPerFrame, 0xFFFFFFFFu - 36));
  out_.seekp(0);
  out_.write("RIFF", 4);
  Put32(out_, 36 + dataBytes);
  out_.write("WAVEfmt ", 8);
  Put32(out_, 16);
  Put16(out_, 1);  // PCM
  Put16(out_, 2);
  Put32(out_, kRate);
  Put32(out_, kRate * kBytesPerFrame);
  Put16(out_, kBytesPerFrame);
  Put16(out_, 16);
  out_.write("data", 4);
  Put32(out_, dataBytes);
  // Back to the end, or the next piece would overwrite the first sound.
  out_.seekp(0, std::ios::end);
  out_.flush();
}

}  // namespace script
