// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/report/Report.h"

#include <cstdio>
#include <set>
#include <utility>

#include "platform/context/Context.h"

namespace platform {

namespace {

// Sends each report to stderr or to the capture in force, after dropping repeats of the kinds
// TellsOnce names. The program's name, the subjects told and the capture pointer share one Channel
// in the current Context. Without a Context, Report still writes, under the default name.
bool TellsOnce(ReportKind kind) {
  return kind == ReportKind::MissingElement || kind == ReportKind::UnloadableImage || kind == ReportKind::NoTexture ||
         kind == ReportKind::NoScreenshot;
}

struct Channel {
  std::string program = "velmora";
  // Keyed by kind as well, so a subject told under one kind can still be told under another.
  std::set<std::pair<ReportKind, std::string>> told;
  std::vector<ReportLine>* captured = nullptr;
};

Channel& TheChannel() { return Context::Current().Get<Channel>(); }

void Write(const std::string& program, std::string_view text) {
  const std::string line = program + ": " + std::string(text) + "\n";
  std::fputs(line.c_str(), stderr);
}

}  // namespace

void Report(ReportKind kind, std::string_view subject, std::string_view text) {
  Context* context = Context::Find();
  if (!context) {
    Write(Channel{}.program, text);  // a tool's first lines: told, with nothing remembered
    return;
  }
  Channel& channel = context->Get<Channel>();
  // The && keeps the other kinds out of the set; emplace gives false for a pair already told.
  if (TellsOnce(kind) && !channel.told.emplace(kind, std::string(subject)).second) return;
  if (channel.captured) {
    channel.captured->push_back({kind, std::string(subject), std::string(text)});
    return;
  }
  Write(channel.program, text);
}

void SetReportProgram(std::string_view program) { TheChannel().program = program; }

// Captures may nest, and must then end in reverse order, as each puts back the pointer it found.
ReportCapture::ReportCapture() : outer_(TheChannel().captured) {
  TheChannel().told.clear();
  TheChannel().captured = &lines_;
}

ReportCapture::~ReportCapture() {
  TheChannel().told.clear();
  TheChannel().captured = outer_;
}

std::string ReportCapture::Text() const {
  std::string text;
  for (const ReportLine& line : lines_) text += line.text + "\n";
  return text;
}

}  // namespace platform
