// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The platform context: each run's services start from nothing, a context made inside another
// stands in for it and gives it back whole, and nothing it keeps outlives it.
#include "platform/context/Context.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/codecs/Codecs.h"
#include "platform/report/Report.h"

namespace {

std::vector<std::string> ended;

template <char Name>
struct Part {
  ~Part() { ended.push_back(std::string(1, Name)); }
  int value = 0;
};

TEST(ContextTest, APartIsMadeOnceAndPartsEndWithTheirContextLastMadeFirst) {
  ended.clear();
  {
    platform::Context context;
    context.Get<Part<'a'>>().value = 7;
    context.Get<Part<'b'>>();
    context.Get<Part<'c'>>();
    EXPECT_EQ(context.Get<Part<'a'>>().value, 7);
    EXPECT_TRUE(ended.empty());
  }
  EXPECT_EQ(ended, (std::vector<std::string>{"c", "b", "a"}));
}

TEST(ContextTest, AnInnerContextStandsInForTheOuterAndGivesItBackAsItWas) {
  platform::Context& outer = platform::Context::Current();
  platform::HeadlessBackend backend;
  outer.InstallBackend(&backend);
  outer.Get<Part<'o'>>().value = 1;
  {
    const platform::Context inner;
    EXPECT_EQ(&platform::Context::Current(), &inner);
    EXPECT_EQ(platform::InstalledBackend(), nullptr) << "an inner context has a backend only when given one";
    EXPECT_EQ(platform::Context::Current().Get<Part<'o'>>().value, 0);
  }
  EXPECT_EQ(&platform::Context::Current(), &outer);
  EXPECT_EQ(platform::InstalledBackend(), &backend);
  EXPECT_EQ(outer.Get<Part<'o'>>().value, 1);
}

// Codecs keep nothing of a run, so an inner context decodes with its outer one's; a context that
// has none decodes nothing and says so.
TEST(ContextTest, AnInnerContextKeepsTheOuterCodecsAndOneWithoutAnyDecodesNothing) {
  platform::Codecs* installed = platform::Context::Current().InstalledCodecs();
  ASSERT_NE(installed, nullptr) << "each test's context has the desktop's codecs";
  {
    const platform::Context inner;
    EXPECT_EQ(&platform::CurrentCodecs(), installed);
    platform::InstallCodecs(nullptr);
    const auto sound = platform::CurrentCodecs().DecodeSound("OggS", 60);
    EXPECT_FALSE(sound);
    EXPECT_EQ(sound.Why().reason, "no decoders installed");
    EXPECT_FALSE(platform::CurrentCodecs().DecodePicture({}, {4096, 1u << 24}));
    EXPECT_FALSE(platform::CurrentCodecs().OpenFace("DejaVu Sans", 10, false, false));
  }
  EXPECT_EQ(&platform::CurrentCodecs(), installed);
}

TEST(ContextTest, ABackendThatEndsWhileInstalledLeavesTheContextWithoutOne) {
  {
    platform::HeadlessBackend backend;
    platform::InstallBackend(&backend);
    EXPECT_EQ(platform::InstalledBackend(), &backend);
  }
  EXPECT_EQ(platform::InstalledBackend(), nullptr);
}

// What is told once per subject is told again by a fresh run, and not again within one.
TEST(ContextTest, EachContextRemembersItsOwnReportsToldOnce) {
  for (int run = 0; run < 2; ++run) {
    const platform::Context context;
    platform::ReportCapture reports;
    platform::Report(platform::ReportKind::MissingElement, "Rabbit", "no element Rabbit");
    platform::Report(platform::ReportKind::MissingElement, "Rabbit", "no element Rabbit");
    EXPECT_EQ(reports.Lines().size(), 1u) << "run " << run;
  }
}

TEST(ContextTest, WithoutAContextAReportIsStillWrittenAndUsingAServiceEndsTheProgramSayingWhy) {
  EXPECT_EXIT(
      {
        platform::Context* context = platform::Context::Find();
        context->~Context();  // the child alone: no context in force from here on
        platform::Report(platform::ReportKind::NoDisplay, "", "cannot open the display: none");
        platform::Context::Current();
      },
      testing::KilledBySignal(SIGABRT), "velmora: cannot open the display: none\n.*platform context");
}

}  // namespace
