// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The Options dialog: its procedure over the player record, and one whole run through the
// headless backend driven by keys.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/OptionsDialog.h"
#include "app/PlayerSettings.h"
#include "audio/Audio.h"
#include "game/GameState.h"
#include "game/PlayerRecord.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/keyboard/Keyboard.h"
#include "platform/settings/Settings.h"
#include "platform/dialog/BoxFrame.h"
#include "platform/sound/AudioLibrary.h"
#include "support/TestSupport.h"
#include "platform/sound/CallRecord.h"

namespace {

namespace id = app::optionsid;
using platform::MessageKind;

// Tests the dialog at two levels: through Open, which needs no window and lets a test set controls
// and send commands directly, and through RunOptionsDialog, whose modal loop is fed keys from an
// idle hook. Opening reads the global player record and game state, so a test sets those first; Ok
// then writes the controls back to the record and sets the volumes, while Cancel only ends the
// dialog. The audio call record shows whether volumes were set and to what.
class OptionsDialogTest : public ::testing::Test {
 protected:
  // The globals are put back to their defaults before each test; the cancel test depends on this,
  // as it compares the whole record with a default one.
  OptionsDialogTest() {
    platform::InstallBackend(&backend);
    platform::sound::AttachListener(&audioCalls);
    game::ResetPlayerRecord();
    game::ResetGameState();
  }
  // The record and the game state outlive the fixture, so they are reset again for whatever test
  // runs next in the same process.
  ~OptionsDialogTest() override {
    game::ResetPlayerRecord();
    game::ResetGameState();
  }

  // The dialog's controls without a window, at the classic base units.
  platform::Dialog Open() {
    platform::Dialog dialog(app::OptionsDialogTemplate(), platform::DialogBaseUnits{6, 13}, app::OptionsDialogProc);
    dialog.Initialize();
    return dialog;
  }

  // The SetGlobalVolumes calls recorded so far, as "music,sample,stream".
  std::vector<std::string> VolumeCalls() const {
    std::vector<std::string> calls;
    for (const platform::sound::RecordedCall& call : audioCalls.Calls()) {
      if (call.call != "SetGlobalVolumes") continue;
      std::string text;
      // The comma goes in before every value but the first: for 0, 100 and -1 the text grows from
      // "0" to "0,100" to "0,100,-1".
      for (const auto& arg : call.args) text += (text.empty() ? "" : ",") + arg.second;
      calls.push_back(text);
    }
    return calls;
  }

