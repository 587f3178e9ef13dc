// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/Audio.h"

#include <cstdio>
#include <string>

#include "platform/report/Report.h"
#include "platform/language/Language.h"

namespace audio {

namespace sound = platform::sound;

// Starts the sound library, keeps the effects' handles and plays them, and combines the player's
// volumes with the mute. StartAudio comes first, since it resets the volume state and fills the
// handles; the music handle lives with the caller, who passes it back for pausing and freeing.
// ApplyVolumes and SetMuted each record their part in `volumes` and meet in SetLibraryVolumes, so
// neither undoes the other. A sound that fails to load is reported and leaves its handle at 0, and
// the start goes on.
sound::Handle jumpSample = 0;
sound::Handle getSample = 0;
sound::Handle buttonSample = 0;

namespace {

constexpr uint32_t kEffectPlaybacks = 3;

// Mute silences both kinds of sound and keeps the player's steps for when it is lifted.
struct Volumes {
  bool muted = false;
  bool applied = false;  // the library's volumes have been set at least once
  uint8_t musicStep = 0, soundStep = 0;
} volumes;

void SetLibraryVolumes() {
  // Steps 0 to 4 become 0 to 100, so step 3 gives 75. Nothing is clamped here; the range is the
  // caller's to keep.
  const int music = volumes.muted ? 0 : volumes.musicStep * 25;
  const int sound = volumes.muted ? 0 : volumes.soundStep * 25;
  sound::SetGlobalVolumes(music, sound);
}

sound::Handle LoadEffect(const char* path, const char* name) {
  const platform::Result<sound::Handle> sample = sound::LoadSample(path, kEffectPlaybacks, sound::kSampleOverPosition);
  if (!sample) {
    platform::Report(platform::ReportKind::UnloadableSound, path,
                     platform::Printf(platform::Tr("sound not loaded: %s (%s)"), path, sample.Why().reason.c_str()));
  }
  sound::NameHandle(sample.ValueOr(0), name);
  return sample.ValueOr(0);
}

}  // namespace

platform::Status StartAudio(platform::WindowId window, sound::Handle& musicChannel) {
  // A new start forgets the earlier mute and steps, so both have to be set again afterwards.
  volumes = {};
  // The library is built with the game, so its version is always the one expected; it is still
  // asked first, as every start of the library begins.
  sound::LibraryVersion();
  sound::OpenOutput(sound::kDefaultDevice, sound::kOutputRate, 0, window);
  sound::StartOutput();

  jumpSample = LoadEffect("data/sounds/jump.ogg", "jump");
  getSample = LoadEffect("data/sounds/get.ogg", "get");
  buttonSample = LoadEffect("data/sounds/button.ogg", "button");

  const char* musicPath = "data/music/game.mod";
  const platform::Result<sound::Handle> music = sound::LoadMusic(musicPath, sound::kMusicLoop);
  // Stored before the check, so after a failed load the caller holds 0 and not an older handle.
  musicChannel = music.ValueOr(0);
  if (!music) {
    platform::Report(platform::ReportKind::UnloadableSound, musicPath,
                     platform::Printf(platform::Tr("music not loaded: %s (%s)"), musicPath, music.Why().reason.c_str()));
  }
  sound::NameHandle(musicChannel, "music");
  sound::PlayMusic(musicChannel, 0, sound::kMusicLoop, true);
  return platform::kOk;
}

void FreeAudio(sound::Handle& musicChannel) {
  sound::FreeSample(jumpSample);
  sound::FreeSample(getSample);
  sound::FreeSample(buttonSample);
  sound::FreeMusic(musicChannel);
  sound::CloseOutput();
  // Clears the caller's music handle too, so that no later call is given a freed one.
  jumpSample = getSample = buttonSample = musicChannel = 0;
}

void ApplyVolumes(uint8_t musicStep, uint8_t soundStep) {
  volumes.musicStep = musicStep;
  volumes.soundStep = soundStep;
  volumes.applied = true;
  // Runs while muted as well: the new steps are kept, but the library is sent 0 until the mute is
  // lifted.
  SetLibraryVolumes();
}

void SetMuted(bool muted) {
  if (muted == volumes.muted) return;
  volumes.muted = muted;
  // Before the first ApplyVolumes the steps are still 0, and lifting a mute then would silence the
  // library; the flag is only recorded until real steps arrive.
  if (volumes.applied) SetLibraryVolumes();
}

bool Muted() { return volumes.muted; }

void PlayJump() { sound::PlaySample(jumpSample); }

void PlayCatch(uint8_t chain) {
  // The second number is the playback rate: chain 1 gives 30 * 300 = 9000 and chain 2 gives 9300.
  // The sum is done in int, so even chain 255 does not wrap.
  sound::PlaySampleAt(getSample, 0, (chain + 29) * 300, sound::kKeepVolume, sound::kKeepPan, sound::kKeepLoop);
}

void PlayButtonHover() { sound::PlaySample(buttonSample); }

void PlayPauseToggle(sound::Handle musicChannel, bool paused) {
  // The catch sample doubles as the pause sound, here without the pitch PlayCatch gives it.
  sound::PlaySample(getSample);
  if (paused)
    sound::SlideChannel(musicChannel, 20, 1000);
  else
    sound::SlideChannel(musicChannel, 100, 500);
}

void PauseMusic(sound::Handle musicChannel) { sound::PauseChannel(musicChannel); }

void ResumeMusic(sound::Handle musicChannel) { sound::ResumeChannel(musicChannel); }

}  // namespace audio
