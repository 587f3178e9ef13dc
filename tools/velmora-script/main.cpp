// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// velmora-script [OPTIONS] SCRIPT (velmora-script --help lists them)
// Plays the real game on the headless backend from a script, in the working directory.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "AudioRecorder.h"
#include "ScriptLines.h"
#include "ScriptedGame.h"
#include "StateDump.h"
#include "cli/CommandLine.h"
#include "config/BuildConfig.h"
#include "game/GameWorld.h"
#include "platform/backend/codecs/SystemCodecs.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/context/Context.h"
#include "platform/keyboard/Keyboard.h"
#include "platform/sound/AudioLibrary.h"
#include "platform/sound/CallRecord.h"
#include "platform/framework/TextFont.h"
#include "platform/json/JsonString.h"
#include "platform/language/Language.h"

namespace {

// SIGTERM reaches the game as the SDL backend hands it on: a request to quit, taken at the next
// line of the script or, while the runner waits for one (lines may come slowly from a pipe), at
// once; the game then runs on until it has closed.
volatile sig_atomic_t terminationRequested = 0;

// Sets the flag and nothing more, because little else is allowed inside a signal handler;
// NextCommand acts on it later in normal code.
void NoteTermination(int) { terminationRequested = 1; }

void CatchTermination() {
  struct sigaction action {};
  action.sa_handler = NoteTermination;
  action.sa_flags = 0;  // a wait for the script's next line looks at the request at once
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
}

constexpr int kUsageError = cli::kExitUsage;

// Why the runner will not write to `path`, empty when it will: a FIFO or a device named as an
// output would make it wait for ever or write where it must not, so only a regular file (or a
// name not yet taken) is written, and never opened in a way that can wait.
std::string OutputRefusal(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return errno == ENOENT ? "" : std::strerror(errno);
  return S_ISREG(info.st_mode) ? "" : "not a regular file";
}

struct Options {
  bool haveSeed = false;
  uint32_t seed = 0;
  bool haveDate = false;
  platform::Date date;
  bool pow2 = false;
  bool noAudio = false;  // as on a machine without a sound device
  app::DisplayWish display = app::DisplayWish::FromRecord;
  platform::DialogWay dialogWay = platform::DialogWay::OwnWindow;
  bool classicDialogLook = false;
  std::string scriptPath;
};

// The trailing %c catches leftovers: "2024-12-24" fills three fields and passes, while
// "2024-12-24x" fills four and is refused. The date is written only when the text is accepted.
bool ParseDate(const std::string& text, platform::Date& date) {
  int y = 0, m = 0, d = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%d-%d-%d%c", &y, &m, &d, &tail) != 3) return false;
  if (m < 1 || m > 12 || d < 1 || d > 31) return false;
  date = {y, m, d};
  return true;
}

cli::Program Describe(Options& options) {
  auto flag = [](bool& target) {
    return [&target](const std::string&) {
      target = true;
      return std::string();
    };
  };
  auto display = [&options](app::DisplayWish wish) {
    return [&options, wish](const std::string&) {
      options.display = wish;
      return std::string();
    };
  };
  return {"velmora-script",
          config::kVersion,
          "SCRIPT",
          "Plays the real game on a headless backend, in the working folder, from SCRIPT: one command\n"
          "a line (frames N, dt SECONDS, mouse X Y, press, release, key NAME down|up, focus on|off,\n"
          "minimize, restore, close, shot FILE.png, state FILE.json, pad plug, pad unplug,\n"
          "pad BUTTON down|up, stick X), # starts a comment. Window\n"
          "events and sounds are printed as they happen; \"exit: N\" ends the output.",
          "",
          {{"--seed", "N", "seed the gift lanes with N",
            [&options](const std::string& value) {
              char* end = nullptr;
              options.seed = static_cast<uint32_t>(std::strtoul(value.c_str(), &end, 10));
              options.haveSeed = true;
              return value.empty() || *end != '\0' ? std::string("--seed takes a whole number") : std::string();
            }},
           {"--date", "YYYY-MM-DD", "the day the game takes for today",
            [&options](const std::string& value) {
              options.haveDate = ParseDate(value, options.date);
              return options.haveDate ? std::string() : std::string("--date takes YYYY-MM-DD");
            }},
           {"--pow2", "", "a device whose textures must have power-of-two sides", flag(options.pow2)},
           {"--no-audio", "", "a machine without a sound device", flag(options.noAudio)},
           {"--fullscreen", "", "start full screen; the saved choice stays", display(app::DisplayWish::FullScreen)},
           {"--windowed", "", "start in a window; the saved choice stays", display(app::DisplayWish::Windowed)},
           {"--dialog", "in-frame|window", "show dialogs inside the game's frame or in a window of their own (the default)",
            [&options](const std::string& value) {
              if (value != "in-frame" && value != "window") return std::string("--dialog takes in-frame or window");
              options.dialogWay = value == "in-frame" ? platform::DialogWay::InFrame : platform::DialogWay::OwnWindow;
              return std::string();
            }},
           {"--dialog-look", "classic|game", "dialogs in the plain desktop look or the game's own (the default)",
            [&options](const std::string& value) {
              if (value != "classic" && value != "game") return std::string("--dialog-look takes classic or game");
              options.classicDialogLook = value == "classic";
              return std::string();
            }}},
          ""};  // a test tool: its --version stays the one line that scripts read
}

// Set-1 scan codes of the keys a script may name.
bool ScanCodeForKey(const std::string& name, uint8_t& code) {
  namespace sc = platform::scancode;
  // These names must match exactly, including case; single letters further down are taken in
  // either case.
  static const std::pair<const char*, uint8_t> kNamed[] = {
      {"Enter", sc::Enter}, {"Escape", sc::Escape}, {"Space", sc::Space}, {"Tab", sc::Tab},
      {"Left", sc::Left},   {"Right", sc::Right},   {"Up", sc::Up},       {"Down", sc::Down},
      {"Alt", sc::LeftAlt}, {"Shift", sc::LeftShift}, {"Home", sc::Home}, {"End", sc::End},
      {"PageUp", sc::PageUp}, {"PageDown", sc::PageDown}, {"F11", sc::F11}, {"F12", sc::F12},
      {"KP0", sc::Keypad0}, {"KP1", sc::Keypad1}, {"KP2", sc::Keypad2}, {"KP3", sc::Keypad3},
      {"KP4", sc::Keypad4}, {"KP5", sc::Keypad5}, {"KP6", sc::Keypad6}, {"KP7", sc::Keypad7},
      {"KP8", sc::Keypad8}, {"KP9", sc::Keypad9}, {"KPEnter", sc::KeypadEnter}, {"KPPlus", sc::KeypadPlus},
      {"KPMinus", sc::KeypadMinus}, {"KPMultiply", sc::KeypadMultiply}, {"KPDivide", sc::KeypadDivide},
      {"KPPeriod", sc::KeypadPeriod}};
  for (const auto& [keyName, keyCode] : kNamed) {
    if (name == keyName) {
      code = keyCode;
      return true;
    }
  }
  // F1 to F10 run on; F11 and F12 are in the table above.
  for (int number = 1; number <= 10; ++number) {
    // Four characters just hold the longest name, "F10", and its terminator.
    char functionKey[4];
    std::snprintf(functionKey, sizeof functionKey, "F%d", number);
    if (name == functionKey) {
      code = static_cast<uint8_t>(sc::F1 + number - 1);
      return true;
    }
  }
  if (name.size() != 1) return false;
  // Codes run on without a gap inside a row, so a row needs only its first code. For "e", the
  // upper-case E is at index 2 of the first row, which gives 0x10 + 2 = 0x12.
  static const char* kRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  static const uint8_t kRowStart[] = {0x10, 0x1E, 0x2C};
  char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  for (int row = 0; row < 3; ++row) {
    const char* at = std::strchr(kRows[row], c);
    // strchr also finds the terminator when asked for a null character, so that case is shut out
    // here.
    if (at && c != '\0') {
      code = static_cast<uint8_t>(kRowStart[row] + (at - kRows[row]));
      return true;
    }
  }
  // The digit row begins with 1 and ends with 0: "3" gives 0x02 + 2 = 0x04, and 0 comes after 9
  // (0x0A) at 0x0B, which is why it has its own branch.
  if (c >= '1' && c <= '9') {
    code = static_cast<uint8_t>(0x02 + (c - '1'));
    return true;
  }
  if (c == '0') {
    code = 0x0B;
    return true;
  }
  return false;
}

// Pad buttons by the names SDL gives them.
bool PadButtonNamed(const std::string& name, platform::PadButton& button) {
  using platform::PadButton;
  static const std::pair<const char*, PadButton> kNamed[] = {
      {"a", PadButton::A},           {"b", PadButton::B},
      {"back", PadButton::Back},     {"start", PadButton::Start},
      {"leftshoulder", PadButton::LeftShoulder}, {"rightshoulder", PadButton::RightShoulder},
      {"dpup", PadButton::DpadUp},   {"dpdown", PadButton::DpadDown},
      {"dpleft", PadButton::DpadLeft}, {"dpright", PadButton::DpadRight}};
  for (const auto& [padName, padButton] : kNamed) {
    if (name == padName) {
      button = padButton;
      return true;
    }
  }
  return false;
}

// Runs the script's lines in order. While a modal dialog is open the game does not return
// to the runner, so the dialog's wait for events pulls the next lines through the backend's
// idle hook; "frames N" there lets N turns of the dialog's loop pass.
class Runner {
 public:
  Runner(platform::HeadlessBackend& backend, script::ScriptedGame& game, const platform::sound::CallRecord& audioCalls,
         script::ScriptLines& in)
      : backend_(backend), game_(game), audioCalls_(audioCalls), in_(in), recorder_(backend) {
    backend_.SetIdleHook([this] { FeedModalLoop(); });
  }

