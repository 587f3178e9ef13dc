// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound/AudioLibrary.h"

#include <map>
#include <utility>

#include "platform/context/Context.h"
#include "platform/sound/CallListener.h"
#include "platform/sound/Decoders.h"
#include "platform/sound/Mixer.h"

namespace platform::sound {
namespace {

struct Library {
  Library() = default;
  // The audio callback keeps the address of `mixer`, so a Library must stay where it was made.
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  // The backend's audio thread renders from the mixer until the output closes.
  ~Library() {
    // Members are destroyed only after this body, so the mixer is still whole while the output
    // closes. The backend may already be gone, hence the check.
    Backend* backend = InstalledBackend();
    if (outputOpen && backend) backend->CloseAudio();
  }

  Mixer mixer;
  bool outputOpen = false;
  CallListener* listener = nullptr;
};

Library& Lib() { return Context::Current().Get<Library>(); }

// Holds the backend's audio lock while the mixer changes, so the audio thread never sees it
// half-changed. Without output there is no audio thread and nothing to lock.
class MixerAccess {
 public:
  // The choice is kept in locked_ so that the destructor unlocks exactly when the constructor
  // locked.
  MixerAccess() : locked_(Lib().outputOpen) {
    if (locked_) CurrentBackend().LockAudio();
  }
  ~MixerAccess() {
    if (locked_) CurrentBackend().UnlockAudio();
  }
  MixerAccess(const MixerAccess&) = delete;
  MixerAccess& operator=(const MixerAccess&) = delete;
  Mixer& operator*() { return Lib().mixer; }
  Mixer* operator->() { return &Lib().mixer; }

 private:
  bool locked_;
};

void Tell(const char* call, std::initializer_list<CallArg> args) {
  if (CallListener* listener = Lib().listener) listener->Called(call, args);
}

}  // namespace

uint32_t LibraryVersion() {
  Tell("LibraryVersion", {{"version", kLibraryVersion}});
  return kLibraryVersion;
}

bool OpenOutput(int device, uint32_t rate, uint32_t flags, WindowId window) {
  Tell("OpenOutput", {{"device", device}, {"rate", rate}, {"flags", flags},
                              {"window", window}});
  Library& lib = Lib();
  if (lib.outputOpen) return false;
  Mixer* mixer = &lib.mixer;  // the audio thread's own road to it, not through the context
  lib.outputOpen = CurrentBackend().OpenAudio([mixer](float* out, uint32_t frames) { mixer->Render(out, frames); });
  return lib.outputOpen;
}

bool StartOutput() {
  Tell("StartOutput", {});
  return Lib().outputOpen;
}

Result<Handle> LoadSample(const std::string& path, uint32_t maxPlaybacks, uint32_t flags) {
  Result<SampleData> data = DecodeVorbisFile(path);  // decoded before taking the lock
  Handle handle = 0;
  if (data) {
    MixerAccess mixer;
    handle = mixer->AddSample(std::move(*data), maxPlaybacks, flags);
  }
  Tell("LoadSample", {{"path", path}, {"maxPlaybacks", maxPlaybacks}, {"flags", flags}, {"handle", handle}});
  if (!data) return data.Why();
  return handle;
}

Result<Handle> LoadMusic(const std::string& path, uint32_t flags) {
  Result<std::unique_ptr<Tune>> module = LoadModuleFile(path);
  Handle handle = 0;
  if (module) {
    MixerAccess mixer;
    handle = mixer->AddMusic(std::move(*module), flags);
  }
  Tell("LoadMusic", {{"path", path}, {"flags", flags}, {"handle", handle}});
  if (!module) return module.Why();
  return handle;
}

bool PlayMusic(Handle music, uint32_t position, uint32_t flags, bool reset) {
  Tell("PlayMusic", {{"music", music}, {"position", position}, {"flags", flags},
                             {"reset", reset}});
  MixerAccess mixer;
  return mixer->PlayMusic(music, position, flags, reset);
}

Handle PlaySample(Handle sample) {
  Tell("PlaySample", {{"sample", sample}});
  MixerAccess mixer;
  return mixer->Play(sample, PlayRequest{});
}

Handle PlaySampleAt(Handle sample, uint32_t start, int32_t rate, int32_t volume, int32_t pan, int32_t loop) {
  Tell("PlaySampleAt", {{"sample", sample}, {"start", start}, {"rate", rate},
                                {"volume", volume}, {"pan", pan}, {"loop", loop}});
  MixerAccess mixer;
  return mixer->Play(sample, PlayRequest{start, rate, volume, pan, loop});
}

// The record names the levels the call leaves alone as -1 (streams, which we have none of; a
// slide's rate and pan), the form recorded runs have always had, so old and new runs compare.
bool SetGlobalVolumes(int32_t music, int32_t sample) {
  Tell("SetGlobalVolumes", {{"music", music}, {"sample", sample}, {"stream", -1}});
  MixerAccess mixer;
  mixer->SetGlobalVolumes(music, sample);
  return true;
}

bool PauseChannel(Handle channel) {
  Tell("PauseChannel", {{"channel", channel}});
  MixerAccess mixer;
  return mixer->Pause(channel);
}

bool ResumeChannel(Handle channel) {
  Tell("ResumeChannel", {{"channel", channel}});
  MixerAccess mixer;
  return mixer->Resume(channel);
}

bool SlideChannel(Handle channel, int32_t volume, uint32_t milliseconds) {
  Tell("SlideChannel", {{"channel", channel}, {"rate", kKeepRate}, {"volume", volume},
                                {"pan", kKeepPan}, {"ms", milliseconds}});
  MixerAccess mixer;
  return mixer->Slide(channel, volume, milliseconds);
}

bool FreeSample(Handle sample) {
  Tell("FreeSample", {{"sample", sample}});
  MixerAccess mixer;
  return mixer->RemoveSample(sample);
}

bool FreeMusic(Handle music) {
  Tell("FreeMusic", {{"music", music}});
  MixerAccess mixer;
  return mixer->RemoveMusic(music);
}

void CloseOutput() {
  Tell("CloseOutput", {});
  Library& lib = Lib();
  if (lib.outputOpen) {
    CurrentBackend().CloseAudio();  // after this the audio thread no longer touches the mixer
    lib.outputOpen = false;
  }
  lib.mixer.Clear();
}

void NameHandle(Handle handle, const std::string& name) {
  if (CallListener* listener = Lib().listener; listener && handle != 0) listener->Named(handle, name);
}

void AttachListener(CallListener* listener) { Lib().listener = listener; }

CallListener* AttachedListener() {
  return Context::Find() ? Lib().listener : nullptr;
}


}  // namespace platform::sound
