// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/backend/headless/HeadlessBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/device/PngWriter.h"

namespace platform {
namespace {

// Simulates a desktop in memory: the application calls the window, event, clock and audio methods
// while a script drives the same object through the input methods. Scripted input first changes
// the held state (keys, pads, mouse position) and then queues an event, which PollEvent and
// WaitEvent hand out in order. ReadKeyboard and ReadPads look at the held state directly, so they
// can run ahead of events still queued. Nothing here sleeps; waiting merely adds to the clock. The
// mutex covers the audio callback, and the other state is touched without a lock.
std::string EscapeNewlines(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out;
}

}  // namespace

HeadlessBackend::HeadlessBackend() = default;
HeadlessBackend::~HeadlessBackend() {
  // The installed disk is a member of this object, so the pointer must be withdrawn before the
  // member dies. The comparison leaves a disk installed by someone else in place.
  if (files::InstalledDisk() == &disk_) files::InstallDisk(nullptr);
}

void HeadlessBackend::SetDisk(DiskFault fault) {
  disk_.SetFault(fault);
  files::InstallDisk(&disk_);
}

WindowId HeadlessBackend::CreateWindow(const std::string& title, uint32_t width, uint32_t height, WindowId owner) {
  // 0 doubles as the "no window" id; real ids start at 1 and are not reused after a window is
  // destroyed.
  if (width == 0 || height == 0) return 0;
  const WindowId id = nextWindow_++;
  WindowState state;
  state.title = title;
  state.width = width;
  state.height = height;
  state.owner = owner;
  state.frame = Surface(width, height);
  std::fill(state.frame.Pixels().begin(), state.frame.Pixels().end(), 0xFFFFFFFFu);
  windows_.emplace(id, std::move(state));
  // The back of the list is the focus, so a new window takes it at once, without a focus event.
  order_.push_back(id);
  return id;
}

// Both containers must drop the id together: MainWindow looks up each listed id with at(), which
// throws for a missing one. The focus passes to the newest window left. Events already queued for
// the window stay queued.
void HeadlessBackend::DestroyWindow(WindowId window) {
  windows_.erase(window);
  order_.erase(std::remove(order_.begin(), order_.end(), window), order_.end());
}

void HeadlessBackend::SetWindowIcon(WindowId window, const Surface& icon) {
  auto found = windows_.find(window);
  if (found != windows_.end()) found->second.icon = icon;
}

bool HeadlessBackend::SetFullscreen(WindowId window, bool fullscreen) {
  auto found = windows_.find(window);
  if (found == windows_.end() || failFullscreen_) return false;
  found->second.fullscreen = fullscreen;
  return true;
}

void HeadlessBackend::Present(WindowId window, const Surface& frame) {
  auto found = windows_.find(window);
  if (found == windows_.end()) return;
  if (found->second.frame.Version() != frame.Version()) found->second.frame = frame;  // else the same pixels
  // Counted even when the copy was skipped, so presents tells calls, not changed frames.
  ++found->second.presents;
}

bool HeadlessBackend::PollEvent(Event& event) {
  if (events_.empty()) return false;
  event = events_.front();
  events_.pop_front();
  return true;
}

bool HeadlessBackend::WaitEvent(Event& event, int timeoutMs) {
  // The hook runs before the poll, so an event it pushes is returned by this same call and the
  // clock stands still.
  if (events_.empty() && idleHook_) idleHook_();
  if (PollEvent(event)) return true;
  // A timeout of 250 adds 0.25 s; a negative one adds nothing.
  clock_ += std::max(timeoutMs, 0) / 1000.0;
  return false;
}

void HeadlessBackend::WaitForNextFrame() {
  clock_ += frameTime_;
  ++framesWaited_;
}

bool HeadlessBackend::ReadKeyboard(WindowId window, uint8_t keys[256]) {
  // Without windows FocusWindow gives 0, so the test for 0 keeps window 0 from matching it. On
  // false the caller's array is left untouched.
  if (!focused_ || window == 0 || window != FocusWindow()) return false;
  // The size comes from the member because the parameter is only a pointer.
  std::memcpy(keys, keys_, sizeof keys_);
  return true;
}

bool HeadlessBackend::ReadPads(WindowId window, PadState& pads) {
  if (!focused_ || window == 0 || window != FocusWindow()) return false;
  pads = pads_;
  return true;
}

uint32_t HeadlessBackend::TickCount() {
  // Rounding keeps small errors in the summed frame times from losing a millisecond. The sum wraps
  // at 32 bits: base 4294967288 with the clock at 0.016 s gives 8.
  return tickBase_ + static_cast<uint32_t>(static_cast<uint64_t>(std::llround(clock_ * 1000.0)));
}

bool HeadlessBackend::OpenAudio(AudioRenderCallback callback) {
  if (!audioAvailable_ || !callback) return false;
  std::lock_guard<std::recursive_mutex> lock(audioMutex_);
  audioCallback_ = std::move(callback);
  return true;
}

void HeadlessBackend::CloseAudio() {
  std::lock_guard<std::recursive_mutex> lock(audioMutex_);
  audioCallback_ = nullptr;
}

std::vector<float> HeadlessBackend::RenderAudio(uint32_t frames) {
  // Two floats a frame, so 256 frames give 512 values, zeroed beforehand for when no callback
  // runs.
  std::vector<float> out(static_cast<size_t>(frames) * 2, 0.0f);
  std::lock_guard<std::recursive_mutex> lock(audioMutex_);
  // The callback runs with the lock held; the mutex is recursive, so it may call LockAudio on this
  // thread.
  if (audioCallback_ && frames > 0) audioCallback_(out.data(), frames);
  return out;
}

void HeadlessBackend::ShowMessageBox(WindowId owner, const std::string& caption, const std::string& text) {
  messageBoxes_.push_back({owner, caption, text});
  if (!printEvents_) return;
  std::printf("message-box: %s: %s\n", EscapeNewlines(caption).c_str(), EscapeNewlines(text).c_str());
  std::fflush(stdout);
}

void HeadlessBackend::OpenUrl(const std::string& url) {
  openedUrls_.push_back(url);
  if (!printEvents_) return;
  std::printf("open-url: %s\n", url.c_str());
  std::fflush(stdout);
}

void HeadlessBackend::ExitProcess(int code) {
  if (exitHook_) exitHook_(code);
  std::printf("exit: %d\n", code);
  // _Exit flushes no streams and runs no destructors, so all output is flushed here first.
  std::fflush(nullptr);
  std::_Exit(code);
}

void HeadlessBackend::Push(EventKind kind, WindowId window, int32_t x, int32_t y, uint8_t scanCode, bool repeat) {
  Event event;
  event.kind = kind;
  event.window = window;
  event.x = x;
  event.y = y;
  event.scanCode = scanCode;
  event.repeat = repeat;
  // A key event says whether Alt (left 0x38, right 0xB8) is held with it, as the desktop's do.
  if (kind == EventKind::KeyDown || kind == EventKind::KeyUp) event.alt = (keys_[0x38] | keys_[0xB8]) != 0;
  events_.push_back(event);
}

void HeadlessBackend::MoveMouse(int32_t x, int32_t y, WindowId window) {
  // Button events carry no position of their own; they take the one remembered here.
  mouseX_ = x;
  mouseY_ = y;
  Push(EventKind::MouseMove, Target(window), x, y);
}

void HeadlessBackend::PressButton(WindowId window) { Push(EventKind::ButtonDown, Target(window), mouseX_, mouseY_); }
void HeadlessBackend::ReleaseButton(WindowId window) { Push(EventKind::ButtonUp, Target(window), mouseX_, mouseY_); }

void HeadlessBackend::KeyDown(uint8_t scanCode, WindowId window, bool repeat) {
  if (!focused_) return;
  // Set before Push, which reads Alt from this table: pressing Alt itself is then reported with
  // Alt held.
  keys_[scanCode] = 0x80;
  Push(EventKind::KeyDown, Target(window), 0, 0, scanCode, repeat);
}

void HeadlessBackend::KeyUp(uint8_t scanCode, WindowId window) {
  if (!focused_) return;
  // Cleared before Push, so releasing the only held Alt reports it as no longer held.
  keys_[scanCode] = 0;
  Push(EventKind::KeyUp, Target(window), 0, 0, scanCode);
}

void HeadlessBackend::PushPad(EventKind kind, PadButton button, WindowId window) {
  Event event;
  event.kind = kind;
  event.window = Target(window);
  event.padButton = button;
  events_.push_back(event);
}

void HeadlessBackend::UnplugPad() {
  if (pads_.connected == 0) return;
  // The buttons are shared, so going from two pads to one releases nothing.
  if (--pads_.connected > 0) return;
  for (unsigned b = 0; b < static_cast<unsigned>(PadButton::Count); ++b) {
    // PadButtonUp asks only whether the button is held, so it still works with the count already
    // at 0.
    if (pads_.Held(static_cast<PadButton>(b))) PadButtonUp(static_cast<PadButton>(b));
  }
  pads_.leftX = 0.0f;
}

void HeadlessBackend::PadButtonDown(PadButton button, WindowId window) {
  if (!focused_ || pads_.connected == 0) return;
  pads_.buttons |= 1u << static_cast<unsigned>(button);
  PushPad(EventKind::PadButtonDown, button, window);
}

void HeadlessBackend::PadButtonUp(PadButton button, WindowId window) {
  // There is no focus test, unlike for pressing: LoseFocus leaves pad buttons held, and they can
  // be let go while unfocused.
  if (!pads_.Held(button)) return;
  pads_.buttons &= ~(1u << static_cast<unsigned>(button));
  PushPad(EventKind::PadButtonUp, button, window);
}

void HeadlessBackend::SetLeftStickX(float x) {
  if (pads_.connected == 0) return;
  pads_.leftX = std::clamp(x, -1.0f, 1.0f);
}

// The releases are queued ahead of FocusLost, in scan code order: with two keys held, the reader
// gets two KeyUp events and then FocusLost.
void HeadlessBackend::LoseFocus() {
  if (!focused_) return;
  // The desktop releases every held key when the focus goes elsewhere.
  for (int code = 0; code < 256; ++code) {
    if (keys_[code] != 0) Push(EventKind::KeyUp, FocusWindow(), 0, 0, static_cast<uint8_t>(code));
  }
  std::memset(keys_, 0, sizeof keys_);
  focused_ = false;
  Push(EventKind::FocusLost, FocusWindow());
}

void HeadlessBackend::GainFocus() {
  if (focused_) return;
  focused_ = true;
  Push(EventKind::FocusGained, FocusWindow());
}

// Here 0 means the main window, even while a dialog has the focus. Only the event is queued; no
// window state changes.
void HeadlessBackend::Minimize(WindowId window) {
  Push(EventKind::Minimized, window != 0 ? window : MainWindow());
}

void HeadlessBackend::Restore(WindowId window) { Push(EventKind::Restored, window != 0 ? window : MainWindow()); }
// The window lives on until DestroyWindow is called.
void HeadlessBackend::RequestClose(WindowId window) { Push(EventKind::CloseRequested, Target(window)); }
void HeadlessBackend::RequestQuit(WindowId window) { Push(EventKind::QuitRequested, Target(window)); }
void HeadlessBackend::Expose(WindowId window) { Push(EventKind::Exposed, window != 0 ? window : MainWindow()); }

// The pointer stays valid while other windows come and go, until this one is destroyed, as map
// nodes do not move.
const HeadlessBackend::WindowState* HeadlessBackend::Window(WindowId window) const {
  auto found = windows_.find(window);
  return found == windows_.end() ? nullptr : &found->second;
}

std::vector<WindowId> HeadlessBackend::Windows() const { return order_; }

WindowId HeadlessBackend::MainWindow() const {
  for (WindowId id : order_) {
    if (windows_.at(id).owner == 0) return id;
  }
  return 0;
}

WindowId HeadlessBackend::FocusWindow() const { return order_.empty() ? 0 : order_.back(); }

const Surface* HeadlessBackend::LastFrame(WindowId window) const {
  const WindowState* state = Window(window != 0 ? window : MainWindow());
  return state ? &state->frame : nullptr;
}

bool HeadlessBackend::SavePng(WindowId window, const std::string& path) const {
  const Surface* frame = LastFrame(window);
  return frame && WriteOpaquePng(*frame, path, false) == PngWrite::Written;
}

}  // namespace platform
