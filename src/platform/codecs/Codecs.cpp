// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/codecs/Codecs.h"

#include "platform/context/Context.h"

namespace platform {
namespace {

// What decodes where nothing was installed: every call fails.
class NoCodecs final : public Codecs {
 public:
  Result<Picture> DecodePicture(std::span<const uint8_t>, const PictureLimits&) override { return None(); }
  Result<std::string> EncodePng(const Picture&) override { return None(); }
  Result<std::unique_ptr<GlyphFace>> OpenFace(const std::string&, uint32_t, bool, bool) override { return None(); }
  Result<SoundClip> DecodeSound(std::string_view, uint32_t) override { return None(); }
  Result<std::unique_ptr<Tune>> LoadTune(std::string_view) override { return None(); }

 private:
  static Failure None() { return {0, "no decoders installed"}; }
};

}  // namespace

Tune::~Tune() = default;
GlyphFace::~GlyphFace() = default;
Codecs::~Codecs() = default;

Codecs& CurrentCodecs() {
  Context* context = Context::Find();
  if (context && context->InstalledCodecs()) return *context->InstalledCodecs();
  static NoCodecs none;  // keeps nothing: every call fails alike
  return none;
}

void InstallCodecs(Codecs* codecs) { Context::Current().InstallCodecs(codecs); }

}  // namespace platform
