// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "platform/backend/Backend.h"
#include "platform/context/Context.h"
#include "platform/report/Report.h"
#include "platform/sound/AudioLibrary.h"
#include "platform/sound/CallRecord.h"

namespace gametest {
namespace {

using game::gameState;
namespace sound = platform::sound;

// Drives a loaded GameWorld by hand-sized time steps and checks the rabbit's hops, the gifts'
// fall, catch, fade and removal, the smiles' flight, and loading, releasing and drawing. Gifts and
// smiles enter their queues at the front and leave from the back, so front() is the newest and one
// unfinished element at the back holds up those behind it. Update(0.0f) is used to run the rules
// on a placed gift without moving it or bringing a new one. Tests that need to see sound calls
// attach a CallRecord and filter it by call name.
std::vector<sound::RecordedCall> CallsNamed(const sound::CallRecord& calls, const std::string& name) {
  std::vector<sound::RecordedCall> found;
  for (const auto& call : calls.Calls()) {
    if (call.call == name) found.push_back(call);
  }
  return found;
}

std::string Arg(const sound::RecordedCall& call, const std::string& key) {
  for (const auto& [k, v] : call.args) {
    if (k == key) return v;
  }
  return "<none>";
}

// The base fixture is fully built before the listener is attached, so calls made by its
// constructor are not in the record. The record is a member and is therefore ready when the
// constructor body takes its address.
class RecordingWorldTest : public WorldTest {
 protected:
  RecordingWorldTest() { sound::AttachListener(&calls); }

