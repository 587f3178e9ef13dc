// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A loaded GameWorld on a small Level element, with generated images in an in-memory data folder.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "game/GameState.h"
#include "game/GameWorld.h"
#include "game/PlayerRecord.h"
#include "platform/device/Device.h"
#include "props/PropertyNode.h"
#include "support/MemoryData.h"
#include "support/Png.h"

namespace gametest {

inline props::PropertyNode* AddNode(props::PropertyNode& parent, const std::string& tag, const std::string& name,
                                    std::map<std::string, std::string> attributes = {}) {
  auto node = std::make_unique<props::PropertyNode>();
  node->name = tag;
  node->nameAttribute = name;
  node->attributes = std::move(attributes);
  return parent.AddChild(std::move(node));
}

// The Level element the game's property file has: background, rabbit, eight gifts, a smile.
// Gift k is drawn in its own colour so a picture of the scene shows which gift lies on top.
inline void BuildLevel(props::PropertyNode& level, bool withGifts = true, bool withSmile = true) {
  level.name = "Level";
  props::PropertyNode* background = AddNode(level, "GUIBPicture", "Background");
  for (int i = 1; i <= 6; ++i) {
    AddNode(*background, "GUIPicture", "part" + std::to_string(i),
            {{"ImageFName", "back.png"}, {"DestX", std::to_string(64 * (i - 1))}});
  }
  AddNode(*AddNode(level, "Rabbit", ""), "DSprite", "Rabbit",
          {{"ImageFName", "rabbit.png"}, {"Width", "64"}, {"NumFrames", "2"}, {"SourceFIR", "2"}, {"IFPS", "0.1"}});
  for (int k = 1; withGifts && k <= 8; ++k) {
    AddNode(level, "Gift", "gift" + std::to_string(k),
            {{"ImageFName", "gift" + std::to_string(k) + ".png"}, {"NumFrames", "1"}, {"IFPS", "0.1"}, {"IsCyclic", "1"}});
  }
  if (withSmile) AddNode(level, "Smile", "smile1", {{"ImageFName", "smile.png"}});
}

inline uint32_t GiftColour(int k) { return 0xFF000000u | static_cast<uint32_t>(k * 30) << 16 | 0x40u; }

inline void PutImages(platform::files::MemoryFolder& data) {
  data.Put("data/images/back.png", test::SolidPngBytes(64, 48, 0xFF102030));
  data.Put("data/images/rabbit.png", test::SolidPngBytes(128, 64, 0xFF808080));
  for (int k = 1; k <= 8; ++k)
    data.Put("data/images/gift" + std::to_string(k) + ".png", test::SolidPngBytes(64, 64, GiftColour(k)));
  data.Put("data/images/smile.png", test::SolidPngBytes(16, 16, 0xFFFFFF00));
}

class WorldTest : public ::testing::Test {
 protected:
  WorldTest() {
    game::gameState.catchChain = 0;
    PutImages(data.folder);
    BuildLevel(level);
    world.Load(&level, &device);
  }

  // A gift of lane `lane` standing still at `y`: its row timer is where Fall puts that y.
  game::Gift& PlaceGift(uint8_t lane, uint16_t y, const std::string& name = "gift1") {
    auto gift = std::make_unique<game::Gift>();
    gift->Load(lane, 1.0f, level.FindChild("Gift", name), &device);
    gift->row = y / 64;
    gift->rowOffset = y % 64;
    gift->rowTimer = static_cast<float>(y % 64) / 64.0f;
    world.gifts.push_front(std::move(gift));
    return *world.gifts.front();
  }

  test::MemoryData data;
  platform::Device device;
  props::PropertyNode level;
  game::GameWorld world{12345};
};

}  // namespace gametest