  // Runs the script; returns false when the program ended before its last line. Lines are read
  // one at a time, so the script may be a pipe that a test writes to as the game goes on.
  bool Run() {
    std::string command;
    std::istringstream words;
    while (NextCommand(command, words))
      if (!Execute(command, words, line_)) return false;
    if (quitRequested_) return CloseOnRequest();
    recorder_.Stop();
    return true;
  }

 private:
  // _Exit runs no destructors and need not write out buffered output, so stdout is flushed first
  // to keep the events printed so far.
  [[noreturn]] void Fail(int line, const std::string& why) {
    std::fprintf(stderr, "velmora-script: line %d: %s\n", line, why.c_str());
    std::fflush(stdout);
    std::_Exit(kUsageError);
  }

  void FeedModalLoop() {
    recorder_.CatchUp();
    if (modalTurns_ > 0) {
      --modalTurns_;
      ++frames_;
      return;
    }
    std::string command;
    std::istringstream words;
    while (backend_.PendingEvents() == 0 && modalTurns_ == 0) {
      if (!NextCommand(command, words)) {
        if (quitRequested_) return;  // the dialog ends as cancelled, then the game closes
        // The script ends with a dialog open: stop as a killed process would.
        std::fflush(stdout);
        std::_Exit(0);
      }
      if (command == "frames") {
        if (!(words >> modalTurns_) || modalTurns_ < 0) Fail(line_, "frames takes a count");
      } else if (command == "close") {
        backend_.RequestClose(game_.windowHandle);
      } else {
        Execute(command, words, line_);
      }
    }
  }

