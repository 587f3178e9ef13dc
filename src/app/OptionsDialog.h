// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The Options dialog: the player's best results, the two volumes and the
// full-screen wish, over the program-wide player record and game state.
#pragma once

#include <cstdint>

#include "platform/dialog/Dialog.h"

namespace app {

namespace optionsid {
// Apply accepts the dialog, as Enter does.
inline constexpr int32_t Apply = platform::dialogcommand::Ok;
inline constexpr int32_t Fullscreen = 1018, MusicVolume = 1032, SoundVolume = 1033, BestScore = 1034, MaxLevel = 1037,
                         MaxGifts = 1038;
// Beside them: the mute switch, and the keys in use for each action (input::kActions' order).
inline constexpr int32_t Mute = 1040, FirstKeys = 1041;
}  // namespace optionsid

// The template in the language in force, its controls grown with longer captions.
platform::DialogTemplate MakeOptionsTemplate();
// The template made once for the run.
const platform::DialogTemplate& OptionsDialogTemplate();
// The game's own look for its dialogs: a snow-white panel, the buttons' blue and red pills with
// snow on them, the game's bold face.
const platform::DialogLook& GameDialogLook();

// Reads and writes game::playerRecord (and reads game::gameState); Apply also sets the audio
// library's global volumes and the mute, which the settings file keeps.
platform::MessageResult OptionsDialogProc(platform::Dialog& dialog, const platform::Message& message);

// Runs the dialog modally over `owner` (and over its picture, where the box is drawn inside
// the owner's frame), in the game's look unless the player chose the classic one: dialogcommand's
// Ok after Apply, Cancel after cancelling, -1 when it could not be shown.
int RunOptionsDialog(platform::DialogOwner owner);

}  // namespace app
