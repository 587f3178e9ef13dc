// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gfx/GfxTestSupport.h"

#include <stdexcept>

namespace gfxtest {

// The caller owns the element and must keep it alive while it passes the raw pointer to a Load. If
// a key is listed twice, the later value wins.
std::unique_ptr<props::PropertyNode> MakeNode(const std::string& element, const std::string& name,
                                              std::initializer_list<std::pair<std::string, std::string>> attributes) {
  auto node = std::make_unique<props::PropertyNode>();
  node->name = element;
  node->nameAttribute = name;
  for (const auto& [key, value] : attributes) node->attributes[key] = value;
  return node;
}

props::PropertyNode* AddChild(props::PropertyNode& parent, std::unique_ptr<props::PropertyNode> child) {
  return parent.AddChild(std::move(child));
}

void SetGameDrawingState(platform::Device& device) {
  using platform::RenderState;
  using platform::TextureStageState;
  // Point filtering keeps drawn pixels at exact texel colours, which the tests compare. The Clear
  // comes last so that a test starts with a black frame and a draw count of 0.
  platform::UseBlendedQuads(device);
  device.SetRenderState(RenderState::CullMode, platform::cull::None);
  device.SetTextureStageState(0, TextureStageState::MinFilter, platform::texfilter::Point);
  device.SetTextureStageState(0, TextureStageState::MagFilter, platform::texfilter::Point);
  device.Clear(0);
}

// The one place where the folder prefix is added. Png and Solid return the bare file name, because
// that is what "ImageFName" holds and the loader puts the same prefix in front.
void ImageFolder::Put(const std::string& file, std::string bytes) { data_.folder.Put("data/images/" + file, std::move(bytes)); }

std::string ImageFolder::Png(const std::string& file, uint32_t width, uint32_t height, const PixelFn& pixel) {
  Put(file, test::PngBytes(width, height, pixel));
  return file;
}

std::string ImageFolder::Solid(const std::string& file, uint32_t width, uint32_t height, uint32_t argb) {
  return Png(file, width, height, [argb](uint32_t, uint32_t) { return argb; });
}

}  // namespace gfxtest