  bool NextCommand(std::string& command, std::istringstream& words) {
    std::string line;
    for (;;) {
      const bool got = !quitRequested_ && in_.Next(line, terminationRequested);
      if (terminationRequested && !quitRequested_) {
        quitRequested_ = true;
        backend_.RequestQuit(game_.windowHandle);
      }
      if (!got) break;
      ++line_;
      if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
      words.clear();
      words.str(line);
      if (words >> command) return true;
    }
    return false;
  }

  bool Execute(const std::string& command, std::istringstream& words, int line) {
    if (command == "frames") {
      long count = 0;
      if (!(words >> count) || count < 0) Fail(line, "frames takes a count");
      for (long i = 0; i < count; ++i) {
        if (!RunFrame()) return Ended();
        ++frames_;
      }
    } else if (command == "dt") {
      double seconds = 0;
      // As long as a frame of the game can be: a longer one would be cut to it anyway.
      if (!(words >> seconds) || !(seconds >= 0 && seconds <= platform::AppFramework::kMaxFrameSeconds))
        Fail(line, "dt takes seconds from 0 to 1");
      backend_.SetFrameTime(seconds);
    } else if (command == "mouse") {
      int x = 0, y = 0;
      if (!(words >> x >> y)) Fail(line, "mouse takes X Y");
      backend_.MoveMouse(x, y);
    } else if (command == "press") {
      backend_.PressButton();
    } else if (command == "release") {
      backend_.ReleaseButton();
    } else if (command == "key") {
      std::string name, how;
      uint8_t code = 0;
      if (!(words >> name >> how) || (how != "down" && how != "up")) Fail(line, "key takes NAME down|up");
      if (!ScanCodeForKey(name, code)) Fail(line, "unknown key " + name);
      if (how == "down")
        backend_.KeyDown(code);
      else
        backend_.KeyUp(code);
    } else if (command == "pad") {
      ExecutePad(words, line);
    } else if (command == "stick") {
      ExecuteStick(words, line);
    } else if (command == "focus") {
      std::string how;
      words >> how;
      if (how == "off")
        backend_.LoseFocus();
      else if (how == "on")
        backend_.GainFocus();
      else
        Fail(line, "focus takes off|on");
    } else if (command == "disk") {
      ExecuteDisk(words, line);
    } else if (command == "minimize") {
      backend_.Minimize(game_.windowHandle);
    } else if (command == "restore") {
      backend_.Restore(game_.windowHandle);
    } else if (command == "close") {
      backend_.RequestClose(game_.windowHandle);
      while (RunFrame()) ++frames_;
      return Ended();
    } else if (command == "shot") {
      std::string path;
      if (!(words >> path)) Fail(line, "shot takes a path");
      RefuseOddOutput(line, path);
      if (!SaveScreen(path)) Fail(line, "could not write " + path);
    } else if (command == "record-audio") {
      std::string path;
      if (!(words >> path)) Fail(line, "record-audio takes a path");
      RefuseOddOutput(line, path);
      if (!recorder_.Start(path)) Fail(line, "could not write " + path);
    } else if (command == "texts") {
      std::string path;
      if (!(words >> path)) Fail(line, "texts takes a path");
      RefuseOddOutput(line, path);
      // The texts of one frame, each with the box it covers.
      platform::TakeTextLog();
      platform::KeepTextLog(true);
      const bool ran = RunFrame();
      platform::KeepTextLog(false);
      if (!ran) return Ended();
      ++frames_;
      std::string json = "[";
      for (const platform::DrawnText& t : platform::TakeTextLog())
        json += std::string(json.size() > 1 ? ",\n " : "") + "{\"text\": " + platform::json::JsonString(t.text) +
                ", \"x\": " + std::to_string(t.x) + ", \"y\": " + std::to_string(t.y) + ", \"width\": " +
                std::to_string(t.width) + ", \"height\": " + std::to_string(t.height) + "}";
      if (!WriteWhole(path, json + "]\n")) Fail(line, "could not write " + path);
    } else if (command == "state") {
      std::string path;
      if (!(words >> path)) Fail(line, "state takes a path");
      RefuseOddOutput(line, path);
      if (!WriteWhole(path, script::DumpState(game_, frames_, audioCalls_) + "\n")) Fail(line, "could not write " + path);
    } else {
      Fail(line, "unknown command " + command);
    }
    return true;
  }

