// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Audio output: 44,100 Hz stereo float through SDL's callback, reopened on the default device
// when ours goes away.
#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "platform/backend/sdl/SdlBackend.h"
#include "platform/report/Report.h"
#include "platform/language/Language.h"

namespace platform {

// Closes the old device first, so a null callback just stops the sound and returns false.
bool SdlBackend::OpenAudio(AudioRenderCallback callback) {
  CloseAudio();
  if (!callback) return false;
  // The constructor starts only video; audio is started by the first open that has a callback.
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Report(ReportKind::NoAudioOutput, "", Printf(Tr("no audio output (%s); playing without sound"), SDL_GetError()));
    return false;
  }
  // Stored before the device opens, because SDL's audio thread may call the trampoline as soon as
  // the device is unpaused.
  audioCallback_ = std::move(callback);
  if (OpenAudioDevice()) return true;
  audioCallback_ = nullptr;
  return false;
}

// On failure audioDevice_ stays 0 and audioCallback_ is left for the caller to clear.
bool SdlBackend::OpenAudioDevice() {
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  // Sample frames per callback: 1024 / 44100 is about 23 ms of sound.
  want.samples = 1024;
  want.callback = &SdlBackend::AudioTrampoline;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the device takes.
  audioDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (audioDevice_ == 0) {
    Report(ReportKind::NoAudioOutput, "", Printf(Tr("cannot open the audio output (%s); playing without sound"), SDL_GetError()));
    return false;
  }
  // SDL opens devices paused.
  SDL_PauseAudioDevice(audioDevice_, 0);
  return true;
}

// Runs on SDL's audio thread; length is in bytes, so 8192 gives 8192 / (2 * 4) = 1024 stereo
// frames.
void SdlBackend::AudioTrampoline(void* self, uint8_t* stream, int length) {
  auto* backend = static_cast<SdlBackend*>(self);
  std::memset(stream, 0, static_cast<size_t>(length));
  const auto frames = static_cast<uint32_t>(length) / (2 * sizeof(float));
  if (frames > 0 && backend->audioCallback_) backend->audioCallback_(reinterpret_cast<float*>(stream), frames);
}

void SdlBackend::CloseAudio() {
  // Closing waits for a running callback to end, so audioCallback_ may be cleared only afterwards.
  if (audioDevice_ != 0) SDL_CloseAudioDevice(audioDevice_);
  audioDevice_ = 0;
  audioCallback_ = nullptr;
}

// Keeps the callback from running until UnlockAudio; does nothing without a device.
void SdlBackend::LockAudio() {
  if (audioDevice_ != 0) SDL_LockAudioDevice(audioDevice_);
}

void SdlBackend::UnlockAudio() {
  if (audioDevice_ != 0) SDL_UnlockAudioDevice(audioDevice_);
}

}  // namespace platform
