// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The field: ten lanes of 64 pixels side by side, gifts falling row by row of 64 pixels, the
// rabbit standing at the bottom.
#pragma once

#include <cstdint>

namespace game {

inline constexpr int32_t kLaneWidth = 64;
inline constexpr int32_t kRowHeight = 64;
inline constexpr int32_t kRabbitTop = 384;
inline constexpr uint8_t kLastLane = 9;

}  // namespace game
