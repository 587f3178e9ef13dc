// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The mixer behind the audio library: decoded samples with their playbacks and tracker modules,
// mixed into stereo float frames at the output rate. It knows nothing of threads or output
// devices, so it can be rendered offline; the library serializes access with the audio lock.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/codecs/Codecs.h"
#include "platform/sound/AudioLibrary.h"
#include "platform/sound/Limiter.h"
#include "platform/sound/Resampler.h"

namespace platform::sound {

// A fully decoded sound at its own rate: interleaved left and right frames.
using SampleData = SoundClip;
// The browser build's libc++ may make no vector in a constant expression.
#if defined(__cpp_lib_constexpr_vector)
static_assert(SoundClip{}.rate == kOutputRate);
#endif

// Arguments of one sample play; the kKeep values take the sample's own.
struct PlayRequest {
  uint32_t start = 0;  // first source frame
  int32_t rate = kKeepRate;
  int32_t volume = kKeepVolume;
  int32_t pan = kKeepPan;
  int32_t loop = kKeepLoop;
};

// A channel's volume on 0 to 100, optionally sliding linearly toward a target. The slide is
// counted in rendered output frames, so it advances only while the channel renders.
class ChannelVolume {
 public:
  float Current() const;
  bool Sliding() const { return done_ < total_; }
  void Set(float volume);
  void SlideTo(float target, uint64_t frames);
  // The volume for the next output frame; then one frame of the slide has passed.
  float Next();

 private:
  float from_ = 100, to_ = 100;
  uint64_t total_ = 0, done_ = 0;
};

class Mixer {
 public:
  Mixer();
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // maxPlaybacks is clamped to 1 .. 65535; flags: kSampleLoop, kSampleOverPosition.
  Handle AddSample(SampleData data, uint32_t maxPlaybacks, uint32_t flags);
  bool RemoveSample(Handle sample);
  // Starts one playback; 0 when the sample is unknown, or all its playbacks are busy and it
  // was not loaded with kSampleOverPosition.
  Handle Play(Handle sample, const PlayRequest& request);

  // What the music is raised by before its volumes: a module is written with the headroom its
  // channels need at once, which leaves it quieter than music is; with this the game's medley
  // plays at about -18.5 LUFS at the default music volume (50). From music volume 75 up its
  // loudest notes reach the master limiter, which bends them under its ceiling.
  static constexpr float kMusicGain = 2.8f;

  // flags: kMusicLoop makes the tune repeat forever. A tune is silent until PlayMusic.
  Handle AddMusic(std::unique_ptr<Tune> tune, uint32_t flags);
  bool RemoveMusic(Handle music);
  // position: order in the low 16 bits, row in the high 16 bits. The flags given replace the
  // module's own (so kMusicLoop decides the looping from here on). Setting a position always
  // restarts the module's channels cleanly, so `reset` needs no extra work.
  bool PlayMusic(Handle music, uint32_t position, uint32_t flags, bool reset);

  // 0 to 100 (larger values are taken as 100); a negative value leaves that level unchanged.
  void SetGlobalVolumes(int32_t music, int32_t sample);

  // Channels are music handles and playback handles. A paused channel renders nothing and
  // its playing position and any slide under way hold until it resumes.
  bool Pause(Handle channel);
  bool Resume(Handle channel);
  // Only the volume slides; kKeepVolume leaves the volume (and a slide under way) alone.
  bool Slide(Handle channel, int32_t volume, uint32_t milliseconds);

  // True while the channel plays or is paused; a finished or replaced playback is gone.
  bool IsActive(Handle channel) const;
  // The channel's own volume (0 to 100) now, or -1 for an unknown channel.
  float ChannelVolumeNow(Handle channel) const;

  void Clear();
  // Writes `frames` interleaved stereo frames at kOutputRate through the master limiter, so no
  // frame goes beyond Limiter::kCeiling. Samples at another rate are read band-limited.
  void Render(float* out, uint32_t frames);

 private:
  struct Channel {
    ChannelVolume volume;
    bool paused = false;
  };
  struct Playback;
  struct Sample;
  struct Music;

  Handle NewHandle();
  bool InUse(Handle handle) const;
  Sample* FindSample(Handle sample);
  Music* FindMusic(Handle music);
  // The channel of a playing (or paused) music or playback, else null.
  Channel* FindChannel(Handle channel);
  const Channel* FindChannel(Handle channel) const;
  void MixMusic(Music& music, float* out, uint32_t frames);
  static void RenderAhead(Music& music);
  void MixPlayback(const Sample& sample, Playback& playback, float* out, uint32_t frames);

  std::vector<std::unique_ptr<Sample>> samples_;
  std::vector<std::unique_ptr<Music>> musics_;
  Handle lastHandle_ = 0;
  uint64_t playsStarted_ = 0;
  float musicGain_ = 1, sampleGain_ = 1;
  Resampler resampler_;
  Limiter limiter_;
};

}  // namespace platform::sound
