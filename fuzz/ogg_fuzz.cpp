// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the sound layer as an effect file: decoded from memory the way a file
// is, then played through the mixer at the catch chime's rates. Besides the sanitizers, checks
// that a decoded effect is within the length bound and that the mix stays finite.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/backend/codecs/SystemCodecs.h"
#include "platform/sound/AudioLibrary.h"
#include "platform/sound/Decoders.h"
#include "platform/sound/Mixer.h"

namespace {

void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "ogg_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::SystemCodecs codecs;
  auto sample = codecs.DecodeSound(std::string_view(reinterpret_cast<const char*>(data), size),
                                   platform::sound::kMaxEffectSeconds);
  if (!sample) {
    Require(!sample.Why().reason.empty(), "a failed decode without a reason");
    return 0;
  }
  Require(sample->rate > 0 && !sample->frames.empty(), "an empty effect decoded");
  Require(sample->FrameCount() <= uint64_t{platform::sound::kMaxEffectSeconds} * std::min<uint32_t>(sample->rate, 192000),
          "an effect over the length bound");
  for (float value : sample->frames) Require(std::isfinite(value), "a decoded value is not finite");

  platform::sound::Mixer mixer;
  const auto handle = mixer.AddSample(std::move(*sample), 3, 0x20000);
  Require(handle != 0, "the mixer refused a decoded effect");
  for (int32_t rate : {platform::sound::kKeepRate, 9000, 44100, 200000}) {
    platform::sound::PlayRequest request;
    request.rate = rate;
    mixer.Play(handle, request);
  }
  float out[2 * 1024];
  for (int block = 0; block < 8; ++block) {
    mixer.Render(out, 1024);
    for (float value : out) Require(std::isfinite(value), "the mix is not finite");
  }
  return 0;
}
