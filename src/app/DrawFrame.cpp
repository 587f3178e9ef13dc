// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/GameApp.h"
#include "app/Overlays.h"
#include "app/PlayerSettings.h"
#include "config/BuildConfig.h"
#include "game/Calendar.h"
#include "game/GameState.h"
#include "platform/language/Language.h"
#include "platform/os/System.h"

namespace app {
namespace {

using platform::Tr;

constexpr uint32_t kHudColor = 0xFFEBF5FF;
constexpr uint32_t kFadingHudRgb = 0x00EBF5FF;
constexpr uint32_t kLabelColor = 0xFFE6E6F0;
constexpr uint32_t kCreditsHeadingColor = 0xFFCDE1FF;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr int32_t kLineStep = 14;  // from one line of the small texts to the next
constexpr int32_t kFieldWidth = 640;
constexpr int32_t kBonusCentreX = 554;
constexpr uint32_t kDaysLabelColor = 0xFFFFD46E;

constexpr int32_t kCreditsX = 8, kCreditsY = 354, kCreditsNamesX = 120, kCreditsNamesY = 370;
constexpr const char* kCreditsLabelIndent = "     ";
constexpr const char* kCreditsIndent = "    ";
constexpr int32_t kCreditsGap = 6;       // at least, between a label's colon and its name
constexpr int32_t kCreditsPadding = 6;   // of the panel round the texts
constexpr uint32_t kCreditsPanelColor = 0xB8000000;  // 72 % black: 6.9:1 for the heading even over white

template <typename... Args>
std::string Format(const char* format, Args... args) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, format, args...);
  return buffer;
}

void Print(platform::TextFont& font, int32_t x, int32_t y, uint32_t color, const std::string& text) {
  PrintWithShadow(font, x, y, color, text);
}

// Returns the y just below the text.
int32_t PrintCentred(platform::TextFont& font, int32_t centreX, int32_t y, uint32_t color, const std::string& text) {
  platform::TextSize size;
  font.MeasureText(text, &size);
  Print(font, centreX - size.width / 2, y, color, text);
  return y + size.height;
}

// A translated line stays centred where its English one is, so a longer one grows to both sides.
void PrintAround(platform::TextFont& font, int32_t englishX, const char* english, int32_t y, uint32_t color) {
  const char* text = Tr(english);
  const int32_t centre = englishX + TextWidth(font, english) / 2;
  Print(font, text == english ? englishX : centre - TextWidth(font, text) / 2, y, color, text);
}

std::string ProgrammingLabel() { return kCreditsLabelIndent + std::string(Tr("Programming:")); }
std::string GraphicsLabel() { return kCreditsLabelIndent + std::string(Tr("Graphics:")); }

// Centred on its place while it fits, else moved left just enough to end inside the field.
int32_t BonusTextX(int32_t width) {
  return std::max(0, std::min(kBonusCentreX - width / 2, kFieldWidth - width));
}

// The low 8 bits of the whole part of fraction × 255, as the fades take it.
uint32_t FadeColor(float fraction) {
  auto alpha = static_cast<uint32_t>(static_cast<int32_t>(fraction * 255.0f)) & 0xFF;
  return alpha << 24 | kFadingHudRgb;
}

int32_t CreditsNamesX(const platform::TextFont& font) {
  int32_t x = kCreditsNamesX;
  for (const std::string& label : {ProgrammingLabel(), GraphicsLabel()})
    x = std::max(x, kCreditsX + TextWidth(font, label) + kCreditsGap - TextWidth(font, kCreditsIndent));
  return x;
}

}  // namespace

