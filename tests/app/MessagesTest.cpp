// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game's window messages: focus and minimising pause play and the music, and the Options
// command runs the dialog modally from a frame, around a switch to a window and back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/AppFixture.h"
#include "game/GameState.h"
#include "game/PlayerRecord.h"
#include "platform/keyboard/Keyboard.h"

namespace apptest {
namespace {

using game::gameState;
using Strings = std::vector<std::string>;
namespace sc = platform::scancode;

// Drives a whole game through the fixture's backend and checks what window messages do to play
// (gameState.paused), to frames (game->active) and to the music's channel. FeedDialog must be
// called before the dialog is opened, because the frame that opens it does not return until the
// dialog closes; its idle hook types the keys and notes the game's state in the meantime. The
// state and the player record are globals, so tests that loop over cases put them back or build a
// new game for each pass.
const Strings kMusic{"name=\"music\""};

class MessagesTest : public AppTest {
 protected:
  // Feeds `keys` into each dialog's modal loop one at a time and notes what the game looked like
  // while the dialog was open.
  void FeedDialog(std::vector<uint8_t> keys) {
    keys_ = std::move(keys);
    dialog_ = 0;
    backend.SetIdleHook([this] {
      const platform::WindowId focus = backend.FocusWindow();
      if (focus == game->windowHandle) return;  // no dialog open
      // A focus window other than the last one noted counts as a new dialog. The snapshot is taken
      // before the first key goes in, so it shows the game as the opening left it, and next_
      // starts over so that each dialog gets the whole key list.
      if (focus != dialog_) {
        dialog_ = focus;
        next_ = 0;
        ++dialogsSeen;
        pausedInDialog = gameState.paused;
        readyInDialog = game->ready;
        windowedInDialog = game->windowed;
        fullscreenInDialog = backend.Window(game->windowHandle)->fullscreen;
      }
      // One key goes in for each idle call. Once the list is used up the hook does nothing more,
      // so the last key has to be one that closes the dialog, or the modal loop would go on
      // waiting.
      if (next_ < keys_.size()) {
        backend.KeyDown(keys_[next_]);
        backend.KeyUp(keys_[next_]);
        ++next_;
      }
    });
  }
  // Hovers the Options button, then clicks it: the dialog runs inside the next frame.
  void ClickOptions() {
    Hover(kOptionsBox);
    backend.PressButton();
    Frames(1);
    backend.ReleaseButton();
  }
  void StartFullScreen() {
    WriteDataFolder(dir.Path());
    game::PlayerRecord record;
    record.windowed = 0;
    // The record has to be on disk before Create, which starts the game from it; windowed = 0 asks
    // for full screen.
    test::WriteFile(RecordPath(), game::EncodePlayerRecord(record));
    ASSERT_EQ(Create(), platform::kOk);
    Frames(1);
    BeginPlay();
    // A failed ASSERT returns from this helper only, and the calling test runs on.
    ASSERT_FALSE(game->windowed);
  }

  int dialogsSeen = 0;
  // The snapshot fields start with the opposite of what the tests expect, so a hook that never met
  // a dialog cannot pass by chance.
  uint32_t pausedInDialog = 0;
  bool readyInDialog = true, windowedInDialog = false, fullscreenInDialog = true;

