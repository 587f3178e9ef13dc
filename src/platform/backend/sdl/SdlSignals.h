// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Signals around SDL: a hang-up asks the game to end as SIGTERM does, and a message box, which
// SDL draws in a process of its own, ends with the game.
#pragma once

#include <functional>

namespace platform::sdl {

// SIGHUP (the terminal closed, the session ended) becomes SIGTERM, which SDL turns into its quit
// event, so the game closes the usual way with the record saved. A SIGHUP that was ignored when
// the game started (nohup) stays ignored.
void TreatHangUpAsTermination();

// Runs `show`, an SDL message box, so that it cannot outlive the game: the process SDL forks to
// draw the box dies with the game, and SIGTERM, SIGINT or SIGHUP while it is shown end the box
// (then the game, which goes on as after the box's button). Returns what `show` returned.
int ShowBoxThatEndsWithTheGame(const std::function<int()>& show);

}  // namespace platform::sdl
