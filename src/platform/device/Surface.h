// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Blocks of 32-bit ARGB pixels in system memory: image surfaces and the textures built on them.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

enum class PixelFormat : uint32_t { Unknown = 0, A8R8G8B8 = 21 };

struct Rect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
};

struct AlphaRuns;

// A share of a device's memory for pictures, handed back when its holder goes. A copy of the
// holder is not the device's making and holds no share.
class MemoryShare {
 public:
  MemoryShare() = default;
  MemoryShare(const MemoryShare&) {}
  MemoryShare& operator=(const MemoryShare&) { return *this; }
  ~MemoryShare() { Give(); }
  // Takes `bytes` of `pool`, giving back what was held before.
  void Take(std::shared_ptr<std::atomic<uint64_t>> pool, uint64_t bytes) {
    Give();
    pool_ = std::move(pool);
    bytes_ = bytes;
    *pool_ += bytes_;
  }

 private:
  void Give() {
    if (pool_) *pool_ -= bytes_;
    pool_.reset();
  }

  std::shared_ptr<std::atomic<uint64_t>> pool_;
  uint64_t bytes_ = 0;
};

// A lockable block of 32-bit ARGB pixels in system memory. Every non-const access to the pixels
// counts as a change (the device keeps what it learns about a texture's pixels until then), so
// write through a pointer you got before the surface is next drawn from, as with a lock.
class Surface {
 public:
  Surface(uint32_t width, uint32_t height, PixelFormat format = PixelFormat::A8R8G8B8);

  struct Description {
    PixelFormat format;
    uint32_t width, height;
  };
  Description GetDesc() const { return {format_, width_, height_}; }

  struct LockedRect {
    uint8_t* bits;
    int32_t pitch;  // bytes per row
  };
  LockedRect LockRect();
  void UnlockRect() { Touch(); }

  uint32_t Width() const { return width_; }
  uint32_t Height() const { return height_; }
  uint32_t* Row(uint32_t y) {
    Touch();
    return pixels_.data() + static_cast<size_t>(y) * width_;
  }
  const uint32_t* Row(uint32_t y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }
  uint32_t Pixel(uint32_t x, uint32_t y) const { return Row(y)[x]; }
  std::vector<uint32_t>& Pixels() {
    Touch();
    return pixels_;
  }
  const std::vector<uint32_t>& Pixels() const { return pixels_; }

  // Where each row has visible pixels, for drawing; built when first asked for after a change.
  const AlphaRuns& Runs() const;

  // Names the pixels as they are now: it changes after any change, and two surfaces show the
  // same version only when one is a copy of the other, pixels and all.
  uint64_t Version() const;

  // Where the pixels differ from those of an earlier version `base`, when the one who changed
  // them said so (the device does, for a scene drawn over the last): null when not known.
  const std::vector<Rect>* ChangedSince(uint64_t base) const;
  // Says that the pixels as they are now differ from those of version `base` only inside `rects`.
  void NoteChanges(uint64_t base, std::vector<Rect> rects);

 private:
  void Touch() { changed_ = true; }

  uint32_t width_, height_;
  PixelFormat format_;
  std::vector<uint32_t> pixels_;
  // A fresh version is drawn from a program-wide count when asked for after a change, which
  // keeps every write as cheap as a flag.
  mutable uint64_t version_ = 0;
  mutable bool changed_ = true;
  mutable std::shared_ptr<const AlphaRuns> runs_;
  mutable uint64_t runsVersion_ = 0;
  uint64_t changesBase_ = 0, changesVersion_ = 0;
  std::vector<Rect> changes_;
  friend class Device;
  MemoryShare share_;  // set when the device made this surface
};

// A texture with one level; "managed": it survives device resets without help.
class Texture {
 public:
  Texture(uint32_t width, uint32_t height, PixelFormat format) : level0_(width, height, format) {}
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;
  Surface::Description GetLevelDesc(uint32_t level) const;
  Surface* GetSurfaceLevel(uint32_t level);
  const Surface& Level0() const { return level0_; }

 private:
  friend class Device;
  Surface level0_;
};

}  // namespace platform