  // Written beside and renamed into place, so a test waiting for the file never reads half of
  // it. Not through the file service: the stand-in disks a script sets are for the game's saves.
  static bool WriteWhole(const std::string& path, const std::string& text) {
    const std::string part = path + ".part-" + std::to_string(getpid());
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (out && std::rename(part.c_str(), path.c_str()) == 0) return true;
    std::remove(part.c_str());
    return false;
  }

  void RefuseOddOutput(int line, const std::string& path) {
    if (const std::string why = OutputRefusal(path); !why.empty()) Fail(line, "will not write " + path + ": " + why);
  }

  // disk full | disk read-only | disk kill-on-save | disk normal: what the saves that follow meet
  void ExecuteDisk(std::istringstream& words, int line) {
    static const std::pair<const char*, platform::DiskFault> kDisks[] = {
        {"normal", platform::DiskFault::None},
        {"full", platform::DiskFault::Full},
        {"read-only", platform::DiskFault::ReadOnly},
        {"kill-on-save", platform::DiskFault::KillWhileSaving},
    };
    std::string how;
    words >> how;
    for (const auto& [name, fault] : kDisks) {
      // A missing word leaves how empty, matches no entry and ends in the Fail below.
      if (how == name) return backend_.SetDisk(fault);
    }
    Fail(line, "disk takes normal, full, read-only or kill-on-save");
  }

