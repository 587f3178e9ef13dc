// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A program's options, its --help and --version, and one style for a mistake on the command line.
#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cli {

inline constexpr int kExitUsage = 2;

struct Option {
  std::string name;      // "--seed"
  std::string argument;  // what follows it, "N"; empty for an option that stands alone
  std::string help;
  // Takes the option's argument (empty when it has none); returns why it is refused, or "".
  std::function<std::string(const std::string& argument)> apply;
};

struct Program {
  std::string name;
  std::string version;
  std::string operands;  // "SCRIPT"; empty when the program takes none
  std::string about;     // the paragraphs that come before the options in --help
  std::string details;   // the sections that follow them, each a heading line and indented text
  std::vector<Option> options;
  std::string licence;   // the line --version prints after the version; empty for none
};

struct Parsed {
  std::optional<int> exitStatus;  // set when the program has answered already and must stop
  std::vector<std::string> operands;
};

// Applies the options in order; "--" ends them, and a lone "-" is an operand. --help and
// --version print to `out` and stop with 0, or with 1 when the text cannot be written (a full
// disk, a closed pipe); an unknown option, a missing or refused argument, or operands the program
// does not take print a usage error and stop with kExitUsage.
Parsed Parse(const Program& program, int argc, const char* const* argv, std::FILE* out = stdout);

// "NAME: WHY" and the synopsis on stderr; returns kExitUsage.
int UsageError(const Program& program, const std::string& why);

std::string Synopsis(const Program& program);
std::string Help(const Program& program);

}  // namespace cli
