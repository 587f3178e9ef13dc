#include "platform/report/Report.h"

#include <cstdio>
#include <set>
#include <utility>

namespace platform {

namespace {

bool TellsOnce(ReportKind kind) {
  return kind == ReportKind::MissingElement || kind == ReportKind::UnloadableImage || kind == ReportKind::NoTexture ||
         kind == ReportKind::NoScreenshot;
}

struct Channel {
  std::string program = "velmora";
  std::set<std::pair<ReportKind, std::string>> told;
  std::vector<ReportLine>* captured = nullptr;
};

Channel& TheChannel() {
  static Channel channel;
  return channel;
}

}  // namespace

void Report(ReportKind kind, std::string_view subject, std::string_view text) {
  Channel& channel = TheChannel();
  if (TellsOnce(kind) && !channel.told.emplace(kind, std::string(subject)).second) return;
  if (channel.captured) {
    channel.captured->push_back({kind, std::string(subject), std::string(text)});
    return;
  }
  const std::string line = channel.program + ": " + std::string(text) + "\n";
  std::fputs(line.c_str(), stderr);
}

void SetReportProgram(std::string_view program) { TheChannel().program = program; }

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
