// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Mute and the chosen keys in the whole game: read from the settings file at start, mute kept
// there, the player record left as it is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppFixture.h"
#include "app/Overlays.h"
#include "app/PlayerSettings.h"
#include "game/GameState.h"
#include "game/PlayerRecord.h"
#include "platform/keyboard/Keyboard.h"
#include "platform/report/Report.h"
#include "platform/settings/Settings.h"

namespace apptest {
namespace {

using game::gameState;
namespace sc = platform::scancode;

// Starts the whole game on a settings file in the test's own folder, taps keys and compares four
// results of a mute: app::Muted(), the volume calls, the file's text and one pixel of the mark on
// screen. The constructor sets the path, and WriteSettings has to come before Start, because the
// file is read there. MarkAudio sets the point from which Volumes counts, so a test calls it
// before the taps it wants to measure.
class PlayerSettingsTest : public AppTest {
 protected:
  PlayerSettingsTest() { platform::settings::UsePath(SettingsPath()); }
  std::string SettingsPath() const { return (dir.Path() / "config/velmora/settings").string(); }
  void WriteSettings(const std::string& text) { test::WriteFile(SettingsPath(), text); }
  std::string Settings() const { return test::ReadFile(SettingsPath()); }
  // One frame runs with the key down and one after its release, so that the game meets both and
  // the next tap is a new press.
  void Tap(uint8_t key) {
    backend.KeyDown(key);
    Frames(1);
    backend.KeyUp(key);
    Frames(1);
  }
  // The global volumes set since MarkAudio, as "music,sample".
  std::vector<std::string> Volumes() const {
    std::vector<std::string> found;
    const auto& calls = audioCalls.Calls();
    // Calls made before the mark are skipped, and the third argument, the stream volume, is left
    // out.
    for (size_t i = audioSeen; i < calls.size(); ++i)
      if (calls[i].call == "SetGlobalVolumes") found.push_back(calls[i].args[0].second + "," + calls[i].args[1].second);
    return found;
  }
  // A pixel in the loudspeaker's body.
  uint32_t MarkPixel() const { return game->device->Frame().Pixel(app::kMuteMarkX + 2, app::kMuteMarkY + 8); }
};

TEST_F(PlayerSettingsTest, MSilencesBothAndKeepsTheChoiceBesideTheOtherSettings) {
  WriteSettings("# my settings\nwindow = 1280x960\nkeys.left = A\n");
  Start();
  const uint32_t unmuted = MarkPixel();
  for (bool inPlay : {false, true}) {
    SCOPED_TRACE(inPlay);
    if (inPlay) BeginPlay();
    MarkAudio();
    Tap(sc::M);
    EXPECT_TRUE(app::Muted());
    EXPECT_EQ(Volumes(), (std::vector<std::string>{"0,0"}));
    // The first mute adds its line at the end and keeps the rest as it was, the comment included.
    // Later taps change that same line, so the file does not grow in the second pass.
    EXPECT_EQ(Settings(), "# my settings\nwindow = 1280x960\nkeys.left = A\nmute = yes\n");
    EXPECT_EQ(MarkPixel(), 0xFFFFFFFFu) << "the mark shows while muted";
    Tap(sc::M);
    EXPECT_FALSE(app::Muted());
    // The list holds both taps since the mark. Lifting the mute brings back the record's steps 2
    // and 3, times 25.
    EXPECT_EQ(Volumes(), (std::vector<std::string>{"0,0", "50,75"}));
    EXPECT_EQ(Settings(), "# my settings\nwindow = 1280x960\nkeys.left = A\nmute = no\n");
    // The unmuted pixel was read on the start screen, so it is compared only there; in play
    // another picture may lie behind the mark.
    if (!inPlay) {
      EXPECT_EQ(MarkPixel(), unmuted);
    }
  }
  EXPECT_EQ(game::playerRecord.musicVolume, 2) << "mute leaves the volumes alone";
  EXPECT_EQ(game::playerRecord.soundVolume, 3);
}

TEST_F(PlayerSettingsTest, AMutedStartStaysMutedUntilM) {
  WriteSettings("mute = yes\n");
  Start();
  EXPECT_TRUE(app::Muted());
  // The volume call found after a muted start is already silent, so no sound at the record's
  // volumes comes first.
  EXPECT_EQ(Volumes(), (std::vector<std::string>{"0,0"}));
  Frames(1);
  EXPECT_EQ(MarkPixel(), 0xFFFFFFFFu);
  MarkAudio();
  Tap(sc::M);
  EXPECT_EQ(Volumes(), (std::vector<std::string>{"50,75"}));
}

TEST_F(PlayerSettingsTest, WhatCannotBeReadIsSaidOnceAndTheDefaultsHold) {
  WriteSettings("mute = loud\nkeys.mute = Mutte\n");
  // The capture has to exist before Start, as the bad lines are reported while the game starts.
  platform::ReportCapture reports;
  Start();
  const std::string path = SettingsPath();
  const std::string said = reports.Text();
  for (const std::string& line : {path + ":1: mute takes yes or no, not \"loud\"; the sound stays on\n",
                                  path + ":2: keys.mute has \"Mutte\", which names no key, so it stays M\n"}) {
    EXPECT_NE(said.find(line), std::string::npos) << said;
    // The first and the last place the line is found are the same, so it occurs exactly once.
    EXPECT_EQ(said.find(line), said.rfind(line)) << "once: " << said;
  }
  EXPECT_FALSE(app::Muted());
  Tap(sc::M);
  EXPECT_TRUE(app::Muted());
  EXPECT_EQ(Settings(), "mute = yes\nkeys.mute = Mutte\n") << "the player's own line is left for them to mend";
}

TEST_F(PlayerSettingsTest, ChosenKeysSteerAndTheKeyForOptionsOpensItOnEitherScreen) {
  WriteSettings("keys.right = D\nkeys.options = F2\n");
  Start();
  int opened = 0;
  backend.SetIdleHook([&] {
    // Each idle call with the focus off the game counts as an opening, which is right only because
    // the Escape pressed here closes the dialog at once.
    if (backend.FocusWindow() == game->windowHandle) return;
    ++opened;
    backend.KeyDown(sc::Escape);
  });
  Tap(0x3C);  // F2
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(gameState.onStartScreen, 1u);
  Tap(sc::O);
  EXPECT_EQ(opened, 1) << "O is not among the chosen keys";

  backend.MoveMouse(4 * 64 + 32, 240);  // over the rabbit's lane: it stands
  BeginPlay();
  Frames(30);
  // Read after 30 frames, so that the rabbit has settled; the same wait after Right gives it time
  // to move if that key still steered.
  const uint8_t lane = game->world.rabbit.lane;
  Tap(sc::Right);
  Frames(30);
  EXPECT_EQ(game->world.rabbit.lane, lane) << "Right is no longer a steering key";
  backend.KeyDown(sc::D);
  Frames(30);
  backend.KeyUp(sc::D);
  EXPECT_GT(game->world.rabbit.lane, lane);
  Tap(0x3C);
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(gameState.paused, 0u) << "play goes on after the box";
}

}  // namespace
}  // namespace apptest