// The names stand right of their labels, moved right only where the font leaves less than the
// gap between them; a soft dark panel behind both keeps them readable over the brightest snow.
void GameApp::DrawCredits() {
  const std::string heading =
      std::string("  ") + Tr("Creators of Velmora:") + " \n" + ProgrammingLabel() + " \n" + GraphicsLabel() + " \n  ";
  const std::string names = std::string(kCreditsIndent) + config::kProgrammer + " \n" + kCreditsIndent + config::kArtist + " \n  ";
  const int32_t namesX = CreditsNamesX(*smallFont);
  platform::TextSize headingSize, namesSize;
  // The last line of each holds spaces only: the panel ends with the names.
  smallFont->MeasureText(heading.substr(0, heading.rfind('\n')), &headingSize);
  smallFont->MeasureText(names.substr(0, names.rfind('\n')), &namesSize);
  const int32_t left = kCreditsX - kCreditsPadding, top = kCreditsY - kCreditsPadding;
  const int32_t right = std::max(kCreditsX + headingSize.width, namesX + namesSize.width) + kCreditsPadding;
  const int32_t bottom = std::max(kCreditsY + headingSize.height, kCreditsNamesY + namesSize.height) + kCreditsPadding;
  FillPanel(*device, left, top, right - left, bottom - top, kCreditsPanelColor);
  Print(*smallFont, kCreditsX, kCreditsY, kCreditsHeadingColor, heading);
  Print(*smallFont, namesX, kCreditsNamesY, kWhite, names);
}

platform::Status GameApp::DrawFrame() {
  const game::GameState& state = game::gameState;
  device->Clear(0);
  if (device->BeginScene() < 0) return platform::kOk;

  if (state.onStartScreen == 1) {
    startScreenPicture.Draw();
    moreButton.Draw();
    startButton.Draw();
    DrawStartFocus();
    int days = game::DaysLeftInYear(platform::CurrentUtcDate());
    PrintCentred(*largeFont, 322, 207, kHudColor, daysText_.Of(days));
    // The English picture carries these words; a language whose grammar follows the number
    // leaves them out of its picture, for the game to write in the form the count takes.
    const std::string label = platform::TrN("day left", "days left", static_cast<unsigned long>(days));
    if (label != "day left" && label != "days left") PrintCentred(*labelFont, 322, 274, kDaysLabelColor, label);
    Print(*smallFont, 10, 460, kLabelColor, "Tovik Gift");
    const std::string version = std::string("v") + config::kVersion;
    Print(*smallFont, 630 - TextWidth(*smallFont, version), 460, kLabelColor, version);
  } else {
    world.Draw();
    pauseButton.Draw();
    optionsButton.Draw();
    Print(*smallFont, 323, 456, kHudColor, levelText_.Of(state.level));
    Print(*smallFont, 400, 456, kHudColor, giftsText_.Of(state.giftsCaught, state.giftTarget));
    Print(*smallFont, 529, 456, kHudColor, scoreText_.Of(state.score));

    int32_t belowIntro = 0;
    if (state.levelIntro == 1) {
      float p = state.introTimer / state.introDuration;
      uint32_t color = FadeColor(1.0f - p * p * p);
      if (state.level < 10) {
        belowIntro = PrintCentred(*smallFont, 320, 235, color,
                                  introText_.Of(state.level, state.giftTarget));
      } else {
        PrintCentred(*smallFont, 320, 228, color, Tr("Congratulations! You made rabbit happy!"));
        // TRANSLATORS: the codeword itself is typed as it stands in every language.
        belowIntro = PrintCentred(*smallFont, 320, 242, color, Format(Tr("Secret codeword: %s"), state.codeword.c_str()));
      }
    }
    if (!state.bonusText.empty()) {
      uint32_t color = FadeColor(1.0f - state.bonusTimer / state.bonusDuration);
      const std::string text = Format("%s", state.bonusText.c_str());
      Print(*smallFont, BonusTextX(TextWidth(*smallFont, text)), 430, color, text);
    }
    if (state.paused == 1) {
      // Below the intro's lines while it shows, so that neither covers the other.
      const int32_t y = std::max(228, belowIntro);
      PrintAround(*smallFont, 272, platform::TrMark("Game paused"), y, kWhite);
      // TRANSLATORS: P is the key, the same on every keyboard layout.
      PrintAround(*smallFont, 256, platform::TrMark("Press 'P' to resume"), y + kLineStep, kWhite);
    }
  }

  if (input.showCredits) DrawCredits();
  if (Muted()) DrawMuteMark(*device, kMuteMarkX, kMuteMarkY);
  DrawNote();
  if (helpShown_) DrawHelp();

  device->EndScene();
  return platform::kOk;
}

}  // namespace app
