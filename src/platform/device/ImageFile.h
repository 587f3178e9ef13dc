// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Image files decoded into surfaces.
#pragma once

#include <cstdint>
#include <string>

#include "platform/device/Surface.h"
#include "platform/status/Status.h"

namespace platform {

// What a decoded image file says about itself.
struct ImageInfo {
  uint32_t width = 0, height = 0;
};

// Decodes an image file into `dest` (converted to ARGB, unscaled, clipped to dest's size) and
// reports the file's own size in `info`. Decoded files are cached by path and modification time.
// Pixels of dest beyond the file's size become transparent black. Returns kFail (dest untouched,
// info 0 by 0) when the file is missing or does not decode; the caller reports it.
Status LoadSurfaceFromFile(Surface& dest, const std::string& path, ImageInfo* info);
// The file's own size, as LoadSurfaceFromFile would report it, from the cache when it is known
// there (also for a picture too large for the cache to keep); kFail as above.
Status ReadImageInfo(const std::string& path, ImageInfo* info);
// How many times an image file was actually decoded, for tests and benchmarks of the cache.
uint64_t ImageDecodeCount();

}  // namespace platform
