// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The texts the game shows for the keyboard's additions, screen by screen, in one place for
// translating: the screenshot note and the help overlay (F1).
#pragma once

#include "input/KeyBindings.h"

namespace app::texts {

// Shown at the frame's top left for two seconds after F12.
inline constexpr const char* kScreenshotSaved = "Screenshot saved";
inline constexpr const char* kScreenshotFailed = "Screenshot not saved: ";  // then why, from the system

// The help overlay: a title, one line per control (the keys, then what they do) and a last line.
inline constexpr const char* kHelpTitle = "How to play";
inline constexpr const char* kHelpLeave = "Press any key to go back";

struct HelpLine {
  const char* keys;  // the keys, unless the player chooses them
  input::Action chosen;
  bool choosable;  // the keys are the player's own for `chosen`
  const char* what;
};

inline constexpr HelpLine kHelpLines[] = {
    {"Mouse", {}, false, "the rabbit hops toward the pointer; click a button"},
    {"", input::Action::Left, true, "hop left"},
    {"", input::Action::Right, true, "hop right"},
    {"Enter", {}, false, "start"},
    {"Tab, arrows, Space", {}, false, "choose Start or More and press it"},
    {"", input::Action::Pause, true, "pause and go on"},
    {"", input::Action::Options, true, "Options: results, volumes, full screen"},
    {"", input::Action::Mute, true, "sound off and on"},
    {"", input::Action::Screenshot, true, "save a screenshot"},
    {"C and R held", {}, false, "who made the game"},
    {"F1", {}, false, "this help"},
    {"Alt+Enter", {}, false, "window or full screen"},
    {"Ctrl+Plus/Minus/0", {}, false, "a larger, smaller or the first window"},
    {"Esc, Alt+X", {}, false, "quit"},
    {"Pad", {}, false, "A start, Start pause, Back Options,"},
    {"", {}, false, "D-pad or left stick steer, LB and RB credits"},
};

}  // namespace app::texts