  // pad plug | pad unplug | pad BUTTON down|up
  void ExecutePad(std::istringstream& words, int line) {
    std::string what, how;
    if (!(words >> what)) Fail(line, "pad takes plug, unplug or BUTTON down|up");
    if (what == "plug") return backend_.PlugPad();
    if (what == "unplug") return backend_.UnplugPad();
    platform::PadButton button{};
    if (!PadButtonNamed(what, button)) Fail(line, "unknown pad button " + what);
    if (!(words >> how) || (how != "down" && how != "up")) Fail(line, "pad takes BUTTON down|up");
    if (how == "down")
      backend_.PadButtonDown(button);
    else
      backend_.PadButtonUp(button);
  }

  // stick X: the left stick's x, -1 to 1
  void ExecuteStick(std::istringstream& words, int line) {
    double x = 0;
    if (!(words >> x) || x < -1.0 || x > 1.0) Fail(line, "stick takes X from -1 to 1");
    backend_.SetLeftStickX(static_cast<float>(x));
  }

  // The game's window as a desktop would show it: an open dialog centred over it.
  bool SaveScreen(const std::string& path) {
    // Without a separate dialog in focus the main window is saved as it is; without a main window
    // there is nothing to save and the result is false.
    platform::WindowId main = game_.windowHandle;
    platform::WindowId top = backend_.FocusWindow();
    const auto* mainWindow = backend_.Window(main);
    const auto* dialog = backend_.Window(top);
    if (!mainWindow) return false;
    if (top == main || !dialog) return backend_.SavePng(main, path);
    // The combined picture is put together in a backend of its own, so the game's backend gains no
    // extra window.
    platform::HeadlessBackend composite;
    platform::WindowId id = composite.CreateWindow("screen", mainWindow->width, mainWindow->height, 0);
    platform::Surface screen = mainWindow->frame;
    const platform::Surface& over = dialog->frame;
    // The sizes are made signed because a dialog may be larger than the window. A width of 300
    // over 640 starts at 170, but 700 over 640 starts at -30, and the bounds tests below then drop
    // the columns and rows that fall outside.
    int32_t left = (static_cast<int32_t>(screen.Width()) - static_cast<int32_t>(over.Width())) / 2;
    int32_t top_ = (static_cast<int32_t>(screen.Height()) - static_cast<int32_t>(over.Height())) / 2;
    for (uint32_t y = 0; y < over.Height(); ++y) {
      int32_t sy = top_ + static_cast<int32_t>(y);
      if (sy < 0 || sy >= static_cast<int32_t>(screen.Height())) continue;
      for (uint32_t x = 0; x < over.Width(); ++x) {
        int32_t sx = left + static_cast<int32_t>(x);
        // The OR fills the top eight bits of every copied pixel, whatever the dialog's frame held
        // there.
        if (sx >= 0 && sx < static_cast<int32_t>(screen.Width())) screen.Row(sy)[sx] = over.Pixel(x, y) | 0xFF000000u;
      }
    }
    composite.Present(id, screen);
    return composite.SavePng(id, path);
  }

