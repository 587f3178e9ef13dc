// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound/Decoders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>


#include "sound/Signal.h"
#include "support/TestSupport.h"

namespace platform::sound {
namespace {

std::string Fixture(const std::string& name) { return (test::SourceDir() / "tests/fixtures/audio" / name).string(); }

// A sine crosses zero twice in each period, so half the crossings divided by the length in seconds
// gives the pitch: 441 crossings in 0.5 s are 441 Hz. This suits a single steady tone.
double Frequency(const test::Frames& frames, int channel, uint32_t rate) {
  return test::ZeroCrossings(frames, channel) / 2.0 / (static_cast<double>(test::FrameCount(frames)) / rate);
}

TEST(DecodersTest, MonoGoesToBothSidesAtItsOwnRate) {
  const auto sample = DecodeVorbisFile(Fixture("sine441_mono_11025.ogg"));
  ASSERT_TRUE(sample) << sample.Why().reason;
  EXPECT_EQ(sample->rate, 11025u);
  // Half a second at 11025 Hz is 5512 frames; a frame is one left and one right value.
  EXPECT_NEAR(sample->FrameCount(), 5512, 2);
  // Frames are interleaved, left at 2i and right at 2i + 1. The two must be exactly equal, as both
  // come from the one channel.
  for (size_t i = 0; i < sample->FrameCount(); ++i) ASSERT_EQ(sample->frames[2 * i], sample->frames[2 * i + 1]);
  EXPECT_NEAR(Frequency(sample->frames, 0, sample->rate), 441, 5);
  EXPECT_GT(test::Peak(sample->frames), 0.5f);
}

TEST(DecodersTest, MoreThanTwoChannelsKeepFrontLeftAndFrontRight) {
  // In Vorbis order the three channels are left (441 Hz), centre (1764 Hz), right (882 Hz).
  const auto sample = DecodeVorbisFile(Fixture("tones_3ch_22050.ogg"));
  ASSERT_TRUE(sample) << sample.Why().reason;
  EXPECT_EQ(sample->rate, 22050u);
  EXPECT_NEAR(Frequency(sample->frames, 0, sample->rate), 441, 8);
  // Taking simply the first two channels would put the centre's 1764 Hz on the right side.
  EXPECT_NEAR(Frequency(sample->frames, 1, sample->rate), 882, 12);
}

TEST(DecodersTest, AnEffectWithAPageMissingDecodesOnPastTheGap) {
  // Three seconds of noise at 11025 Hz in four audio pages; the second (10496 frames) is gone.
  const auto sample = DecodeVorbisFile(Fixture("noise_mono_11025_page_missing.ogg"));
  ASSERT_TRUE(sample) << sample.Why().reason;
  // 33075 is three seconds at 11025 Hz, so about 22579 frames should remain. The missing page is
  // skipped, not filled with silence.
  EXPECT_NEAR(static_cast<double>(sample->FrameCount()), 33075 - 10496, 1100);
  // Looks at the last 2000 frames, which lie well past the gap.
  EXPECT_GT(test::Peak(sample->frames, 0, sample->FrameCount() - 2000, sample->FrameCount()), 0.05f)
      << "the pages after the gap are heard";
}

// Silence of `seconds` at 8 kHz, encoded at test time (small: silence costs the encoder nothing).
std::string SilentOgg(const test::TempDir& dir, int seconds) {
  const std::string path = (dir / ("silence" + std::to_string(seconds) + ".ogg")).string();
  // sox writes raw 16-bit silence to the pipe and oggenc encodes it, so both programs must be
  // installed. The raw rate, channels and sample size have to agree on both sides.
  const std::string command = "sox -q -n -r 8000 -c 1 -b 16 -e signed -t raw - trim 0 " + std::to_string(seconds) +
                              " | oggenc -Q -q -1 --raw --raw-rate=8000 --raw-chan=1 -o " + path + " -";
  // The shell returns the status of the last command in the pipe, so this checks oggenc and not
  // sox.
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return path;
}

TEST(DecodersTest, AnEffectOverAMinuteIsRefused) {
  test::TempDir dir;
  const auto within = DecodeVorbisFile(SilentOgg(dir, 59));
  ASSERT_TRUE(within) << within.Why().reason;
  // 59 s at 8000 Hz are 472000 frames, all kept. The file of 61 s below is refused whole, not cut
  // to the limit.
  EXPECT_EQ(within->FrameCount(), 59u * 8000u);
  const auto beyond = DecodeVorbisFile(SilentOgg(dir, 61));
  EXPECT_FALSE(beyond);
  EXPECT_EQ(beyond.Why().reason, "longer than 60 s");
}

TEST(DecodersTest, FilesThatDoNotDecodeSayWhy) {
  test::TempDir dir;
  test::WriteFile(dir / "text.ogg", "not a sound at all");
  test::WriteFile(dir / "empty.mod", "");
  struct Case {
    std::string path;
    std::string reason;
  };
  // Covers a missing file, plain text, a real sound of another format and a directory. Each reason
  // has to appear somewhere in the message, which may say more.
  const Case samples[] = {{(dir / "missing.ogg").string(), "No such file"},
                          {(dir / "text.ogg").string(), "not an Ogg Vorbis file"},
                          {Fixture("tiny.mod"), "not an Ogg Vorbis file"},
                          {dir.Path().string(), "not a regular file"}};
  for (const auto& c : samples) {
    const auto sample = DecodeVorbisFile(c.path);
    EXPECT_FALSE(sample) << c.path;
    EXPECT_NE(sample.Why().reason.find(c.reason), std::string::npos) << c.path << ": " << sample.Why().reason;
  }
  const Case modules[] = {{(dir / "missing.mod").string(), "No such file"},
                          {(dir / "empty.mod").string(), "not a module"},
                          {(dir / "text.ogg").string(), "not a module"}};
  for (const auto& c : modules) {
    const auto module = LoadModuleFile(c.path);
    EXPECT_FALSE(module) << c.path;
    EXPECT_NE(module.Why().reason.find(c.reason), std::string::npos) << c.path << ": " << module.Why().reason;
  }
}

TEST(DecodersTest, TheTinyModulePlaysItsEightRowsOnceAndEnds) {
  auto module = LoadModuleFile(Fixture("tiny.mod"));
  ASSERT_TRUE(module) << module.Why().reason;
  // The first star opens the result, the second the pointer it holds, so module has to outlive
  // this reference.
  Tune& tune = **module;
  tune.SetLooping(false);
  std::vector<float> out(2 * 512);
  // Render returns the frames it wrote and 0 at the end. The bound of about one second keeps a
  // tune that wrongly loops from hanging the test; it then fails the upper limit below.
  size_t frames = 0, got = 0;
  while ((got = tune.Render(kOutputRate, 512, out.data())) > 0 && frames < kOutputRate) frames += got;
  // Its eight rows take 0.48 s; the player lets the last notes ring a little past them.
  EXPECT_GE(static_cast<double>(frames) / kOutputRate, 0.48);
  EXPECT_LE(static_cast<double>(frames) / kOutputRate, 0.6);
  EXPECT_EQ(tune.Render(kOutputRate, 512, out.data()), 0u) << "an ended tune stays ended";
}

}  // namespace
}  // namespace platform::sound