  sound::CallRecord calls;
};

// --- The rabbit ---------------------------------------------------------------------------------

TEST_F(RecordingWorldTest, RabbitHopsLaneByLaneUpToTheEdgesAndNoFurther) {
  struct Case {
    bool left;
    int hops;
    uint8_t lastLane;
  };
  // The lanes run from 0 to 9, so from lane 4 there are four hops to the left and five to the
  // right.
  for (const Case c : {Case{true, 4, 0}, Case{false, 5, 9}}) {
    const platform::Context run(platform::InstalledBackend());  // a record of this case's calls alone
    sound::CallRecord caseCalls;
    sound::AttachListener(&caseCalls);
    world.rabbit.lane = 4;
    int hops = 0;
    // Twelve attempts are more than the longest way needs; the limit ends the loop even if the
    // rabbit never stopped at an edge.
    for (int attempt = 0; attempt < 12; ++attempt) {
      c.left ? world.JumpLeft() : world.JumpRight();
      // A jump refused at the edge leaves the rabbit standing, and this is how the loop learns
      // that it has arrived.
      if (world.rabbit.standing == 1) break;
      ++hops;
      const int32_t step = c.left ? -1 : 1;
      const uint8_t from = world.rabbit.lane;
      // 0.2 s is half a hop; at exactly 0.4 s the hop is still under way, one frame later it ends.
      world.Update(0.2f);
      EXPECT_EQ(world.rabbit.hopOffset, 32 * step);
      EXPECT_EQ(world.rabbit.destX, from * 64 + 32 * step);
      c.left ? world.JumpRight() : world.JumpLeft();  // ignored in mid-hop
      world.Update(0.2f);
      EXPECT_EQ(world.rabbit.hopOffset, 64 * step);
      // The lane changes only when the hop ends. Until then the position is lane × 64 plus
      // hopOffset, so landing does not make the picture jump: to the right from lane 4 it is 256 +
      // 64 before and 320 + 0 after.
      EXPECT_EQ(world.rabbit.lane, from);
      world.Update(0.2f);
      EXPECT_EQ(world.rabbit.standing, 1u);
      EXPECT_EQ(world.rabbit.hopOffset, 0);
      EXPECT_EQ(world.rabbit.lane, from + step);
      EXPECT_EQ(world.rabbit.destX, (from + step) * 64);
      EXPECT_EQ(world.rabbit.destY, 384);
    }
    EXPECT_EQ(hops, c.hops) << (c.left ? "left" : "right");
    EXPECT_EQ(world.rabbit.lane, c.lastLane);
    EXPECT_EQ(CallsNamed(caseCalls, "PlaySample").size(), static_cast<size_t>(c.hops)) << "one jump sound per hop, none at the edge";
  }
}

// --- New gifts ----------------------------------------------------------------------------------

TEST_F(WorldTest, NewGiftsComeOnlyOutsideTheIntroAfterTheFallInterval) {
  gameState.levelIntro = 1;
  world.Update(5.0f);
  EXPECT_TRUE(world.gifts.empty());
  // The spawn timer stands still during the intro, so the 5 s do not bring a gift the moment the
  // intro is over.
  EXPECT_EQ(world.spawnTimer, 0.0f);

  gameState.levelIntro = 0;
  world.Update(0.5f);
  world.Update(0.5f);  // 1.0 is not more than the interval
  EXPECT_TRUE(world.gifts.empty());
  // The lane must be read before the update: creating the gift uses up nextLane and draws another
  // one at once.
  const uint8_t lane = world.nextLane;
  world.Update(0.25f);
  ASSERT_EQ(world.gifts.size(), 1u);
  const game::Gift& gift = *world.gifts.front();
  EXPECT_EQ(gift.lane, lane);
  EXPECT_EQ(gift.row, -1);
  EXPECT_EQ(gift.rowDuration, 1.0f);
  EXPECT_EQ(gift.rowTimer, 0.25f) << "a new gift falls in the frame it appears";
  EXPECT_EQ(gift.playing, 1);
  // The timer starts again from zero. The 0.25 s by which 1.25 passed the interval are not carried
  // over to the next gift.
  EXPECT_EQ(world.spawnTimer, 0.0f);
  EXPECT_NE(world.nextLane, lane);
}

TEST_F(WorldTest, NewGiftsNeverRepeatALaneAndUseEveryLaneAndPicture) {
  std::set<uint8_t> lanes;
  std::set<std::string> pictures;
  // 255 is not a lane, so the first gift cannot count as a repeat.
  uint8_t previous = 255;
  for (int i = 0; i < 400; ++i) {
    // 1.001 s is just over the interval of 1.0 s, so each update brings exactly one gift.
    world.Update(1.001f);
    ASSERT_EQ(world.gifts.size(), 1u);
    const game::Gift& gift = *world.gifts.front();
    EXPECT_NE(gift.lane, previous);
    EXPECT_LT(gift.lane, 10);
    previous = gift.lane;
    lanes.insert(gift.lane);
    pictures.insert(gift.name);
    // Clearing keeps the queue at one gift per turn and lets none fall as far as the rabbit. It
    // also destroys the object behind the gift reference, so lane and name have to be copied out
    // before this.
    world.gifts.clear();
  }
  EXPECT_EQ(lanes.size(), 10u);
  EXPECT_EQ(pictures.size(), 8u);
}

TEST_F(WorldTest, GiftsFallRowByRowFromAboveTheField) {
  game::Gift& gift = PlaceGift(0, 0);
  // Row -1 is the cell above the field, where new gifts start; the timer goes back to zero with it
  // so that the offset begins at 0.
  gift.row = -1;
  gift.rowTimer = 0.0f;
  world.SetFallInterval(1.0f);
  struct Step {
    float dt;
    int32_t row;
    uint16_t offset, y;
  };
  // 0.5 s of a 1 s row is 32 pixels; passing the row's end moves to the next row.
  for (const Step s : {Step{0.5f, -1, 32, 0}, Step{0.5f, -1, 64, 0}, Step{0.25f, 0, 16, 16}, Step{1.0f, 1, 16, 80}}) {
    world.Update(s.dt);
    EXPECT_EQ(gift.row, s.row);
    EXPECT_EQ(gift.rowOffset, s.offset);
    EXPECT_EQ(gift.Y(), s.y);
    EXPECT_EQ(gift.destY, s.row * 64 + s.offset);
  }
}

TEST_F(WorldTest, TheIntroSlowsFallingGiftsByTheCubeOfItsProgressAndAddsNone) {
  gameState.levelIntro = 1;
  gameState.introDuration = 4.0f;
  struct Case {
    float introTimer, rowTimer;
  };
  // The time step is multiplied by (introTimer / introDuration)³. Half way through, 0.5 s counts
  // as 0.5 × 0.125 = 0.0625 s; at the start the gift hangs still, and at the end it falls at full
  // speed. These are exact binary fractions, so they can be compared with EXPECT_EQ.
  for (const Case c : {Case{0.0f, 0.0f}, Case{2.0f, 0.0625f}, Case{4.0f, 0.5f}}) {
    world.gifts.clear();
    game::Gift& gift = PlaceGift(0, 0);
    gameState.introTimer = c.introTimer;
    world.Update(0.5f);
    EXPECT_EQ(gift.rowTimer, c.rowTimer) << "intro at " << c.introTimer;
    EXPECT_EQ(world.gifts.size(), 1u);
  }
  EXPECT_EQ(world.spawnTimer, 0.0f);
}

// --- Reach and catch ----------------------------------------------------------------------------

TEST_F(WorldTest, ReachIsBelowY336AndWithinOneLaneToTheRight) {
  struct Case {
    uint8_t lane;
    uint16_t y;
    int32_t hopOffset;
    bool caught;
  };
  // Standing in lane 4 the rabbit's centre is 4 × 64 + 32 = 288. Gifts in lanes 4 and 5 have x 256
  // and 320, both 32 pixels away and in reach; lanes 3 and 6 are 96 away. There is no lower limit:
  // at y 400 and 1000 a gift is past the miss line at 384 and is still caught instead of missed.
  const Case cases[] = {
      {4, 336, 0, false}, {4, 337, 0, true},  {5, 337, 0, true},  {3, 337, 0, false},
      {6, 337, 0, false}, {4, 383, 0, true},  {4, 400, 0, true},  {4, 1000, 0, true},
      // In mid-hop the reach moves with the rabbit: centre 4 × 64 + 40 + 32 = 328.
      {6, 340, 40, true}, {4, 340, 40, false}, {5, 340, -40, false}, {3, 340, -40, true},
      // A centre exactly 64 pixels from the gift's x is out of reach, one pixel nearer is in.
      {6, 340, 32, false}, {6, 340, 33, true}, {3, 340, -32, false}, {3, 340, -33, true},
  };
  for (const Case c : cases) {
    world.gifts.clear();
    world.rabbit.lane = 4;
    world.rabbit.hopOffset = c.hopOffset;
    game::Gift& gift = PlaceGift(c.lane, c.y);
    world.Update(0.0f);
    EXPECT_EQ(gift.caught, c.caught ? 1u : 0u) << "lane " << int{c.lane} << " y " << c.y << " hop " << c.hopOffset;
  }
}

TEST_F(RecordingWorldTest, ACatchLightsTheGiftStartsASmileScoresAndPlaysAtTheChainsPitch) {
  world.rabbit.lane = 5;
  gameState.score = 100;
  gameState.bonusTimer = 1.0f;
  game::Gift& first = PlaceGift(5, 340);
  // A gift that has already begun to fade is lit up fully again by the catch.
  first.alpha = 100;
  world.Update(0.0f);
  EXPECT_EQ(first.caught, 1u);
  EXPECT_EQ(first.alpha, 255);
  ASSERT_EQ(world.smiles.size(), 1u);
  EXPECT_EQ(world.smiles.front()->startX, 5 * 64 + 24);
  EXPECT_EQ(world.smiles.front()->startY, 340 + 24);
  EXPECT_EQ(gameState.catchChain, 1);
  // A catch is worth 5 points times the chain, counted after the catch itself: 100 + 5 × 1 here,
  // then 105 + 5 × 2 = 115 for the second gift.
  EXPECT_EQ(gameState.score, 105);
  EXPECT_EQ(gameState.bonusText, "+5");
  // The timer goes back to zero with each new bonus text; it was set to 1.0 above to make this
  // visible.
  EXPECT_EQ(gameState.bonusTimer, 0.0f);

  world.Update(0.0f);  // already caught: nothing more
  EXPECT_EQ(world.smiles.size(), 1u);
  EXPECT_EQ(gameState.score, 105);

  // Lane 6 is one to the right of the rabbit in lane 5, so it is caught without a hop.
  game::Gift& second = PlaceGift(6, 350);
  world.Update(0.0f);
  EXPECT_EQ(second.caught, 1u);
  EXPECT_EQ(world.smiles.front()->startX, 6 * 64 + 24);
  EXPECT_EQ(gameState.score, 115);
  EXPECT_EQ(gameState.bonusText, "+10");

  const auto plays = CallsNamed(calls, "PlaySampleAt");
  ASSERT_EQ(plays.size(), 2u);
  // The rate is (chain + 29) × 300, so a chain of 1 gives 30 × 300 = 9000 and each further catch
  // adds 300.
  EXPECT_EQ(Arg(plays[0], "rate"), "9000");
  EXPECT_EQ(Arg(plays[1], "rate"), "9300");
  EXPECT_EQ(Arg(plays[0], "start"), "0");
  EXPECT_EQ(Arg(plays[0], "volume"), "-1");
  EXPECT_EQ(Arg(plays[0], "pan"), "-101");
  EXPECT_EQ(Arg(plays[0], "loop"), "-1");
}

TEST_F(RecordingWorldTest, AChainOfCatchesNamesItselfAndWrapsAfter255) {
  const std::string bangs(23, '!');
  // Only the catches at which the wording changes or the counter wraps are listed; the others run
  // through unchecked. The chain has eight bits, so catch 256 brings it to 0 and is worth 5 × 0
  // points, and catch 257 starts again at 1.
  const std::map<int, std::string> expected = {
      {1, "+5"},
      {3, "+15"},
      {4, "+20 (Good)"},
      {5, "+25 (Very Good)"},
      {12, "+60 (FANTASTIC!!!!!!)"},
      {15, "+75 (" + bangs + ")"},
      {16, "+80 (It's miracle!)"},
      {17, "+85 (You are Superman!)"},
      {18, "+90 (One...)"},
      {27, "+135 (Ten...)"},
      {28, "+140 (It's IMPOSSIBLE...)"},
      {255, "+1275 (It's IMPOSSIBLE...)"},
      {256, "+0"},
      {257, "+5"},
  };
  world.rabbit.lane = 2;
  for (int n = 1; n <= 257; ++n) {
    // Each turn needs a single fresh gift. A gift caught earlier would stay in the queue, as no
    // time passes in which it could fade out.
    world.gifts.clear();
    world.smiles.clear();
    PlaceGift(2, 360);
    world.Update(0.0f);
    const auto it = expected.find(n);
    if (it != expected.end()) {
      EXPECT_EQ(gameState.bonusText, it->second) << "catch " << n;
    }
  }
  // 5 × (1 + … + 255) + 0 + 5 = 163,205, kept to 16 bits.
  EXPECT_EQ(gameState.score, 163205 % 65536);
  const auto plays = CallsNamed(calls, "PlaySampleAt");
  ASSERT_EQ(plays.size(), 257u);
  // Index 254 is catch 255 at the highest rate. The next one has the wrapped chain 0 and so falls
  // back to 29 × 300, one step below a first catch.
  EXPECT_EQ(Arg(plays[254], "rate"), std::to_string((255 + 29) * 300));
  EXPECT_EQ(Arg(plays[255], "rate"), std::to_string(29 * 300));
}

// --- Fades, misses and removal ------------------------------------------------------------------

TEST_F(WorldTest, AGiftOutOfReachFadesBetweenTheFadeStartAndTheMissLine) {
  struct Case {
    uint16_t y;
    uint8_t alpha;
  };
  // The alpha is (miss line - y) × 255 / fade length, rounded down: at 353 it is 31 × 255 / 32 =
  // 247, at 383 it is 255 / 32 = 7. Even one pixel above the miss line the gift is still visible
  // and stays in the queue.
  for (const Case c : {Case{352, 255}, Case{353, 247}, Case{368, 127}, Case{383, 7}}) {
    world.gifts.clear();
    game::Gift& gift = PlaceGift(0, c.y);
    world.Update(0.0f);
    EXPECT_EQ(gift.alpha, c.alpha) << "y " << c.y;
    EXPECT_EQ(world.gifts.size(), 1u);
  }
}

TEST_F(WorldTest, AMissCostsOnePointNeverBelowZeroAndEndsTheChain) {
  struct Case {
    uint16_t y, scoreBefore, scoreAfter;
  };
  // Being on the miss line at 384 is already a miss. The score is unsigned, so taking a point from
  // 0 without a check would wrap it to 65535.
  for (const Case c : {Case{384, 3, 2}, Case{384, 0, 0}, Case{450, 1, 0}}) {
    gameState.score = c.scoreBefore;
    gameState.catchChain = 7;
    PlaceGift(0, c.y);
    world.Update(0.0f);
    EXPECT_TRUE(world.gifts.empty()) << "y " << c.y;
    EXPECT_EQ(gameState.score, c.scoreAfter);
    EXPECT_EQ(gameState.catchChain, 0);
  }
}

TEST_F(WorldTest, ACaughtGiftFadesInReachTakesTheFadeOutOfReachAndGoesWithoutPenalty) {
  world.rabbit.lane = 0;
  game::Gift& gift = PlaceGift(0, 360);
  world.Update(0.0f);
  ASSERT_EQ(gift.caught, 1u);
  world.Update(0.1f);
  // In reach, a caught gift loses 70 of its alpha in 0.1 s. The test runs for 0.7 s in all, which
  // is below the 1.0 s interval; a longer run would bring a new gift and the queue would not be
  // empty at the end.
  EXPECT_EQ(gift.alpha, 255 - 70);
  EXPECT_EQ(gift.Y(), 360) << "a caught gift does not fall";

  world.rabbit.lane = 5;  // out of reach: the fade by height holds it visible
  for (int frame = 0; frame < 3; ++frame) {
    world.Update(0.1f);
    // The gift no longer falls, so its height gives the same 24 × 255 / 32 = 191 in each frame and
    // it never fades out by itself.
    EXPECT_EQ(gift.alpha, (384 - 360) * 255 / 32);
  }

  world.rabbit.lane = 0;
  gameState.score = 9;
  gameState.catchChain = 3;
  // From 191 the alpha goes to 121, 51 and then 0, so the third update removes the gift. Score and
  // chain stay as set, since a caught gift is no miss.
  for (int frame = 0; frame < 3 && !world.gifts.empty(); ++frame) world.Update(0.1f);
  EXPECT_TRUE(world.gifts.empty());
  EXPECT_EQ(gameState.score, 9);
  EXPECT_EQ(gameState.catchChain, 3);
}

// A caught gift held visible in the fade band blocks removal; a missed gift behind it dies where
// it passed the miss line, gives back its pictures, cannot be caught and still counts as missed.
TEST_F(WorldTest, ADeadGiftWaitsWhereItDiedUncatchableAndWithoutItsPictures) {
  // The far negative start keeps the spawn timer from reaching the interval during the sixty
  // seconds simulated below.
  world.spawnTimer = -1e6f;  // only the two gifts placed here
  world.rabbit.lane = 0;
  game::Gift& held = PlaceGift(0, 360);
  world.Update(0.0f);
  ASSERT_EQ(held.caught, 1u);
  world.rabbit.lane = 4;
  // Four pixels above the miss line, one update of falling is enough to carry it over. It is
  // placed after the held gift and so stands behind it in the order of removal.
  game::Gift& missed = PlaceGift(7, 380);
  world.Update(0.1f);
  ASSERT_TRUE(missed.Dead());
  const uint16_t diedAt = missed.Y();
  EXPECT_GE(diedAt, world.missLine);
  EXPECT_FALSE(missed.Loaded());
  EXPECT_TRUE(missed.frames.empty());
  EXPECT_EQ(missed.texture, nullptr);

  gameState.score = 50;
  gameState.catchChain = 2;
  world.rabbit.lane = 7;  // under the dead gift's lane for a game minute
  for (int frame = 0; frame < 600; ++frame) world.Update(0.1f);
  ASSERT_EQ(world.gifts.size(), 2u) << "the held gift still blocks removal";
  EXPECT_EQ(missed.Y(), diedAt);
  EXPECT_EQ(missed.alpha, 0);
  EXPECT_EQ(missed.caught, 0u);
  EXPECT_TRUE(world.smiles.empty());
  // The miss is charged when the dead gift leaves the queue, not when it dies. That is why score
  // and chain are still untouched here and change to 49 and 0 only at the end.
  EXPECT_EQ(gameState.score, 50);
  EXPECT_EQ(gameState.catchChain, 2);

  world.rabbit.lane = 0;  // the held gift fades out, then the dead one goes as a miss
  // Both gifts go in the course of this loop, so the references held and missed must not be used
  // after it.
  for (int frame = 0; frame < 10 && !world.gifts.empty(); ++frame) world.Update(0.1f);
  EXPECT_TRUE(world.gifts.empty());
  EXPECT_EQ(gameState.score, 49);
  EXPECT_EQ(gameState.catchChain, 0);
}

TEST_F(WorldTest, RemovalStopsAtTheFirstLiveElementFromTheBack) {
  game::Gift& oldest = PlaceGift(0, 100);
  game::Gift& newer = PlaceGift(1, 100);
  // The newer gift is finished, caught and faded to 0, but the oldest one at the back is still
  // falling and keeps it in the queue.
  newer.caught = 1;
  newer.alpha = 0;
  world.Update(0.0f);
  EXPECT_EQ(world.gifts.size(), 2u);
  oldest.caught = 1;
  oldest.alpha = 0;
  world.Update(0.0f);
  EXPECT_TRUE(world.gifts.empty());

  for (int i = 0; i < 2; ++i) {
    auto smile = std::make_unique<game::Smile>();
    smile->Load(level.FindChild("Smile", "smile1"), &device);
    world.smiles.push_front(std::move(smile));
  }
  // 0.8 s is the whole flight, so this smile has arrived, yet it waits behind the older one. The
  // gift is counted when its smile is removed, so the count stays at 0 and then goes up by two in
  // one update.
  world.smiles.front()->flightTimer = 0.8f;  // the newer one arrives first
  world.Update(0.0f);
  EXPECT_EQ(world.smiles.size(), 2u);
  EXPECT_EQ(gameState.giftsCaught, 0);
  world.smiles.back()->flightTimer = 0.8f;
  world.Update(0.0f);
  EXPECT_TRUE(world.smiles.empty());
  EXPECT_EQ(gameState.giftsCaught, 2);
}

// --- Smiles ---------------------------------------------------------------------------------------

TEST_F(WorldTest, ASmileAcceleratesToTheCounterAndFades) {
  game::Smile smile;
  smile.Load(level.FindChild("Smile", "smile1"), &device);
  smile.SetStart(344, 364);
  struct Step {
    float dt;
    int32_t x, y;
    uint8_t alpha;
  };
  // p² = 0 → alpha 310, kept at 255; p = 0.5 → 55 + 191; the end → 55, which means gone.
  for (const Step s : {Step{0.0f, 344, 364, 255}, Step{0.4f, 364, 387, 246}, Step{0.4f, 424, 456, 0},
                       Step{0.4f, 424, 456, 0}}) {
    smile.Update(s.dt);
    EXPECT_EQ(smile.destX, s.x);
    EXPECT_EQ(smile.destY, s.y);
    EXPECT_EQ(smile.alpha, s.alpha);
  }
  // The timer is held at the duration, so the last step changes neither the position nor the
  // alpha.
  EXPECT_EQ(smile.flightTimer, smile.flightDuration);
}

TEST_F(WorldTest, ASmileCountsItsGift08SecondsAfterTheCatch) {
  world.rabbit.lane = 3;
  PlaceGift(3, 370);
  world.Update(0.0f);
  ASSERT_EQ(world.smiles.size(), 1u);
  // The catch came in an update of 0 s, so the flight starts at zero here and seven tenths still
  // leave it short of the end.
  for (int frame = 1; frame <= 7; ++frame) {
    world.Update(0.1f);
    EXPECT_EQ(gameState.giftsCaught, 0) << "after " << frame << " tenths";
  }
  world.Update(0.1f);
  EXPECT_EQ(gameState.giftsCaught, 1);
  EXPECT_TRUE(world.smiles.empty());
}

// --- Load, release, missing elements, drawing -----------------------------------------------------

TEST_F(WorldTest, ReleaseSavesTheRecordAndEmptiesBothQueues) {
  EXPECT_EQ(world.loadedName, "One");
  EXPECT_TRUE(world.background.Loaded());
  EXPECT_TRUE(world.rabbit.Loaded());
  EXPECT_EQ(world.rabbit.destX, 4 * 64);
  EXPECT_EQ(world.rabbit.destY, 384);
  EXPECT_EQ(world.rabbit.playing, 0) << "the rabbit stands still until it hops";
  world.rabbit.lane = 2;
  // This gift is in reach and gives a smile, and the other one is far above, so both queues hold
  // something when the world is released.
  PlaceGift(2, 350);
  PlaceGift(7, 10);
  world.Update(0.0f);
  ASSERT_EQ(world.smiles.size(), 1u);
  gameState.score = 7;
  world.SetFallInterval(0.6f);

  world.Release();
  EXPECT_EQ(world.loadedName, "");
  EXPECT_TRUE(world.gifts.empty());
  EXPECT_TRUE(world.smiles.empty()) << "smiles of the old device would be drawn after a reload";
  EXPECT_EQ(gameState.giftsCaught, 0) << "released smiles count no gift";
  EXPECT_FALSE(world.background.Loaded());
  EXPECT_FALSE(world.rabbit.Loaded());
  // Release leaves other values than the constructor does: a fade of 16 pixels starting at 384 -
  // 16 = 368, in place of 32 pixels from 352.
  EXPECT_EQ(world.fadeStart, 368);
  EXPECT_EQ(world.missLine, 384);
  EXPECT_EQ(world.fadeLength, 16);
  EXPECT_EQ(world.fallInterval, 1.0f);
  EXPECT_EQ(world.levelNode, nullptr);
  EXPECT_EQ(world.device, nullptr);
  ASSERT_NE(data.folder.Find("data/player.dat"), nullptr);
  // A score of 7 puts no newline byte into the record, so the file has the bare eleven bytes; a
  // score of 10 would make it twelve.
  EXPECT_EQ(data.folder.Find("data/player.dat")->size(), 11u);
  EXPECT_EQ(game::playerRecord.bestScore, 7);

  // With the file gone, a second save would give itself away by creating it again.
  data.folder.Remove("data/player.dat");
  world.Release();
  EXPECT_EQ(data.folder.Find("data/player.dat"), nullptr) << "a second release does nothing";

  // A released world can be loaded again.
  world.Load(&level, &device);
  EXPECT_EQ(world.loadedName, "One");
  EXPECT_TRUE(world.rabbit.Loaded());
}

TEST_F(WorldTest, SetFallIntervalKeepsOnlyValuesAbove04) {
  struct Case {
    float seconds, kept;
  };
  // Rejected values become 0.5, not the limit itself. 0.39999998f is the nearest float below 0.4f,
  // so the check is made right under the limit.
  for (const Case c : {Case{0.5f, 0.5f}, Case{0.39999998f, 0.5f}, Case{0.0f, 0.5f}, Case{-1.0f, 0.5f}, Case{1.3f, 1.3f}}) {
    world.SetFallInterval(c.seconds);
    EXPECT_EQ(world.fallInterval, c.kept) << c.seconds;
  }
}

TEST(WorldMissingElementsTest, AWorldWithoutItsElementsGoesOnAndNamesEachOnce) {
  test::MemoryData data;
  platform::Device device;
  props::PropertyNode level;
  // The level has a name but no children, so each search for an element in it comes back empty.
  level.name = "Level";
  // The constructor does not reset the chain, and the "+5" expected below needs the catch to be
  // the first of its chain.
  game::gameState.catchChain = 0;
  game::GameWorld world(7);

  platform::ReportCapture reports;
  world.Load(&level, &device);
  uint8_t lane = world.nextLane;
  for (int i = 0; i < 50; ++i) {
    // Each update is longer than the interval, so a gift falls due every time. The fixed seed
    // makes the same pictures be asked for in each run.
    world.Update(1.5f);
    EXPECT_TRUE(world.gifts.empty());
    EXPECT_NE(world.nextLane, lane) << "the lanes go on as if the gift had come";
    lane = world.nextLane;
  }
  // A catch without a smile element still scores.
  auto gift = std::make_unique<game::Gift>();
  gift->Load(world.rabbit.lane, 1.0f, nullptr, &device);
  // Row 5 and offset 40 give y = 5 × 64 + 40 = 360, inside the reach and above the miss line.
  gift->row = 5;
  gift->rowOffset = 40;
  // The timer has to agree with the offset, because the update works the offset out from it: 40 of
  // 64 pixels is 0.625 of a row that lasts 1.0 s.
  gift->rowTimer = 40.0f / 64.0f;
  world.gifts.push_front(std::move(gift));
  world.Update(0.0f);
  EXPECT_EQ(game::gameState.bonusText, "+5");
  EXPECT_TRUE(world.smiles.empty());
  world.Draw();
  world.Release();
  const std::string said = reports.Text();

  EXPECT_NE(said.find("GUIBPicture \"Background\""), std::string::npos) << said;
  EXPECT_NE(said.find("Rabbit \"\""), std::string::npos) << said;
  EXPECT_NE(said.find("Smile \"smile1\""), std::string::npos) << said;
  for (int k = 1; k <= 8; ++k) {
    const std::string name = "Gift \"gift" + std::to_string(k) + "\"";
    const size_t first = said.find(name);
    EXPECT_NE(first, std::string::npos) << name;
    // The second search starts one character after the first hit, so it finds only a repeated
    // report.
    EXPECT_EQ(said.find(name, first + 1), std::string::npos) << name << " named twice";
  }
}

TEST(WorldMissingElementsTest, NoLevelElementLoadsNothingAndRunsOn) {
  test::MemoryData data;
  platform::Device device;
  game::GameWorld world(8);
  platform::ReportCapture reports;
  world.Load(nullptr, &device);
  for (int i = 0; i < 5; ++i) world.Update(1.5f);
  world.Draw();
  EXPECT_TRUE(world.gifts.empty());
  EXPECT_FALSE(world.rabbit.Loaded());
  world.Release();
  EXPECT_NE(reports.Text().find("no Level element"), std::string::npos);
}

TEST_F(WorldTest, TheSceneDrawsBackgroundRabbitGiftsNewestFirstThenSmiles) {
  platform::UseBlendedQuads(device);

  // Three gifts on the same spot, the oldest (gift3) at the back: it must end up on top.
  PlaceGift(1, 100, "gift3");
  PlaceGift(1, 100, "gift2");
  PlaceGift(1, 100, "gift1");
  auto smile = std::make_unique<game::Smile>();
  smile->Load(level.FindChild("Smile", "smile1"), &device);
  smile->SetPosition(70, 110);
  world.smiles.push_front(std::move(smile));
  // No update runs in this test, so the drawing positions are set by hand.
  for (auto& gift : world.gifts) gift->SetPosition(64, 100);

  device.Clear(0);
  ASSERT_EQ(device.BeginScene(), platform::kOk);
  world.Draw();
  device.EndScene();
  // Six background parts, one rabbit, three gifts and one smile make eleven calls, so nothing is
  // drawn twice or left out.
  EXPECT_EQ(device.DrawCallsSinceClear(), 6u + 1u + 3u + 1u);
  const platform::Surface& frame = device.Frame();
  EXPECT_EQ(frame.Pixel(10, 10), 0xFF102030u) << "background";
  EXPECT_EQ(frame.Pixel(330, 10), 0xFF102030u) << "background, part 6";
  EXPECT_EQ(frame.Pixel(4 * 64 + 10, 400), 0xFF808080u) << "rabbit";
  // The queue is drawn from the front, newest first, and what is drawn last covers the rest. The
  // point lies inside the gifts stacked at (64, 100), away from the corner where the smile is
  // drawn.
  EXPECT_EQ(frame.Pixel(64 + 40, 150), GiftColour(3)) << "the oldest gift on top";
  EXPECT_EQ(frame.Pixel(75, 115), 0xFFFFFF00u) << "smiles over gifts";
}

}  // namespace
}  // namespace gametest
