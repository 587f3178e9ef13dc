// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game's sounds: three effects and the looping music, through the audio library.
#pragma once

#include <cstdint>

#include "platform/backend/Backend.h"
#include "platform/status/Status.h"
#include "platform/sound/AudioLibrary.h"
#include "platform/language/Language.h"

namespace audio {

// A loaded sample or the music, as the audio library names it; 0 for none.
using Handle = platform::sound::Handle;

// Program-wide sample handles; 0 while not loaded.
extern Handle jumpSample;
extern Handle getSample;
extern Handle buttonSample;

// Opens output, loads the effects and starts the looping music into `musicChannel`.
platform::Status StartAudio(platform::WindowId window, Handle& musicChannel);
void FreeAudio(Handle& musicChannel);
// Sets the global volumes from player-record steps 0 to 4 (× 25), or keeps them for later while
// muted.
void ApplyVolumes(uint8_t musicStep, uint8_t soundStep);
// Mute: music and effects silent together, the steps kept for when it is lifted. StartAudio
// begins unmuted.
void SetMuted(bool muted);
bool Muted();

// The game's sounds by what happens. Each plays nothing while its sample is not loaded.
void PlayJump();
// The catch sound's pitch climbs 300 Hz with each catch of the chain.
void PlayCatch(uint8_t chain);
void PlayButtonHover();
// The pause sound; the music slides down to a murmur while paused and back up when play goes on.
void PlayPauseToggle(Handle musicChannel, bool paused);
// The music stops while the window is away and goes on where it was.
void PauseMusic(Handle musicChannel);
void ResumeMusic(Handle musicChannel);

}  // namespace audio
