// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/GameApp.h"
#include "app/PlayerSettings.h"
#include "game/GameState.h"
#include "input/Input.h"

namespace app {
namespace {

// A press counts on the buttons the pointer was over at the last hover step, a frame earlier,
// since the poll runs before the hover step. The buttons take it in the order they stand.
void PressStartScreenButtons(gfx::GUIButton& more, gfx::GUIButton& start, input::InputState& state) {
  more.Click();
  start.Click();
  if (start.clicked) state.startPressed = 1;
}

// Whether the press opens the Options dialog: a click on Pause pauses, as P does, and goes no
// further.
bool PressPlayButtons(gfx::GUIButton& pause, gfx::GUIButton& options, input::InputState& state) {
  pause.Click();
  options.Click();
  if (pause.clicked) {
    state.pausePressed = 1;
    return false;
  }
  return options.clicked != 0;
}

}  // namespace

platform::Failure GameApp::OpenInput(platform::WindowId window) {
  controllers = std::make_unique<platform::GameControllers>(window);
  auto opened = input::OpenInput(window);
  if (!opened) return opened.Why();
  keyboard = std::move(*opened);
  return {};
}

void GameApp::PollInput(input::InputState& state) {
  input::PollContext context;
  context.onStartScreen = game::gameState.onStartScreen != 0;
  context.rabbitLane = world.rabbit.lane;
  context.rabbitHopOffset = world.rabbit.hopOffset;
  context.mouseX = mouseX;
  context.mouseY = mouseY;
  polledMouseX = mouseX;
  polledMouseY = mouseY;
  // A press still waiting for its poll holds no button yet either: the buttons under the
  // pointer as last seen would take it.
  context.mouseButtonDown = mouseButtonPressed != 2 && mouseButtonDown != 0;
  context.buttonPressedSincePoll = mouseButtonPressed == 1;
  if (mouseButtonPressed > 0) --mouseButtonPressed;
  context.keysPressedSincePoll = keysPressed;
  context.enterCameAlone = enterCameAlone;
  keysPressed.reset();
  const auto openOptions = [this] {
    platform::SendWindowMessage(windowHandle, platform::CommandMessage(platform::Command::Options));
  };
  if (controllers) context.padsRead = controllers->Read(context.pads);
  context.keys = &KeysInUse();
  input::PollInput(state, keyboard.get(), context);
  if (state.mousePressed) {
    if (context.onStartScreen) {
      PressStartScreenButtons(moreButton, startButton, state);
    } else if (PressPlayButtons(pauseButton, optionsButton, state)) {
      mouseButtonDown = 0;  // the dialog takes the rest of this press
      openOptions();
    }
  }
  if (state.optionsPressed) openOptions();
  if (state.mutePressed) SetMuted(!Muted());
  if (state.helpPressed) helpShown_ = true;
  if (state.lastPadRemoved) PauseForLostPad();
  if (state.screenshotPressed) SaveScreenshot();
}

}  // namespace app
