// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The audio library: samples with a limited number of simultaneous playbacks, one looping
// tracker module, global volumes, pausing and volume slides of a channel. Handles are nonzero
// 32-bit values; 0 means "did not load" and every call on it does nothing.
// Calls come from the game's thread; mixing runs on the backend's audio thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/status/Status.h"

namespace platform::sound {

using Handle = uint32_t;

inline constexpr uint32_t kLibraryVersion = 0x00080001;  // 1.8
inline constexpr uint32_t kSampleLoop = 4;                // plays of the sample loop unless told otherwise
inline constexpr uint32_t kSampleOverPosition = 0x20000;  // a play when all are busy takes over the oldest
inline constexpr uint32_t kMusicLoop = 4;
inline constexpr int32_t kKeepVolume = -1, kKeepRate = -1, kKeepLoop = -1, kKeepPan = -101;
inline constexpr int kDefaultDevice = -1;
inline constexpr uint32_t kOutputRate = 44100;

uint32_t LibraryVersion();
// Opens the output through the backend (the mixer always runs at kOutputRate, whatever `rate`
// asks). False when it is open already or the backend has no output; without output every
// call still works and nothing is heard.
bool OpenOutput(int device, uint32_t rate, uint32_t flags, WindowId window);
// The output runs from OpenOutput on; true while it is open.
bool StartOutput();
// Ogg Vorbis, decoded whole. maxPlaybacks: simultaneous plays (1 to 65535); flags:
// kSampleLoop, kSampleOverPosition. Why not, where the file does not load.
Result<Handle> LoadSample(const std::string& path, uint32_t maxPlaybacks, uint32_t flags);
// A tracker module; flags: kMusicLoop. Why not, where the file does not load.
Result<Handle> LoadMusic(const std::string& path, uint32_t flags);
// Plays the music from `position` (order in the low 16 bits, row in the high 16); the flags
// replace those of LoadMusic. The music handle is also its channel.
bool PlayMusic(Handle music, uint32_t position, uint32_t flags, bool reset);
// One playback with the sample's defaults (its own rate, volume 100, centre); returns the
// playback channel or 0.
Handle PlaySample(Handle sample);
// One playback from source frame `start` at `rate` Hz; kKeepRate, kKeepVolume, kKeepPan and
// kKeepLoop keep the sample's own. Volume 0 to 100, pan -100 (left) to 100 (right).
Handle PlaySampleAt(Handle sample, uint32_t start, int32_t rate, int32_t volume, int32_t pan, int32_t loop);
// Global levels 0 to 100, linear in amplitude; -1 leaves one unchanged.
bool SetGlobalVolumes(int32_t music, int32_t sample);
// A paused channel renders nothing; its position and any volume slide hold until it resumes.
bool PauseChannel(Handle channel);
bool ResumeChannel(Handle channel);
// Moves the channel's own volume (0 to 100, 100 at the start) to `volume` over `milliseconds`
// of played output, linearly; the global volume applies on top. A newer slide replaces the
// one under way, starting from where that one got to. Only the volume slides: the channel's
// rate and pan stay as they are.
bool SlideChannel(Handle channel, int32_t volume, uint32_t milliseconds);
bool FreeSample(Handle sample);
bool FreeMusic(Handle music);
// Closes the output and frees every sample and music.
void CloseOutput();

// Names a handle for a listener (see CallListener.h); handle 0 is never named.
void NameHandle(Handle handle, const std::string& name);

}  // namespace platform::sound
