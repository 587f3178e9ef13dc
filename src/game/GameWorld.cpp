// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/GameWorld.h"

#include <array>
#include <cstdio>
#include <cstdlib>

#include "audio/Audio.h"
#include "game/Field.h"
#include "game/GameState.h"
#include "game/PlayerRecord.h"
#include "platform/language/Language.h"
#include "platform/os/System.h"
#include "platform/report/Report.h"

namespace game {

namespace {

// What a chain of catches is worth saying, by its length after the catch: praise that grows,
// then a count of the catches beyond it.
const char* ChainPraise(uint8_t chain) {
  static constexpr std::array<const char*, 25> kPraise = {
      platform::TrMark("Good"),
      platform::TrMark("Very Good"),
      platform::TrMark("Excellent"),
      platform::TrMark("Impressive!"),
      platform::TrMark("Perfect!!"),
      platform::TrMark("Amazing!!!"),
      platform::TrMark("Super!!!!"),
      platform::TrMark("GREAT!!!!!"),
      platform::TrMark("FANTASTIC!!!!!!"),
      platform::TrMark("INCREDIBLY!!!!!!!"),
      platform::TrMark("UNIMAGINABLY!!!!!!!!"),
      platform::TrMark("!!!!!!!!!!!!!!!!!!!!!!!"),
      platform::TrMark("It's miracle!"),
      platform::TrMark("You are Superman!"),
      platform::TrMark("One..."),
      platform::TrMark("Two..."),
      platform::TrMark("Three..."),
      platform::TrMark("Four..."),
      platform::TrMark("Five..."),
      platform::TrMark("Six..."),
      platform::TrMark("Seven..."),
      platform::TrMark("Eight..."),
      platform::TrMark("Nine..."),
      platform::TrMark("Ten..."),
      platform::TrMark("It's IMPOSSIBLE..."),
  };
  if (chain < 4) return nullptr;
  return platform::Tr(kPraise[chain - 4 < 24 ? chain - 4 : 24]);
}

}  // namespace

GameWorld::GameWorld(std::optional<uint32_t> seed) : random_(seed ? *seed : platform::TickCount()) {
  nextLane = static_cast<uint8_t>(Random() % 10);
  ResetGameState();
  ResetPlayerRecord();
}

GameWorld::~GameWorld() { Release(); }

// The one source of chance here. With a fixed seed the results depend on the order of calls, so an
// added or removed draw shifts all later lanes, gift kinds and the codeword.
uint32_t GameWorld::Random() { return static_cast<uint32_t>(random_()); }

props::PropertyNode* GameWorld::Child(const std::string& tag, const std::string& name) {
  // Without a Level element at all, Load has already said so.
  if (!levelNode) return nullptr;
  props::PropertyNode* child = levelNode->FindChild(tag, name);
  if (!child) {
    const std::string missing = tag + " \"" + name + "\" under Level";
    platform::Report(platform::ReportKind::MissingElement, missing, platform::Printf(platform::Tr("%s has no element %s"), "data/properties.xml", missing.c_str()));
  }
  return child;
}

void GameWorld::Load(props::PropertyNode* node, platform::Device* dev) {
  loadedName = "One";
  device = dev;
  levelNode = node;
  if (!node) {
    platform::Report(platform::ReportKind::MissingElement, "Level", platform::Tr("no Level element: the world shows nothing"));
  } else {
    background.Load(Child("GUIBPicture", "Background"), device);
    rabbit.Load(Child("Rabbit", ""), device);
  }
  ReadPlayerRecord();
  ChooseCodeword(Random());
}

void GameWorld::Release() {
  // The destructor calls Release too. After an explicit Release this stops a second save.
  if (loadedName.empty()) return;
  loadedName.clear();
  SavePlayerRecord();
  background.Release();
  rabbit.Release();
  fadeStart = 368;
  missLine = 384;
  fadeLength = 16;
  nextLane = static_cast<uint8_t>(Random() % 10);
  spawnTimer = 0.0f;
  levelNode = nullptr;
  fallInterval = 1.0f;
  for (auto& gift : gifts) gift->Release();
  gifts.clear();
  // Smiles in flight hold textures of this device too; a world loaded again must not draw them.
  for (auto& smile : smiles) smile->Release();
  smiles.clear();
  device = nullptr;
}

void GameWorld::SetFallInterval(float seconds) {
  // The comparison is in double: 0.4f is about 0.400000006 and passes, while level 10's 1.4f −
  // 1.0f is about 0.39999998 and is refused, leaving the earlier interval in force.
  if (static_cast<double>(seconds) > 0.4) fallInterval = seconds;
}

void GameWorld::Update(float dt) {
  rabbit.Update(dt);
  if (gameState.levelIntro == 0) {
    spawnTimer += dt;
    // Gifts appear one `fallInterval` apart, which is also the time a new gift takes to fall one
    // row, so at a steady interval they follow each other about a row apart.
    if (spawnTimer > fallInterval) SpawnGift();
  }
  // Standing in lane 4 gives 4 × 64 + 0 + 32 = 288. The hop offset moves the centre along during a
  // jump, so the rabbit can catch in mid-hop.
  const auto rabbitCentre = static_cast<uint16_t>(rabbit.lane * kLaneWidth + rabbit.hopOffset + 32);
  for (auto& gift : gifts) UpdateGift(*gift, rabbitCentre, dt);
  RemoveDeadGifts();
  // Runs after the gifts, so a smile made by a catch in this frame gets its first position before
  // it is drawn.
  for (auto& smile : smiles) smile->Update(dt);
  RemoveArrivedSmiles();
}

void GameWorld::SpawnGift() {
  // Cleared even if the gift's element turns out to be missing, so the next try waits a full
  // interval.
  spawnTimer = 0.0f;
  const uint32_t k = Random() % 8 + 1;
  if (props::PropertyNode* node = Child("Gift", "gift" + std::to_string(k))) {
    auto gift = std::make_unique<Gift>();
    gift->Load(nextLane, fallInterval, node, device);
    gift->Start();
    gifts.push_front(std::move(gift));
  }
  // Any lane but this one, each equally likely.
  const auto r = static_cast<uint8_t>(Random() % 9);
  // Drawing from 9 values and stepping over the current lane avoids a repeat: from lane 4, r = 3
  // gives 3, r = 4 gives 5 and r = 8 gives 9.
  nextLane = r < nextLane ? r : static_cast<uint8_t>(r + 1);
}

void GameWorld::UpdateGift(Gift& gift, uint16_t rabbitCentre, float dt) {
  // Left falling, a dead gift waiting behind a live one would drop out of sight, stay catchable
  // and wrap round to the top again.
  if (gift.Dead()) return;
  if (gift.caught) {
    // A caught gift no longer falls; it fades where it was caught. A 0.02 s frame takes off 14, so
    // 255 lasts a little over a third of a second.
    gift.AddAlpha(static_cast<int32_t>(dt * -700.0f));
  } else if (gameState.levelIntro == 0) {
    gift.Fall(dt);
  } else {
    // The falling gifts stop when a level ends and speed up again over its intro.
    const float progress = gameState.introTimer / gameState.introDuration;
    // Halfway through the intro the gifts move at an eighth of their speed.
    gift.Fall(dt * (progress * progress * progress));
  }
  const uint16_t y = gift.Y();
  const int32_t x = gift.lane * kLaneWidth;
  const bool withinReach = kRabbitTop - int32_t{y} < 48 && std::abs(int32_t{rabbitCentre} - x) < 64;
  if (withinReach) {
    // The `caught` test keeps a gift that lingers in reach while fading from scoring again.
    if (!gift.caught) CatchGift(gift, y);
  } else if (y > fadeStart) {
    const int32_t left = int32_t{missLine} - int32_t{y};
    // With `missLine` 384 and `fadeLength` 32, y = 368 leaves 16 and gives alpha 127; y = 384
    // gives 0, which makes the gift dead.
    gift.SetAlpha(left < 0 ? 0 : static_cast<uint8_t>(left * 255 / fadeLength));
  }
  if (gift.Dead()) gift.Die();
}

void GameWorld::CatchGift(Gift& gift, uint16_t y) {
  gift.SetAlpha(255);
  gift.Catch();
  if (props::PropertyNode* node = Child("Smile", "smile1")) {
    auto smile = std::make_unique<Smile>();
    smile->Load(node, device);
    smile->SetStart(static_cast<uint16_t>(gift.lane * kLaneWidth + 24), static_cast<uint16_t>(y + 24));
    smiles.push_front(std::move(smile));
  }
  gameState.catchChain = static_cast<uint8_t>(gameState.catchChain + 1);
  const int32_t points = gameState.catchChain * 5;
  char text[64];
  if (const char* praise = ChainPraise(gameState.catchChain))
    // TRANSLATORS: the points a catch earns, then the praise for the chain of catches.
    std::snprintf(text, sizeof text, platform::Tr("+%i (%s)"), points, praise);
  else
    std::snprintf(text, sizeof text, "+%i", points);
  gameState.bonusText = text;
  gameState.score = static_cast<uint16_t>(gameState.score + points);
  gameState.bonusTimer = 0.0f;
  audio::PlayCatch(gameState.catchChain);
}

void GameWorld::RemoveDeadGifts() {
  // Stops at the first live gift from the back. A newer gift that dies before an older one waits
  // its turn in the deque.
  while (!gifts.empty() && gifts.back()->Dead()) {
    Gift& gift = *gifts.back();
    // Where a gift died tells a miss from a catch: one caught at y = 350 faded there and costs
    // nothing. A miss takes one point, stopping at 0 because the score is unsigned, and ends the
    // chain.
    if (gift.Y() >= missLine) {
      if (gameState.score != 0) gameState.score -= 1;
      gameState.catchChain = 0;
    }
    gift.Release();
    gifts.pop_back();
  }
}

void GameWorld::RemoveArrivedSmiles() {
  // Smile::Update sets alpha 0 at the end of the flight. All flights last equally long, so the
  // oldest, at the back, arrives first.
  while (!smiles.empty() && smiles.back()->alpha == 0) {
    smiles.back()->Release();
    smiles.pop_back();
    gameState.giftsCaught = static_cast<uint16_t>(gameState.giftsCaught + 1);
  }
}

void GameWorld::Draw() {
  if (background.Loaded()) background.Draw();
  if (rabbit.Loaded()) rabbit.Draw();
  // Newest first: older gifts, lower on the screen, cover newer ones.
  for (auto& gift : gifts) gift->Draw();
  for (auto& smile : smiles) smile->Draw();
}

}  // namespace game
