// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Rabbit.h"

#include "audio/Audio.h"
#include "game/Field.h"
#include "platform/report/Report.h"
#include "platform/language/Language.h"

namespace game {

void Rabbit::Load(const props::PropertyNode* node, platform::Device* dev) {
  // A null node is passed on without a report, since GameWorld::Child has already reported the
  // missing Rabbit element.
  const props::PropertyNode* sprite = node ? node->FindChild("DSprite", "Rabbit") : nullptr;
  if (node && !sprite) {
    platform::Report(platform::ReportKind::MissingElement, "DSprite \"Rabbit\" under Rabbit",
                     platform::Printf(platform::Tr("%s has no element %s"), "data/properties.xml", "DSprite \"Rabbit\" under Rabbit"));
  }
  gfx::DAnimation::Load(sprite, dev);
  SetPosition(lane * kLaneWidth, kRabbitTop);
}

void Rabbit::JumpLeft() {
  // A hop in progress ignores further jumps, so direction cannot change midway. The lane check
  // keeps the unsigned lane from going below 0.
  if (standing != 1 || lane == 0) return;
  standing = 0;
  direction = 0;
  Start();
  hopTimer = 0.0f;
  audio::PlayJump();
}

void Rabbit::JumpRight() {
  if (standing != 1 || lane == kLastLane) return;
  standing = 0;
  direction = 1;
  Start();
  hopTimer = 0.0f;
  audio::PlayJump();
}

void Rabbit::Update(float dt) {
  Advance(dt);
  if (standing == 1) return;
  hopTimer += dt;
  // Maps direction 0 to -1 and 1 to +1.
  const int32_t step = 2 * static_cast<int32_t>(direction) - 1;
  if (hopTimer <= hopDuration) {
    // The lane stays the one left behind until landing, and only the offset grows: 0.2 s of a 0.4
    // s hop to the right gives 32.
    hopOffset = static_cast<int32_t>(hopTimer / hopDuration * 64.0f) * step;
  } else {
    // Lane and offset change together, so the x position runs on: 4 * 64 + 64 becomes 5 * 64 + 0.
    // GameWorld::Update adds both for the catching position.
    lane = static_cast<uint8_t>(lane + step);
    hopOffset = 0;
    standing = 1;
  }
  SetPosition(lane * kLaneWidth + hopOffset, kRabbitTop);
}

}  // namespace game
