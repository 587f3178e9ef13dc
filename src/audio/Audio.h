// The game's sounds: three effects and the looping music, through the audio library.
#pragma once

#include <cstdint>

#include "platform/backend/Backend.h"
#include "platform/status/Status.h"
#include "platform/sound/AudioLibrary.h"

namespace audio {

// Program-wide sample handles; 0 while not loaded.
extern platform::sound::Handle jumpSample;
extern platform::sound::Handle getSample;
extern platform::sound::Handle buttonSample;

// Checks the library version, opens output, loads the effects and starts the looping music
// into `musicChannel`.
platform::Status StartAudio(platform::WindowId window, platform::sound::Handle& musicChannel);
void FreeAudio(platform::sound::Handle& musicChannel);
// Sets the global volumes from player-record steps 0 to 4 (× 25).
void ApplyVolumes(uint8_t musicStep, uint8_t soundStep);

}  // namespace audio
