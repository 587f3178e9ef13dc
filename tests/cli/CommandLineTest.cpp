// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CommandLine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

// ParseLine describes a small program with two options, runs cli::Parse on the given arguments and
// gathers all that came of it in one Outcome for the tests to compare. An exitStatus without a
// value means that the program should go on; a value means that parsing has settled how it ends.
// Options act through callbacks that return an empty string to accept a value or the reason for
// refusing it. Answers to --help and --version go to a stream of the caller's choice, and mistakes
// go to standard error.
struct Outcome {
  std::optional<int> exitStatus;
  std::vector<std::string> operands;
  std::vector<std::string> applied;  // "--seed=7" for each option taken, in order
  std::string out;
  std::string err;
};

// A program with one option that stands alone and one that takes an argument; `operands` empty
// makes it take none, `licence` is the line its --version adds.
Outcome ParseLine(std::vector<std::string> args, const std::string& operands = "FILE", std::FILE* out = nullptr,
                  const std::string& licence = "") {
  Outcome outcome;
  // Makes the callback for one option. The name is captured by value because the argument it came
  // from is gone by the time Parse calls back; the outcome is captured by reference so that the
  // note lands in the one returned.
  auto note = [&outcome](const std::string& name) {
    return [&outcome, name](const std::string& value) {
      if (value == "bad") return std::string("bad value");
      outcome.applied.push_back(name + "=" + value);
      return std::string();
    };
  };
  const cli::Program program{"prog", "3.4", operands, "About it.", "Files:\n  here\n",
                             {{"--flag", "", "a flag", note("--flag")}, {"--seed", "N", "a seed", note("--seed")}},
                             licence};
  // The program's name goes in before the pointers are taken: inserting later could move the
  // strings and leave argv pointing at nothing.
  args.insert(args.begin(), "prog");
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  // A stream passed in stays the caller's to read and close. Without one, a temporary file takes
  // the answer and is read back and closed below.
  std::FILE* answers = out ? out : std::tmpfile();
  // Standard error is captured around Parse alone, so err holds nothing but its messages.
  testing::internal::CaptureStderr();
  const cli::Parsed parsed = cli::Parse(program, static_cast<int>(argv.size()), argv.data(), answers);
  outcome.err = testing::internal::GetCapturedStderr();
  outcome.exitStatus = parsed.exitStatus;
  outcome.operands = parsed.operands;
  if (!out) {
    // The stream was just written to, and C asks for a repositioning or a flush before it is read;
    // this also goes back to the start.
    std::rewind(answers);
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, answers)) > 0) outcome.out.append(buffer, got);
    std::fclose(answers);
  }
  return outcome;
}

using Strings = std::vector<std::string>;

TEST(CommandLineTest, OptionsAndOperandsAreTakenInOrder) {
  struct Case {
    Strings args;
    Strings applied;
    Strings operands;
  };
  const Case cases[] = {
      {{}, {}, {}},
      {{"--flag", "a", "--seed", "7", "b"}, {"--flag=", "--seed=7"}, {"a", "b"}},
      {{"-"}, {}, {"-"}},                                      // a lone dash is an operand, not an option
      {{"--seed", "--flag"}, {"--seed=--flag"}, {}},           // an argument is taken as it stands
      {{"--", "--flag", "-x", "--"}, {}, {"--flag", "-x", "--"}},  // "--" ends the options, once
      {{"--flag", "--", "--help"}, {"--flag="}, {"--help"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const Outcome got = ParseLine(c.args);
    EXPECT_FALSE(got.exitStatus.has_value()) << got.err;
    EXPECT_EQ(got.applied, c.applied);
    EXPECT_EQ(got.operands, c.operands);
    EXPECT_EQ(got.out + got.err, "");
  }
}

TEST(CommandLineTest, MistakesStopWithTheUsageStatusAndOneReason) {
  struct Case {
    Strings args;
    std::string operands;
    std::string reason;
  };
  // With operands empty the program takes none, so a lone dash, or an option's name after "--", is
  // an unexpected argument and not an unknown option.
  const Case cases[] = {
      {{"--nope"}, "FILE", "unknown option --nope"},
      {{"-x"}, "FILE", "unknown option -x"},
      {{"--seed"}, "FILE", "--seed takes N"},
      {{"--seed", "bad"}, "FILE", "bad value"},
      {{"stray"}, "", "unexpected argument stray"},
      {{"-"}, "", "unexpected argument -"},
      {{"--", "--flag"}, "", "unexpected argument --flag"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const Outcome got = ParseLine(c.args, c.operands);
    // An exitStatus without a value equals no number, so this also checks that parsing stopped.
    EXPECT_EQ(got.exitStatus, cli::kExitUsage);
    const std::string synopsis =
        c.operands.empty() ? "prog [--flag] [--seed N] [--help] [--version]" : "prog [--flag] [--seed N] [--help] [--version] FILE";
    EXPECT_EQ(got.err, "prog: " + c.reason + "\nusage: " + synopsis + "\n");
    EXPECT_EQ(got.out, "");
  }
}

TEST(CommandLineTest, HelpAndVersionAnswerAndStopBeforeLaterArguments) {
  // The unknown --nope would give the usage status and a message if it were still looked at.
  const Outcome version = ParseLine({"--version", "--nope"});
  EXPECT_EQ(version.exitStatus, 0);
  EXPECT_EQ(version.out, "prog 3.4\n");
  EXPECT_EQ(version.err, "");
  EXPECT_EQ(ParseLine({"--version"}, "FILE", nullptr, "License GPL-3.0-or-later.").out,
            "prog 3.4\nLicense GPL-3.0-or-later.\n");

  const Outcome help = ParseLine({"--flag", "--help", "--nope"});
  EXPECT_EQ(help.exitStatus, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(help.out,
            "Usage: prog [--flag] [--seed N] [--help] [--version] FILE\n"
            "About it.\n\nOptions:\n"
            "  --flag              a flag\n"
            "  --seed N            a seed\n"
            "  --help              show this help and exit\n"
            "  --version           show the version and exit\n"
            "\nFiles:\n  here\n");
}

TEST(CommandLineTest, AnAnswerThatCannotBeWrittenFails) {
  // Each write to /dev/full fails for want of space. Stdio may hold a short text in its buffer, so
  // the error is seen only if the stream is flushed before the status is decided.
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  for (const char* ask : {"--help", "--version"}) {
    SCOPED_TRACE(ask);
    const Outcome got = ParseLine({ask}, "FILE", full);
    EXPECT_EQ(got.exitStatus, 1);
    EXPECT_EQ(got.err, "prog: cannot write the answer: No space left on device\n");
  }
  std::fclose(full);
}

}  // namespace
