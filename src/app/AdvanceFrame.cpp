// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>

#include "app/GameApp.h"
#include "audio/Audio.h"
#include "config/BuildConfig.h"
#include "game/GameState.h"
#include "game/PlayRules.h"
#include "game/PlayerRecord.h"
#include "platform/os/System.h"
#include "platform/report/Report.h"
#include "platform/language/Language.h"

namespace app {
namespace {

constexpr const char* kMorePage = "data/about.html";
constexpr float kNoteSeconds = 2.0f;

// The web address chosen for the build, or else the page that ships in data/, in the player's
// language where data/lang/LL/ has it.
std::string MoreAddress() {
  if (*config::kMoreUrl != '\0') return config::kMoreUrl;
  // No language in force, or no page of its own for it, falls through to kMorePage.
  if (const std::string language = platform::LanguageInForce(); !language.empty()) {
    if (std::string url = platform::FileUrl("data/lang/" + language + "/about.html"); !url.empty()) return url;
  }
  std::string url = platform::FileUrl(kMorePage);
  // Reporting does not stop the way out: the empty address goes back to the caller, which then
  // opens nothing.
  if (url.empty())
    platform::Report(platform::ReportKind::NoMorePage, kMorePage,
                     platform::Printf(platform::Tr("%s is missing: \"More\" has nothing to open"), kMorePage));
  return url;
}

void UpdateButton(gfx::GUIButton& button, int32_t mouseX, int32_t mouseY, float dt) {
  // The casts wrap a negative coordinate: -1 becomes 65535, so it is tested as a point far to the
  // right or below.
  if (button.UpdateHover(static_cast<uint16_t>(mouseX), static_cast<uint16_t>(mouseY))) audio::PlayButtonHover();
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
  // Reached only for FromRecord; a stored 0 means full screen.
  return game::playerRecord.windowed == 0;
}

platform::Status GameApp::AdvanceFrame() {
  game::GameState& state = game::gameState;

  // A failed display switch or the Options dialog may close the program inside this frame;
  // what is left of the frame would then run on released objects.
  if (WantsFullScreen() && windowed) {
    followingDisplayWish_ = displayWish != DisplayWish::FromRecord;
    platform::SendWindowMessage(windowHandle, platform::CommandMessage(platform::Command::ToggleFullscreen));
    followingDisplayWish_ = false;
  }
  if (Closed()) return platform::kOk;

  // && stops at an empty note, so time adds up only while one is set; at exactly 2.0 seconds it
  // still stands.
  if (!note_.empty() && (noteTime_ += elapsedTime) > kNoteSeconds) note_.clear();
  // When help takes the input, the frame ends before PollInput, so neither play nor the buttons
  // advance.
  if (TakeHelpInput()) return platform::kOk;
  PollInput(input);
  if (Closed()) return platform::kOk;

  if (state.onStartScreen == 1) {
    // The rest of this branch still runs, so play first advances in the next frame.
    if (input.startPressed) state.onStartScreen = 0;
    UpdateButton(moreButton, mouseX, mouseY, elapsedTime);
    if (moreButton.clicked || input.morePressed) {
      mouseButtonDown = 0;
      const std::string address = MoreAddress();
      if (!address.empty()) platform::OpenUrl(address);
      // Runs even when no address was found.
      platform::ExitProcess(0);
    }
    UpdateButton(startButton, mouseX, mouseY, elapsedTime);
    return platform::kOk;
  }

  // A pause stops only this call; the bonus text below keeps running out.
  if (state.paused == 0) game::AdvancePlay(state, world, {input.moveLeft != 0, input.moveRight != 0}, elapsedTime);
  game::AdvanceBonusText(state, elapsedTime);
  UpdateButton(pauseButton, mouseX, mouseY, elapsedTime);
  // state.paused is read after AdvancePauseKey has run, so the sound gets the state that call
  // leaves.
  if (game::AdvancePauseKey(state, input.pausePressed != 0, elapsedTime, pauseKeyDelay))
    audio::PlayPauseToggle(musicChannel, state.paused == 1);

  UpdateButton(optionsButton, mouseX, mouseY, elapsedTime);
  return platform::kOk;
}

}  // namespace app
