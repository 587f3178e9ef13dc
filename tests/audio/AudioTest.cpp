// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/Audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/context/Context.h"
#include "platform/files/Files.h"
#include "platform/report/Report.h"
#include "platform/sound/CallRecord.h"
#include "sound/FakeAudioBackend.h"
#include "sound/Signal.h"
#include "support/TestSupport.h"

namespace audio {
namespace {

namespace sound = platform::sound;
using Args = std::vector<std::pair<std::string, std::string>>;

// Runs the game's audio code over a fake output and checks it from two sides: the library calls in
// the record and the sound that is rendered. Restart sets up a run, its memory folder and a fresh
// call record; StartAudio then fills the three global effect handles and the music channel, on
// which the volume, mute and free tests work. Handles change from run to run, so expected
// arguments are built from their current values, with names and paths quoted as the record writes
// them.
std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// The three effects come first and the music last. The tests line this order up with their arrays
// of handles, so an index means the same file in both.
constexpr const char* kFiles[] = {"data/sounds/jump.ogg", "data/sounds/get.ogg", "data/sounds/button.ogg",
                                  "data/music/game.mod"};

// A data folder in memory with the game's four audio files made from the test fixtures.
class AudioTest : public ::testing::Test {
 protected:
  // The files go into the folder before Restart installs it; the three effects share one sine,
  // since the tests tell them apart by path and handle.
  AudioTest() {
    const auto fixtures = test::SourceDir() / "tests/fixtures/audio";
    const std::string sine = test::ReadFile(fixtures / "sine441_mono_11025.ogg");
    for (int i = 0; i < 3; ++i) data.Put(kFiles[i], sine);
    data.Put(kFiles[3], test::ReadFile(fixtures / "tiny.mod"));
    Restart();
  }
  // The sound library as a fresh run meets it: nothing loaded, the record empty and on.
  void Restart() {
    // The record listens to the run, so it is ended first; the new run and its folder are then in
    // place before a new record is attached.
    calls_.reset();
    run_.reset();
    run_.emplace(&backend);
    platform::files::InstallMemoryFolder(&data);
    calls_.emplace();
    sound::AttachListener(&*calls_);
  }
  std::vector<std::string> CallNames() const {
    std::vector<std::string> names;
    for (const auto& c : calls_->Calls()) names.push_back(c.call);
    return names;
  }

  platform::files::MemoryFolder data{"data"};  // installed in each run
  test::FakeAudioBackend backend;
  sound::Handle musicChannel = 0;

 private:
  std::optional<platform::Context> run_;