 private:
  std::vector<uint8_t> keys_;
  size_t next_ = 0;
  platform::WindowId dialog_ = 0;
};

TEST_F(MessagesTest, LosingTheFocusOnTheStartScreenPausesOnlyTheMusic) {
  Start();
  MarkAudio();
  backend.LoseFocus();
  // Cleared after the focus is lost, so that what is found below can come only from the three
  // frames that follow.
  game->calls.clear();
  Frames(3);
  EXPECT_EQ(gameState.paused, 0u);
  EXPECT_FALSE(game->active);
  EXPECT_EQ(Audio("PauseChannel"), kMusic);
  EXPECT_TRUE(game->calls.empty()) << "no frame runs while inactive";

  backend.GainFocus();
  Frames(1);
  EXPECT_TRUE(game->active);
  EXPECT_EQ(Audio("ResumeChannel"), kMusic);
  EXPECT_EQ(game->calls, (Strings{"AdvanceFrame", "DrawFrame"}));
}

TEST_F(MessagesTest, LosingTheFocusInPlayPausesTheGameUntilThePlayerResumes) {
  Start();
  BeginPlay();
  MarkAudio();
  backend.LoseFocus();
  Frames(1);
  EXPECT_EQ(gameState.paused, 1u);
  EXPECT_EQ(Audio("PauseChannel"), kMusic);

  backend.GainFocus();
  Frames(3);
  // Three frames have run since the focus came back, yet the list must hold one entry: the music
  // is resumed once, not on each frame.
  EXPECT_EQ(Audio("ResumeChannel"), kMusic);
  EXPECT_EQ(gameState.paused, 1u) << "only P or the Pause button resumes the game";

  // Deactivating an already paused game leaves it paused.
  backend.LoseFocus();
  backend.GainFocus();
  Frames(1);
  // A handler that toggled the pause instead of setting it would turn 1 into 0 on the second loss
  // of focus and fail here.
  EXPECT_EQ(gameState.paused, 1u);
}

TEST_F(MessagesTest, MinimisingPausesPlayAndRestoringResumesOnlyTheMusic) {
  struct Case {
    bool minimized;
    bool inPlay;
    uint32_t paused;
    const char* musicCall;
  };
  const Case cases[] = {
      {true, true, 1, "PauseChannel"},
      {true, false, 0, "PauseChannel"},
      {false, true, 0, "ResumeChannel"},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.minimized ? "minimised" : "restored")
                                      << (c.inPlay ? " in play" : " on the start screen"));
    // The state is set by hand and the message sent straight to the window, so each row tests the
    // handler alone, with no frame in between.
    gameState.onStartScreen = c.inPlay ? 0 : 1;
    gameState.paused = 0;
    MarkAudio();
    const auto kind = c.minimized ? platform::MessageKind::Minimized : platform::MessageKind::Restored;
    platform::SendWindowMessage(game->windowHandle, {.kind = kind});
    EXPECT_EQ(gameState.paused, c.paused);
    EXPECT_EQ(Audio(c.musicCall), kMusic);
  }

  // Through the backend: minimised, no frame runs; restored, the game stays paused.
  gameState.onStartScreen = 1;
  gameState.paused = 0;
  // The last row of the table left the game in play, so the start screen flag was put back to 1
  // for BeginPlay to start from.
  BeginPlay();
  backend.Minimize();
  Frames(1);
  EXPECT_FALSE(game->active);
  EXPECT_EQ(gameState.paused, 1u);
  backend.Restore();
  Frames(1);
  EXPECT_TRUE(game->active);
  EXPECT_EQ(gameState.paused, 1u);
}

TEST_F(MessagesTest, OptionsPauseTheGameAndClosingThemResumesIt) {
  for (const bool pausedBefore : {false, true}) {
    SCOPED_TRACE(pausedBefore ? "paused before" : "playing before");
    // The old game is ended before its data folder is deleted, and Start then builds both anew.
    // The dialog count goes back to 0 because it is checked for each pass.
    game.reset();
    std::filesystem::remove_all(dir / "data");
    dialogsSeen = 0;
    Start();
    BeginPlay();
    gameState.paused = pausedBefore ? 1 : 0;
    FeedDialog({sc::Escape});
    ClickOptions();
    EXPECT_EQ(dialogsSeen, 1);
    EXPECT_EQ(pausedInDialog, 1u);
    EXPECT_FALSE(readyInDialog) << "the framework is paused while the dialog is open";
    // This is 0 in both passes: closing the dialog does not bring back a pause that was there
    // before it opened.
    EXPECT_EQ(gameState.paused, 0u) << "the game runs again after the dialog";
    EXPECT_TRUE(game->ready);
    EXPECT_EQ(game->mouseButtonDown, 0u);
    EXPECT_EQ(backend.Windows(), std::vector<platform::WindowId>{game->windowHandle});
    const float intro = gameState.introTimer;
    Frames(1);
    EXPECT_GT(gameState.introTimer, intro);
  }
}

// The dialog takes the rest of the press that opened it.
TEST_F(MessagesTest, HoldingTheButtonOnOptionsOpensTheDialogOnce) {
  Start();
  BeginPlay();
  FeedDialog({sc::Escape});
  Hover(kOptionsBox);
  backend.PressButton();
  // The button stays down over all four frames, so code that acted on the button's state rather
  // than on the press would open the dialog again.
  Frames(4);
  EXPECT_EQ(dialogsSeen, 1);
  backend.ReleaseButton();
}

