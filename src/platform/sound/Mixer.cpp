// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound/Mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/sound/Resampler.h"

namespace platform::sound {
namespace {

// Mixes the tunes and the sample playbacks into one interleaved stereo buffer and runs the limiter
// over the sum. Samples own a fixed set of playback slots, and a playing tune or a busy slot is a
// channel that pausing and sliding find by its handle. Position, slides and play time advance only
// as frames are mixed, so a paused channel stands still. Nothing here locks: the calls in
// AudioLibrary.cpp hold the backend's audio lock while the output is open, because Render() runs
// on the audio thread and walks the same lists.
constexpr uint32_t kMusicChunkFrames = 512;
// The music is rendered this far ahead of the mix, in whole chunks: waking the module player's
// working set in each short output buffer cost more than its work. Its volume, pause and
// position still act on the very next frame mixed.
constexpr uint32_t kMusicAheadFrames = 8 * kMusicChunkFrames;
constexpr uint32_t kMaxPlaybacks = 65535;

float Clamp(int32_t value, int32_t low, int32_t high) {
  return static_cast<float>(std::clamp(value, low, high));
}

}  // namespace

// With no slide both counts are 0, so the first test also keeps the division from a zero total. A
// slide from 100 to 0 over 44100 frames stands at 75 after 11025.
float ChannelVolume::Current() const {
  if (done_ >= total_) return to_;
  const double progress = static_cast<double>(done_) / static_cast<double>(total_);
  return from_ + (to_ - from_) * static_cast<float>(progress);
}

void ChannelVolume::Set(float volume) {
  from_ = to_ = volume;
  total_ = done_ = 0;
}

void ChannelVolume::SlideTo(float target, uint64_t frames) {
  if (frames == 0) {
    Set(target);
    return;
  }
  // Current() reads to_, total_ and done_, so it must run before they are overwritten.
  from_ = Current();  // a newer slide starts from wherever the one under way has got to
  to_ = target;
  total_ = frames;
  done_ = 0;
}

// Returns the level before stepping, so a slide's first frame still has the old volume. Call it
// once for each frame mixed, or the slide runs at the wrong speed.
float ChannelVolume::Next() {
  const float volume = Current();
  if (done_ < total_) ++done_;
  return volume;
}

struct Mixer::Playback {
  Handle id = 0;  // 0: the slot is free
  Channel channel;
  double position = 0, step = 1;  // in source frames
  float leftGain = 1, rightGain = 1;
  bool loop = false;
  uint64_t framesPlayed = 0;  // output frames rendered, to find the one that has played longest
  uint64_t order = 0;         // start order, breaking ties between equally long ones
};

struct Mixer::Sample {
  Handle id = 0;
  SampleData data;
  std::vector<float> mono;  // one side alone when both are alike, for the resampler
  uint32_t flags = 0;
  std::vector<Playback> slots;
};

// aheadAt and aheadEnd count stereo frames, not floats, so indexing into `ahead` doubles them.
struct Mixer::Music {
  Handle id = 0;
  std::unique_ptr<Tune> module;
  Channel channel;
  bool playing = false;
  std::vector<float> ahead;  // interleaved frames the module gave and the mix has yet to take
  size_t aheadAt = 0, aheadEnd = 0;
  bool moduleEnded = false;  // the module gave its last frame into `ahead`

