// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the sound layer as the music file: loaded from memory the way the file
// is, then looped through the mixer, paused, resumed and faded as play does. Besides the
// sanitizers, checks that the mix stays finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <libopenmpt/libopenmpt.hpp>

#include "platform/backend/codecs/SystemCodecs.h"
#include "platform/sound/AudioLibrary.h"
#include "platform/sound/Decoders.h"
#include "platform/sound/Mixer.h"

namespace {

void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "module_fuzz: %s\n", what);
  std::abort();
}

void RenderSome(platform::sound::Mixer& mixer, int blocks) {
  float out[2 * 1024];
  for (int block = 0; block < blocks; ++block) {
    mixer.Render(out, 1024);
    for (float value : out) Require(std::isfinite(value), "the mix is not finite");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::SystemCodecs codecs;
  auto module = codecs.LoadTune(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!module) {
    Require(!module.Why().reason.empty(), "a failed load without a reason");
    return 0;
  }
  platform::sound::Mixer mixer;
  const auto music = mixer.AddMusic(std::move(*module), platform::sound::kMusicLoop);
  Require(music != 0, "the mixer refused a loaded module");
  mixer.PlayMusic(music, 0, platform::sound::kMusicLoop, true);
  RenderSome(mixer, 4);
  mixer.Slide(music, 20, 1000);
  RenderSome(mixer, 2);
  mixer.Pause(music);
  RenderSome(mixer, 1);
  mixer.Resume(music);
  mixer.Slide(music, 100, 500);
  RenderSome(mixer, 2);
  return 0;
}
