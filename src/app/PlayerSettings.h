// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The player's choices kept in the settings file beside the window's (the player record keeps
// its own format and holds none of them):
//
//   mute = yes                  music and effects silent, the volumes kept
//   keys.pause = P, Pause       the keys of each action (input/KeyBindings.h)
#pragma once

#include "input/KeyBindings.h"

namespace app {

inline constexpr const char* kMuteSetting = "mute";

// Reads the settings file of this run (platform::settings::Path()) once, at start, after the
// audio has started: the keys, and mute, which takes effect at once. What cannot be read is said
// on stderr and keeps its default.
void LoadPlayerSettings();

// The keys the game answers to in this run.
const input::KeyBindings& KeysInUse();

bool Muted();
// Mutes or unmutes at once and keeps the choice in the settings file.
void SetMuted(bool muted);

}  // namespace app
