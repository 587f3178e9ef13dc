// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/backend/web/WebBackend.h"

#include <emscripten.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/backend/web/WebPage.h"
#include "platform/device/Surface.h"

namespace platform {

namespace {

// The page's listeners reach the backend through this one pointer, set while a backend lives:
// a browser callback carries nothing of ours.
WebBackend* theBackend = nullptr;

constexpr double kSteppedFrameSeconds = 0.016;  // the scripted runner's frame
constexpr uint32_t kAudioFramesPerCall = 2048;

// A save replaces the file: a new node, a new time or a new size. Empty when there is none.
std::string FileStamp(const std::string& path) {
  struct stat info {};
  if (path.empty() || ::stat(path.c_str(), &info) != 0) return {};
  return std::to_string(info.st_ino) + ":" + std::to_string(info.st_mtime) + ":" + std::to_string(info.st_size);
}

}  // namespace

WebBackend::WebBackend(const WebRunSettings& settings) : settings_(settings) {
  theBackend = this;
  startMs_ = velmora_web_now_ms();
  keptStamp_ = FileStamp(settings_.keptFile);
}

WebBackend::~WebBackend() {
  if (theBackend == this) theBackend = nullptr;
}

WindowId WebBackend::CreateWindow(const std::string&, uint32_t width, uint32_t height, WindowId owner) {
  if (width == 0 || height == 0) return 0;
  const WindowId id = nextWindow_++;
  windows_.push_back(id);
  velmora_web_create_canvas(id, width, height, owner);
  return id;
}

void WebBackend::DestroyWindow(WindowId window) {
  const auto at = std::find(windows_.begin(), windows_.end(), window);
  if (at == windows_.end()) return;
  windows_.erase(at);
  shown_.erase(window);
  velmora_web_destroy_canvas(window);
}

void WebBackend::SetWindowIcon(WindowId, const Surface&) {}  // the page has its own icon

bool WebBackend::SetFullscreen(WindowId, bool fullscreen) { return velmora_web_fullscreen(fullscreen ? 1 : 0) != 0; }

// Only what changed since the frame last shown is converted and sent, where the device said
// what it changed; else the whole frame.
void WebBackend::Present(WindowId window, const Surface& frame) {
  const uint64_t version = frame.Version();
  const uint32_t width = frame.Width(), height = frame.Height();
  Shown& shown = shown_[window];
  if (shown.version == version && shown.width == width && shown.height == height) return;
  const std::vector<Rect>* changes =
      shown.version != 0 && shown.width == width && shown.height == height ? frame.ChangedSince(shown.version) : nullptr;
  sent_.clear();
  if (changes) {
    for (const Rect& r : *changes) {
      const int32_t left = std::max(r.left, 0), top = std::max(r.top, 0);
      const int32_t right = std::min<int32_t>(r.right, static_cast<int32_t>(width));
      const int32_t bottom = std::min<int32_t>(r.bottom, static_cast<int32_t>(height));
      if (left < right && top < bottom) sent_.insert(sent_.end(), {left, top, right - left, bottom - top});
    }
  } else {
    sent_ = {0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)};
  }
  rgba_.resize(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < sent_.size(); i += 4) {
    for (int32_t y = sent_[i + 1]; y < sent_[i + 1] + sent_[i + 3]; ++y) {
      const uint32_t* from = frame.Row(static_cast<uint32_t>(y)) + sent_[i];
      uint8_t* to = rgba_.data() + (static_cast<size_t>(y) * width + static_cast<size_t>(sent_[i])) * 4;
      for (int32_t x = 0; x < sent_[i + 2]; ++x, to += 4) {
        const uint32_t argb = from[x];
        to[0] = static_cast<uint8_t>(argb >> 16);
        to[1] = static_cast<uint8_t>(argb >> 8);
        to[2] = static_cast<uint8_t>(argb);
        to[3] = 0xFF;  // the frame is opaque; the canvas must not blend it with the page
      }
    }
  }
  if (!sent_.empty())
    velmora_web_present(window, rgba_.data(), width, height, sent_.data(), static_cast<uint32_t>(sent_.size() / 4));
  shown = {version, width, height};
}

bool WebBackend::PollEvent(Event& event) {
  PollPads();
  if (events_.empty()) return false;
  event = events_.front();
  events_.pop_front();
  return true;
}

bool WebBackend::WaitEvent(Event& event, int timeoutMs) {
  if (PollEvent(event)) return true;
  if (settings_.stepped) {
    // The test's steps stand for the passing time, as in the scripted runner's dialogs.
    velmora_web_wait_frame(1);
    clock_ += std::max(timeoutMs, 0) / 1000.0;
  } else {
    velmora_web_wait_event(timeoutMs);
  }
  return PollEvent(event);
}

void WebBackend::WaitForFirstStep() {
  if (settings_.stepped) velmora_web_wait_frame(1);
}

void WebBackend::KeepIfWritten() {
  if (settings_.keptFile.empty()) return;
  std::string stamp = FileStamp(settings_.keptFile);
  if (stamp == keptStamp_) return;
  keptStamp_ = std::move(stamp);
  velmora_web_keep_files();
}

void WebBackend::KeepSavedFiles() {
  keptStamp_.clear();
  velmora_web_keep_files();
}

void WebBackend::WaitForNextFrame() {
  NoteFrameCost();
  KeepIfWritten();
  velmora_web_wait_frame(settings_.stepped ? 1 : 0);
  if (settings_.stepped) clock_ += kSteppedFrameSeconds;
  frameStartMs_ = velmora_web_now_ms();
}

