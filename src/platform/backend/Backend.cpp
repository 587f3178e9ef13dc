// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/backend/Backend.h"

#include "platform/context/Context.h"
#include "platform/report/Report.h"
#include "platform/language/Language.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define VELMORA_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMORA_LEAK_CHECKED 1
#endif
#endif

#ifdef VELMORA_LEAK_CHECKED
// System libraries that keep a few hundred bytes for the life of the process, which we cannot
// free: fontconfig's parsed configuration and the D-Bus connection SDL opens for the desktop.
// Every program links this file, so every program stays leak-checkable for our own code.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\n"; }
#endif

namespace platform {

Backend::~Backend() {
  Context* context = Context::Find();
  if (context && context->InstalledBackend() == this) context->InstallBackend(nullptr);
}

Backend& CurrentBackend() {
  Backend* installed = InstalledBackend();
  if (!installed) {
    Report(ReportKind::NoBackend, "", Tr("no platform backend installed"));
    std::abort();
  }
  return *installed;
}

Backend* InstalledBackend() {
  Context* context = Context::Find();
  return context ? context->InstalledBackend() : nullptr;
}

void InstallBackend(Backend* backend) { Context::Current().InstallBackend(backend); }

namespace {

// The keys of a US layout by the names desktops give them, with their set-1 codes (extended
// keys carry bit 7).
constexpr std::pair<const char*, uint8_t> kUsKeys[] = {
    {"Escape", 0x01}, {"1", 0x02}, {"2", 0x03}, {"3", 0x04}, {"4", 0x05}, {"5", 0x06}, {"6", 0x07},
    {"7", 0x08}, {"8", 0x09}, {"9", 0x0A}, {"0", 0x0B}, {"-", 0x0C}, {"=", 0x0D}, {"Backspace", 0x0E},
    {"Tab", 0x0F}, {"Q", 0x10}, {"W", 0x11}, {"E", 0x12}, {"R", 0x13}, {"T", 0x14}, {"Y", 0x15},
    {"U", 0x16}, {"I", 0x17}, {"O", 0x18}, {"P", 0x19}, {"[", 0x1A}, {"]", 0x1B}, {"Return", 0x1C},
    {"Left Ctrl", 0x1D}, {"A", 0x1E}, {"S", 0x1F}, {"D", 0x20}, {"F", 0x21}, {"G", 0x22}, {"H", 0x23},
    {"J", 0x24}, {"K", 0x25}, {"L", 0x26}, {";", 0x27}, {"'", 0x28}, {"`", 0x29}, {"Left Shift", 0x2A},
    {"\\", 0x2B}, {"Z", 0x2C}, {"X", 0x2D}, {"C", 0x2E}, {"V", 0x2F}, {"B", 0x30}, {"N", 0x31},
    {"M", 0x32}, {",", 0x33}, {".", 0x34}, {"/", 0x35}, {"Right Shift", 0x36}, {"Keypad *", 0x37},
    {"Left Alt", 0x38}, {"Space", 0x39}, {"CapsLock", 0x3A}, {"F1", 0x3B}, {"F2", 0x3C}, {"F3", 0x3D},
    {"F4", 0x3E}, {"F5", 0x3F}, {"F6", 0x40}, {"F7", 0x41}, {"F8", 0x42}, {"F9", 0x43}, {"F10", 0x44},
    {"Numlock", 0x45}, {"ScrollLock", 0x46}, {"Keypad 7", 0x47}, {"Keypad 8", 0x48}, {"Keypad 9", 0x49},
    {"Keypad -", 0x4A}, {"Keypad 4", 0x4B}, {"Keypad 5", 0x4C}, {"Keypad 6", 0x4D}, {"Keypad +", 0x4E},
    {"Keypad 1", 0x4F}, {"Keypad 2", 0x50}, {"Keypad 3", 0x51}, {"Keypad 0", 0x52}, {"Keypad .", 0x53},
    {"F11", 0x57}, {"F12", 0x58}, {"Keypad Enter", 0x9C}, {"Right Ctrl", 0x9D}, {"Keypad /", 0xB5},
    {"PrintScreen", 0xB7}, {"Right Alt", 0xB8}, {"Pause", 0xC5}, {"Home", 0xC7}, {"Up", 0xC8},
    {"PageUp", 0xC9}, {"Left", 0xCB}, {"Right", 0xCD}, {"End", 0xCF}, {"Down", 0xD0}, {"PageDown", 0xD1},
    {"Insert", 0xD2}, {"Delete", 0xD3}, {"Left GUI", 0xDB}, {"Right GUI", 0xDC},
};

}  // namespace

uint8_t Backend::ScanCodeOfKeyName(const std::string& name) {
  for (const auto& [keyName, code] : kUsKeys)
    if (::strcasecmp(keyName, name.c_str()) == 0) return code;
  return 0;
}

std::string Backend::KeyNameOf(uint8_t scanCode) {
  for (const auto& [keyName, code] : kUsKeys)
    if (code == scanCode) return keyName;
  return {};
}

}  // namespace platform
