// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/device/Surface.h"

#include <atomic>
#include <utility>

namespace platform {

// Holds a block of pixels, zero at first, with a version number drawn lazily: a write only raises
// a flag, and the next Version call turns that flag into a new number. The list of changed
// rectangles is given out only while the base and the current version both still match.
Surface::Surface(uint32_t width, uint32_t height, PixelFormat format)
    : width_(width), height_(height), format_(format), pixels_(static_cast<size_t>(width) * height, 0u) {}

Surface::LockedRect Surface::LockRect() {
  Touch();
  return {reinterpret_cast<uint8_t*>(pixels_.data()), static_cast<int32_t>(width_ * sizeof(uint32_t))};
}

uint64_t Surface::Version() const {
  static std::atomic<uint64_t> last{0};
  if (changed_) {
    version_ = last.fetch_add(1, std::memory_order_relaxed) + 1;
    changed_ = false;
  }
  return version_;
}

const std::vector<Rect>* Surface::ChangedSince(uint64_t base) const {
  // Versions start at 1, so a base of 0 names no pixels, though it equals the initial
  // changesBase_.
  if (base == 0 || base != changesBase_ || changesVersion_ != Version()) return nullptr;
  return &changes_;
}

void Surface::NoteChanges(uint64_t base, std::vector<Rect> rects) {
  changesBase_ = base;
  changes_ = std::move(rects);
  changesVersion_ = Version();
}

Surface::Description Texture::GetLevelDesc(uint32_t level) const {
  if (level != 0) return {PixelFormat::Unknown, 0, 0};
  return level0_.GetDesc();
}

Surface* Texture::GetSurfaceLevel(uint32_t level) { return level == 0 ? &level0_ : nullptr; }

}  // namespace platform
