// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "game/LevelTable.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/os/System.h"

namespace gametest {
namespace {

using game::gameState;

// Checks the level table, the starting values a new GameWorld gives the global game state and
// player record, and the seeding of its lane draws. The state and the record are globals shared
// with other tests, so a test that dirties what a new world does not reset has to clean it up
// itself. The lanes are compared through nextLane, which is drawn ahead of each gift.
TEST(LevelTableTest, TargetsAndFallIntervalsOfAllTenLevels) {
  struct Row {
    uint8_t level;
    uint16_t target;
    float kept;  // the world's interval once the level has begun
  };
  const Row rows[] = {{1, 25, 1.3f},  {2, 50, 1.2f},  {3, 100, 1.1f}, {4, 150, 1.0f},  {5, 240, 0.9f},
                      {6, 360, 0.8f}, {7, 480, 0.7f}, {8, 600, 0.6f}, {9, 777, 0.5f}, {10, 0, 0.5f}};
  game::GameWorld world(1);
  for (const Row& r : rows) {
    EXPECT_EQ(game::LevelTable::Target(r.level, 4321), r.target) << "level " << int{r.level};
    // SetFallInterval turns too small a value into 0.5, so level 10, which asks for just under
    // 0.4, ends up as fast as level 9.
    world.SetFallInterval(game::LevelTable::FallInterval(r.level));
    EXPECT_NEAR(world.fallInterval, r.kept, 1e-6f) << "level " << int{r.level};
  }
  EXPECT_LT(game::LevelTable::FallInterval(10), 0.4f) << "level 10 asks for just under 0.4 s";
  EXPECT_EQ(world.fallInterval, game::LevelTable::FallInterval(9));
  // Outside levels 1 to 10 the second argument comes back unchanged; level 10 itself gives 0.
  for (const uint8_t outside : {0, 11, 255}) EXPECT_EQ(game::LevelTable::Target(outside, 4321), 4321);
}

TEST(GameStateTest, ANewWorldResetsStateAndRecordButNotTheChain) {
  // These values all differ from the ones expected below, so a field the constructor skipped would
  // show.
  gameState.level = 9;
  gameState.score = 500;
  gameState.bonusText = std::string("+5");
  gameState.introDuration = 8.0f;
  gameState.onStartScreen = 0;
  gameState.codeword = std::string("x");
  gameState.catchChain = 12;
  game::playerRecord.bestScore = 99;
  game::playerRecord.windowed = 0;
  game::GameWorld world(2);
  EXPECT_EQ(gameState.level, 0);
  EXPECT_EQ(gameState.score, 0);
  EXPECT_EQ(gameState.bonusText, "");
  EXPECT_EQ(gameState.introDuration, 4.0f);
  EXPECT_EQ(gameState.onStartScreen, 1u);
  EXPECT_EQ(gameState.codeword, "");
  EXPECT_EQ(gameState.catchChain, 12) << "only the world's catches change the chain";
  EXPECT_EQ(game::playerRecord.bestScore, 0);
  EXPECT_EQ(game::playerRecord.musicVolume, 2);
  EXPECT_EQ(game::playerRecord.soundVolume, 3);
  EXPECT_EQ(game::playerRecord.windowed, 1u);
  EXPECT_EQ(world.fadeStart, 352);
  EXPECT_EQ(world.missLine, 384);
  EXPECT_EQ(world.fadeLength, 32);
  EXPECT_EQ(world.fallInterval, 1.0f);
  EXPECT_LT(world.nextLane, 10);
  // A new world keeps the chain, so a leftover 12 would change the bonus in later tests.
  gameState.catchChain = 0;
}

// Unloaded worlds draw their lanes all the same: no gift is created, the lanes go on.
void ExpectSameLanes(game::GameWorld& a, game::GameWorld& b, uint32_t seed) {
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(a.nextLane, b.nextLane) << "seed " << seed << " gift " << i;
    // 1.01 s is just over the 1.0 s interval, so each update draws one lane.
    a.Update(1.01f);
    b.Update(1.01f);
  }
}

// A world built without a seed takes the tick count as its seed.
TEST(GameStateTest, AWorldIsSeededFromTheTickCountUnlessASeedWasGiven) {
  platform::HeadlessBackend backend;
  platform::InstallBackend(&backend);
  for (const uint32_t seed : {0u, 99u, 4000000000u}) {
    backend.SetTickBase(seed);
    game::GameWorld fromClock(platform::TickCount());
    game::GameWorld ticked;
    ExpectSameLanes(ticked, fromClock, seed);
  }
}

}  // namespace
}  // namespace gametest
