// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/GameApp.h"
#include "app/OptionsDialog.h"
#include "audio/Audio.h"
#include "game/GameState.h"
#include "game/PlayerRecord.h"
#include "platform/language/Language.h"

namespace app {
namespace {

bool InPlay() { return game::gameState.onStartScreen == 0; }

void PauseIfPlaying() {
  if (InPlay() && game::gameState.paused == 0) game::gameState.paused = 1;
}

}  // namespace

platform::MessageResult GameApp::HandleMessage(const platform::Message& message) {
  using platform::MessageKind;
  switch (message.kind) {
    case MessageKind::ForegroundLost:
      PauseIfPlaying();
      active = false;
      enterCameAlone = false;  // its key-up goes to whoever has the focus now
      audio::PauseMusic(musicChannel);
      break;
    case MessageKind::ForegroundGained:
      active = true;
      audio::ResumeMusic(musicChannel);
      break;
    case MessageKind::Minimized:
      PauseIfPlaying();
      audio::PauseMusic(musicChannel);
      break;
    case MessageKind::Restored:
      audio::ResumeMusic(musicChannel);
      break;
    case MessageKind::Paint:
      if (loadingNotice == 1) DrawLoadingNotice();
      break;
    case MessageKind::LeftButtonDown:
      mouseButtonDown = 1;
      // A press where the buttons have not seen the pointer yet (it moved while the game was in
      // the background or a dialog was open, or in the same moment as the press) is taken one
      // poll later, once they have: else a button the pointer has left would take it.
      mouseButtonPressed = message.x == polledMouseX && message.y == polledMouseY ? 1 : 2;
      break;
    case MessageKind::LeftButtonUp:
      mouseButtonDown = 0;
      break;
    case MessageKind::KeyDown:
      if (!message.repeat) keysPressed.set(message.scanCode);
      if (message.scanCode == platform::scancode::Enter) enterCameAlone = true;
      break;
    case MessageKind::AltKeyDown:
    case MessageKind::KeyUp:
      if (message.scanCode == platform::scancode::Enter) enterCameAlone = false;
      break;
    case MessageKind::Command:
      if (message.command == platform::Command::Options) {
        RunOptionsCommand();
        return 0;
      }
      if (message.command == platform::Command::ToggleFullscreen) {
        platform::MessageResult result = AppFramework::HandleMessage(message);
        // The mode the player chose last is the mode of the next start.
        if (!followingDisplayWish_) {
          game::playerRecord.windowed = windowed ? 1 : 0;
          displayWish = DisplayWish::FromRecord;
        }
        return result;
      }
      break;
    default:
      break;
  }
  return AppFramework::HandleMessage(message);
}

// Losing the last controller leaves its player without a way to play, as a focus loss does.
void GameApp::PauseForLostPad() { PauseIfPlaying(); }

void GameApp::RunOptionsCommand() {
  if (!active || !ready) return;
  if (InPlay()) game::gameState.paused = 1;
  SetPaused(true);
  if (ShowOptions() < 0) return;
  SetPaused(false);
  if (InPlay()) game::gameState.paused = 0;
}

platform::Status GameApp::ShowOptions() {
  const bool wasWindowed = windowed;
  if (!wasWindowed && ToggleFullscreen() < 0) {
    ShowFatalError(platform::kDisplaySwitchFailedText);
    return platform::kFail;
  }
  // The box shows the mode the game was in. Left as it was, a wish from the command line stays
  // for this run and the record keeps its own.
  const uint32_t savedWish = game::playerRecord.windowed;
  game::playerRecord.windowed = wasWindowed ? 1 : 0;
  RunOptionsDialog({windowHandle, device ? &device->Frame() : nullptr});
  const bool backToFullScreen = game::playerRecord.windowed == 0;
  if (displayWish != DisplayWish::FromRecord) {
    if (backToFullScreen == wasWindowed)
      displayWish = DisplayWish::FromRecord;
    else
      game::playerRecord.windowed = savedWish;
  }
  if (!backToFullScreen) return platform::kOk;
  if (ToggleFullscreen() < 0) {
    ShowFatalError(platform::kDisplaySwitchFailedText);
    return platform::kFail;
  }
  return platform::kOk;
}

void GameApp::DrawLoadingNotice() {
  // Drawn before the game's own device exists, with the desktop's default UI font: black text
  // centred on one line over the window's white background.
  platform::Device scratch;
  scratch.Clear(0xFFFFFFFF);
  platform::TextFont font("Sans", 9);
  if (font.BuildDeviceObjects(&scratch) >= 0) {
    platform::UseBlendedQuads(scratch);
    const std::string text = platform::Tr("Entering to Velmora... Please wait");
    platform::TextSize size;
    font.MeasureText(text, &size);
    scratch.BeginScene();
    font.PrintText(static_cast<float>((static_cast<int32_t>(creationWidth) - size.width) / 2),
                   static_cast<float>((static_cast<int32_t>(creationHeight) - size.height) / 2), 0xFF000000, text);
    scratch.EndScene();
    font.DestroyDeviceObjects();
  }
  platform::CurrentBackend().Present(windowHandle, scratch.Frame());
}

}  // namespace app
