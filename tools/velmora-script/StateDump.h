// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "ScriptedGame.h"
#include "platform/sound/CallRecord.h"

namespace script {

// The runner's JSON state of the game after `frames` frames, on one line, with the audio calls
// recorded so far.
std::string DumpState(const ScriptedGame& game, long frames, const platform::sound::CallRecord& audio);

}  // namespace script