  platform::HeadlessBackend backend;
  platform::sound::CallRecord audioCalls;
};

TEST_F(OptionsDialogTest, OpeningRaisesTheRecordToTheCurrentRunAndShowsIt) {
  // Each maximum becomes the larger of the record and the current run: level 5 beats 3, 200 gifts
  // stand against 30, and a score of 40000 beats 100.
  game::playerRecord.maxLevel = 3;
  game::playerRecord.maxGifts = 200;
  game::playerRecord.bestScore = 100;
  game::playerRecord.musicVolume = 0;
  game::playerRecord.soundVolume = 4;
  game::gameState.level = 5;
  game::gameState.giftsCaught = 30;
  game::gameState.score = 40000;  // above 32767: compared unsigned

  platform::Dialog dialog = Open();
  EXPECT_EQ(dialog.GetItemText(id::MaxLevel), "5");
  EXPECT_EQ(dialog.GetItemText(id::MaxGifts), "200");
  EXPECT_EQ(dialog.GetItemText(id::BestScore), "40000");
  EXPECT_EQ(game::playerRecord.maxLevel, 5);
  EXPECT_EQ(game::playerRecord.maxGifts, 200);
  // Taken as a signed 16-bit number, 40000 would be -25536 and would lose to the 100 in the
  // record.
  EXPECT_EQ(game::playerRecord.bestScore, 40000);
  // The trackbars count from 1 while the record counts from 0, so step 0 shows as position 1 and
  // step 4 as position 5.
  EXPECT_EQ(dialog.GetTrackbarPos(id::MusicVolume), 1);
  EXPECT_EQ(dialog.GetTrackbarPos(id::SoundVolume), 5);
  EXPECT_FALSE(dialog.IsChecked(id::Fullscreen));  // the record asks for a window
  EXPECT_EQ(dialog.FocusedId(), id::Apply);

  // The box is the inverse of the record's field: windowed = 0 opens it checked.
  game::playerRecord.windowed = 0;
  EXPECT_TRUE(Open().IsChecked(id::Fullscreen));
}

TEST_F(OptionsDialogTest, ApplyStoresPositionsLessOneAndSetsVolumesTimes25) {
  platform::Dialog dialog = Open();
  dialog.SetTrackbarPos(id::MusicVolume, 1);
  dialog.SetTrackbarPos(id::SoundVolume, 5);
  dialog.SetCheck(id::Fullscreen, true);
  EXPECT_EQ(dialog.SendCommand(platform::dialogcommand::Ok), 1);

  EXPECT_TRUE(dialog.Ended());
  EXPECT_EQ(dialog.Result(), platform::dialogcommand::Ok);
  EXPECT_EQ(game::playerRecord.musicVolume, 0);
  EXPECT_EQ(game::playerRecord.soundVolume, 4);
  EXPECT_EQ(game::playerRecord.windowed, 0u);
  // Position 1 is stored as 0 and gives volume 0; position 5 is stored as 4 and gives 4 * 25 =
  // 100. One call sets both and passes -1 for the streams.
  EXPECT_EQ(VolumeCalls(), (std::vector<std::string>{"0,100,-1"}));

  platform::Dialog again = Open();
  again.SetCheck(id::Fullscreen, false);
  again.SendCommand(platform::dialogcommand::Ok);
  EXPECT_EQ(game::playerRecord.windowed, 1u);
}

TEST_F(OptionsDialogTest, CancelKeepsEverythingButTheRaisedMaxima) {
  game::gameState.level = 2;
  game::gameState.giftsCaught = 7;
  game::gameState.score = 55;
  platform::Dialog dialog = Open();
  dialog.SetTrackbarPos(id::MusicVolume, 5);
  dialog.SetTrackbarPos(id::SoundVolume, 1);
  dialog.SetCheck(id::Fullscreen, true);
  EXPECT_EQ(dialog.SendCommand(platform::dialogcommand::Cancel), 1);

  EXPECT_EQ(dialog.Result(), platform::dialogcommand::Cancel);
  // A default record with the three maxima raised by opening. Comparing it whole shows that
  // neither trackbar nor the box reached the record.
  game::PlayerRecord expected;
  expected.maxLevel = 2;
  expected.maxGifts = 7;
  expected.bestScore = 55;
  EXPECT_TRUE(game::playerRecord == expected);
  EXPECT_TRUE(VolumeCalls().empty());
}

TEST_F(OptionsDialogTest, OtherMessagesAndCommandsChangeNothing) {
  platform::Dialog dialog = Open();
  // The result 1 says the command was handled, but only Ok and Cancel may end the dialog; the
  // paint message gets 0, as the procedure leaves it alone.
  EXPECT_EQ(dialog.SendCommand(id::Fullscreen), 1);  // the box's own click notification
  EXPECT_EQ(dialog.Send({.kind = MessageKind::Paint}), 0);
  EXPECT_FALSE(dialog.Ended());
  EXPECT_TRUE(VolumeCalls().empty());
}

TEST_F(OptionsDialogTest, KeyboardRunOverTheGameWindow) {
  platform::WindowId game = backend.CreateWindow("Velmora", 640, 480, 0);
  using namespace platform::scancode;
  // Focus starts on Apply; the tab order is Apply, music, sound, the box, then the edits.
  std::vector<uint8_t> keys = {Tab, End, Tab, Home, Tab, Space, Enter};
  // End takes music to position 5, stored as 4, and Home takes sound to position 1, stored as 0.
  // Space checks the full screen box, which turns windowed to 0, and Enter applies.
  size_t next = 0;
  platform::WindowId dialogWindow = 0;
  backend.SetIdleHook([&] {
    // The dialog's window is noted before the first key goes in, since it is gone once Enter has
    // closed the dialog.
    if (next == 0) dialogWindow = backend.FocusWindow();
    if (next < keys.size()) backend.KeyDown(keys[next++]);
  });
  EXPECT_EQ(app::RunOptionsDialog(game), platform::dialogcommand::Ok);

  EXPECT_NE(dialogWindow, game);
  EXPECT_EQ(game::playerRecord.musicVolume, 4);
  EXPECT_EQ(game::playerRecord.soundVolume, 0);
  EXPECT_EQ(game::playerRecord.windowed, 0u);
  EXPECT_EQ(VolumeCalls(), (std::vector<std::string>{"100,0,-1"}));
  // Only the game's window may be left: the run has to destroy the one it made.
  EXPECT_EQ(backend.Windows(), (std::vector<platform::WindowId>{game}));
}

TEST_F(OptionsDialogTest, InTheGamesLookEitherWayAndTheClassicOneWhenAsked) {
  platform::WindowId game = backend.CreateWindow("Velmora", 640, 480, 0);
  struct Case {
    platform::DialogWay way;
    bool classic;
  } cases[] = {{platform::DialogWay::OwnWindow, false}, {platform::DialogWay::OwnWindow, true},
               {platform::DialogWay::InFrame, false}, {platform::DialogWay::InFrame, true}};
  // Kept outside the loop because the InFrame passes place the box by the width measured in the
  // OwnWindow passes. Putting an InFrame case first would leave the width at 0.
  int32_t clientWidth = 0;
  for (const Case& c : cases) {
    backend.SetDialogWay(c.way);
    backend.SetClassicDialogLook(c.classic);
    uint32_t middle = 0;  // a pixel of the panel, half way down the box at its left
    backend.SetIdleHook([&] {
      // The last frame is dereferenced without a test, so this relies on the dialog having been
      // drawn before its loop first goes idle.
      const platform::Surface& shown = *backend.LastFrame(backend.FocusWindow());
      const bool ownWindow = backend.FocusWindow() != game;
      if (ownWindow) clientWidth = static_cast<int32_t>(shown.Width());  // the own window's cases come first
      const uint32_t x = ownWindow ? 3 : static_cast<uint32_t>(platform::PlaceBoxFrame(clientWidth, 0, 0, 640, 480).client.left + 3);
      middle = shown.Pixel(x, shown.Height() / 2);
      backend.KeyDown(platform::scancode::Escape);
    });
    EXPECT_EQ(app::RunOptionsDialog(game), platform::dialogcommand::Cancel);
    // Red sits in bits 16 to 23 and blue in bits 0 to 7. A pixel of 0xE0E8F0 would pass the checks
    // below: red 0xE0 is above 0xD0, and blue 0xF0 is above red.
    const uint32_t red = (middle >> 16) & 0xFF, blue = middle & 0xFF;
    if (c.classic) {
      EXPECT_EQ(middle, platform::dialogcolor::Face);
    } else {
      EXPECT_NE(middle, platform::dialogcolor::Face);
      EXPECT_GT(red, 0xD0u) << "snow white";
      EXPECT_GT(blue, red) << "with a touch of the winter sky's blue";
    }
  }
}

TEST_F(OptionsDialogTest, TheKeysInUseAndTheMuteSwitchWhichApplyKeepsAndCancelLeaves) {
  test::TempDir dir;
  const std::string settings = (dir.Path() / "settings").string();
  // Apply writes the mute to the settings file, so the path is moved into the temporary folder
  // before any dialog opens.
  platform::settings::UsePath(settings);
  // The mute belongs to neither the record nor the game state that the fixture resets, so it is
  // set here.
  audio::SetMuted(false);

  platform::Dialog dialog = Open();
  const char* expected[] = {"Left, Keypad 4", "Right, Keypad 6", "P, Space", "O", "M", "F12"};
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(dialog.GetItemText(id::FirstKeys + i), expected[i]) << i;
  EXPECT_FALSE(dialog.IsChecked(id::Mute));

  // Its place in the tab order is after every control of old.
  for (int i = 0; i < 7; ++i) dialog.HandleEvent({platform::EventKind::KeyDown, 0, 0, 0, platform::scancode::Tab});
  EXPECT_EQ(dialog.FocusedId(), id::Mute);

  dialog.SetCheck(id::Mute, true);
  dialog.SendCommand(platform::dialogcommand::Cancel);
  EXPECT_FALSE(app::Muted()) << "cancelled";

  platform::Dialog applied = Open();
  applied.SetCheck(id::Mute, true);
  applied.SendCommand(platform::dialogcommand::Ok);
  EXPECT_TRUE(app::Muted());
  EXPECT_EQ(test::ReadFile(settings), "mute = yes\n");
  EXPECT_TRUE(Open().IsChecked(id::Mute)) << "the box shows the mute as it is";

  platform::Dialog unmuted = Open();
  unmuted.SetCheck(id::Mute, false);
  unmuted.SendCommand(platform::dialogcommand::Ok);
  EXPECT_FALSE(app::Muted());
  // The old line is replaced: a second one added below it would fail this comparison.
  EXPECT_EQ(test::ReadFile(settings), "mute = no\n");
}

}  // namespace
