// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reading sound files into what the mixer plays, through the installed codecs: effects decoded
// whole, music handed over as a tune that renders itself.
#pragma once

#include <memory>
#include <string>

#include "platform/codecs/Codecs.h"
#include "platform/sound/Mixer.h"

namespace platform::sound {

// Effects are decoded whole; longer ones are refused.
inline constexpr uint32_t kMaxEffectSeconds = 60;

// Any rate and channel count: mono goes to both sides, more than two channels keep the front
// left and front right ones.
Result<SampleData> DecodeVorbisFile(const std::string& path);

// Any format the music player knows.
Result<std::unique_ptr<Tune>> LoadModuleFile(const std::string& path);

}  // namespace platform::sound
