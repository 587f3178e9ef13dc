// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/mman.h>

#include <cstdio>
#include <new>

#include "app/GameApp.h"
#include "cli/CommandLine.h"
#include "config/BuildConfig.h"
#include "platform/backend/codecs/SystemCodecs.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/backend/sdl/WindowSettings.h"
#include "platform/context/Context.h"
#include "platform/language/Language.h"
#include "platform/settings/Settings.h"

namespace {

using platform::Tr;
using platform::TrMark;

// Starts the program in a fixed order. The language comes first, because the help texts are
// translated while the command line's description is built. Parsing the options may end the run
// there; otherwise it settles the display wish. Then a trial mapping checks that there is memory
// to start with, and Play sets up the platform and runs the game, whose result becomes the exit
// status.
constexpr const char* kLicence = TrMark(
    "License GPL-3.0-or-later, pictures, sounds and music CC-BY-SA-4.0: free to change and pass on; NO WARRANTY.");
// Fixed before any language is known, so these texts are only marked here; main passes them
// through Tr once StartLanguage has run.
constexpr const char* kAbout = TrMark(
    "Velmora, a small arcade game: a rabbit at the bottom of the field hops toward the mouse\n"
    "pointer and catches the gifts that fall; chains of catches earn growing points, a miss costs\n"
    "a point, and ten levels fall ever faster.\n"
    "\n"
    "Without options the game starts in the display mode the player chose last.");

// A fixed text: it names the default keys even when the settings file chooses others, so a change
// in KeyBindings::Defaults has to be made here too.
constexpr const char* kDetails = TrMark(
    "Controls:\n"
    "  mouse                    the rabbit hops toward the pointer; a click presses a button\n"
    "  Left, Right, keypad 4, 6 steer the rabbit lane by lane while held\n"
    "  Enter                    start a game from the start screen\n"
    "  Tab, arrow keys, Space   on the start screen: move the focus between Start and More,\n"
    "                           press the focused one\n"
    "  P, Space                 pause and resume\n"
    "  O                        open Options: best results, music and sound volumes, full screen\n"
    "  M                        mute and unmute the music and the effects together\n"
    "  C and R held together    show the credits during play\n"
    "  F1                       show every control until any key is pressed\n"
    "  F12                      save a screenshot in the pictures folder\n"
    "  Alt+Enter                switch between a window and full screen\n"
    "  Ctrl+Plus, Ctrl+Minus    make the window one whole factor of 640x480 larger or smaller;\n"
    "  Ctrl+0                   back to 640x480 (the window can also be resized by its edges)\n"
    "  Esc, Alt+X               quit\n"
    "  game controller          A starts, Start pauses, Back opens Options, the D-pad or the left\n"
    "                           stick steers, LB and RB held together show the credits; in\n"
    "                           Options A presses, B cancels, the D-pad moves the focus and sliders\n"
    "\n"
    "The keys of steering, pause, Options, mute and screenshots can be chosen in the settings file,\n"
    "by the names SDL gives keys, several separated by commas:\n"
    "  keys.left = Q, Left   (also keys.right, keys.pause, keys.options, keys.mute, keys.screenshot)\n"
    "\n"
    "Files:\n"
    "  data/player.dat\n"
    "      the player's record, in the working folder beside the game's data: best level, gifts\n"
    "      and score, the music and sound volumes, and whether to start full screen\n"
    "  $XDG_DATA_HOME/velmora (~/.local/share/velmora when that is unset)\n"
    "      the working folder the installed launcher runs the game in\n"
    "  $XDG_CONFIG_HOME/velmora/settings (~/.config/velmora/settings when that is unset)\n"
    "      the window's size, whether full screen uses whole factors only, mute = yes while the\n"
    "      sound is muted, and the keys chosen\n");

// Most of what the game takes beyond its loaded program as it starts (pictures, textures, the
// frame, the mixer: some 27 MB). Where a limit leaves less than this, every loader would fail on
// its own and say so; one line says it instead.
constexpr size_t kStartHeadroom = 24 * 1024 * 1024;

// Maps the room in one piece and gives it back at once. The pages are never touched, so the trial
// costs no real memory, but a limit on the address space (ulimit -v) makes it fail. Nothing stays
// reserved: a later allocation can still fail, which main's catch handles.
bool HasHeadroom() {
  void* room = mmap(nullptr, kStartHeadroom, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (room == MAP_FAILED) return false;
  munmap(room, kStartHeadroom);
  return true;
}

// Shared by the check before the start and the catch after it; it does not go through Tr, unlike
// the help texts.
constexpr const char* kNoMemory = "velmora: not enough memory to run the game\n";

// The order of the locals matters: they are destroyed in reverse, so the backend goes while the
// context still exists. Its destructor looks for the context and takes itself out of it. When
// RunGame throws, the same unwinding happens before main prints its message.
int Play(app::DisplayWish display) {
  platform::Context context;
  platform::settings::UsePath(platform::settings::DefaultPath());
  platform::SystemCodecs codecs;
  context.InstallCodecs(&codecs);
  platform::SdlBackend backend;
  context.InstallBackend(&backend);
  return app::RunGame(display);
}

}  // namespace

int main(int argc, char** argv) {
  // Must come before the Tr calls below. The language setting is read from the default path given
  // here, as UsePath is not called until Play.
  platform::StartLanguage("velmora", platform::FindCatalogues(VELMORA_CATALOGUES_FROM_PROGRAM),
                          platform::sdl::LanguageSetting(platform::settings::DefaultPath()));
  app::DisplayWish display = app::DisplayWish::FromRecord;
  // Makes the handler for one option: `chosen` is copied into it, while `display` stays a
  // reference to main's variable. If both options are handled, the later call wins.
  auto wish = [&display](app::DisplayWish chosen) {
    return [&display, chosen](const std::string&) {
      display = chosen;
      return std::string();
    };
  };
  const cli::Program program{
      "velmora", config::kVersion, "", Tr(kAbout), Tr(kDetails),
      {{"--fullscreen", "", Tr("start full screen this time; the saved choice stays"),
        wish(app::DisplayWish::FullScreen)},
       {"--windowed", "", Tr("start in a window this time; the saved choice stays"),
        wish(app::DisplayWish::Windowed)}},
      Tr(kLicence)};
  const cli::Parsed parsed = cli::Parse(program, argc, argv);
  // The test is whether a status is present, not its value, so a status of 0 ends the run as well.
  if (parsed.exitStatus) return *parsed.exitStatus;

  // Said without asking for memory, as there is none to spare.
  if (!HasHeadroom()) {
    std::fputs(kNoMemory, stderr);
    return 1;
  }
  // Covers allocations that fail after the trial mapping succeeded; other exceptions are not
  // caught here.
  try {
    return Play(display);
  } catch (const std::bad_alloc&) {
    std::fputs(kNoMemory, stderr);
    return 1;
  }
}
