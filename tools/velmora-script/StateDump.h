// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "ScriptedGame.h"

namespace script {

// The runner's JSON state of the game after `frames` frames, on one line.
std::string DumpState(const ScriptedGame& game, long frames);

}  // namespace script
