// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gfx/GUIPicture.h"

#include <cstdio>

#include "gfx/PropertyKeys.h"
#include "gfx/TexturedVertex.h"
#include "platform/report/Report.h"
#include "platform/language/Language.h"

namespace gfx {

namespace {
// Draws still pictures, without turn, scale or tint, either as one rectangle cut from an image or
// as a stack of six such pictures. The single picture cuts its texture in Load and places it by
// destX and destY at each draw. The composite has no image of its own: it finds its children by
// name, and each part loads, draws and releases itself.
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;
}

void GUIPicture::Load(const props::PropertyNode* node, platform::Device* dev) {
  DImage::Load(node, dev);
  if (!node) return;
  ReadPlacement(*node, *this);
  texture = CreateTextureFromRect(*surface, SourceRect(*this));
}

void GUIPicture::Draw() {
  if (!texture) return;
  // At the texture's real size, so the picture shows 1:1 and any rounding-up area stays invisible.
  const platform::Surface::Description real = texture->GetLevelDesc(0);
  const float x0 = static_cast<float>(destX) + 0.5f;
  const float y0 = static_cast<float>(destY) + 0.5f;
  DrawQuad(device, texture.get(), x0, y0, x0 + static_cast<float>(real.width), y0 + static_cast<float>(real.height),
           kOpaqueWhite);
}

void GUIPicture::Release() {
  if (!Loaded()) return;
  // Offsets go back to 0 so that a later Load whose element lacks these keys does not keep the old
  // ones.
  sourceX = sourceY = 0;
  destX = destY = 0;
  texture.reset();
  DImage::Release();
}

void GUIBPicture::Load(const props::PropertyNode* node, platform::Device* dev) {
  if (!node) return;
  // The name is what Loaded() tests, so it is set even when parts turn out to be missing, and
  // Release will then still reach the others.
  name = node->GetString("Name");
  device = dev;
  for (int i = 1; i <= 6; ++i) {
    char partName[16];
    // Names count from 1 and the array from 0, so "part1" fills parts[0] and "part6" fills
    // parts[5].
    std::snprintf(partName, sizeof partName, "part%i", i);
    const props::PropertyNode* child = node->FindChild("GUIPicture", partName);
    if (!child) {
      const std::string missing = "picture \"" + name + "\" has no GUIPicture \"" + partName + "\"";
      platform::Report(platform::ReportKind::MissingElement, missing,
                       platform::Printf(platform::Tr("picture \"%s\" has no GUIPicture \"%s\""), name.c_str(), partName));
    }
    // A missing child is passed on as null, which GUIPicture::Load ignores; the part stays
    // unloaded, Draw skips it and the loop goes on to the next.
    parts[static_cast<size_t>(i - 1)].Load(child, dev);
  }
}

void GUIBPicture::Draw() {
  // Later parts cover earlier ones.
  for (GUIPicture& part : parts) {
    if (part.Loaded()) part.Draw();
  }
}

void GUIBPicture::Release() {
  if (!Loaded()) return;
  name.clear();
  // Each part checks its own name, so parts that never loaded are passed over.
  for (GUIPicture& part : parts) part.Release();
  device = nullptr;
}

}  // namespace gfx
