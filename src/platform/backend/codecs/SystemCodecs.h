// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The Linux desktop's decoders, for the SDL and the headless backend alike: SDL2_image for
// pictures and PNG writing, SDL2_ttf with fontconfig for glyphs, libvorbisfile for effects and
// libopenmpt for the music.
#pragma once

#include "platform/codecs/Codecs.h"

namespace platform {

class SystemCodecs final : public Codecs {
 public:
  Result<Picture> DecodePicture(std::span<const uint8_t> bytes, const PictureLimits& limits) override;
  Result<std::string> EncodePng(const Picture& picture) override;
  Result<std::unique_ptr<GlyphFace>> OpenFace(const std::string& family, uint32_t points, bool bold,
                                              bool italic) override;
  Result<SoundClip> DecodeSound(std::string_view bytes, uint32_t maxSeconds) override;
  Result<std::unique_ptr<Tune>> LoadTune(std::string_view bytes) override;
};

}  // namespace platform
