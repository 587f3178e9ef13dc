// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/backend/sdl/WindowSettings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/language/Language.h"
#include "platform/report/Report.h"
#include "platform/settings/Settings.h"

namespace platform::sdl {
namespace {

constexpr int32_t kLargestSide = 32768;

// The result is a view into the caller's text. Dropping '\r' lets files with CRLF line ends read
// like any other.
std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// The number must fill the whole text, so "1280px" and "1280 " both fail. `value` may change even
// on failure: "40000" is stored before the range check refuses it.
bool ReadNumber(std::string_view text, int32_t& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value > 0 && value <= kLargestSide;
}

bool ReadSize(std::string_view text, int32_t& width, int32_t& height) {
  // Splits at the first 'x': "1280x960x2" fails because "960x2" is not one number.
  const size_t x = text.find('x');
  return x != std::string_view::npos && ReadNumber(text.substr(0, x), width) && ReadNumber(text.substr(x + 1), height);
}

bool ReadYesNo(std::string_view text, bool& value) {
  // The comma operator assigns first, then returns true. Unmatched text leaves `value` as it was.
  if (text == "yes" || text == "true" || text == "1") return value = true, true;
  if (text == "no" || text == "false" || text == "0") return value = false, true;
  return false;
}

bool ReadLook(std::string_view text, bool& classic) {
  if (text == "classic") return classic = true, true;
  if (text == "game") return classic = false, true;
  return false;
}

void Complain(std::string& complaints, int line, std::string_view text) {
  // The closing newline separates complaints; LoadSettings splits on it again.
  complaints += Printf(Tr("line %d (%s) is not understood"), line, settings::Shown(text).c_str()) + "\n";
}

}  // namespace

WindowSettings ParseSettings(std::string_view text, std::string& complaints) {
  WindowSettings settings;
  int number = 0;
  while (!text.empty()) {
    // Without a further newline, find gives npos and min turns that into the rest of the text, so
    // an unterminated last line is read too.
    const size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = Trim(text.substr(0, end));
    // Clamped because the last line may have no newline to skip, and removing more than the view
    // holds is undefined.
    text.remove_prefix(std::min(end + 1, text.size()));
    // Counted before blank lines and '#' lines are skipped, so complaints match the numbers an
    // editor shows.
    ++number;
    if (line.empty() || line.front() == '#') continue;
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      Complain(complaints, number, line);
      continue;
    }
    const std::string_view key = Trim(line.substr(0, equals)), value = Trim(line.substr(equals + 1));
    // Parsed into locals first, so a size with a good width and a bad height changes neither
    // field.
    int32_t width = 0, height = 0;
    bool flag = false;
    if (key == "window") {
      if (ReadSize(value, width, height)) {
        settings.width = width;
        settings.height = height;
      } else {
        Complain(complaints, number, line);
      }
    } else if (key == "whole-factors-only") {
      if (ReadYesNo(value, flag))
        settings.wholeFactorsOnly = flag;
      else
        Complain(complaints, number, line);
    } else if (key == "dialog") {
      // An unknown name stores nullopt, which also clears the way an earlier dialog line gave.
      settings.dialogWay = DialogWayNamed(value);
      if (!settings.dialogWay) Complain(complaints, number, line);
    } else if (key == "dialog-look") {
      if (!ReadLook(value, settings.classicDialogLook)) Complain(complaints, number, line);
    }
  }
  return settings;
}

std::string FormatSettings(const WindowSettings& settings) {
  std::string text = "# Velmora's window settings\n";
  // An unchosen size gets no line, since ParseSettings would refuse "0x0".
  if (settings.width > 0 && settings.height > 0)
    text += "window = " + std::to_string(settings.width) + "x" + std::to_string(settings.height) + "\n";
  text += std::string("whole-factors-only = ") + (settings.wholeFactorsOnly ? "yes" : "no") + "\n";
  // The dialog lines are the player's own: written back only when given.
  if (settings.dialogWay)
    text += std::string("dialog = ") + (*settings.dialogWay == DialogWay::InFrame ? "in-frame" : "window") + "\n";
  if (settings.classicDialogLook) text += "dialog-look = classic\n";
  return text;
}

