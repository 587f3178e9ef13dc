// The audio library: samples with a limited number of simultaneous playbacks, one looping
// tracker module, global volumes, pausing and volume slides of a channel. Handles are nonzero
// 32-bit values; 0 means "did not load" and every call on it does nothing.
// Calls come from the game's thread; mixing runs on the backend's audio thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"

namespace platform::sound {

using Handle = uint32_t;

inline constexpr uint32_t kLibraryVersion = 0x00080001;  // 1.8
inline constexpr uint32_t kSampleOverPosition = 0x20000;  // a play when all are busy takes over the oldest
inline constexpr uint32_t kMusicLoop = 4;
inline constexpr int32_t kKeepVolume = -1, kKeepRate = -1, kKeepLoop = -1, kKeepPan = -101;
inline constexpr int kDefaultDevice = -1;
inline constexpr uint32_t kOutputRate = 44100;

uint32_t LibraryVersion();
bool OpenOutput(int device, uint32_t rate, uint32_t flags, WindowId window);
bool StartOutput();
Handle LoadSample(const std::string& path, uint32_t maxPlaybacks, uint32_t flags);
Handle LoadMusic(const std::string& path, uint32_t flags);
bool PlayMusic(Handle music, uint32_t position, uint32_t flags, bool reset);
// One playback with the sample's defaults; returns the playback channel or 0.
Handle PlaySample(Handle sample);
// One playback at `rate` Hz; kKeepVolume, kKeepPan and kKeepLoop keep the sample's own.
Handle PlaySampleAt(Handle sample, uint32_t start, int32_t rate, int32_t volume, int32_t pan, int32_t loop);
// Global levels 0 to 100; -1 leaves one unchanged.
bool SetGlobalVolumes(int32_t music, int32_t sample, int32_t stream);
bool PauseChannel(Handle channel);
bool ResumeChannel(Handle channel);
// Moves the channel's volume (0 to 100) to `volume` over `milliseconds`; kKeepRate and
// kKeepPan leave rate and pan as they are. A newer slide replaces the one under way.
bool SlideChannel(Handle channel, int32_t rate, int32_t volume, int32_t pan, uint32_t milliseconds);
bool FreeSample(Handle sample);
bool FreeMusic(Handle music);
void CloseOutput();

// Every call above, in order, for the scripted runner's state dump: the call's name and its
// arguments by name (handles as numbers).
struct RecordedCall {
  std::string call;
  std::vector<std::pair<std::string, std::string>> args;  // values already JSON-encoded
};
const std::vector<RecordedCall>& RecordedCalls();
void SetRecording(bool on);

// For tests: the version the library reports, and resetting it to a fresh state.
void OverrideVersionForTesting(uint32_t version);
void ResetForTesting();

}  // namespace platform::sound
