// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// F12: the frame as drawn, 640 by 480, into the player's pictures folder.
#include <cstdio>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/PlayerTexts.h"
#include "platform/device/PngWriter.h"
#include "platform/os/System.h"
#include "platform/report/Report.h"
#include "platform/language/Language.h"

namespace app {
namespace {

// Several shots within one second get -2, -3, ... rather than replacing each other.
constexpr int kMaxShotsPerSecond = 100;

std::string ShotName(const platform::DateTime& t, int copy) {
  char name[80];
  const int length = std::snprintf(name, sizeof name, "velmora-%04d-%02d-%02d-%02d%02d%02d", t.date.year,
                                   t.date.month, t.date.day, t.hour, t.minute, t.second);
  if (copy > 1 && length > 0 && static_cast<size_t>(length) < sizeof name)
    std::snprintf(name + length, sizeof name - static_cast<size_t>(length), "-%d", copy);
  return std::string(name) + ".png";
}

}  // namespace

void GameApp::SaveScreenshot() {
  if (!device) return;
  // The picture is the frame as the player sees it, without the note of the shot before.
  if (!note_.empty()) {
    hideNote_ = true;
    DrawFrame();
    hideNote_ = false;
  }
  noteTime_ = 0.0f;
  const std::string folder = platform::PicturesFolder();
  const platform::DateTime now = platform::CurrentLocalTime();
  std::vector<std::string> names;
  for (int copy = 1; copy <= kMaxShotsPerSecond; ++copy) names.push_back(ShotName(now, copy));
  std::string path;
  std::string why = platform::Tr("too many screenshots this second");
  if (platform::WriteOpaquePngAsNew(device->Frame(), folder, names, &path, &why) == platform::PngWrite::Written) {
    platform::Report(platform::ReportKind::ScreenshotSaved, path, platform::Printf(platform::Tr("screenshot saved as %s"), path.c_str()));
    note_ = platform::Tr(texts::kScreenshotSaved);
    return;
  }
  // Named once: a player who keeps pressing F12 needs no flood of the same line.
  platform::Report(platform::ReportKind::NoScreenshot, folder + ": " + why,
                   platform::Printf(platform::Tr("cannot save screenshots in %s: %s"), folder.c_str(), why.c_str()));
  note_ = platform::Tr(texts::kScreenshotFailed) + why;
}

}  // namespace app
