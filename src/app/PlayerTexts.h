// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The texts the game shows for the keyboard's additions, screen by screen, in one place for
// translating (marked here, translated where they are drawn): the screenshot note and the help
// overlay (F1).
#pragma once

#include "input/KeyBindings.h"
#include "platform/language/Language.h"

namespace app::texts {

// Shown at the frame's top left for two seconds after F12.
inline constexpr const char* kScreenshotSaved = platform::TrMark("Screenshot saved");
inline constexpr const char* kScreenshotFailed = platform::TrMark("Screenshot not saved: ");  // then why, from the system

// The help overlay: a title, one line per control (the keys, then what they do) and a last line.
inline constexpr const char* kHelpTitle = platform::TrMark("How to play");
inline constexpr const char* kHelpLeave = platform::TrMark("Press any key to go back");

struct HelpLine {
  const char* keys;  // the keys, unless the player chooses them
  input::Action chosen;
  bool choosable;  // the keys are the player's own for `chosen`
  const char* what;
};

inline constexpr HelpLine kHelpLines[] = {
    {platform::TrMark("Mouse"), {}, false, platform::TrMark("the rabbit hops toward the pointer; click a button")},
    {"", input::Action::Left, true, platform::TrMark("hop left")},
    {"", input::Action::Right, true, platform::TrMark("hop right")},
    {platform::TrMark("Enter"), {}, false, platform::TrMark("start")},
    {platform::TrMark("Tab, arrows, Space"), {}, false, platform::TrMark("choose Start or More and press it")},
    {"", input::Action::Pause, true, platform::TrMark("pause and go on")},
    {"", input::Action::Options, true, platform::TrMark("Options: results, volumes, full screen")},
    {"", input::Action::Mute, true, platform::TrMark("sound off and on")},
    {"", input::Action::Screenshot, true, platform::TrMark("save a screenshot")},
    {platform::TrMark("C and R held"), {}, false, platform::TrMark("who made the game")},
    {platform::TrMark("F1"), {}, false, platform::TrMark("this help")},
    {platform::TrMark("Alt+Enter"), {}, false, platform::TrMark("window or full screen")},
    {platform::TrMark("Ctrl+Plus/Minus/0"), {}, false, platform::TrMark("a larger, smaller or the first window")},
    {platform::TrMark("Esc, Alt+X"), {}, false, platform::TrMark("quit")},
    {platform::TrMark("Pad"), {}, false, platform::TrMark("A start, Start pause, Back Options,")},
    {"", {}, false, platform::TrMark("D-pad or left stick steer, LB and RB credits")},
};

}  // namespace app::texts
