// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the keyboard's additions draw: the start screen's focus, the help overlay (F1) and the
// screenshot's note.
#include <algorithm>
#include <string>

#include "app/GameApp.h"
#include "app/Overlays.h"
#include "app/PlayerSettings.h"
#include "app/PlayerTexts.h"
#include "game/GameState.h"
#include "platform/language/Language.h"

namespace app {
namespace {

constexpr uint32_t kFocusColor = 0xFFFFD24A;
// The frame stands 3 pixels outside the button on each side: a 100 by 30 button at (20, 40) gets a
// 106 by 36 frame at (17, 37).
constexpr int32_t kFocusMargin = 3, kFocusThickness = 2;

constexpr uint32_t kHelpPanelColor = 0xE0101828;
constexpr uint32_t kHelpFrameColor = 0xFF8FB4E6;
constexpr uint32_t kHelpTitleColor = 0xFFCDE1FF;
constexpr uint32_t kHelpKeysColor = 0xFFFFD24A;
constexpr uint32_t kHelpTextColor = 0xFFFFFFFF;
constexpr int32_t kHelpLineStep = 16, kHelpPadding = 12, kHelpColumnGap = 14;

constexpr uint32_t kNoteColor = 0xFFFFFFFF;
constexpr int32_t kNoteX = 8, kNoteY = 8;

// Lines whose keys the player can choose name the keys now in use, so the overlay follows the
// settings; the others show a fixed, translated text.
std::string HelpKeys(const texts::HelpLine& line) {
  return line.choosable ? input::KeyNames(KeysInUse(), line.chosen) : std::string(platform::Tr(line.keys));
}

}  // namespace

// Draws nothing while neither button has the focus.
void GameApp::DrawStartFocus() {
  gfx::GUIButton* focused = input.startFocus == input::StartFocus::Start  ? &startButton
                            : input.startFocus == input::StartFocus::More ? &moreButton
                                                                          : nullptr;
  if (!focused) return;
  FrameRect(*device, focused->destX - kFocusMargin, focused->destY - kFocusMargin,
            static_cast<int32_t>(focused->width) + 2 * kFocusMargin,
            static_cast<int32_t>(focused->height) + 2 * kFocusMargin, kFocusThickness, kFocusColor);
}

void GameApp::DrawHelp() {
  // A language whose lines are too long for the small font takes a smaller one.
  platform::TextFont* font = smallFont.get();
  int32_t keysWidth = 0, textWidth = 0;
  // Tries the fonts from large to small and keeps the first whose two columns fit. If none does,
  // the loop ends with the smallest font and its widths, and the panel is held to 624.
  for (platform::TextFont* candidate : {smallFont.get(), smallerFont.get(), smallestFont.get()}) {
    font = candidate;
    keysWidth = 0;
    // The closing line is counted with the right column although it is drawn from the left edge,
    // so it has room to spare.
    textWidth = TextWidth(*font, platform::Tr(texts::kHelpLeave));
    for (const texts::HelpLine& line : texts::kHelpLines) {
      keysWidth = std::max(keysWidth, TextWidth(*font, HelpKeys(line)));
      textWidth = std::max(textWidth, TextWidth(*font, platform::Tr(line.what)));
    }
    // 624 leaves 8 pixels on either side of the 640 wide frame. Keys of 150 and texts of 300 need
    // 24 + 150 + 14 + 300 = 488, which fits and puts the panel at x = 76.
    if (2 * kHelpPadding + keysWidth + kHelpColumnGap + textWidth <= 624) break;
  }
  const auto lines = static_cast<int32_t>(std::size(texts::kHelpLines));
  const int32_t width = std::min(624, 2 * kHelpPadding + keysWidth + kHelpColumnGap + textWidth);
  // The three extra steps are one and a half for the title, half a step of space after the list
  // and one for the closing line. Ten lines give 24 + 13 * 16 = 232. Change this together with the
  // steps of y below.
  const int32_t height = 2 * kHelpPadding + (lines + 3) * kHelpLineStep;
  const int32_t left = (640 - width) / 2, top = (480 - height) / 2;
  FillPanel(*device, left, top, width, height, kHelpPanelColor);
  FrameRect(*device, left, top, width, height, 1, kHelpFrameColor);
  int32_t y = top + kHelpPadding;
  PrintWithShadow(*font, left + kHelpPadding, y, kHelpTitleColor, platform::Tr(texts::kHelpTitle));
  y += kHelpLineStep * 3 / 2;
  for (const texts::HelpLine& line : texts::kHelpLines) {
    PrintWithShadow(*font, left + kHelpPadding, y, kHelpKeysColor, HelpKeys(line));
    PrintWithShadow(*font, left + kHelpPadding + keysWidth + kHelpColumnGap, y, kHelpTextColor, platform::Tr(line.what));
    y += kHelpLineStep;
  }
  y += kHelpLineStep / 2;
  PrintWithShadow(*font, left + kHelpPadding, y, kHelpTitleColor, platform::Tr(texts::kHelpLeave));
}

void GameApp::DrawNote() {
  if (note_.empty() || hideNote_) return;
  PrintWithShadow(*smallFont, kNoteX, kNoteY, kNoteColor, note_);
}

// Returns true whenever the overlay was up at the call, also on the call that closes it, so the
// caller can hold the game still for that frame too.
bool GameApp::TakeHelpInput() {
  if (!helpShown_) return false;
  if (keysPressed.any() || mouseButtonPressed) {
    helpShown_ = false;
    mouseButtonDown = 0;  // the click that closed it presses nothing
  }
  // Dropping the noted presses keeps the key or click that closed the overlay from reaching the
  // next input poll.
  keysPressed.reset();
  mouseButtonPressed = 0;
  return true;
}

}  // namespace app
