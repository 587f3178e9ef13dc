// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The Options box in every language: each caption fits its control, the controls stay inside the
// box and clear of each other, and English keeps its layout as it stands.
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <string>
#include <vector>

#include "app/OptionsDialog.h"
#include "platform/dialog/DialogUnits.h"
#include "platform/language/Language.h"

namespace {

using platform::ControlKind;
using platform::ControlTemplate;

void StartLanguage(const char* language) {
  setenv("LANGUAGE", language, 1);
  setenv("LOCPATH", VELMORA_BINARY_DIR "/test-locale", 1);  // the tests' own locale (tests/CMakeLists.txt)
  setenv("LANG", "en_US.UTF-8", 1);
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  platform::StartLanguage("velmora", VELMORA_BINARY_DIR "/locale");
}

// The pixels a control's caption needs beside the text itself.
int32_t Extra(const ControlTemplate& c) {
  switch (c.kind) {
    case ControlKind::CheckBox: return platform::kCheckBoxSize + platform::kCheckBoxGap;
    case ControlKind::DefPushButton: return 6;
    case ControlKind::GroupBox: return 8;
    default: return 0;
  }
}

bool Overlap(const ControlTemplate& a, const ControlTemplate& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(OptionsCaptionsTest, EachLanguagesCaptionsFitTheirControlsInsideTheBox) {
  // The ten languages the game ships. The pseudo-language's captions, a third longer than the
  // English ones, do not all fit the box's fixed size (its mute switch needs more than the keys'
  // column), so it plays the screens only (e2e.test_languages).
  for (const char* language : {"de", "fr", "es", "it", "pt_BR", "pl", "nl", "sv", "ru", "uk"}) {
    StartLanguage(language);
    ASSERT_FALSE(platform::LanguageInForce().empty()) << language << ": no catalogue built";
    const platform::DialogTemplate t = app::MakeOptionsTemplate();
    const platform::TemplateTextMeasure measure(t, &app::GameDialogLook());
    std::vector<const ControlTemplate*> placed;
    for (const ControlTemplate& c : t.controls) {
      EXPECT_GE(c.x, 7) << language << ": " << c.text;
      EXPECT_LE(c.x + c.width, t.width - 7) << language << ": " << c.text;
      if (!c.text.empty()) {
        const platform::Rect rect = platform::ControlRectInPixels(c, measure.Base());
        EXPECT_LE(measure.Pixels(c.text) + Extra(c), rect.right - rect.left) << language << ": " << c.text;
      }
      if (c.kind == ControlKind::GroupBox) continue;
      for (const ControlTemplate* other : placed)
        EXPECT_FALSE(Overlap(c, *other)) << language << ": " << c.text << " over " << other->text;
      placed.push_back(&c);
    }
  }
}

TEST(OptionsCaptionsTest, EnglishKeepsTheLayoutAsItStands) {
  StartLanguage("C");
  setenv("LANG", "C", 1);
  platform::StartLanguage("velmora", VELMORA_BINARY_DIR "/locale");
  const platform::DialogTemplate t = app::MakeOptionsTemplate();
  // x and width of the controls, as the English layout has them: by kind, and for the statics and
  // check boxes by column (the results and volumes on the left, the keys on the right).
  for (const ControlTemplate& c : t.controls) {
    const bool right = c.x >= 132;
    std::pair<int32_t, int32_t> expected;
    switch (c.kind) {
      case ControlKind::Static:
        expected = !right ? std::pair{14, 52} : c.id == platform::kNoControlId ? std::pair{139, 48} : std::pair{188, 64};
        break;
      case ControlKind::Edit:
      case ControlKind::Trackbar: expected = {73, 45}; break;
      case ControlKind::CheckBox: expected = right ? std::pair{146, 104} : std::pair{30, 72}; break;
      case ControlKind::DefPushButton: expected = {41, 50}; break;
      case ControlKind::GroupBox: expected = right ? std::pair{132, 125} : std::pair{7, 118}; break;
      default: continue;
    }
    EXPECT_EQ(std::make_pair(c.x, c.width), expected) << c.text;
  }
}

}  // namespace
