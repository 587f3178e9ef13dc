// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/GameApp.h"
#include "app/PlayerSettings.h"
#include "game/GameState.h"
#include "input/Input.h"

namespace app {

platform::Status GameApp::OpenInput(platform::WindowId window) {
  controllers = std::make_unique<platform::GameControllers>(window);
  return input::OpenInput(window, keyboardInput, keyboard);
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
  uint32_t notYetHeld = 0;
  context.mouseButtonDown = mouseButtonPressed == 2 ? &notYetHeld : &mouseButtonDown;
  context.buttonPressedSincePoll = mouseButtonPressed == 1;
  if (mouseButtonPressed > 0) --mouseButtonPressed;
  context.keysPressedSincePoll = keysPressed;
  context.enterCameAlone = enterCameAlone;
  keysPressed.reset();
  context.moreButton = &moreButton;
  context.startButton = &startButton;
  context.pauseButton = &pauseButton;
  context.optionsButton = &optionsButton;
  context.openOptions = [this] {
    platform::SendWindowMessage(windowHandle, platform::CommandMessage(platform::command::Options));
  };
  if (controllers) context.padsRead = controllers->Read(context.pads);
  context.keys = &KeysInUse();
  input::PollInput(state, keyboard.get(), context);
  if (state.mutePressed) SetMuted(!Muted());
  if (state.helpPressed) helpShown_ = true;
  if (state.lastPadRemoved) PauseForLostPad();
  if (state.screenshotPressed) SaveScreenshot();
}

}  // namespace app
