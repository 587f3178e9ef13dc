// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game's application object: owns every long-lived object and turns the framework's
// callbacks into start-up, frames, device handling and shutdown.
#pragma once

#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/NumberText.h"
#include "audio/Audio.h"
#include "game/GameWorld.h"
#include "gfx/GUIButton.h"
#include "gfx/GUIPicture.h"
#include "input/InputState.h"
#include "platform/controller/GameControllers.h"
#include "platform/framework/AppFramework.h"
#include "platform/framework/TextFont.h"
#include "platform/keyboard/Keyboard.h"
#include "platform/language/Language.h"
#include "props/PropertyTree.h"

namespace app {

inline constexpr const char* kPropertiesPath = "data/properties.xml";

// The display mode asked for on the command line. It holds for this run until the player
// changes the mode, and never becomes the record's wish by itself.
enum class DisplayWish { FromRecord, Windowed, FullScreen };

class GameApp : public platform::AppFramework {
 public:
  // `seed` seeds the world's random numbers instead of the tick count (the scripted runner's).
  explicit GameApp(std::optional<uint32_t> seed = std::nullopt);
  ~GameApp() override;

  platform::Status InitOnce() override;
  platform::Status BuildDeviceObjects() override;
  platform::Status RestoreDeviceState() override;
  platform::Status AdvanceFrame() override;
  platform::Status DrawFrame() override;
  platform::Status DropDeviceState() override;
  platform::Status DestroyDeviceObjects() override;
  platform::Status CleanupOnce() override;
  platform::MessageResult HandleMessage(const platform::Message& message) override;

  platform::Failure OpenInput(platform::WindowId window);
  void PollInput(input::InputState& state);
  platform::Status ShowOptions();

  DisplayWish displayWish = DisplayWish::FromRecord;
  uint32_t loadingNotice = 1;
  std::unique_ptr<platform::TextFont> smallFont;
  std::unique_ptr<platform::TextFont> largeFont;
  // The words under the day count, where a language's start screen leaves them to the game.
  std::unique_ptr<platform::TextFont> labelFont;
  // The help overlay's, where a language's lines are too long for the small font.
  std::unique_ptr<platform::TextFont> smallerFont;
  std::unique_ptr<platform::TextFont> smallestFont;
  std::unique_ptr<platform::Keyboard> keyboard;
  std::unique_ptr<platform::GameControllers> controllers;
  input::InputState input;
  uint32_t mouseButtonDown = 0;
  // Set when the left button goes down, even if it is up again before the input poll: the
  // number of polls until the press counts (1: the next; 2: the one after, see the handler).
  uint32_t mouseButtonPressed = 0;
  // Where the pointer was at the last input poll: the place the buttons' hover was last set for.
  int32_t polledMouseX = -1, polledMouseY = -1;
  // The keys that went down since the last input poll, even if they are up again.
  std::bitset<256> keysPressed;
  // Enter is held since a key-down of its own that came without Alt.
  bool enterCameAlone = false;
  float pauseKeyDelay = 0.0f;
  audio::Handle musicChannel = 0;
  props::PropertyTree properties;
  gfx::GUIBPicture startScreenPicture;
  game::GameWorld world;
  gfx::GUIButton moreButton;
  gfx::GUIButton startButton;
  gfx::GUIButton pauseButton;
  gfx::GUIButton optionsButton;

 private:
  void DrawLoadingNotice();
  void DrawCredits();
  void DrawStartFocus();
  void DrawHelp();
  void DrawNote();
  // The help overlay: shown by F1 until any key or click, which does nothing else; the game
  // stands still meanwhile.
  bool TakeHelpInput();
  void RunOptionsCommand();
  void PauseForLostPad();
  void SaveScreenshot();
  bool WantsFullScreen() const;

  bool followingDisplayWish_ = false;
  bool helpShown_ = false;
  // A short note at the frame's top left (the screenshot's), and how long it has shown.
  std::string note_;
  float noteTime_ = 0.0f;
  bool hideNote_ = false;  // while drawing the frame a screenshot takes  // the switch under way is the run's wish, not the player's
  NumberText<1> daysText_{"%.2d"};
  NumberText<1> levelText_{"%.2d"};
  NumberText<2> giftsText_{"%.3d/%.3d"};
  NumberText<1> scoreText_{"%.6d"};
  NumberText<2> introText_{platform::TrNMark("Level %i: catch %i gift", "Level %i: catch %i gifts")};
};

// The entry point's work: construct the game, create window and device, run the loop.
int RunGame(DisplayWish displayWish = DisplayWish::FromRecord);

}  // namespace app
