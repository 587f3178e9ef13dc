// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Decoders compiled into the program, for the browser build, which has no system libraries:
// stb_image for pictures (stb_image_write for PNG), stb_truetype for glyphs from DejaVu faces
// shipped beside the game, stb_vorbis for the effects and for the music, which the build
// renders ahead from the module into one seamless Ogg Vorbis loop (the module player has no
// browser build). The native build compiles them too, so tests hold them to the desktop's.
#pragma once

#include <string>

#include "platform/codecs/Codecs.h"

namespace platform {

class StbCodecs final : public Codecs {
 public:
  // `fontFolder` holds DejaVuSans.ttf and DejaVuSans-Bold.ttf.
  explicit StbCodecs(std::string fontFolder);

  Result<Picture> DecodePicture(std::span<const uint8_t> bytes, const PictureLimits& limits) override;
  Result<std::string> EncodePng(const Picture& picture) override;
  Result<std::unique_ptr<GlyphFace>> OpenFace(const std::string& family, uint32_t points, bool bold,
                                              bool italic) override;
  Result<SoundClip> DecodeSound(std::string_view bytes, uint32_t maxSeconds) override;
  Result<std::unique_ptr<Tune>> LoadTune(std::string_view bytes) override;

 private:
  std::string fontFolder_;
};

}  // namespace platform
