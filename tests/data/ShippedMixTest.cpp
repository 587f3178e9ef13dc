// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped sounds and music as the mixer plays them: what a player hears at the default
// volumes (music 50, effects 75) and at the loudest ones, measured with a BS.1770 meter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <libopenmpt/libopenmpt.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backend/codecs/SystemCodecs.h"
#include "platform/context/Context.h"
#include "platform/sound/Decoders.h"
#include "platform/sound/Mixer.h"
#include "sound/Loudness.h"
#include "sound/Signal.h"
#include "support/TestSupport.h"

namespace {

namespace sound = platform::sound;
using test::Frames;

constexpr uint32_t kRate = sound::kOutputRate;
constexpr int32_t kFirstCatchRate = 9000;  // (chain + 29) * 300 with a chain of 1

std::string DataFile(const std::string& name) { return (test::SourceDir() / "data" / name).string(); }

sound::SampleData Effect(const std::string& name) {
  auto data = sound::DecodeVorbisFile(DataFile("sounds/" + name));
  EXPECT_TRUE(data) << name << ": " << data.Why().reason;
  return data ? *data : sound::SampleData{};
}

sound::Handle AddMusic(sound::Mixer& mixer) {
  auto module = sound::LoadModuleFile(DataFile("music/game.mod"));
  EXPECT_TRUE(module) << module.Why().reason;
  const sound::Handle music = mixer.AddMusic(module ? std::move(*module) : nullptr, sound::kMusicLoop);
  mixer.PlayMusic(music, 0, sound::kMusicLoop, true);
  return music;
}

Frames Render(sound::Mixer& mixer, size_t frames) {
  Frames out(2 * frames);
  for (size_t done = 0; done < frames; done += 4096) {
    const auto count = static_cast<uint32_t>(std::min<size_t>(4096, frames - done));
    mixer.Render(out.data() + 2 * done, count);
  }
  return out;
}

double Percentile(std::vector<double> values, double share) {
  std::sort(values.begin(), values.end());
  return values[static_cast<size_t>(share * static_cast<double>(values.size() - 1))];
}

double Median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

// Two full passes of the music at volume 100, rendered once for the whole suite.
class ShippedMixTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Suites are set up outside any test's platform context.
    platform::Context context;
    platform::SystemCodecs codecs;
    context.InstallCodecs(&codecs);
    std::ifstream file(DataFile("music/game.mod"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::ostringstream playerLog;
    passSeconds_ = openmpt::module(bytes.data(), bytes.size(), playerLog).get_duration_seconds();
    sound::Mixer mixer;
    AddMusic(mixer);
    music_ = new Frames(Render(mixer, static_cast<size_t>(2 * passSeconds_ * kRate) + 3 * kRate));
    weightedMusic_ = new Frames(test::KWeighted(*music_));
    sound::Mixer atDefault;
    atDefault.SetGlobalVolumes(50, -1);
    AddMusic(atDefault);
    const Frames pass = Render(atDefault, static_cast<size_t>(passSeconds_ * kRate));
    defaultPeak_ = test::Peak(pass);
    defaultMusic_ = new Frames(test::KWeighted(pass));
  }
  static void TearDownTestSuite() {
    delete music_;
    delete weightedMusic_;
    delete defaultMusic_;
  }

  static double passSeconds_;
  static Frames* music_;           // at music volume 100
  static Frames* weightedMusic_;   // the same, K-weighted
  static Frames* defaultMusic_;    // one pass at the default step (50), K-weighted
  static float defaultPeak_;       // of that pass before weighting
};
float ShippedMixTest::defaultPeak_ = 0;
double ShippedMixTest::passSeconds_ = 0;
Frames* ShippedMixTest::music_ = nullptr;
Frames* ShippedMixTest::weightedMusic_ = nullptr;
Frames* ShippedMixTest::defaultMusic_ = nullptr;

// At the default music step the medley's short-term loudness never sags far below its usual
// level, and the music alone passes the limiter untouched.
TEST_F(ShippedMixTest, TheMusicRunsMinutesAndNeverSagsWellBelowItsUsualLevel) {
  EXPECT_GT(passSeconds_, 180.0);
  const std::vector<double> shortTerm = test::WindowLoudness(*defaultMusic_, 3 * kRate, kRate / 10);
  const double median = Median(shortTerm);
  const auto quietest = std::min_element(shortTerm.begin(), shortTerm.end());
  EXPECT_GE(*quietest, median - 4.0) << "at " << (quietest - shortTerm.begin()) / 10.0 << " s; median " << median
                                     << " LUFS";
  EXPECT_LT(defaultPeak_, sound::Limiter::kThreshold) << "the music alone passes the limiter untouched";
}

// A player's output asks for its own buffer sizes; what the music plays must not hang on them.
TEST_F(ShippedMixTest, TheMusicIsTheSameWhateverBuffersTheOutputAsksFor) {
  sound::Mixer steady;
  AddMusic(steady);
  const Frames whole = Render(steady, 3 * kRate);

  sound::Mixer uneven;
  AddMusic(uneven);
  Frames joined;
  for (uint32_t size : {1u, 735u, 4097u, 300u, 12000u, 882u}) {
    for (uint32_t done = 0; done < kRate / 2; done += size) {
      Frames part(2 * size);
      uneven.Render(part.data(), size);
      joined.insert(joined.end(), part.begin(), part.end());
    }
  }
  ASSERT_GE(joined.size(), whole.size());
  for (size_t i = 0; i < whole.size(); ++i) ASSERT_EQ(joined[i], whole[i]) << "frame " << i / 2;
}

// The medley as a player hears it at the default music step (50): as loud as music usually is
// (-20 to -17 LUFS), with quiet verses and full choruses (a loudness range of 4 LU or more).
TEST_F(ShippedMixTest, AtTheDefaultStepTheMusicIsAsLoudAsMusicIsAndHasItsQuietAndFullParts) {
  const double integrated = test::IntegratedLoudness(*defaultMusic_);
  const double range = test::LoudnessRange(*defaultMusic_);
  EXPECT_GE(integrated, -20.0);
  EXPECT_LE(integrated, -17.0);
  EXPECT_GE(range, 4.0);
}

// Each effect alone at the default sound step (75), and how far it lifts the music at the
// default music step (50) where it plays: the rise of the momentary loudness over the effect's
// loudest 0.4 s, at a placement every second through a pass. The hop, heard ninety times a
// minute, lifts the music by at most 4 LU; the catch and the button by 2 to 6 LU; at all but the
// loudest and the quietest tenth of the placements. The three stay within 4 LU of each other.
// At the default step the music stays below the limiter's threshold, so adding the two renders
// is what the mixer does.
TEST_F(ShippedMixTest, EffectsSitOverTheMusicByTheirPartAndCloseTogether) {
  struct Case {
    const char* file;
    int32_t rate;
    double least, most;  // LU of rise
  };
  const Case cases[] = {{"jump.ogg", sound::kKeepRate, 0.0, 4.0},
                        {"get.ogg", kFirstCatchRate, 2.0, 6.0},
                        {"button.ogg", sound::kKeepRate, 2.0, 6.0}};
  constexpr size_t kMoment = 4 * kRate / 10;
  std::vector<double> loudest;
  for (const Case& c : cases) {
    sound::Mixer mixer;
    mixer.SetGlobalVolumes(-1, 75);
    mixer.Play(mixer.AddSample(Effect(c.file), 3, sound::kSampleOverPosition),
               sound::PlayRequest{0, c.rate, sound::kKeepVolume, sound::kKeepPan, sound::kKeepLoop});
    const Frames effect = test::KWeighted(Render(mixer, 2 * kRate));
    const std::vector<double> moments = test::WindowLoudness(effect, kMoment, kRate / 100);
    const auto peak = std::max_element(moments.begin(), moments.end());
    loudest.push_back(*peak);
    const size_t offset = static_cast<size_t>(peak - moments.begin()) * (kRate / 100);

    std::vector<double> rises;
    for (size_t at = kRate; at + offset + kMoment < test::FrameCount(*defaultMusic_); at += kRate) {
      double music = 0, both = 0;
      for (size_t i = 0; i < kMoment; ++i) {
        for (int side = 0; side < 2; ++side) {
          const double m = test::At(*defaultMusic_, at + offset + i, side);
          const double e = test::At(effect, offset + i, side);
          music += m * m;
          both += (m + e) * (m + e);
        }
      }
      rises.push_back(10 * std::log10(both / music));
    }
    EXPECT_GE(Percentile(rises, 0.1), c.least) << c.file << ", median rise " << Median(rises);
    EXPECT_LE(Percentile(rises, 0.9), c.most) << c.file << ", median rise " << Median(rises);
  }
  const auto [quietest, loudestEffect] = std::minmax_element(loudest.begin(), loudest.end());
  EXPECT_LE(*loudestEffect - *quietest, 4.0) << "momentary loudness of jump, catch and button: " << loudest[0] << ", "
                                             << loudest[1] << ", " << loudest[2] << " LUFS";
}

// The game plays every effect with three playbacks that take over the oldest: a burst of catches
// at a rising chain, a hop and a button over the music, all at volume 100.
TEST_F(ShippedMixTest, APileUpOfEffectsOverTheMusicNeverReachesFullScale) {
  sound::Mixer mixer;
  AddMusic(mixer);
  const sound::Handle get = mixer.AddSample(Effect("get.ogg"), 3, sound::kSampleOverPosition);
  const sound::Handle jump = mixer.AddSample(Effect("jump.ogg"), 3, sound::kSampleOverPosition);
  const sound::Handle button = mixer.AddSample(Effect("button.ogg"), 3, sound::kSampleOverPosition);
  float peak = 0;
  for (int burst = 0; burst < 12; ++burst) {
    Render(mixer, 3 * kRate);  // on through the music between bursts
    mixer.Play(jump, {});
    mixer.Play(button, {});
    for (int32_t chain = 1; chain <= 10; ++chain) {
      mixer.Play(get, sound::PlayRequest{0, (chain + 29) * 300, sound::kKeepVolume, sound::kKeepPan, sound::kKeepLoop});
      peak = std::max(peak, test::Peak(Render(mixer, kRate / 50)));
    }
    peak = std::max(peak, test::Peak(Render(mixer, kRate)));
  }
  EXPECT_LE(peak, sound::Limiter::kCeiling);
  EXPECT_LT(std::lround(peak * 32767.0f), 32767) << "below full scale in 16 bits";
}

// The catch chime's two notes, C6 and G6 at its first-catch rate, are notes of every key the
// music plays in: each stands well above the pitches a quarter tone either side of it.
TEST_F(ShippedMixTest, TheFirstCatchRingsOnNotesOfTheMusicsKeys) {
  sound::Mixer mixer;
  mixer.Play(mixer.AddSample(Effect("get.ogg"), 1, 0),
             sound::PlayRequest{0, kFirstCatchRate, sound::kKeepVolume, sound::kKeepPan, sound::kKeepLoop});
  const Frames chime = Render(mixer, kRate / 2);
  const size_t begin = kRate / 10, end = kRate / 2;  // after the second note has struck
  for (double note : {1046.50, 1567.98}) {
    const double on = test::ToneLevel(chime, 0, begin, end, note);
    for (double off : {note * std::pow(2.0, -0.5 / 12), note * std::pow(2.0, 0.5 / 12)})
      EXPECT_GT(on, 5 * test::ToneLevel(chime, 0, begin, end, off)) << note << " Hz against " << off << " Hz";
  }
}

}  // namespace
