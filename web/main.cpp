// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The browser's entry point: the page's settings, the web backend and its decoders, the record
// kept in the browser's storage, then the game as on the desktop.
#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "app/GameApp.h"
#include "platform/backend/stb/StbCodecs.h"
#include "platform/backend/web/WebBackend.h"
#include "platform/context/Context.h"

namespace {

// The page mounts the browser's storage here before the game starts (web/storage.js).
constexpr const char* kKeptRecord = "/saved/player.dat";
constexpr const char* kRecordPath = "data/player.dat";

// ?step runs the game frame by frame for tests; ?seed=N and ?date=YYYY-MM-DD fix what a
// scripted run fixes.
EM_JS(int, velmora_web_setting, (const char* name, int fallback), {
  var value = new URLSearchParams(location.search).get(UTF8ToString(name));
  if (value === null) return fallback;
  var number = parseInt(value, 10);
  return isNaN(number) ? 1 : number;
});

EM_JS(int, velmora_web_date_part, (int part), {
  var parts = (new URLSearchParams(location.search).get("date") || "").split("-").map(Number);
  var valid = parts.length === 3 && parts.every(function(n) { return n > 0 && Math.floor(n) === n; });
  return valid ? parts[part] : 0;
});

platform::WebRunSettings ReadSettings() {
  platform::WebRunSettings settings;
  settings.keptFile = kKeptRecord;
  settings.stepped = velmora_web_setting("step", 0) != 0;
  const int seed = velmora_web_setting("seed", -1);
  if (seed >= 0) settings.seed = static_cast<uint32_t>(seed);
  if (velmora_web_date_part(0) > 0)
    settings.date = platform::Date{velmora_web_date_part(0), velmora_web_date_part(1), velmora_web_date_part(2)};
  return settings;
}

}  // namespace

int main() {
  // Emscripten starts a program with every permission bit masked, so a file the game makes
  // would come back unreadable from the browser's storage; a desktop session's mask instead.
  umask(022);
  const platform::WebRunSettings settings = ReadSettings();
  // The record lives in the kept folder; the game finds it where it always does.
  symlink(kKeptRecord, kRecordPath);

  platform::Context context;
  platform::StbCodecs codecs("/fonts");
  context.InstallCodecs(&codecs);
  platform::WebBackend backend(settings);
  context.InstallBackend(&backend);

  auto game = std::make_unique<app::GameApp>(settings.seed);
  int code = 1;
  if (game->CreateWindowAndDevice() >= 0) {
    backend.WaitForFirstStep();
    code = game->RunLoop();
  }
  game.reset();
  backend.KeepSavedFiles();
  backend.ExitProcess(code);
}