  size_t FramesAhead() const { return aheadEnd - aheadAt; }
  void DropAhead() {
    aheadAt = aheadEnd = 0;
    moduleEnded = false;
  }
};

Mixer::Mixer() : limiter_(kOutputRate) {}
Mixer::~Mixer() = default;

Handle Mixer::AddSample(SampleData data, uint32_t maxPlaybacks, uint32_t flags) {
  auto sample = std::make_unique<Sample>();
  sample->id = NewHandle();
  sample->data = std::move(data);
  const auto& frames = sample->data.frames;
  bool alike = true;
  // Stops at the first frame whose sides differ. {0.1, 0.1, 0.3, 0.3} is alike and gives the mono
  // data {0.1, 0.3}.
  for (size_t i = 0; i + 1 < frames.size() && alike; i += 2) alike = frames[i] == frames[i + 1];
  if (alike) {
    for (size_t i = 0; i < frames.size(); i += 2) sample->mono.push_back(frames[i]);
  }
  sample->flags = flags;
  // The slot count is the limit on simultaneous plays; a request for 0 still gets one.
  sample->slots.resize(std::clamp<uint32_t>(maxPlaybacks, 1, kMaxPlaybacks));
  samples_.push_back(std::move(sample));
  return samples_.back()->id;
}

// The playbacks live in the sample's slots, so they end with it and their channel handles find
// nothing afterwards.
bool Mixer::RemoveSample(Handle sample) {
  auto it = std::find_if(samples_.begin(), samples_.end(), [&](const auto& s) { return s->id == sample; });
  if (sample == 0 || it == samples_.end()) return false;
  samples_.erase(it);
  return true;
}

Handle Mixer::Play(Handle sampleHandle, const PlayRequest& request) {
  Sample* sample = FindSample(sampleHandle);
  if (!sample) return 0;
  auto& slots = sample->slots;
  auto slot = std::find_if(slots.begin(), slots.end(), [](const Playback& p) { return p.id == 0; });
  if (slot == slots.end()) {
    if (!(sample->flags & kSampleOverPosition)) return 0;
    // "Less" here means "has played less", and among equals the later start counts as less. Of
    // three plays with 0 frames and orders 4, 5 and 6, the one with order 4 is replaced. Time
    // spent paused does not count.
    slot = std::max_element(slots.begin(), slots.end(), [](const Playback& a, const Playback& b) {
      return a.framesPlayed != b.framesPlayed ? a.framesPlayed < b.framesPlayed : a.order > b.order;
    });
  }
  *slot = Playback{};
  slot->id = NewHandle();
  slot->order = playsStarted_++;
  slot->position = request.start;
  const uint32_t rate = request.rate > 0 ? static_cast<uint32_t>(request.rate) : sample->data.rate;
  // Source frames to advance for each output frame: 22050 Hz gives 0.5, 88200 Hz gives 2.
  slot->step = static_cast<double>(rate) / kOutputRate;
  slot->channel.volume.Set(request.volume == kKeepVolume ? 100.0f : Clamp(request.volume, 0, 100));
  const float pan = request.pan == kKeepPan ? 0.0f : Clamp(request.pan, -100, 100);
  // Panning only turns down the far side: pan -40 leaves the left at 1 and takes the right to 0.6.
  slot->leftGain = pan > 0 ? (100 - pan) / 100 : 1;
  slot->rightGain = pan < 0 ? (100 + pan) / 100 : 1;
  slot->loop = request.loop == kKeepLoop ? (sample->flags & kSampleLoop) != 0 : request.loop != 0;
  return slot->id;
}

Handle Mixer::AddMusic(std::unique_ptr<Tune> module, uint32_t flags) {
  if (!module) return 0;
  auto music = std::make_unique<Music>();
  music->id = NewHandle();
  music->module = std::move(module);
  music->module->SetLooping((flags & kMusicLoop) != 0);
  music->ahead.resize(2 * static_cast<size_t>(kMusicAheadFrames));  // here, not in the audio thread
  musics_.push_back(std::move(music));
  return musics_.back()->id;
}

bool Mixer::RemoveMusic(Handle music) {
  auto it = std::find_if(musics_.begin(), musics_.end(), [&](const auto& m) { return m->id == music; });
  if (music == 0 || it == musics_.end()) return false;
  musics_.erase(it);
  return true;
}

bool Mixer::PlayMusic(Handle musicHandle, uint32_t position, uint32_t flags, bool reset) {
  (void)reset;
  Music* music = FindMusic(musicHandle);
  if (!music) return false;
  music->module->SetLooping((flags & kMusicLoop) != 0);
  // Order in the low half, row in the high: 0x00100003 is order 3, row 16.
  music->module->Seek(static_cast<int32_t>(position & 0xFFFF), static_cast<int32_t>(position >> 16));
  // Otherwise up to 4096 frames from the old position, about 93 ms, would be heard before the new
  // one. It also clears moduleEnded, so a tune that ran out can start again.
  music->DropAhead();
  music->playing = true;
  music->channel.paused = false;
  return true;
}

void Mixer::SetGlobalVolumes(int32_t music, int32_t sample) {
  if (music >= 0) musicGain_ = Clamp(music, 0, 100) / 100;
  if (sample >= 0) sampleGain_ = Clamp(sample, 0, 100) / 100;
}

bool Mixer::Pause(Handle channel) {
  Channel* found = FindChannel(channel);
  if (!found || found->paused) return false;
  found->paused = true;
  return true;
}

bool Mixer::Resume(Handle channel) {
  Channel* found = FindChannel(channel);
  if (!found || !found->paused) return false;
  found->paused = false;
  return true;
}

bool Mixer::Slide(Handle channel, int32_t volume, uint32_t milliseconds) {
  Channel* found = FindChannel(channel);
  if (!found) return false;
  // Tested before the clamp, which would turn -1 into a slide to silence. A slide under way goes
  // on.
  if (volume == kKeepVolume) return true;
  // Widened first: 100000 ms times 44100 no longer fits in 32 bits. 250 ms comes to 11025 frames.
  const uint64_t frames = static_cast<uint64_t>(milliseconds) * kOutputRate / 1000;
  found->volume.SlideTo(Clamp(volume, 0, 100), frames);
  return true;
}

bool Mixer::IsActive(Handle channel) const { return FindChannel(channel) != nullptr; }

float Mixer::ChannelVolumeNow(Handle channel) const {
  const Channel* found = FindChannel(channel);
  return found ? found->volume.Current() : -1.0f;
}

// Handles start again from 1, so those held from before must not be used: they may soon name
// something else.
void Mixer::Clear() {
  samples_.clear();
  musics_.clear();
  lastHandle_ = 0;
  playsStarted_ = 0;
  musicGain_ = sampleGain_ = 1;
  limiter_.Reset();
}

// The buffer is zeroed first because each source adds to it, and the limiter comes last because it
// has to see the whole sum.
void Mixer::Render(float* out, uint32_t frames) {
  std::fill(out, out + 2 * static_cast<size_t>(frames), 0.0f);
  for (auto& music : musics_) {
    if (music->playing && !music->channel.paused) MixMusic(*music, out, frames);
  }
  for (auto& sample : samples_) {
    for (auto& playback : sample->slots) {
      if (playback.id != 0 && !playback.channel.paused) MixPlayback(*sample, playback, out, frames);
    }
  }
  limiter_.Process(out, frames);
}

void Mixer::MixMusic(Music& music, float* out, uint32_t frames) {
  // One output buffer may span refills: with 100 frames ahead and 600 wanted, it takes 100,
  // renders more and takes the other 500.
  for (uint32_t done = 0; done < frames;) {
    if (music.FramesAhead() == 0) RenderAhead(music);
    const auto take = static_cast<uint32_t>(std::min<size_t>(frames - done, music.FramesAhead()));
    const float* in = music.ahead.data() + 2 * music.aheadAt;
    for (uint32_t k = 0; k < take; ++k) {
      const float gain = music.channel.volume.Next() * 0.01f * musicGain_ * kMusicGain;
      out[2 * (done + k)] += in[2 * k] * gain;
      out[2 * (done + k) + 1] += in[2 * k + 1] * gain;
    }
    done += take;
    music.aheadAt += take;
    // A tune that ends exactly on a full buffer shows it only at the next refill, which brings no
    // frames. `take` is then 0, and this test is what leaves the loop.
    if (music.FramesAhead() == 0 && music.moduleEnded) {
      music.playing = false;  // reached its end without looping
      return;
    }
  }
}

// Call only when nothing is left ahead, since it writes from the start of the buffer. A chunk
// shorter than asked for marks the end of the tune.
void Mixer::RenderAhead(Music& music) {
  music.aheadAt = music.aheadEnd = 0;
  while (music.aheadEnd < kMusicAheadFrames && !music.moduleEnded) {
    const size_t got = music.module->Render(kOutputRate, kMusicChunkFrames, music.ahead.data() + 2 * music.aheadEnd);
    music.aheadEnd += got;
    music.moduleEnded = got < kMusicChunkFrames;
  }
}

void Mixer::MixPlayback(const Sample& sample, Playback& playback, float* out, uint32_t frames) {
  const uint32_t length = sample.data.FrameCount();
  const SourceFrames source{sample.data.frames.data(), length, sample.mono.empty() ? nullptr : sample.mono.data(),
                            playback.loop};
  const double end = length;
  ChannelVolume& volume = playback.channel.volume;
  const float left = playback.leftGain * sampleGain_ * 0.01f, right = playback.rightGain * sampleGain_ * 0.01f;
  for (uint32_t i = 0; i < frames; ++i) {
    // Tested before reading, so a start beyond the end is caught too. A play that ends gives its
    // slot back by setting the id to 0.
    if (playback.position >= end) {
      if (!playback.loop || length == 0) {
        playback.id = 0;
        return;
      }
      // Keeps the fraction, so the loop stays in time: 1000.5 in a sample of 1000 frames becomes
      // 0.5. It also copes with a step longer than the sample.
      playback.position = std::fmod(playback.position, end);
    }
    const StereoFrame frame = resampler_.Read(source, playback.position, playback.step);
    const float level = volume.Sliding() ? volume.Next() : volume.Current();
    out[2 * i] += frame.left * level * left;
    out[2 * i + 1] += frame.right * level * right;
    playback.position += playback.step;
    ++playback.framesPlayed;
  }
}

// Samples, tunes and playbacks draw from one series of numbers, so a channel handle can mean a
// tune or a playback without confusion.
Handle Mixer::NewHandle() {
  do {
    ++lastHandle_;  // unsigned: wraps, and 0 and live handles are skipped
  } while (lastHandle_ == 0 || InUse(lastHandle_));
  return lastHandle_;
}

bool Mixer::InUse(Handle handle) const {
  for (const auto& sample : samples_) {
    if (sample->id == handle) return true;
    for (const auto& playback : sample->slots) {
      if (playback.id == handle) return true;
    }
  }
  return std::any_of(musics_.begin(), musics_.end(), [&](const auto& m) { return m->id == handle; });
}

Mixer::Sample* Mixer::FindSample(Handle sample) {
  if (sample == 0) return nullptr;
  for (auto& s : samples_) {
    if (s->id == sample) return s.get();
  }
  return nullptr;
}

Mixer::Music* Mixer::FindMusic(Handle music) {
  if (music == 0) return nullptr;
  for (auto& m : musics_) {
    if (m->id == music) return m.get();
  }
  return nullptr;
}

// A tune counts as a channel only while it is playing, paused or not. The test for 0 matters
// because free slots have id 0 and would match.
const Mixer::Channel* Mixer::FindChannel(Handle channel) const {
  if (channel == 0) return nullptr;
  for (const auto& music : musics_) {
    if (music->id == channel) return music->playing ? &music->channel : nullptr;
  }
  for (const auto& sample : samples_) {
    for (const auto& playback : sample->slots) {
      if (playback.id == channel) return &playback.channel;
    }
  }
  return nullptr;
}

Mixer::Channel* Mixer::FindChannel(Handle channel) {
  return const_cast<Channel*>(static_cast<const Mixer*>(this)->FindChannel(channel));
}

}  // namespace platform::sound