  // The recorder catches up after every frame, including the one that ends the game, before the
  // result is passed on.
  bool RunFrame() {
    const bool running = game_.RunOneFrame();
    recorder_.CatchUp();
    return running;
  }

  // Asked to end while waiting for a line: the game closes as after the window's close button.
  bool CloseOnRequest() {
    while (RunFrame()) ++frames_;
    return Ended();
  }

  // Returns false so that Execute can end with it directly, which in turn stops Run. The recorder
  // is stopped here because Run's own Stop is reached only when the script runs out.
  bool Ended() {
    recorder_.Stop();
    std::printf("exit: %d\n", game_.ExitCode());
    std::fflush(stdout);
    return false;
  }

  platform::HeadlessBackend& backend_;
  script::ScriptedGame& game_;
  const platform::sound::CallRecord& audioCalls_;
  script::ScriptLines& in_;
  // Advanced by NextCommand for Run and for FeedModalLoop alike, as both read the same stream.
  int line_ = 0;
  // Dialog turns still to pass before FeedModalLoop reads another line.
  long modalTurns_ = 0;
  long frames_ = 0;
  script::AudioRecorder recorder_;
  // The signal flag stays set once raised; this keeps the quit request from being repeated at
  // every later line.
  bool quitRequested_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  // The game's texts in the language of the environment, as the game shows them.
  platform::StartLanguage("velmora", platform::FindCatalogues(VELMORA_CATALOGUES_FROM_PROGRAM));
  Options options;
  const cli::Program program = Describe(options);
  const cli::Parsed parsed = cli::Parse(program, argc, argv);
  if (parsed.exitStatus) return *parsed.exitStatus;
  if (parsed.operands.size() != 1)
    return cli::UsageError(program, parsed.operands.empty() ? "no script given" : "one script only");
  options.scriptPath = parsed.operands[0];
  script::ScriptLines scriptFile(options.scriptPath);
  if (scriptFile.Failed()) return cli::UsageError(program, "cannot read " + options.scriptPath);

  CatchTermination();
  platform::HeadlessBackend backend;
  backend.SetPrintEvents(true);
  if (options.haveDate) backend.SetDate(options.date);
  backend.SetAudioAvailable(!options.noAudio);
  backend.SetDialogWay(options.dialogWay);
  backend.SetClassicDialogLook(options.classicDialogLook);
  platform::Context context(&backend);
  platform::SystemCodecs codecs;
  context.InstallCodecs(&codecs);
  platform::sound::CallRecord audioCalls;
  platform::sound::AttachListener(&audioCalls);

  auto game = std::make_unique<script::ScriptedGame>(options.haveSeed ? std::optional(options.seed) : std::nullopt);
  game->displayWish = options.display;
  game->deviceCaps.pow2Textures = options.pow2;
  if (game->CreateWindowAndDevice() < 0) {
    std::printf("exit: 1\n");
    std::fflush(stdout);
    std::_Exit(1);
  }
  Runner runner(backend, *game, audioCalls, scriptFile);
  bool ranToEnd = runner.Run();
  std::fflush(stdout);
  // A script that stops without closing leaves the game as a killed process would: nothing is
  // saved on the way out.
  if (ranToEnd) std::_Exit(0);
  game.reset();
  return 0;
}