std::optional<DialogWay> DialogWayNamed(std::string_view name) {
  if (name == "in-frame") return DialogWay::InFrame;
  if (name == "window") return DialogWay::OwnWindow;
  return std::nullopt;
}

WindowSettings LoadSettings(const std::string& path) {
  const std::string text = settings::ReadText(path, Tr("cannot read %s (%s); using the default window"));
  if (text.empty()) return {};
  std::string complaints;
  // Bad lines don't stop the load: each gets its own report, and the good ones still count.
  const WindowSettings settings = ParseSettings(text, complaints);
  std::istringstream lines(complaints);
  for (std::string line; std::getline(lines, line);) Report(ReportKind::UnreadableFile, path, path + ": " + line);
  return settings;
}

std::string LanguageSetting(const std::string& path) {
  // Read quietly: a file that cannot be read is named when the window's settings are loaded.
  const settings::Setting* language = settings::SettingsFile(settings::ReadText(path, nullptr)).Find("language");
  return language && IsLanguageCode(language->value) ? language->value : std::string();
}

void SaveSettings(const std::string& path, const WindowSettings& settings) {
  // Only the window's own lines change: the file holds the player's other settings too.
  std::vector<std::pair<std::string, std::string>> changes;
  if (settings.width > 0 && settings.height > 0)
    changes.emplace_back("window", std::to_string(settings.width) + "x" + std::to_string(settings.height));
  // Written even when false, so turning the option off replaces an earlier "yes".
  changes.emplace_back("whole-factors-only", settings.wholeFactorsOnly ? "yes" : "no");
  settings::Store(path, changes, Tr("the window size"));
}

namespace {

// Compares three times the next size with twice the screen, which tests two thirds without
// dividing. A 320x200 frame on 1920x1080 gets 3, as 4 * 200 * 3 = 2400 exceeds 2160. The result is
// at least 1, even for a frame larger than the screen. One frame side must be positive, or the
// loop never ends.
int32_t ComfortableFactor(double screenWidth, double screenHeight, int32_t frameWidth, int32_t frameHeight) {
  int32_t factor = 1;
  while (frameHeight * (factor + 1) * 3 <= screenHeight * 2 && frameWidth * (factor + 1) * 3 <= screenWidth * 2) ++factor;
  return factor;
}

}  // namespace

void FirstWindowSize(int32_t screenWidth, int32_t screenHeight, int32_t frameWidth, int32_t frameHeight,
                     double desktopScale, int32_t& width, int32_t& height) {
  // Worked through for a 320x200 frame on 2560x1440 at scale 1.5: the plain rule gives 4; the
  // desktop's view of about 1707x960 gives 3, scaled to 4.5 and rounded up to 5. 1600x1000 fits,
  // so 5 wins.
  int32_t factor = ComfortableFactor(screenWidth, screenHeight, frameWidth, frameHeight);
  if (desktopScale > 1.0) {
    const int32_t looked = ComfortableFactor(screenWidth / desktopScale, screenHeight / desktopScale, frameWidth, frameHeight);
    // The small subtraction keeps a product that rounding left a hair above 6 from becoming 7.
    const auto scaled = static_cast<int32_t>(std::ceil(looked * desktopScale - 1e-9));
    // Lowered until the frame fits the real screen, stopping at 1. The max below then keeps the
    // plain factor if that is larger.
    int32_t fitting = scaled;
    while (fitting > 1 && (frameWidth * fitting > screenWidth || frameHeight * fitting > screenHeight)) --fitting;
    factor = std::max(factor, fitting);
  }
  width = frameWidth * factor;
  height = frameHeight * factor;
}

}  // namespace platform::sdl
