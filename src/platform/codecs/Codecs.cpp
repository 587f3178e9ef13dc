// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/codecs/Codecs.h"

#include "platform/context/Context.h"

namespace platform {
namespace {

// What decodes where nothing was installed: every call fails.
class NoCodecs final : public Codecs {
 public:
  std::optional<Picture> DecodePicture(std::span<const uint8_t>, const PictureLimits&) override { return std::nullopt; }
  bool EncodePng(const Picture&, std::string&, std::string& why) override {
    why = kNone;
    return false;
  }
  OpenedFace OpenFace(const std::string&, uint32_t, bool, bool) override {
    return {nullptr, OpenedFace::Trouble::NoRenderer, kNone};
  }
  std::optional<SoundClip> DecodeSound(std::string_view, uint32_t, std::string& why) override {
    why = kNone;
    return std::nullopt;
  }
  std::unique_ptr<Tune> LoadTune(std::string_view, std::string& why) override {
    why = kNone;
    return nullptr;
  }

 private:
  static constexpr const char* kNone = "no decoders installed";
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
