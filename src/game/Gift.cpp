// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Gift.h"

#include "game/Field.h"

namespace game {

void Gift::Load(uint8_t giftLane, float duration, const props::PropertyNode* node, platform::Device* dev) {
  gfx::DAnimation::Load(node, dev);
  lane = giftLane;
  // One row above the field, so the gift slides in from y = -64 instead of appearing at the top.
  row = -1;
  rowDuration = duration;
}

void Gift::Fall(float dt) {
  Advance(dt);
  rowTimer += dt;
  rowOffset = static_cast<uint16_t>(static_cast<int32_t>(rowTimer / rowDuration * 64.0f));
  // The offset already includes the overshoot, so moving 64 pixels into row keeps the position
  // continuous: with a duration of 1, a timer of 1.25 gives offset 80, then 16 in the next row.
  if (rowTimer > rowDuration) {
    rowTimer -= rowDuration;
    rowOffset = static_cast<uint16_t>(rowOffset - 64);
    row += 1;
  }
  // Unsigned arithmetic: a gift left falling for ages wraps instead of overflowing.
  SetPosition(lane * kLaneWidth, static_cast<int32_t>(static_cast<uint32_t>(row) * kRowHeight + rowOffset));
}

void Gift::Catch() {
  if (caught == 0) caught = 1;
}

void Gift::Release() {
  if (!Loaded()) return;
  gfx::DAnimation::Release();
  lane = 0;
  row = 0;
  rowOffset = 0;
  rowTimer = 0.0f;
  rowDuration = 1.0f;
}

// Calls only the base Release, because RemoveDeadGifts still needs row and rowOffset through Y()
// to tell a miss from a catch.
void Gift::Die() {
  gfx::DAnimation::Release();
  alpha = 0;
}

uint16_t Gift::Y() const {
  // Row -1 would wrap to 65472 or more in 16 bits and look as if it were past missLine.
  if (row < 0) return 0;
  return static_cast<uint16_t>(static_cast<uint32_t>(row) * kRowHeight + rowOffset);
}

}  // namespace game
