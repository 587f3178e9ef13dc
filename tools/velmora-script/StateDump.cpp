// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "StateDump.h"

#include "Json.h"
#include "game/GameState.h"
#include "game/PlayerRecord.h"
#include "platform/sound/CallRecord.h"

namespace script {
namespace {

// Builds the JSON text that the runner's "state" command writes. DumpState opens the outer object
// and passes one JsonWriter through the helpers, each of which adds one named section and closes
// what it opened, so the next helper starts at the outer level again. Part of the data comes from
// the game object and the audio record passed in, the rest from the globals game::gameState and
// game::playerRecord. The dump only reads, so it can be taken repeatedly during a run.
void DumpFramework(JsonWriter& json, const ScriptedGame& game) {
  json.Key("framework").BeginObject();
  json.Field("windowed", game.windowed);
  json.Field("active", game.active);
  json.Field("ready", game.ready);
  json.Field("elapsedTime", game.elapsedTime);
  json.Field("mouseX", game.mouseX);
  json.Field("mouseY", game.mouseY);
  json.EndObject();
}

void DumpGameState(JsonWriter& json) {
  const game::GameState& s = game::gameState;
  json.Key("state").BeginObject();
  json.Field("onStartScreen", s.onStartScreen);
  json.Field("level", s.level);
  json.Field("giftsCaught", s.giftsCaught);
  json.Field("score", s.score);
  json.Field("giftTarget", s.giftTarget);
  json.Field("levelIntro", s.levelIntro);
  json.Field("introTimer", s.introTimer);
  json.Field("introDuration", s.introDuration);
  json.Field("bonusText", s.bonusText);
  json.Field("bonusTimer", s.bonusTimer);
  json.Field("bonusDuration", s.bonusDuration);
  json.Field("paused", s.paused);
  json.Field("codeword", s.codeword);
  json.Field("catchChain", s.catchChain);
  json.EndObject();
}

void DumpRecord(JsonWriter& json) {
  const game::PlayerRecord& r = game::playerRecord;
  json.Key("record").BeginObject();
  json.Field("maxLevel", r.maxLevel);
  json.Field("maxGifts", r.maxGifts);
  json.Field("bestScore", r.bestScore);
  json.Field("musicVolume", r.musicVolume);
  json.Field("soundVolume", r.soundVolume);
  // The saved choice, which can differ from "windowed" under "framework": --fullscreen and
  // --windowed change how the game starts but not what is saved.
  json.Field("windowed", r.windowed);
  json.EndObject();
}

void DumpWorld(JsonWriter& json, const game::GameWorld& world) {
  json.Key("world").BeginObject();
  json.Field("fallInterval", world.fallInterval);
  json.Field("nextLane", world.nextLane);
  const game::Rabbit& rabbit = world.rabbit;
  json.Key("rabbit").BeginObject();
  json.Field("lane", rabbit.lane);
  json.Field("hopOffset", rabbit.hopOffset);
  json.Field("standing", rabbit.standing);
  json.Field("destX", rabbit.destX);
  json.Field("destY", rabbit.destY);
  json.EndObject();
  json.Key("gifts").BeginArray();
  // Back to front: with three gifts in world.gifts, the first array entry is the third gift. A
  // test that picks gifts by index depends on this order.
  for (auto gift = world.gifts.rbegin(); gift != world.gifts.rend(); ++gift) {
    json.BeginObject();
    json.Field("lane", (*gift)->lane);
    json.Field("row", (*gift)->row);
    json.Field("y", (*gift)->Y());
    json.Field("caught", (*gift)->caught);
    json.Field("alpha", (*gift)->alpha);
    json.EndObject();
  }
  json.EndArray();
  // Smiles appear as a count, not an array like the gifts.
  json.Field("smiles", world.smiles.size());
  json.EndObject();
}

const char* SteeringName(input::SteeringDevice steering) {
  switch (steering) {
    case input::SteeringDevice::Keys: return "keys";
    case input::SteeringDevice::Pad: return "pad";
    // Also takes in a device added to the enum without a case here, which would then be reported
    // as "mouse".
    default: return "mouse";
  }
}

// Which device steers, and how many pads the game saw at its last poll.
void DumpInput(JsonWriter& json, const ScriptedGame& game) {
  json.Key("input").BeginObject();
  json.Field("steering", SteeringName(game.input.steering));
  json.Field("pads", game.input.seen.pads.connected);
  json.EndObject();
}

// Lists the calls recorded so far without clearing them, so a later dump repeats those of an
// earlier one.
void DumpAudio(JsonWriter& json, const platform::sound::CallRecord& audio) {
  json.Key("audio").BeginArray();
  for (const auto& call : audio.Calls()) {
    json.BeginObject();
    json.Field("call", call.call);
    // Arguments sit beside "call" in the same object, so none may itself be named "call".
    for (const auto& [name, value] : call.args) json.Key(name).Raw(value);
    json.EndObject();
  }
  json.EndArray();
}

}  // namespace

std::string DumpState(const ScriptedGame& game, long frames, const platform::sound::CallRecord& audio) {
  JsonWriter json;
  json.BeginObject();
  // The runner's own count: after a first "frames 3" that runs through, this is 3. Turns of an
  // open dialog's loop count too.
  json.Field("frame", frames);
  DumpFramework(json, game);
  DumpGameState(json);
  DumpRecord(json);
  DumpWorld(json, game.world);
  DumpInput(json, game);
  DumpAudio(json, audio);
  json.Key("callbacks").BeginArray();
  // ScriptedGame notes a name before running the callback, so one that failed or is still running
  // is listed as well.
  game.callbacks.ForEach([&json](const char* name) { json.String(name); });
  json.EndArray();
  json.EndObject();
  // Carries no final newline; the runner adds it when writing the file.
  return json.Text();
}

}  // namespace script
