// Reading sound files into what the mixer plays: Ogg Vorbis decoded whole, tracker modules
// handed to the module player.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/sound/Mixer.h"

namespace platform::sound {

// Any rate and channel count: mono goes to both sides, more than two channels keep the front
// left and front right ones. On failure returns nothing and says why in `error`.
std::optional<SampleData> DecodeVorbisFile(const std::string& path, std::string& error);

// Any format the module player knows; returns null and says why in `error`.
std::unique_ptr<openmpt::module> LoadModuleFile(const std::string& path, std::string& error);

}  // namespace platform::sound
