// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound/AudioLibrary.h"

#include <gtest/gtest.h>

#include "platform/context/Context.h"
#include "platform/sound/CallRecord.h"
#include "sound/FakeAudioBackend.h"
#include "sound/Signal.h"
#include "support/TestSupport.h"

namespace platform::sound {
namespace {

using Args = std::vector<std::pair<std::string, std::string>>;

std::string Fixture(const std::string& name) { return (test::SourceDir() / "tests/fixtures/audio" / name).string(); }
// Adds quotes but escapes nothing, so it fits only text without characters that JSON has to
// escape.
std::string Quoted(const std::string& s) { return "\"" + s + "\""; }
std::string Num(int64_t n) { return std::to_string(n); }

class AudioLibraryTest : public ::testing::Test {
 protected:
  // The members exist before this body runs, so the record is ready to be attached. They go in
  // reverse order, which ends the record before the backend.
  AudioLibraryTest() { AttachListener(&calls); }

  test::FakeAudioBackend backend;
  CallRecord calls;
};

TEST_F(AudioLibraryTest, EveryCallIsRecordedWithItsArgumentsAndHandleNames) {
  EXPECT_EQ(LibraryVersion(), kLibraryVersion);
  OpenOutput(kDefaultDevice, kOutputRate, 0, 7);
  StartOutput();
  const Handle jump = LoadSample(Fixture("sine441_mono_11025.ogg"), 3, kSampleOverPosition).ValueOr(0);
  // NameHandle gets no entry of its own. It adds the name to the load already recorded, which is
  // why the expected LoadSample ends with a name that was given after it.
  NameHandle(jump, "jump");
  const Handle music = LoadMusic(Fixture("tiny.mod"), kMusicLoop).ValueOr(0);
  NameHandle(music, "music");
  ASSERT_NE(jump, 0u);
  ASSERT_NE(music, 0u);
  PlayMusic(music, 0, kMusicLoop, true);
  PlaySample(jump);
  PlaySampleAt(jump, 0, 9000, kKeepVolume, kKeepPan, kKeepLoop);
  SetGlobalVolumes(50, 75);
  PauseChannel(music);
  ResumeChannel(music);
  // The record also shows arguments the caller left out: this call is expected with rate -1 and
  // pan -101, and SetGlobalVolumes above with stream -1.
  SlideChannel(music, 20, 1000);
  FreeSample(jump);
  FreeMusic(music);
  CloseOutput();

  // Handles are known only at run time, so the expected list is built after the calls.
  const std::string j = Num(jump), m = Num(music), jumpName = Quoted("jump"), musicName = Quoted("music");
  const std::vector<RecordedCall> expected = {
      {"LibraryVersion", {{"version", Num(0x00080001)}}},
      {"OpenOutput", {{"device", "-1"}, {"rate", "44100"}, {"flags", "0"}, {"window", "7"}}},
      {"StartOutput", {}},
      {"LoadSample",
       {{"path", Quoted(Fixture("sine441_mono_11025.ogg"))}, {"maxPlaybacks", "3"}, {"flags", "131072"},
        {"handle", j}, {"name", jumpName}}},
      {"LoadMusic", {{"path", Quoted(Fixture("tiny.mod"))}, {"flags", "4"}, {"handle", m}, {"name", musicName}}},
      {"PlayMusic", {{"music", m}, {"name", musicName}, {"position", "0"}, {"flags", "4"}, {"reset", "true"}}},
      {"PlaySample", {{"sample", j}, {"name", jumpName}}},
      {"PlaySampleAt",
       {{"sample", j}, {"name", jumpName}, {"start", "0"}, {"rate", "9000"}, {"volume", "-1"}, {"pan", "-101"},
        {"loop", "-1"}}},
      {"SetGlobalVolumes", {{"music", "50"}, {"sample", "75"}, {"stream", "-1"}}},
      {"PauseChannel", {{"channel", m}, {"name", musicName}}},
      {"ResumeChannel", {{"channel", m}, {"name", musicName}}},
      {"SlideChannel",
       {{"channel", m}, {"name", musicName}, {"rate", "-1"}, {"volume", "20"}, {"pan", "-101"}, {"ms", "1000"}}},
      {"FreeSample", {{"sample", j}, {"name", jumpName}}},
      {"FreeMusic", {{"music", m}, {"name", musicName}}},
      {"CloseOutput", {}},
  };
  const auto& recorded = calls.Calls();
  // Has to stop the test on a mismatch, since the loop indexes expected by the length of recorded.
  ASSERT_EQ(recorded.size(), expected.size());
  for (size_t i = 0; i < recorded.size(); ++i) {
    EXPECT_EQ(recorded[i].call, expected[i].call) << i;
    EXPECT_EQ(recorded[i].args, expected[i].args) << recorded[i].call;
  }
}

TEST_F(AudioLibraryTest, TextIsJsonEscapedAndAFailedLoadRecordsHandleZero) {
  const Result<Handle> missing = LoadSample("no \"such\"\\f\xc3\xafle\n.ogg", 3, 0);
  EXPECT_FALSE(missing);
  EXPECT_FALSE(missing.Why().reason.empty());
  // Handle 0 means that the load failed, so naming it must leave the recorded load without a name.
  NameHandle(0, "jump");
  const auto& recorded = calls.Calls();
  ASSERT_EQ(recorded.size(), 1u);
  const Args expected = {
      {"path", R"("no \"such\"\\f\u00c3\u00afle\u000a.ogg")"}, {"maxPlaybacks", "3"}, {"flags", "0"}, {"handle", "0"}};
  EXPECT_EQ(recorded[0].args, expected);
}

TEST_F(AudioLibraryTest, TheRecordKeepsTheMostRecentCallsOnly) {
  LoadSample(Fixture("sine441_mono_11025.ogg"), 1, 0);
  // With the load, kMostCalls + 11 calls are made, so the oldest 11 drop out, the load among them.
  // The last i is kMostCalls + 9, which gives the volume checked at the end.
  for (size_t i = 0; i < CallRecord::kMostCalls + 10; ++i) SetGlobalVolumes(static_cast<int32_t>(i % 100), -1);
  ASSERT_EQ(calls.Calls().size(), CallRecord::kMostCalls);
  EXPECT_EQ(calls.Calls().front().call, "SetGlobalVolumes") << "the load went first";
  EXPECT_EQ(calls.Calls().back().args.front().second, Num((CallRecord::kMostCalls + 9) % 100));
}

TEST_F(AudioLibraryTest, WithoutAListenerNothingIsHeardAndOneAttachedLaterHearsFromThenOn) {
  AttachListener(nullptr);
  const Handle sample = LoadSample(Fixture("sine441_mono_11025.ogg"), 1, 0).ValueOr(0);
  NameHandle(sample, "get");
  PlaySample(sample);
  EXPECT_TRUE(calls.Calls().empty());
  AttachListener(&calls);
  PlaySample(sample);
  // Heard this time, so the next play carries the name. The play recorded just before stays
  // without one: unlike a load, it is not filled in afterwards.
  NameHandle(sample, "get");
  PlaySample(sample);
  ASSERT_EQ(calls.Calls().size(), 2u);
  EXPECT_EQ(calls.Calls()[0].args, (Args{{"sample", Num(sample)}})) << "a name given unheard is not known";
  EXPECT_EQ(calls.Calls()[1].args, (Args{{"sample", Num(sample)}, {"name", Quoted("get")}}));
}

TEST_F(AudioLibraryTest, ARecordThatEndsWhileAttachedLeavesTheLibraryWithoutAListener) {
  {
    CallRecord shortLived;
    AttachListener(&shortLived);
    PlaySample(0);
    EXPECT_EQ(shortLived.Calls().size(), 1u);
  }
  // The record must detach itself when it ends, or the library would go on calling a destroyed
  // object. The fixture's record is not put back in its place.
  EXPECT_EQ(AttachedListener(), nullptr);
  PlaySample(0);  // heard by nobody, and no crash
  EXPECT_TRUE(calls.Calls().empty());
}

TEST_F(AudioLibraryTest, WithoutAnOutputDeviceEveryCallStillWorksInSilence) {
  // Must come before OpenOutput, which is where the missing device shows.
  backend.audioAvailable = false;
  EXPECT_FALSE(OpenOutput(kDefaultDevice, kOutputRate, 0, 1));
  EXPECT_FALSE(StartOutput());
  const Handle sample = LoadSample(Fixture("sine441_mono_11025.ogg"), 3, kSampleOverPosition).ValueOr(0);
  const Handle music = LoadMusic(Fixture("tiny.mod"), kMusicLoop).ValueOr(0);
  ASSERT_NE(sample, 0u);
  ASSERT_NE(music, 0u);
  EXPECT_TRUE(PlayMusic(music, 0, kMusicLoop, true));
  EXPECT_NE(PlaySample(sample), 0u);
  EXPECT_TRUE(SlideChannel(music, 20, 1000));
  EXPECT_TRUE(PauseChannel(music));
  EXPECT_TRUE(FreeSample(sample));
  // With no output open, no audio thread renders from the mixer, so no change needs the lock.
  EXPECT_EQ(backend.locks, 0);
  EXPECT_EQ(test::Peak(backend.Render(256)), 0.0f);
  // The failed OpenOutput and StartOutput are recorded too: two output calls, two loads and five
  // calls on handles.
  EXPECT_EQ(calls.Calls().size(), 9u);
}

TEST_F(AudioLibraryTest, TheOutputPlaysTheMixerAndChangesTakeTheLock) {
  ASSERT_TRUE(OpenOutput(kDefaultDevice, kOutputRate, 0, 1));
  EXPECT_TRUE(StartOutput());
  // A second open is refused while the first lasts, and the backend must not see it, so opens
  // stays at 1.
  EXPECT_FALSE(OpenOutput(kDefaultDevice, kOutputRate, 0, 1));
  EXPECT_EQ(backend.opens, 1);
  const Handle sample = LoadSample(Fixture("sine441_mono_11025.ogg"), 3, kSampleOverPosition).ValueOr(0);
  // Loading takes the lock as well, so the count is kept here to show that PlaySample takes it
  // again.
  const int locksAfterLoad = backend.locks;
  EXPECT_GE(locksAfterLoad, 1);
  EXPECT_EQ(test::Peak(backend.Render(1024)), 0.0f);
  EXPECT_NE(PlaySample(sample), 0u);
  EXPECT_GT(backend.locks, locksAfterLoad);
  // Each lock taken has been released; one left held would stall the audio thread.
  EXPECT_EQ(backend.lockDepth, 0);
  // 1024 frames at 44100 Hz last about 23 ms, some ten periods of the 441 Hz tone, enough to reach
  // its peak.
  EXPECT_GT(test::Peak(backend.Render(1024)), 0.3f);
  SetGlobalVolumes(-1, 0);
  // The sample lasts half a second and about 46 ms of it have been rendered, so the silence comes
  // from the volume and not from its end.
  EXPECT_EQ(test::Peak(backend.Render(1024)), 0.0f);

  CloseOutput();
  EXPECT_EQ(backend.closes, 1);
  EXPECT_FALSE(backend.OutputOpen());
  EXPECT_EQ(PlaySample(sample), 0u);  // closing freed everything
}

// A run that ends with its output open (a test, a tool that stops early) closes it before the
// mixer the audio thread renders from goes.
TEST_F(AudioLibraryTest, AnOutputLeftOpenClosesWhenItsContextEnds) {
  {
    // Uses the fixture's backend, which outlives this context, so its counters can still be read
    // after the scope ends.
    const platform::Context run(&backend);
    ASSERT_TRUE(OpenOutput(kDefaultDevice, kOutputRate, 0, 1));
    EXPECT_TRUE(backend.OutputOpen());
  }
  EXPECT_EQ(backend.closes, 1);
  EXPECT_FALSE(backend.OutputOpen());
}

}  // namespace
}  // namespace platform::sound