 protected:
  // Members are destroyed in reverse order of declaration, so this one has to stay below run_.
  std::optional<sound::CallRecord> calls_;  // made after the run it listens to, and ended before
};

TEST_F(AudioTest, StartAudioOpensOutputLoadsTheEffectsAndLoopsTheMusic) {
  ASSERT_EQ(StartAudio(9, musicChannel), platform::kOk);
  const std::vector<std::string> order = {"LibraryVersion", "OpenOutput", "StartOutput", "LoadSample", "LoadSample",
                                          "LoadSample",     "LoadMusic",  "PlayMusic"};
  // An ASSERT, because the checks below index into the calls and would read past the end of a
  // shorter list.
  ASSERT_EQ(CallNames(), order);
  const auto& calls = calls_->Calls();
  EXPECT_EQ(calls[1].args, (Args{{"device", "-1"}, {"rate", "44100"}, {"flags", "0"}, {"window", "9"}}));
  const sound::Handle handles[] = {jumpSample, getSample, buttonSample, musicChannel};
  const char* names[] = {"jump", "get", "button", "music"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(calls[3 + i].args, (Args{{"path", Quoted(kFiles[i])}, {"maxPlaybacks", "3"},
                                       {"flags", "131072"}, {"handle", std::to_string(handles[i])},
                                       {"name", Quoted(names[i])}}));
  }
  EXPECT_EQ(calls[6].args, (Args{{"path", "\"data/music/game.mod\""}, {"flags", "4"},
                                 {"handle", std::to_string(musicChannel)}, {"name", "\"music\""}}));
  EXPECT_EQ(calls[7].args, (Args{{"music", std::to_string(musicChannel)}, {"name", "\"music\""}, {"position", "0"},
                                 {"flags", "4"}, {"reset", "true"}}));
  for (auto h : handles) EXPECT_NE(h, 0u);

  const test::Frames out = backend.Render(3 * 21168);  // a little over three passes of the song
  // The windows begin at frames 0, 21168 and 42336. A song played once without looping would be
  // silent in the second and third.
  for (size_t pass = 0; pass < 3; ++pass) EXPECT_GT(test::Peak(out, 0, pass * 21168, pass * 21168 + 4000), 0.05f);
}

TEST_F(AudioTest, AFileThatDoesNotLoadLeavesItsHandleZeroAndIsNamedOnceOnStderr) {
  for (int missing = 0; missing < 4; ++missing) {
    SCOPED_TRACE(kFiles[missing]);
    Restart();
    // The content is copied before Remove takes the file away, and put back after the start, so
    // that each round lacks one file only.
    const std::string kept = *data.Find(kFiles[missing]);
    data.Remove(kFiles[missing]);
    platform::ReportCapture reports;
    // A file that does not load is no failure of the start: the output opens and the other three
    // still get their handles.
    EXPECT_EQ(StartAudio(1, musicChannel), platform::kOk);
    const std::string err = reports.Text();
    data.Put(kFiles[missing], kept);

    const sound::Handle handles[] = {jumpSample, getSample, buttonSample, musicChannel};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(handles[i] == 0, i == missing) << kFiles[i];
    const size_t first = err.find(kFiles[missing]);
    EXPECT_NE(first, std::string::npos) << err;
    // The search goes on one character past the first find, so it meets only a second mention. If
    // there was no first, npos + 1 wraps to 0 and the whole text is searched again.
    EXPECT_EQ(err.find(kFiles[missing], first + 1), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    // A zero handle can be passed on as it is: playing it gives 0 and sliding it gives false, so
    // callers need no test of their own.
    EXPECT_EQ(sound::PlaySample(handles[missing]), 0u);
    EXPECT_FALSE(sound::SlideChannel(handles[missing], 20, 1000));
  }
}

TEST_F(AudioTest, FreeAudioFreesInOrderAndClosesTheOutput) {
  ASSERT_EQ(StartAudio(1, musicChannel), platform::kOk);
  // Copied before FreeAudio, which sets the handles to 0; the expected calls need the old values.
  const sound::Handle handles[] = {jumpSample, getSample, buttonSample, musicChannel};
  const size_t before = calls_->Calls().size();
  FreeAudio(musicChannel);

  const auto& calls = calls_->Calls();
  // Four frees and the closing of the output make five; the ASSERT also guards the indexing below.
  ASSERT_EQ(calls.size(), before + 5);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"FreeSample", std::to_string(handles[0])}, {"FreeSample", std::to_string(handles[1])},
      {"FreeSample", std::to_string(handles[2])}, {"FreeMusic", std::to_string(handles[3])}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(calls[before + i].call, expected[i].first);
    EXPECT_EQ(calls[before + i].args.at(0).second, expected[i].second);
  }
  EXPECT_EQ(calls.back().call, "CloseOutput");
  EXPECT_FALSE(backend.OutputOpen());
  // The values joined by OR give 0 only when all four handles are 0.
  EXPECT_EQ(jumpSample | getSample | buttonSample | musicChannel, 0u);
}

TEST_F(AudioTest, VolumesAreTheRecordStepsTimesTwentyFive) {
  ASSERT_EQ(StartAudio(1, musicChannel), platform::kOk);
  for (uint8_t step = 0; step <= 4; ++step) {
    // The two steps run in opposite directions, so swapped arguments would show: step 1 must give
    // music 25 and sample 75.
    ApplyVolumes(step, static_cast<uint8_t>(4 - step));
    EXPECT_EQ(calls_->Calls().back().call, "SetGlobalVolumes");
    EXPECT_EQ(calls_->Calls().back().args,
              (Args{{"music", std::to_string(step * 25)}, {"sample", std::to_string(100 - step * 25)}, {"stream", "-1"}}));
  }
}

TEST_F(AudioTest, MuteSilencesBothKindsAndKeepsTheStepsForWhenItIsLifted) {
  auto last = [this] { return calls_->Calls().back().args; };
  auto volumes = [](int music, int sample) {
    return Args{{"music", std::to_string(music)}, {"sample", std::to_string(sample)}, {"stream", "-1"}};
  };
  ASSERT_EQ(StartAudio(1, musicChannel), platform::kOk);
  const size_t before = calls_->Calls().size();
  SetMuted(true);
  EXPECT_EQ(calls_->Calls().size(), before) << "nothing to silence before the volumes are set";
  ApplyVolumes(2, 3);
  EXPECT_EQ(last(), volumes(0, 0));
  // The steps are kept even though silence is what gets set. Lifting the mute must therefore give
  // 100 and 25, not the 50 and 75 of the call before.
  ApplyVolumes(4, 1);  // Apply in the Options box while muted
  EXPECT_EQ(last(), volumes(0, 0));
  SetMuted(false);
  EXPECT_EQ(last(), volumes(100, 25));
  SetMuted(true);
  EXPECT_TRUE(Muted());
  ASSERT_EQ(StartAudio(1, musicChannel), platform::kOk);
  EXPECT_FALSE(Muted()) << "a new start begins with sound";
}

TEST_F(AudioTest, MusicStepTwoPlaysAtHalfTheLevelOfStepFour) {
  auto render = [&](uint8_t musicStep) {
    // Each rendering starts from a fresh run, so the song begins at its first frame and the
    // buffers can be compared sample by sample.
    Restart();
    // An EXPECT, since an ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(StartAudio(1, musicChannel), platform::kOk);
    ApplyVolumes(musicStep, 0);
    sound::PlaySample(jumpSample);  // silent at sound step 0
    return backend.Render(8192);
  };
  const test::Frames full = render(4), half = render(2), none = render(0);
  // Without this check two silent buffers would pass the comparison of halves.
  ASSERT_GT(test::Peak(full), 0.05f);
  for (size_t i = 0; i < full.size(); ++i) ASSERT_NEAR(half[i], full[i] / 2, 1e-6f) << i;
  EXPECT_EQ(test::Peak(none), 0.0f);
}

TEST_F(AudioTest, TheHeadlessBackendPlaysTheGameAudio) {
  platform::HeadlessBackend headless;
  // Declared after the backend it uses, so it is ended first. It is a run of its own, and the
  // memory folder has to be installed for it again.
  const platform::Context headlessRun(&headless);
  platform::files::InstallMemoryFolder(&data);
  ASSERT_EQ(StartAudio(1, musicChannel), platform::kOk);
  EXPECT_GT(test::Peak(headless.RenderAudio(4096)), 0.05f);
  // Music at step 0 leaves silence while effects are at full level, so the peak measured after the
  // next call can come only from the effect it plays.
  ApplyVolumes(0, 4);
  EXPECT_EQ(test::Peak(headless.RenderAudio(4096)), 0.0f);
  EXPECT_NE(sound::PlaySampleAt(getSample, 0, 9000, -1, -101, -1), 0u);
  EXPECT_GT(test::Peak(headless.RenderAudio(4096)), 0.3f);
  FreeAudio(musicChannel);
  EXPECT_FALSE(headless.AudioOpen());
}

}  // namespace
}  // namespace audio
