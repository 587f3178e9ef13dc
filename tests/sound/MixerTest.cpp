// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound/Mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>


#include "sound/Signal.h"
#include "platform/sound/Decoders.h"
#include "support/TestSupport.h"

namespace platform::sound {
namespace {

using test::At;
using test::Frames;

// One second counted in output frames.
constexpr uint32_t kSecond = kOutputRate;

// Moves the mixer on by `frames` stereo frames and returns them interleaved.
Frames Render(Mixer& mixer, uint32_t frames) {
  Frames out(2 * static_cast<size_t>(frames), 7.0f);  // garbage the mixer must overwrite
  mixer.Render(out.data(), frames);
  return out;
}

// A constant level on both sides, so the output shows the gain exactly.
SampleData Constant(float level, uint32_t frames, uint32_t rate = kOutputRate) {
  return SampleData{rate, std::vector<float>(2 * static_cast<size_t>(frames), level)};
}

// Frame i holds i * step on both sides.
SampleData Ramp(uint32_t frames, float step, uint32_t rate = kOutputRate) {
  // Each frame's value tells its position, so a test can read from the output where a playback
  // stands.
  SampleData data{rate, {}};
  for (uint32_t i = 0; i < frames; ++i) data.frames.insert(data.frames.end(), {i * step, i * step});
  return data;
}

std::string Fixture(const std::string& name) { return (test::SourceDir() / "tests/fixtures/audio" / name).string(); }

std::unique_ptr<platform::Tune> TinyModule() {
  auto module = LoadModuleFile(Fixture("tiny.mod"));
  EXPECT_TRUE(module) << module.Why().reason;
  return module ? std::move(*module) : nullptr;
}

// The flags go to both calls, so the loop setting is the same for the loaded music and for this
// play.
Handle StartMusic(Mixer& mixer, uint32_t flags = kMusicLoop) {
  const Handle music = mixer.AddMusic(TinyModule(), flags);
  EXPECT_TRUE(mixer.PlayMusic(music, 0, flags, true));
  return music;
}

TEST(MixerTest, SilentWithNothingPlaying) {
  Mixer mixer;
  EXPECT_EQ(test::Peak(Render(mixer, 256)), 0.0f);
}

TEST(MixerTest, SampleVolumeStepsScaleTheLevelLinearly) {
  for (int step = 0; step <= 4; ++step) {
    Mixer mixer;
    // One play at a time and no loop.
    const Handle sample = mixer.AddSample(Constant(0.6f, 1000), 1, 0);  // under the limiter's threshold
    // Step 3 is a level of 75, so 0.6 comes out as 0.45. The -1 leaves the music's level alone.
    mixer.SetGlobalVolumes(-1, step * 25);
    ASSERT_NE(mixer.Play(sample, {}), 0u);
    const Frames out = Render(mixer, 1000);
    for (size_t i = 0; i < 1000; i += 111) {
      EXPECT_NEAR(At(out, i, 0), 0.6f * step / 4.0f, 1e-6f) << "step " << step;
      EXPECT_NEAR(At(out, i, 1), 0.6f * step / 4.0f, 1e-6f) << "step " << step;
    }
    if (step == 0) {
      EXPECT_EQ(test::Peak(out), 0.0f);
    }
  }
}

TEST(MixerTest, MusicVolumeStepsScaleOnlyTheMusic) {
  Mixer reference;
  StartMusic(reference);
  // The music at its default level is the measure for the steps below: step 3 must give three
  // quarters of it, frame by frame.
  const Frames full = Render(reference, 8192);
  ASSERT_GT(test::Peak(full), 0.05f);
  for (int step = 0; step <= 3; ++step) {
    Mixer mixer;
    StartMusic(mixer);
    mixer.SetGlobalVolumes(step * 25, 0);  // the samples' level must not touch the music
    const Frames out = Render(mixer, 8192);
    for (size_t i = 0; i < full.size(); ++i) ASSERT_NEAR(out[i], full[i] * step / 4.0f, 1e-6f) << "step " << step;
  }
}

TEST(MixerTest, APileUpIsLimitedBelowFullScale) {
  Mixer mixer;
  // Three plays add up to 2.4, far over full scale.
  const Handle sample = mixer.AddSample(Constant(0.8f, 1000), 3, 0);
  for (int i = 0; i < 3; ++i) mixer.Play(sample, {});
  const Frames out = Render(mixer, 1000);
  EXPECT_LE(test::Peak(out), Limiter::kCeiling);
  EXPECT_GT(At(out, 0, 0), Limiter::kThreshold);
  // The plays ended with the 1000 frames above, so this second is silence in which the gain can
  // recover.
  Render(mixer, kSecond);  // the pile-up has ended: the gain has come back
  const Handle quiet = mixer.AddSample(Constant(0.5f, 100), 1, 0);
  mixer.Play(quiet, {});
  // Compared exactly: any gain other than 1 would show.
  EXPECT_EQ(At(Render(mixer, 10), 5, 0), 0.5f);
}

TEST(MixerTest, PanAndVolumeOfOnePlay) {
  Mixer mixer;
  const Handle sample = mixer.AddSample(Constant(1.0f, 100), 1, 0);
  // The fields are start, rate, volume, pan and loop. Volume 50 halves both sides, and pan 60 to
  // the right leaves the left 1 - 0.6 = 0.4 of that, so 0.2 and 0.5.
  mixer.Play(sample, PlayRequest{0, kKeepRate, 50, 60, kKeepLoop});
  const Frames out = Render(mixer, 10);
  EXPECT_NEAR(At(out, 5, 0), 0.5f * 0.4f, 1e-6f);
  EXPECT_NEAR(At(out, 5, 1), 0.5f, 1e-6f);
}

TEST(MixerTest, APanTurnsDownTheOtherSideOnly) {
  struct Case {
    int32_t pan;
    float left, right;
  };
  for (const Case& c : {Case{-50, 0.5f, 0.25f}, Case{50, 0.25f, 0.5f}, Case{0, 0.5f, 0.5f}, Case{-100, 0.5f, 0.0f},
                        Case{100, 0.0f, 0.5f}}) {
    Mixer mixer;
    mixer.Play(mixer.AddSample(Constant(0.5f, 100), 1, 0), PlayRequest{0, kKeepRate, 100, c.pan, kKeepLoop});
    const Frames out = Render(mixer, 10);
    EXPECT_NEAR(At(out, 5, 0), c.left, 1e-6f) << c.pan;
    EXPECT_NEAR(At(out, 5, 1), c.right, 1e-6f) << c.pan;
  }
}

// The resampler's taps add up to one, and a loop is read on across its end into its start, so
// a level held from frame to frame comes out exactly that level at any rate, loop point or not.
TEST(MixerTest, AConstantSampleStaysExactlyConstantAtAnotherRateAcrossItsLoopPoint) {
  for (const int32_t rate : {11025, 22050, 30000, 60000}) {
    Mixer mixer;
    mixer.Play(mixer.AddSample(Constant(0.25f, 300, 22050), 1, 0), PlayRequest{0, rate, kKeepVolume, kKeepPan, 1});
    const Frames out = Render(mixer, kSecond / 10);  // many times round the loop
    for (size_t i = 64; i < test::FrameCount(out); ++i) {  // past the first taps, which begin in silence
      ASSERT_NEAR(At(out, i, 0), 0.25f, 1e-6f) << rate << " Hz, frame " << i;
      ASSERT_NEAR(At(out, i, 1), 0.25f, 1e-6f) << rate << " Hz, frame " << i;
    }
  }
}

// A looped ramp read at half the output rate: across the loop point the output runs from the
// ramp's top back to its start the way it runs between any two frames, not through silence.
TEST(MixerTest, ALoopedSampleIsReadAcrossItsLoopPointAtAnotherRate) {
  constexpr uint32_t kFrames = 200;
  SampleData wave{22050, {}};  // one period of a sine: the loop joins without a step
  for (uint32_t i = 0; i < kFrames; ++i) {
    const auto v = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * i / kFrames));
    wave.frames.insert(wave.frames.end(), {v, v});
  }
  Mixer mixer;
  mixer.Play(mixer.AddSample(wave, 1, 0), PlayRequest{0, 22050, kKeepVolume, kKeepPan, 1});
  const Frames out = Render(mixer, 4 * 2 * kFrames);
  // Played at half the output rate, each source frame lasts two output frames; the tone is a
  // sine of 44100 / 400 Hz through every loop point.
  for (size_t i = 2 * kFrames; i < 4 * 2 * kFrames; ++i) {
    const double expected = 0.5 * std::sin(2 * std::numbers::pi * static_cast<double>(i) / (2 * kFrames));
    ASSERT_NEAR(At(out, i, 0), expected, 2e-3) << "frame " << i;
  }
}

