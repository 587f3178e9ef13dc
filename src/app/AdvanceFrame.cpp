#include "app/GameApp.h"
#include "audio/Audio.h"
#include "config/BuildConfig.h"
#include "game/GameState.h"
#include "game/PlayerRecord.h"
#include "platform/os/System.h"


namespace app {
namespace {

void UpdateButton(gfx::GUIButton& button, int32_t mouseX, int32_t mouseY, float dt) {
  button.UpdateHover(static_cast<uint16_t>(mouseX), static_cast<uint16_t>(mouseY));
  button.UpdateFade(dt);
}

}  // namespace

bool GameApp::WantsFullScreen() const {
  switch (displayWish) {
    case DisplayWish::Windowed:
      return false;
    case DisplayWish::FullScreen:
      return true;
    case DisplayWish::FromRecord:
      break;
  }
  return game::playerRecord.windowed == 0;
}

platform::Status GameApp::AdvanceFrame() {
  game::GameState& state = game::gameState;

  // A failed display switch or the Options dialog may close the program inside this frame;
  // what is left of the frame would then run on released objects.
  if (WantsFullScreen() && windowed) {
    followingDisplayWish_ = displayWish != DisplayWish::FromRecord;
    platform::SendWindowMessage(windowHandle, platform::Message::Command, platform::command::ToggleFullscreen, 0);
    followingDisplayWish_ = false;
  }
  if (Closed()) return platform::kOk;

  PollInput(input);
  if (Closed()) return platform::kOk;

  if (state.onStartScreen == 1) {
    if (input.startPressed) state.onStartScreen = 0;
    UpdateButton(moreButton, mouseX, mouseY, elapsedTime);
    if (moreButton.clicked) {
      mouseButtonDown = 0;
      platform::OpenUrl(config::kMoreUrl);
      platform::ExitProcess(0);
    }
    UpdateButton(startButton, mouseX, mouseY, elapsedTime);
    return platform::kOk;
  }

  if (state.paused == 0) {
    if (game::LevelTargetReached(state) && state.levelIntro == 0) {
      state.level = static_cast<uint8_t>(state.level + 1);
      state.levelIntro = 1;
      world.SetFallInterval(game::LevelFallInterval(state.level));
      state.giftTarget = game::LevelTarget(state.level, state.giftTarget);
      state.introTimer = 0.0f;
      if (state.level == 10) state.introDuration *= 2.0f;
    }
    if (state.levelIntro == 1) {
      state.introTimer += elapsedTime;
      if (state.introTimer > state.introDuration) {
        state.introTimer = 0.0f;
        state.levelIntro = 0;
      }
    }
    if (input.moveLeft && !input.moveRight) world.JumpLeft();
    if (input.moveRight && !input.moveLeft) world.JumpRight();
    world.Update(elapsedTime);
  }

  if (!state.bonusText.empty()) {
    state.bonusTimer += elapsedTime;
    if (state.bonusTimer > state.bonusDuration) {
      state.bonusTimer = 0.0f;
      state.bonusText.clear();
    }
  }

  UpdateButton(pauseButton, mouseX, mouseY, elapsedTime);

  if (input.pausePressed) {
    pauseKeyDelay -= elapsedTime;
    if (pauseKeyDelay <= 0.0f) {
      pauseKeyDelay = 0.5f;
      state.paused = state.paused == 0 ? 1 : 0;
      audio::PlayPauseToggle(musicChannel, state.paused == 1);
    }
  } else {
    pauseKeyDelay = 0.0f;
  }

  UpdateButton(optionsButton, mouseX, mouseY, elapsedTime);
  return platform::kOk;
}

}  // namespace app
