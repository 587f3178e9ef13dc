// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The one channel for messages to the player's terminal: problems the program goes on from, or
// that end it, each as one line "<program>: <text>". Tests read the reports from a capture
// instead of from stderr.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// What a report is about. Kinds marked "once" recur during play (gifts and smiles load the same
// elements over and over), so each subject of theirs is told once per run.
enum class ReportKind : uint8_t {
  NoBackend,           // a platform call before any backend was installed
  NoDisplay,           // the display could not be opened
  NoWindow,            // a window could not be created
  NoWindowDrawing,     // a window that cannot be drawn into
  NoDisplaySwitch,     // full screen or back failed
  NoAudioOutput,       // playing without sound
  NoUrlOpener,         // xdg-open could not be started
  NoFont,              // no font file opened for a face
  NoIcon,              // the window shows the desktop's own icon
  UnshownMessageBox,   // a message box with no desktop to show it on
  MissingElement,      // once: an element the property file lacks
  UnloadableImage,     // once: an image file that does not load
  NoTexture,           // once: a texture the device will not make
  UnloadableSound,     // a sound effect or the music that does not load
  UnreadableFile,      // a data file that is there but cannot be read
  UnsavedRecord,       // the player record could not be written
  UnsavedSettings,     // the window's settings could not be written
  NoMorePage,          // "More" has no address and no page to open
  NoController,        // game controllers unavailable, or one that does not open
  ScreenshotSaved,     // where a screenshot went
  NoScreenshot,        // once: a folder screenshots cannot be saved in
};

struct ReportLine {
  ReportKind kind;
  std::string subject;
  std::string text;  // without the program's name
};

// Tells the terminal `text`; for a "once" kind, only the first time for `subject`.
void Report(ReportKind kind, std::string_view subject, std::string_view text);
// The name that begins every line; "velmora" unless a program says otherwise.
void SetReportProgram(std::string_view program);

// Collects the reports made while it lives instead of writing them, and forgets the subjects
// told before it, so that each test starts as a fresh run would.
class ReportCapture {
 public:
  ReportCapture();
  ~ReportCapture();
  ReportCapture(const ReportCapture&) = delete;
  ReportCapture& operator=(const ReportCapture&) = delete;

  const std::vector<ReportLine>& Lines() const { return lines_; }
  // The texts alone, one line each, for finding words in.
  std::string Text() const;

 private:
  std::vector<ReportLine> lines_;
  std::vector<ReportLine>* outer_;  // the capture this one stands in for while it lives
};

}  // namespace platform