// The work of one frame: from the end of one wait to the start of the next.
void WebBackend::NoteFrameCost() {
  if (frameStartMs_ >= 0.0) velmora_web_note_frame_cost(velmora_web_now_ms() - frameStartMs_);
}

WindowId WebBackend::KeyboardWindow() const { return windows_.empty() ? 0 : windows_.back(); }

bool WebBackend::ReadKeyboard(WindowId window, uint8_t keys[256]) {
  std::fill(keys, keys + 256, uint8_t{0});
  if (!focused_ || window != KeyboardWindow()) return false;
  std::copy(keys_.begin(), keys_.end(), keys);
  return true;
}

bool WebBackend::ReadPads(WindowId window, PadState& pads) {
  pads = PadState{};
  pads.connected = pads_.connected;
  if (!focused_ || window != KeyboardWindow()) return false;
  pads = pads_;
  return true;
}

// The Gamepad API has no events for buttons: the pads are read each turn and the differences
// become events for the window in front.
void WebBackend::PollPads() {
  PadState now;
  now.connected = velmora_web_read_pads(&now.buttons, &now.leftX);
  const uint32_t changed = now.buttons ^ pads_.buttons;
  const uint32_t before = pads_.buttons;
  pads_ = now;
  if (!changed || !focused_) return;
  for (unsigned b = 0; b < static_cast<unsigned>(PadButton::Count); ++b) {
    const uint32_t bit = 1u << b;
    if (!(changed & bit)) continue;
    Event event;
    event.kind = (before & bit) ? EventKind::PadButtonUp : EventKind::PadButtonDown;
    event.window = KeyboardWindow();
    event.padButton = static_cast<PadButton>(b);
    events_.push_back(event);
  }
}

double WebBackend::Seconds() {
  if (settings_.stepped) return clock_;
  return (velmora_web_now_ms() - startMs_) / 1000.0;
}

uint32_t WebBackend::TickCount() {
  if (settings_.stepped) return static_cast<uint32_t>(static_cast<uint64_t>(std::llround(clock_ * 1000.0)));
  return static_cast<uint32_t>(static_cast<uint64_t>(velmora_web_epoch_ms()));
}

Date WebBackend::UtcDate() {
  if (settings_.date) return *settings_.date;
  int32_t parts[6] = {};
  velmora_web_clock(1, parts);
  return {parts[0], parts[1], parts[2]};
}

DateTime WebBackend::LocalTime() {
  int32_t parts[6] = {};
  velmora_web_clock(0, parts);
  DateTime now{{parts[0], parts[1], parts[2]}, parts[3], parts[4], parts[5]};
  if (settings_.date) now = {*settings_.date, 12, 0, 0};
  return now;
}

bool WebBackend::OpenAudio(AudioRenderCallback callback) {
  if (!callback) return false;
  audio_ = std::move(callback);
  audioBuffer_.assign(2 * static_cast<size_t>(kAudioFramesPerCall), 0.0f);
  velmora_web_open_audio(kAudioFramesPerCall);
  return true;
}

void WebBackend::CloseAudio() {
  velmora_web_close_audio();
  audio_ = nullptr;
}

const float* WebBackend::RenderAudio(uint32_t frames) {
  frames = std::min(frames, kAudioFramesPerCall);
  std::fill(audioBuffer_.begin(), audioBuffer_.end(), 0.0f);
  if (audio_ && frames > 0) audio_(audioBuffer_.data(), frames);
  return audioBuffer_.data();
}

void WebBackend::ShowMessageBox(WindowId, const std::string& caption, const std::string& text) {
  velmora_web_message_box(caption.c_str(), text.c_str());
}

void WebBackend::OpenUrl(const std::string& url) { velmora_web_open_url(url.c_str()); }

// A page cannot end its own process; the game's code stops for good and the page stays, to
// offer another game.
void WebBackend::ExitProcess(int code) {
  velmora_web_ended(code);
  velmora_web_halt();
  std::abort();  // not reached
}

void WebBackend::Receive(Event event) {
  if (event.window == 0) event.window = KeyboardWindow();
  switch (event.kind) {
    case EventKind::KeyDown:
      keys_[event.scanCode] = 0x80;
      break;
    case EventKind::KeyUp:
      keys_[event.scanCode] = 0;
      break;
    case EventKind::FocusLost:
      focused_ = false;
      keys_.fill(0);
      break;
    case EventKind::FocusGained:
      focused_ = true;
      break;
    default:
      break;
  }
  events_.push_back(event);
}

}  // namespace platform

// The page's listeners and audio callback.
extern "C" {

EMSCRIPTEN_KEEPALIVE void velmora_web_event(int kind, uint32_t window, int32_t x, int32_t y, int scanCode,
                                            int repeat) {
  if (!platform::theBackend) return;
  platform::Event event;
  event.kind = static_cast<platform::EventKind>(kind);
  event.window = window;
  event.x = x;
  event.y = y;
  event.scanCode = static_cast<uint8_t>(scanCode);
  event.repeat = repeat != 0;
  platform::theBackend->Receive(event);
}

EMSCRIPTEN_KEEPALIVE const float* velmora_web_render_audio(uint32_t frames) {
  return platform::theBackend ? platform::theBackend->RenderAudio(frames) : nullptr;
}

}
