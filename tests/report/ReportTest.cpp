// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/report/Report.h"

namespace {

using platform::Report;
using platform::ReportCapture;
using platform::ReportKind;

TEST(ReportTest, EachLineIsTheProgramsNameAndTheTextOnStderr) {
  testing::internal::CaptureStderr();
  Report(ReportKind::NoDisplay, "", "cannot open the display: none here");
  platform::SetReportProgram("velmora-script");
  Report(ReportKind::NoBackend, "", "no platform backend installed");
  // The program name is shared by the whole process, so it is put back before the check; later
  // reports would otherwise begin with velmora-script.
  platform::SetReportProgram("velmora");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "velmora: cannot open the display: none here\nvelmora-script: no platform backend installed\n");
}

TEST(ReportTest, RecurringKindsTellEachSubjectOnceOthersEveryTime) {
  ReportCapture reports;
  // The first round gives four lines. In rounds two and three only UnsavedRecord is told again,
  // one line each, and the report after the loop makes seven.
  for (int i = 0; i < 3; ++i) {
    Report(ReportKind::MissingElement, "Gift \"gift1\" under Level", "no gift1");
    Report(ReportKind::MissingElement, "Smile \"smile1\" under Level", "no smile1");
    Report(ReportKind::UnloadableImage, "a.png", "no a.png");
    Report(ReportKind::UnsavedRecord, "data/player.dat", "not saved");
  }
  // The same subject under another kind is another report.
  Report(ReportKind::UnloadableImage, "Gift \"gift1\" under Level", "odd but told");
  EXPECT_EQ(reports.Text(), "no gift1\nno smile1\nno a.png\nnot saved\nnot saved\nnot saved\nodd but told\n");
  ASSERT_EQ(reports.Lines().size(), 7u);
  EXPECT_EQ(reports.Lines()[0].kind, ReportKind::MissingElement);
  EXPECT_EQ(reports.Lines()[0].subject, "Gift \"gift1\" under Level");
}

TEST(ReportTest, ACaptureStartsAsAFreshRunAndHandsBackToTheOneOutside) {
  ReportCapture outer;
  Report(ReportKind::MissingElement, "Level", "no Level");
  {
    // A new capture forgets what was told before it, so the same kind and subject is heard again.
    // When it ends, reports go back to outer, whose text must not contain the line told inside.
    ReportCapture inner;
    Report(ReportKind::MissingElement, "Level", "no Level");
    EXPECT_EQ(inner.Text(), "no Level\n") << "told before the capture began, told again inside it";
  }
  Report(ReportKind::NoFont, "Verdana", "no font");
  EXPECT_EQ(outer.Text(), "no Level\nno font\n");
}

}  // namespace
