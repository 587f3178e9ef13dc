#include "gfx/GfxTestSupport.h"

#include <SDL.h>
#include <SDL_image.h>

#include <stdexcept>

namespace gfxtest {

void WritePng(const std::filesystem::path& path, uint32_t width, uint32_t height, const PixelFn& pixel) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(width), static_cast<int>(height), 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) throw std::runtime_error(SDL_GetError());
  for (uint32_t y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
    for (uint32_t x = 0; x < width; ++x) row[x] = pixel(x, y);
  }
  std::filesystem::create_directories(path.parent_path());
  const int result = IMG_SavePNG(surface, path.string().c_str());
  SDL_FreeSurface(surface);
  if (result != 0) throw std::runtime_error("IMG_SavePNG failed for " + path.string());
}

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
  device.SetVertexFormat(platform::kScreenVertexFormat);
  device.SetRenderState(RenderState::CullMode, platform::cull::None);
  device.SetRenderState(RenderState::AlphaBlendEnable, 1);
  device.SetRenderState(RenderState::SrcBlend, platform::blend::SrcAlpha);
  device.SetRenderState(RenderState::DestBlend, platform::blend::InvSrcAlpha);
  device.SetRenderState(RenderState::ZEnable, 0);
  device.SetRenderState(RenderState::DitherEnable, 0);
  device.SetRenderState(RenderState::SpecularEnable, 0);
  device.SetTextureStageState(0, TextureStageState::ColorOp, platform::texop::Modulate);
  device.SetTextureStageState(0, TextureStageState::ColorArg1, platform::texarg::Texture);
  device.SetTextureStageState(0, TextureStageState::ColorArg2, platform::texarg::Diffuse);
  device.SetTextureStageState(0, TextureStageState::AlphaOp, platform::texop::Modulate);
  device.SetTextureStageState(0, TextureStageState::AlphaArg1, platform::texarg::Texture);
  device.SetTextureStageState(0, TextureStageState::AlphaArg2, platform::texarg::Diffuse);
  device.SetTextureStageState(0, TextureStageState::MinFilter, platform::texfilter::Point);
  device.SetTextureStageState(0, TextureStageState::MagFilter, platform::texfilter::Point);
  device.Clear(0);
}

ImageFolder::ImageFolder() : cwd_(dir_.Path()) { std::filesystem::create_directories(dir_ / "data/images"); }

std::filesystem::path ImageFolder::ImagePath(const std::string& file) const { return dir_.Path() / "data/images" / file; }

std::string ImageFolder::Png(const std::string& file, uint32_t width, uint32_t height, const PixelFn& pixel) {
  // Every test works under the same relative data/images/; a name never used before keeps one
  // test's file from being mistaken for another's by the decode cache.
  static int serial = 0;
  const std::string unique = std::to_string(++serial) + "-" + file;
  WritePng(ImagePath(unique), width, height, pixel);
  return unique;
}

std::string ImageFolder::Solid(const std::string& file, uint32_t width, uint32_t height, uint32_t argb) {
  return Png(file, width, height, [argb](uint32_t, uint32_t) { return argb; });
}

}  // namespace gfxtest
