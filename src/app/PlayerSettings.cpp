// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PlayerSettings.h"

#include <string>

#include "audio/Audio.h"
#include "platform/report/Report.h"
#include "platform/settings/Settings.h"
#include "platform/language/Language.h"

namespace app {
namespace {

// Program-wide, as the player record is: the Options dialog shows them.
input::KeyBindings keysInUse = input::KeyBindings::Defaults();

bool ReadMute(const platform::settings::SettingsFile& file, const std::string& path) {
  const platform::settings::Setting* setting = file.Find(kMuteSetting);
  // Starting from false means a file without the setting leaves the sound on and reports nothing.
  bool muted = false;
  if (setting && !platform::settings::ReadYesNo(setting->value, muted)) {
    const std::string where = path + ":" + std::to_string(setting->line);
    platform::Report(platform::ReportKind::UnreadableFile, where,
                     where + ": mute takes yes or no, not \"" + platform::settings::Shown(setting->value) +
                         "\"; the sound stays on");
  }
  return muted;
}

}  // namespace

void LoadPlayerSettings() {
  const std::string path = platform::settings::Path();
  const platform::settings::SettingsFile file = platform::settings::Load(path);
  keysInUse = input::ReadKeyBindings(file, path);
  // Goes straight to the audio side, as SetMuted below would also write the value back to the
  // file. It has to follow audio::StartAudio, whose reset of the volumes would drop the mute.
  audio::SetMuted(ReadMute(file, path));
}

const input::KeyBindings& KeysInUse() { return keysInUse; }

// The audio side holds the one copy of the mute state, so the two cannot disagree.
bool Muted() { return audio::Muted(); }

void SetMuted(bool muted) {
  // The sound changes before the file is written, so the switch takes effect whatever becomes of
  // the write.
  audio::SetMuted(muted);
  platform::settings::Store(platform::settings::Path(), {{kMuteSetting, muted ? "yes" : "no"}}, platform::Tr("the mute switch"));
}

}  // namespace app
