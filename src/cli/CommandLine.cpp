// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CommandLine.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/language/Language.h"

namespace cli {
namespace {

using platform::Printf;
using platform::Tr;

// Parses a command line against a Program's option table and writes the help, version and usage
// texts from that same table. Parse goes left to right and applies each option as it is met, so
// options before a bad argument have already taken effect when it stops. Help, version and errors
// end the parse early with exitStatus set; otherwise the operands are collected in order. Answers
// go to the stream the caller gives, errors to stderr.
const Option* Find(const Program& program, const std::string& name) {
  for (const Option& option : program.options)
    if (option.name == name) return &option;
  return nullptr;
}

std::string Signature(const Option& option) {
  return option.argument.empty() ? option.name : option.name + " " + option.argument;
}

// The answer to --help or --version; a text that does not reach its reader is a failure.
int Answer(const Program& program, const std::string& text, std::FILE* out) {
  // Cleared so that a value found after a failure comes from this write and not from an earlier
  // call.
  errno = 0;
  const bool written = std::fputs(text.c_str(), out) >= 0;
  // The flush matters: fputs may only fill the buffer, and a full disk then shows up here.
  if (std::fflush(out) == 0 && written && !std::ferror(out)) return 0;
  const int error = errno;
  std::fprintf(stderr, "%s: cannot write the answer: %s\n", program.name.c_str(),
               error != 0 ? std::strerror(error) : "write error");
  return 1;
}

}  // namespace

std::string Synopsis(const Program& program) {
  std::string text = program.name;
  // An option `--size` with argument `N` and operands `FILE` give `tool [--size N] [--help]
  // [--version] FILE`.
  for (const Option& option : program.options) text += " [" + Signature(option) + "]";
  text += " [--help] [--version]";
  if (!program.operands.empty()) text += " " + program.operands;
  return text;
}

std::string Help(const Program& program) {
  std::string text = Printf(Tr("Usage: %s"), Synopsis(program).c_str()) + "\n" + program.about + "\n\n" +
                     Tr("Options:") + "\n";
  auto line = [&text](const std::string& signature, const std::string& help) {
    std::string left = "  " + signature;
    // Help texts line up at column 22. A left part already that long gets two spaces instead, so
    // 25 characters become 27 and the text still stands apart.
    left.resize(left.size() < 22 ? 22 : left.size() + 2, ' ');
    text += left + help + "\n";
  };
  for (const Option& option : program.options) line(Signature(option), option.help);
  line("--help", Tr("show this help and exit"));
  line("--version", Tr("show the version and exit"));
  if (!program.details.empty()) text += "\n" + program.details;
  return text;
}

int UsageError(const Program& program, const std::string& why) {
  const std::string usage = Printf(Tr("usage: %s"), Synopsis(program).c_str());
  std::fprintf(stderr, "%s: %s\n%s\n", program.name.c_str(), why.c_str(), usage.c_str());
  // Returned so that a caller can report and set its exit status in one step.
  return kExitUsage;
}

Parsed Parse(const Program& program, int argc, const char* const* argv, std::FILE* out) {
  Parsed parsed;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (!optionsEnded && arg == "--") {
      // Only the first `--` is dropped; a second one counts as an operand.
      optionsEnded = true;
      continue;
    }
    if (!optionsEnded && arg == "--help") {
      parsed.exitStatus = Answer(program, Help(program), out);
      return parsed;
    }
    if (!optionsEnded && arg == "--version") {
      std::string text = program.name + " " + program.version + "\n";
      if (!program.licence.empty()) text += program.licence + "\n";
      parsed.exitStatus = Answer(program, text, out);
      return parsed;
    }
    // A lone `-` is left to be an operand. Names must match whole, so `--size=3` is an unknown
    // option.
    if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      const Option* option = Find(program, arg);
      if (!option) {
        parsed.exitStatus = UsageError(program, Printf(Tr("unknown option %s"), arg.c_str()));
        return parsed;
      }
      std::string value;
      if (!option->argument.empty()) {
        if (i + 1 >= argc) {
          parsed.exitStatus = UsageError(program, Printf(Tr("%s takes %s"), arg.c_str(), option->argument.c_str()));
          return parsed;
        }
        // The next argument is taken whatever it looks like, so even `--help` becomes the value
        // here.
        value = argv[++i];
      }
      // An empty string from apply means success; other text is the reason shown to the user.
      // Options without an argument receive an empty value.
      if (std::string why = option->apply(value); !why.empty()) {
        parsed.exitStatus = UsageError(program, why);
        return parsed;
      }
      continue;
    }
    // An empty operands text means the program takes none, and this holds after `--` too. How many
    // are given is not checked here.
    if (program.operands.empty()) {
      parsed.exitStatus = UsageError(program, Printf(Tr("unexpected argument %s"), arg.c_str()));
      return parsed;
    }
    parsed.operands.push_back(arg);
  }
  return parsed;
}

}  // namespace cli