// A sine of 0.3 of the source rate, played at rates other than the output's: what is heard
// is the sine at its new pitch, with no images of it and nothing folded back.
TEST(MixerTest, PlayingAtAnotherRateLeavesNoImages) {
  constexpr uint32_t kSourceRate = 11025;
  constexpr double kTone = 0.3 * kSourceRate;
  SampleData sine{kSourceRate, {}};
  for (uint32_t i = 0; i < kSourceRate; ++i) {
    const auto v = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * kTone * i / kSourceRate));
    sine.frames.insert(sine.frames.end(), {v, v});
  }
  struct Case {
    int32_t rate;
    double heard, image;  // Hz in the output
  };
  const Case cases[] = {
      {11025, kTone, kSourceRate - kTone},     // up from a quarter of the output rate
      {9000, kTone * 9000 / kSourceRate, 9000 - kTone * 9000 / kSourceRate},
      {30000, kTone * 30000 / kSourceRate, 30000 - kTone * 30000 / kSourceRate},
  };
  for (const Case& c : cases) {
    Mixer mixer;
    mixer.Play(mixer.AddSample(sine, 1, 0), PlayRequest{0, c.rate, kKeepVolume, kKeepPan, kKeepLoop});
    const Frames out = Render(mixer, kSecond / 4);
    const double heard = test::ToneLevel(out, 0, 1000, 10000, c.heard);
    EXPECT_NEAR(heard, 0.5, 0.05) << c.rate;
    EXPECT_LT(test::ToneLevel(out, 0, 1000, 10000, c.image), heard * 3.16e-4) << c.rate;  // -70 dB
  }
  // Twice as fast as the source's own rate: the sine would be past the output's half rate and
  // fold back to 8820 Hz.
  SampleData high{kOutputRate, {}};
  for (uint32_t i = 0; i < kOutputRate; ++i) {
    const auto v = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 0.4 * i));
    high.frames.insert(high.frames.end(), {v, v});
  }
  Mixer mixer;
  mixer.Play(mixer.AddSample(high, 1, 0), PlayRequest{0, 2 * kOutputRate, kKeepVolume, kKeepPan, kKeepLoop});
  EXPECT_LT(test::ToneLevel(Render(mixer, kSecond / 4), 0, 1000, 10000, 0.2 * kOutputRate), 0.5e-3);
}