// Buttons a property file lets overlap: a press over both pauses, as Pause comes first, and
// the dialog stays shut.
TEST_F(MessagesTest, APressOnPauseAndOptionsAtOncePausesOnly) {
  Start();
  BeginPlay();
  FeedDialog({sc::Escape});
  // Moving Options onto the Pause button's corner makes one point hit both. The ASSERT on hovered
  // below proves the overlap, without which a closed dialog would show nothing.
  game->optionsButton.destX = kPauseBox.x;
  game->optionsButton.destY = kPauseBox.y;
  Hover(kPauseBox);
  ASSERT_EQ(game->optionsButton.hovered, 1);
  backend.PressButton();
  Frames(1);
  EXPECT_EQ(gameState.paused, 1u);
  EXPECT_EQ(dialogsSeen, 0);
  EXPECT_EQ(game->optionsButton.clicked, 1) << "both took the press";
  backend.ReleaseButton();
}

TEST_F(MessagesTest, TheOptionsCommandWaitsForARunningGame) {
  Start();
  BeginPlay();
  FeedDialog({sc::Escape});
  game->SetPaused(true);
  // The command is sent while the framework is paused and must be dropped there and then; the
  // count is read after the pause is lifted, so a dialog opened late would show too.
  EXPECT_EQ(platform::SendWindowMessage(game->windowHandle, platform::CommandMessage(platform::Command::Options)), 0);
  game->SetPaused(false);
  EXPECT_EQ(dialogsSeen, 0);
  EXPECT_EQ(gameState.paused, 0u);
}

TEST_F(MessagesTest, FromFullScreenTheDialogIsWindowedAndTheModeFollowsTheChoice) {
  struct Case {
    const char* how;
    std::vector<uint8_t> keys;
    bool windowedAfter;
  };
  // In the last row three tabs go from Apply past music and sound to the full screen box. Space
  // clears it, as it opens checked for a record with windowed = 0, and Enter applies.
  const Case cases[] = {
      {"cancelled", {sc::Escape}, false},
      {"applied with the box left checked", {sc::Enter}, false},
      {"applied with the box cleared", {sc::Tab, sc::Tab, sc::Tab, sc::Space, sc::Enter}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    game.reset();
    std::filesystem::remove_all(dir / "data");
    dialogsSeen = 0;
    StartFullScreen();
    FeedDialog(c.keys);
    ClickOptions();
    ASSERT_EQ(dialogsSeen, 1);
    EXPECT_TRUE(windowedInDialog);
    EXPECT_FALSE(fullscreenInDialog);
    EXPECT_EQ(game->windowed, c.windowedAfter);
    EXPECT_EQ(backend.Window(game->windowHandle)->fullscreen, !c.windowedAfter);
    // The switch to a window for the dialog's sake must not reach the record: after a cancel it
    // still holds 0.
    EXPECT_EQ(game::playerRecord.windowed, c.windowedAfter ? 1u : 0u);
    EXPECT_EQ(gameState.paused, 0u);

    Frames(2);  // the next frames keep the mode chosen
    EXPECT_EQ(game->windowed, c.windowedAfter);
    backend.KeyDown(sc::Escape);
    // Escape in play ends the game, so the frame returns false, and the record read next is the
    // one the game saved.
    EXPECT_FALSE(game->RunOneFrame());
    game::PlayerRecord saved;
    ASSERT_EQ(game::DecodePlayerRecord(test::ReadFile(RecordPath()), saved), 11u);
    EXPECT_EQ(saved.windowed, c.windowedAfter ? 1u : 0u) << "the next start uses the mode chosen";
  }
}

TEST_F(MessagesTest, AFailedSwitchToAWindowForTheDialogEndsTheGame) {
  StartFullScreen();
  FeedDialog({sc::Escape});
  // Set only after the game has reached full screen, so that the switch that fails is the one made
  // for the dialog.
  backend.FailFullscreen(true);
  Hover(kOptionsBox);
  backend.PressButton();
  EXPECT_FALSE(game->RunOneFrame());
  EXPECT_EQ(dialogsSeen, 0);
  ASSERT_EQ(backend.MessageBoxes().size(), 1u);
  EXPECT_EQ(backend.MessageBoxes()[0].text,
            "Could not switch the display between a window and full screen.\n\nVelmora will now close.");
  EXPECT_TRUE(game->Closed());
  EXPECT_TRUE(backend.Windows().empty());
}

}  // namespace
}  // namespace apptest
