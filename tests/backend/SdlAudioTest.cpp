// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL backend's sound output on SDL's dummy drivers, so that neither a display nor a sound
// card is needed: a machine without any output, and a device that goes away while playing,
// announced the way SDL announces it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

#include "platform/backend/sdl/SdlBackend.h"
#include "platform/report/Report.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

// A stand-in for the sound library's render callback: a tone whose position lives in the
// callback, as the music's lives in the mixer, and a count of the audio threads that pulled it
// (each opened device has its own; their ids may be reused, a thread-local variable is not).
struct Tone {
  std::atomic<uint64_t> framesPulled{0};
  std::atomic<int> threads{0};
  double phase = 0.0;  // owned by the audio thread

  void Render(float* out, uint32_t frames) {
    thread_local bool counted = false;
    if (!counted) ++threads;
    counted = true;
    for (uint32_t i = 0; i < frames; ++i) {
      out[2 * i] = out[2 * i + 1] = static_cast<float>(0.25 * std::sin(phase));
      phase = std::fmod(phase + kTwoPi * 440.0 / 44100.0, kTwoPi);
    }
    framesPulled += frames;
  }
};

class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  }

  // Waits (in real time, since the dummy device plays at its own pace) until `done` holds.
  template <typename Condition>
  static bool WaitFor(Condition done, int timeoutMs = 10000) {
    for (int waited = 0; waited < timeoutMs; waited += 5) {
      if (done()) return true;
      SDL_Delay(5);
    }
    return done();
  }

  static void Announce(uint32_t type, uint32_t which, bool capture) {
    SDL_Event event{};
    event.type = type;
    event.adevice.which = which;
    event.adevice.iscapture = capture ? 1 : 0;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }

  // Our open output device: the one SDL reports playing.
  static uint32_t PlayingDevice() {
    for (uint32_t id = 1; id < 64; ++id)
      if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) return id;
    return 0;
  }

  // Lets the backend see what is queued.
  static void Pump(platform::SdlBackend& backend) {
    platform::Event event;
    while (backend.PollEvent(event)) {
    }
  }
};

TEST_F(SdlAudioTest, WithoutAnyOutputTheBackendSaysSoAndEverythingElseStillWorks) {
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "velmora-no-such-driver");
  platform::SdlBackend backend;
  Tone tone;
  platform::ReportCapture reports;
  EXPECT_FALSE(backend.OpenAudio([&](float* out, uint32_t frames) { tone.Render(out, frames); }));
  const std::string said = reports.Text();
  EXPECT_NE(said.find("no audio output"), std::string::npos) << said;
  backend.LockAudio();
  backend.UnlockAudio();
  Announce(SDL_AUDIODEVICEADDED, 0, false);
  Pump(backend);
  SDL_Delay(50);
  EXPECT_EQ(tone.framesPulled, 0u);
  backend.CloseAudio();
}

TEST_F(SdlAudioTest, ARemovedDeviceIsReplacedByTheDefaultAndTheSoundGoesOnWhereItWas) {
  platform::SdlBackend backend;
  Tone tone;
  ASSERT_TRUE(backend.OpenAudio([&](float* out, uint32_t frames) { tone.Render(out, frames); }));
  ASSERT_TRUE(WaitFor([&] { return tone.framesPulled >= 8192; }));
  const uint32_t device = PlayingDevice();
  ASSERT_NE(device, 0u);

  // Someone else's device, or a microphone, going away changes nothing.
  Announce(SDL_AUDIODEVICEREMOVED, device + 1, false);
  Announce(SDL_AUDIODEVICEREMOVED, device, true);
  Announce(SDL_AUDIODEVICEADDED, device + 1, false);
  Pump(backend);
  const uint64_t beforeRemoval = tone.framesPulled;
  ASSERT_TRUE(WaitFor([&] { return tone.framesPulled >= beforeRemoval + 4096; }));
  EXPECT_EQ(tone.threads, 1);

  Announce(SDL_AUDIODEVICEREMOVED, device, false);
  Pump(backend);
  const uint64_t atRemoval = tone.framesPulled;
  // A new device has its own audio thread; the same callback goes on being pulled there, so
  // the sound library's music carries on from where it was.
  ASSERT_TRUE(WaitFor([&] { return tone.threads == 2 && tone.framesPulled >= atRemoval + 8192; }));
  EXPECT_NE(PlayingDevice(), 0u);
  // The lock follows the new device.
  backend.LockAudio();
  const uint64_t held = tone.framesPulled;
  SDL_Delay(100);
  EXPECT_EQ(tone.framesPulled, held);
  backend.UnlockAudio();

  backend.CloseAudio();
  EXPECT_EQ(PlayingDevice(), 0u);
  const uint64_t closed = tone.framesPulled;
  SDL_Delay(50);
  EXPECT_EQ(tone.framesPulled, closed);
}

}  // namespace