TEST(MixerTest, AtTheOutputRateTheFramesAreCopiedExactly) {
  Mixer mixer;
  // Starts at source frame 10, so the output runs from 0.05 up to 0.125 at source frame 25.
  mixer.Play(mixer.AddSample(Ramp(100, 0.005f), 1, 0), PlayRequest{10, kKeepRate, kKeepVolume, kKeepPan, kKeepLoop});
  const Frames out = Render(mixer, 16);
  for (size_t i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(At(out, i, 0), 0.005f * static_cast<float>(10 + i)) << i;
}

TEST(MixerTest, TwiceTheRateSoundsAnOctaveUpForHalfAsLong) {
  auto sine = DecodeVorbisFile(Fixture("sine441_mono_11025.ogg"));
  ASSERT_TRUE(sine) << sine.Why().reason;
  ASSERT_EQ(sine->rate, 11025u);
  struct Played {
    size_t length;
    double frequency;
  };
  auto play = [&](int32_t rate) {
    Mixer mixer;
    const Handle sample = mixer.AddSample(*sine, 1, 0);
    mixer.Play(sample, PlayRequest{0, rate, kKeepVolume, kKeepPan, kKeepLoop});
    const Frames out = Render(mixer, kSecond);
    const size_t length = test::AudibleLength(out);
    return Played{length, test::ZeroCrossings(out, 0) / 2.0 / (static_cast<double>(length) / kOutputRate)};
  };
  const Played own = play(kKeepRate), doubled = play(22050);
  EXPECT_NEAR(own.length, kOutputRate / 2.0, 200);
  EXPECT_NEAR(own.frequency, 441, 5);
  EXPECT_NEAR(doubled.length, own.length / 2.0, 100);
  EXPECT_NEAR(doubled.frequency, 882, 10);
}

TEST(MixerTest, AFourthPlayTakesOverTheOneThatHasPlayedLongest) {
  Mixer mixer;
  const Handle sample = mixer.AddSample(Ramp(1000, 0.001f), 3, kSampleOverPosition);
  const Handle first = mixer.Play(sample, {});
  // The 100 frames between starts give every play its own position: when the fourth starts, the
  // others stand at 300, 200 and 100.
  Render(mixer, 100);
  const Handle second = mixer.Play(sample, {});
  Render(mixer, 100);
  const Handle third = mixer.Play(sample, {});
  Render(mixer, 100);
  const Handle fourth = mixer.Play(sample, {});
  ASSERT_NE(fourth, 0u);
  EXPECT_FALSE(mixer.IsActive(first));
  EXPECT_TRUE(mixer.IsActive(second) && mixer.IsActive(third) && mixer.IsActive(fourth));
  // Playing now: the second at frame 200, the third at 100, the fourth at 0.
  EXPECT_NEAR(At(Render(mixer, 1), 0, 0), 0.001f * (200 + 100 + 0), 1e-6f);
}

TEST(MixerTest, PlaysStartedTogetherAreTakenOverInStartOrder) {
  Mixer mixer;
  const Handle sample = mixer.AddSample(Constant(0.1f, 1000), 3, kSampleOverPosition);
  // Nothing is rendered between the plays, so all stand at the same position and only the order of
  // starting can decide.
  const Handle first = mixer.Play(sample, {});
  const Handle second = mixer.Play(sample, {});
  mixer.Play(sample, {});
  mixer.Play(sample, {});
  EXPECT_FALSE(mixer.IsActive(first));
  EXPECT_TRUE(mixer.IsActive(second));
}

TEST(MixerTest, WithoutOverPositionAPlayWhenAllAreBusyIsRefused) {
  Mixer mixer;
  const Handle sample = mixer.AddSample(Constant(0.1f, 1000), 3, 0);
  for (int i = 0; i < 3; ++i) ASSERT_NE(mixer.Play(sample, {}), 0u);
  EXPECT_EQ(mixer.Play(sample, {}), 0u);
  // The refused play adds nothing: three times 0.1.
  EXPECT_NEAR(At(Render(mixer, 1), 0, 0), 0.3f, 1e-6f);
}

TEST(MixerTest, APlaybackEndsAtTheEndUnlessItLoops) {
  Mixer mixer;
  const Handle sample = mixer.AddSample(Constant(0.3f, 100), 2, 0);
  const Handle once = mixer.Play(sample, {});
  const Handle looped = mixer.Play(sample, PlayRequest{0, kKeepRate, kKeepVolume, kKeepPan, 1});
  const Frames out = Render(mixer, 300);
  // Both plays are on their last frame of the first pass, so the levels add up.
  EXPECT_NEAR(At(out, 99, 0), 0.6f, 1e-6f);
  // Only the looping play is left, now in its third pass.
  EXPECT_NEAR(At(out, 250, 0), 0.3f, 1e-6f);
  EXPECT_FALSE(mixer.IsActive(once));
  EXPECT_TRUE(mixer.IsActive(looped));
}

TEST(MixerTest, ASlideReachesItsTargetAfterItsTimeAndNotBefore) {
  Mixer mixer;
  // The loop keeps a source of 1000 frames sounding for the two seconds rendered.
  const Handle sample = mixer.AddSample(Constant(0.5f, 1000), 1, kSampleLoop);
  const Handle channel = mixer.Play(sample, {});
  // The channel starts at volume 100, so the slide is linear from 100 to 20. Halfway it is at 60,
  // which makes 0.5 into 0.3, and at the end 0.1.
  ASSERT_TRUE(mixer.Slide(channel, 20, 1000));
  const Frames out = Render(mixer, 2 * kSecond);
  EXPECT_NEAR(At(out, 0, 0), 0.5f, 1e-6f);
  EXPECT_NEAR(At(out, kSecond / 2, 0), 0.3f, 1e-4f);
  // One frame early the level must still be above the target.
  EXPECT_GT(At(out, kSecond - 1, 0), 0.1f);
  for (size_t i = kSecond; i < 2 * kSecond; i += 997) EXPECT_NEAR(At(out, i, 0), 0.1f, 1e-6f) << i;
  EXPECT_FLOAT_EQ(mixer.ChannelVolumeNow(channel), 20.0f);
}

TEST(MixerTest, ANewerSlideReplacesTheOneUnderWay) {
  Mixer mixer;
  const Handle sample = mixer.AddSample(Constant(0.5f, 1000), 1, kSampleLoop);
  const Handle channel = mixer.Play(sample, {});
  mixer.Slide(channel, 20, 1000);
  Render(mixer, kSecond / 4);  // a quarter of the way: at 80
  EXPECT_NEAR(mixer.ChannelVolumeNow(channel), 80.0f, 1e-3f);
  // Starts from the 80 reached so far, not from 100, and takes 22050 frames. The level goes from
  // 0.4 through 0.45 at volume 90 to 0.5.
  mixer.Slide(channel, 100, 500);
  const Frames up = Render(mixer, kSecond);
  EXPECT_NEAR(At(up, 0, 0), 0.4f, 1e-4f);
  EXPECT_NEAR(At(up, kSecond / 4, 0), 0.45f, 1e-4f);
  EXPECT_NEAR(At(up, kSecond / 2, 0), 0.5f, 1e-6f);
  float lowest = 1;
  for (size_t i = 0; i < test::FrameCount(up); ++i) lowest = std::min(lowest, At(up, i, 0));
  // The older slide, had it gone on, would have pulled the level down toward 0.1.
  EXPECT_GT(lowest, 0.395f);  // never went on down toward the older target
}

TEST(MixerTest, APausedPlaybackIsSilentAndResumesWhereItStoppedWithItsSlideHeld) {
  Mixer mixer;
  const Handle sample = mixer.AddSample(Ramp(kSecond, 1.0f / kSecond), 1, 0);
  const Handle channel = mixer.Play(sample, {});
  // The ramp rises while the volume falls, so their product never exceeds 0.25 and the limiter
  // stays out of it.
  mixer.Slide(channel, 0, 1000);
  Render(mixer, kSecond / 2);
  ASSERT_TRUE(mixer.Pause(channel));
  // A second pause of the same channel is refused.
  EXPECT_FALSE(mixer.Pause(channel));
  // A whole second passes while paused, time enough for the slide to finish if it were not held.
  EXPECT_EQ(test::Peak(Render(mixer, kSecond)), 0.0f);
  EXPECT_NEAR(mixer.ChannelVolumeNow(channel), 50.0f, 1e-3f);
  ASSERT_TRUE(mixer.Resume(channel));
  const float level = At(Render(mixer, 1), 0, 0);
  EXPECT_NEAR(level, 0.5f * 0.5f, 1e-4f);  // source frame 22050 at volume 50
}

TEST(MixerTest, TheModuleLoopsPastItsEnd) {
  Mixer mixer;
  const Handle music = StartMusic(mixer, kMusicLoop);
  // One pass is 0.48 * 44100 = 21168 frames. The module sounds in the first fifth of it and is
  // silent in its second half.
  const auto pass = static_cast<size_t>(0.48 * kOutputRate);
  const Frames out = Render(mixer, static_cast<uint32_t>(3 * pass + pass / 2));
  for (size_t k = 0; k <= 3; ++k) {
    EXPECT_GT(test::Peak(out, 0, k * pass, k * pass + pass / 5), 0.05f) << "pass " << k;
    EXPECT_LT(test::Peak(out, 0, k * pass + pass / 2, k * pass + pass - 500), 1e-3f) << "pass " << k;
  }
  EXPECT_TRUE(mixer.IsActive(music));
}

TEST(MixerTest, WithoutTheLoopFlagTheModuleEnds) {
  Mixer mixer;
  const Handle music = StartMusic(mixer, 0);
  const auto pass = static_cast<size_t>(0.48 * kOutputRate);
  const Frames out = Render(mixer, static_cast<uint32_t>(2 * pass));
  EXPECT_GT(test::Peak(out, 0, 0, pass / 5), 0.05f);
  // The 100 frames leave room for the tail at the end of the pass. After that the output must be
  // exact silence.
  EXPECT_EQ(test::Peak(out, 0, pass + 100, 2 * pass), 0.0f);
  // An ended module is inactive but stays loaded, so its handle can be played again.
  EXPECT_FALSE(mixer.IsActive(music));
  EXPECT_TRUE(mixer.PlayMusic(music, 0, 0, true));  // and plays again from the start
  EXPECT_GT(test::Peak(Render(mixer, static_cast<uint32_t>(pass / 5))), 0.05f);
}

TEST(MixerTest, PausedMusicIsSilentAndResumesWhereItStopped) {
  Mixer reference;
  StartMusic(reference);
  // The same module played without a pause, to compare the joined halves with.
  const Frames whole = Render(reference, kSecond);

  Mixer mixer;
  const Handle music = StartMusic(mixer);
  // 13000 frames lie inside the first pass, so the pause falls in the middle of playing.
  const Frames before = Render(mixer, 13000);
  ASSERT_TRUE(mixer.Pause(music));
  EXPECT_EQ(test::Peak(Render(mixer, 9000)), 0.0f);
  ASSERT_TRUE(mixer.Resume(music));
  EXPECT_FALSE(mixer.Resume(music));
  Frames joined = before;
  // Together with the first part this makes one second, the length of the reference.
  const Frames after = Render(mixer, kSecond - 13000);
  joined.insert(joined.end(), after.begin(), after.end());
  ASSERT_EQ(joined.size(), whole.size());
  for (size_t i = 0; i < whole.size(); ++i) ASSERT_NEAR(joined[i], whole[i], 1e-6f) << i;
}

// A new position takes effect on the next frame mixed, whatever the mixer had rendered ahead.
TEST(MixerTest, PlayingTheMusicAgainStartsAtOnceFromTheNewPosition) {
  Mixer fresh;
  StartMusic(fresh);
  const Frames start = Render(fresh, 6000);

  Mixer mixer;
  const Handle music = StartMusic(mixer);
  Render(mixer, 1000);
  ASSERT_TRUE(mixer.PlayMusic(music, 0, kMusicLoop, true));
  const Frames again = Render(mixer, 6000);
  // Compared exactly, so not even one frame of the older position may come first.
  for (size_t i = 0; i < start.size(); ++i) ASSERT_EQ(again[i], start[i]) << "frame " << i / 2;
}

TEST(MixerTest, MusicSlidesOnItsOwnVolumeUnderTheGlobalOne) {
  Mixer reference;
  StartMusic(reference);
  // Both mixers use the same global level, so the ratio of the two outputs is the slide alone.
  reference.SetGlobalVolumes(50, -1);
  const Frames plain = Render(reference, 2 * kSecond);

  Mixer mixer;
  const Handle music = StartMusic(mixer);
  mixer.SetGlobalVolumes(50, -1);
  ASSERT_TRUE(mixer.Slide(music, 20, 1000));
  const Frames slid = Render(mixer, 2 * kSecond);
  for (size_t i = 0; i < test::FrameCount(plain); i += 61) {
    // Volume 100 to 20 is a factor of 1 falling to 0.2, for example 0.6 at half a second.
    const float expected = i < kSecond ? 1.0f - 0.8f * i / kSecond : 0.2f;
    ASSERT_NEAR(At(slid, i, 0), At(plain, i, 0) * expected, 1e-5f) << i;
  }
}

TEST(MixerTest, UnknownHandlesDoNothing) {
  Mixer mixer;
  const Handle sample = mixer.AddSample(Constant(0.5f, 10), 1, 0);
  const Handle music = mixer.AddMusic(TinyModule(), kMusicLoop);
  EXPECT_EQ(mixer.Play(0, {}), 0u);
  // A handle of the wrong kind is refused like an unknown one.
  EXPECT_EQ(mixer.Play(music, {}), 0u);
  EXPECT_FALSE(mixer.PlayMusic(sample, 0, 0, true));
  EXPECT_FALSE(mixer.Pause(music));  // loaded but not playing
  EXPECT_FALSE(mixer.Slide(sample, 10, 10));
  EXPECT_FALSE(mixer.RemoveMusic(sample));
  // Succeeds, which shows that RemoveMusic with this handle left the sample in place.
  EXPECT_TRUE(mixer.RemoveSample(sample));
  EXPECT_FALSE(mixer.RemoveSample(sample));
  EXPECT_TRUE(mixer.RemoveMusic(music));
  // -1 stands for no such channel, since 0 is a real volume.
  EXPECT_EQ(mixer.ChannelVolumeNow(music), -1.0f);
}

}  // namespace
}  // namespace platform::sound
