#include <cmath>
#include <cstdio>
#include <string>

#include "app/GameApp.h"
#include "config/BuildConfig.h"
#include "game/Calendar.h"
#include "game/GameState.h"
#include "platform/os/System.h"

namespace app {
namespace {

constexpr uint32_t kHudColor = 0xFFEBF5FF;
constexpr uint32_t kFadingHudRgb = 0x00EBF5FF;
constexpr uint32_t kLabelColor = 0xFFE6E6F0;
constexpr uint32_t kCreditsHeadingColor = 0xFFCDE1FF;
constexpr uint32_t kWhite = 0xFFFFFFFF;

template <typename... Args>
std::string Format(const char* format, Args... args) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, format, args...);
  return buffer;
}

int32_t TextWidth(const platform::TextFont& font, const std::string& text) {
  platform::TextSize size;
  font.MeasureText(text, &size);
  return size.cx;
}

void PrintCentred(platform::TextFont& font, int32_t centreX, int32_t y, uint32_t color, const std::string& text) {
  int32_t x = centreX - TextWidth(font, text) / 2;
  font.PrintText(static_cast<float>(x), static_cast<float>(y), color, text);
}

// The low 8 bits of the whole part of fraction × 255, as the fades take it.
uint32_t FadeColor(float fraction) {
  auto alpha = static_cast<uint32_t>(static_cast<int32_t>(fraction * 255.0f)) & 0xFF;
  return alpha << 24 | kFadingHudRgb;
}

}  // namespace

platform::Status GameApp::DrawFrame() {
  const game::GameState& state = game::gameState;
  device->Clear(0);
  if (device->BeginScene() < 0) return platform::kOk;

  if (state.onStartScreen == 1) {
    startScreenPicture.Draw();
    moreButton.Draw();
    startButton.Draw();
    int days = game::DaysLeftInYear(platform::CurrentUtcDate());
    PrintCentred(*largeFont, 322, 207, kHudColor, Format("%.2d", days));
    smallFont->PrintText(10, 460, kLabelColor, "Tovik Gift");
    const std::string version = std::string("v") + config::kVersion;
    smallFont->PrintText(static_cast<float>(630 - TextWidth(*smallFont, version)), 460, kLabelColor, version);
  } else {
    world.Draw();
    pauseButton.Draw();
    optionsButton.Draw();
    smallFont->PrintText(323, 456, kHudColor, Format("%.2d", state.level));
    smallFont->PrintText(400, 456, kHudColor, Format("%.3d/%.3d", state.giftsCaught, state.giftTarget));
    smallFont->PrintText(529, 456, kHudColor, Format("%.6d", state.score));

    if (state.levelIntro == 1) {
      float p = state.introTimer / state.introDuration;
      uint32_t color = FadeColor(1.0f - p * p * p);
      if (state.level < 10) {
        PrintCentred(*smallFont, 320, 235, color, Format("Level %i: catch %i gifts", state.level, state.giftTarget));
      } else {
        PrintCentred(*smallFont, 320, 228, color, "Congratulations! You made rabbit happy!");
        PrintCentred(*smallFont, 320, 242, color, Format("Secret codeword: %s", state.codeword.c_str()));
      }
    }
    if (!state.bonusText.empty()) {
      uint32_t color = FadeColor(1.0f - state.bonusTimer / state.bonusDuration);
      PrintCentred(*smallFont, 554, 430, color, Format("%s", state.bonusText.c_str()));
    }
    if (state.paused == 1) {
      smallFont->PrintText(272, 228, kWhite, "Game paused");
      smallFont->PrintText(256, 242, kWhite, "Press 'P' to resume");
    }
  }

  if (input.showCredits) {
    smallFont->PrintText(8, 354, kCreditsHeadingColor, "  Creators of Velmora: \n     Programming: \n     Graphics: \n  ");
    smallFont->PrintText(120, 370, kWhite, std::string("    ") + config::kProgrammer + " \n    " + config::kArtist + " \n  ");
  }

  device->EndScene();
  return platform::kOk;
}

}  // namespace app
