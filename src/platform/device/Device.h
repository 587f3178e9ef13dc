// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The graphics device: a software rasterizer drawing into a 640 by 480 ARGB frame.
// It offers what a fixed-function 3D device of the desktop offers a 2D game: image surfaces in
// system memory, textures (optionally rounded up to powers of two), rectangle copies, a small
// set of render states, and pre-transformed, textured, colour-modulated quads.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/device/RenderStates.h"
#include "platform/device/Surface.h"
#include "platform/status/Status.h"

namespace platform {

class TileMask;

struct DeviceCaps {
  bool pow2Textures = false;  // texture sizes are rounded up to powers of two
  // Memory of the device for pictures: the live textures' pixels and the decoded pictures (image
  // surfaces) together may not take more. The game's own pictures need a few megabytes; the bound
  // keeps a damaged property file or huge pictures from asking for more memory than the machine has.
  uint64_t textureMemoryBytes = uint64_t{256} << 20;
};

// Scenes are drawn late, so that a frame like the last one costs next to nothing. Between
// BeginScene and EndScene the device notes its work (a clear; each draw with the states, the
// texture and its Version() and the vertices it had) and does it at EndScene, unless the frame
// already holds it: the notes equal those of the scene drawn last, they begin with a clear, and
// the frame's Version() has not moved since. A Clear outside a scene waits to join the next
// scene. Whatever needs the frame as it stands (Frame(), CopyRects to or from it, a draw outside
// a scene) first does the waiting work, and the rest of a scene so interrupted is drawn at once.
// Hence a texture drawn from in a scene must live, unchanged, until EndScene, and a Clear
// outside a scene shows in the frame from the next EndScene or Frame() on.
//
// A scene that clears is drawn in two parts: its background, the leading rectangles that each
// replace their pixels with opaque texels (the clear itself is left out when they cover the
// whole frame), and the rest. The device keeps the background composed; a scene over the same
// background on a frame nobody touched since the last scene only puts the background back
// where the last scene drew over it, and notes on the frame which tiles changed (ChangedSince).
// A draw repeated unchanged from the last scene (a text, a button) is not drawn again where no
// other draw of either scene touches its tiles: its pixels are there already.
class Device {
 public:
  static constexpr uint32_t kFrameWidth = 640, kFrameHeight = 480;
  // Larger surfaces and textures are refused (null), as a real device refuses them.
  static constexpr uint32_t kMaxSurfaceSide = 16384;

  explicit Device(DeviceCaps caps = {});
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  const DeviceCaps& Caps() const { return caps_; }

  // Null for a format other than A8R8G8B8, a side above kMaxSurfaceSide, or pixels that would not
  // fit in what is left of the caps' memory for pictures.
  std::unique_ptr<Surface> CreateImageSurface(uint32_t width, uint32_t height, PixelFormat format);
  // Creates a transparent black texture of at least width by height: a side of 0 counts as 1,
  // and sides are rounded up to powers of two when the caps ask for it. Null as above, and when
  // the texture would not fit in what is left of the caps' texture memory.
  std::unique_ptr<Texture> CreateTexture(uint32_t width, uint32_t height, PixelFormat format);
  // Copies `rect` of source (the whole source when null) unscaled to `destX`, `destY` of dest,
  // clipped to both surfaces.
  Status CopyRects(const Surface& source, const Rect* rect, Surface& dest, int32_t destX = 0, int32_t destY = 0);

  void SetRenderState(RenderState state, uint32_t value);
  uint32_t GetRenderState(RenderState state) const;
  void SetTextureStageState(uint32_t stage, TextureStageState state, uint32_t value);
  uint32_t GetTextureStageState(uint32_t stage, TextureStageState state) const;
  void SetVertexFormat(uint32_t fvf);
  uint32_t GetVertexFormat() const { return vertexFormat_; }
  void SetTexture(uint32_t stage, const Texture* texture);

  // Draws primitives from caller memory; `stride` must be sizeof(ScreenVertex) and the vertex
  // format kScreenVertexFormat. Drawing outside BeginScene/EndScene is allowed. Culling is not
  // applied: both windings are drawn. A triangle with a corner that is not a number or lies
  // more than 65536 pixels away is not drawn.
  Status DrawPrimitiveUp(PrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride);

  Status Clear(uint32_t color);
  Status BeginScene();
  Status EndScene();
  bool InScene() const { return inScene_; }

  // The frame drawn into; the backend presents it.
  Surface& Frame() {
    Flush();
    return frame_;
  }
  // Waiting work is work already asked for: doing it now changes nothing a caller can tell.
  const Surface& Frame() const { return const_cast<Device*>(this)->Frame(); }

  // Draw statistics since the last Clear, for tests and benchmarks.
  uint32_t DrawCallsSinceClear() const { return drawCalls_; }
  // Rectangles drawn by the span path since the last Clear; a scene's count once it is drawn.
  uint32_t SpanQuadsSinceClear() const { return spanQuads_; }
  // Bytes of the memory for pictures that the live textures and image surfaces take.
  uint64_t TextureBytesInUse() const { return *textureBytes_; }

  static constexpr size_t kRenderStates = static_cast<size_t>(RenderState::Count);
  static constexpr size_t kStageStates = static_cast<size_t>(TextureStageState::Count);

  // One draw with everything its pixels depend on but the frame and the vertices.
  struct DrawCall {
    std::array<uint32_t, kRenderStates> renderStates;
    std::array<uint32_t, kStageStates> stageStates;
    const Texture* texture;
    uint64_t textureVersion;
    PrimitiveType type;
    uint32_t primitiveCount;
    bool operator==(const DrawCall&) const = default;
  };
  // The work of a scene: a clear of the whole frame or none, then draws with their vertices.
  struct Work {
    bool clears = false;
    uint32_t clearColor = 0;
    std::vector<DrawCall> draws;
    std::vector<ScreenVertex> vertices;
    void Restart(bool withClear, uint32_t color);
    bool SameAs(const Work& other) const;
  };

  // The work of the scene EndScene drew last (or found the frame already holding), so that a
  // benchmark can replay the frame's drawing elsewhere. A scene interrupted by work that needed
  // the frame leaves the one before it here.
  const Work& LastScene() const { return shown_; }

 private:
  struct Background;
  struct Overlay;

  void Flush();
  void Execute(const Work& work);
  void ExecuteDraws(const Work& work, size_t begin, size_t end, size_t firstVertex);
  TileMask RedrawOverlay(const Work& work, size_t first, size_t firstVertex, const Overlay& last, Overlay& next);
  void DrawOverlayDraw(const DrawCall& call, const ScreenVertex* v, Overlay& overlay);
  size_t FindBackground(const Work& work, size_t& vertices, uint32_t& rectangles, bool& covers);
  bool ReplacesPixels(const DrawCall& call, const ScreenVertex* v, std::vector<Rect>& covered);
  void Fill(uint32_t color);
  void Rasterize(const DrawCall& call, const ScreenVertex* v, std::vector<Rect>* marks);

  bool Fits(uint64_t bytes) const;

  DeviceCaps caps_;

  std::shared_ptr<std::atomic<uint64_t>> textureBytes_ = std::make_shared<std::atomic<uint64_t>>(0);
  Surface frame_;
  std::array<uint32_t, kRenderStates> renderStates_ = {};
  std::array<uint32_t, kStageStates> stageStates_ = {};  // stage 0 only
  uint32_t vertexFormat_ = 0;
  const Texture* texture_ = nullptr;
  bool inScene_ = false;
  uint32_t drawCalls_ = 0;
  uint32_t spanQuads_ = 0;
  Work waiting_;       // not yet done while `deferred_`
  bool deferred_ = false;
  Work shown_;         // the last scene drawn, which the frame holds while its version is shownVersion_
  uint64_t shownVersion_ = 0;
  uint32_t shownSpanQuads_ = 0;
  std::unique_ptr<Background> background_;
  std::unique_ptr<Overlay> spareOverlay_;  // the next scene's, kept for its memory
};

// The drawing every 2D caller wants: textured quads in the screen-vertex format, the texture's
// colour and alpha times the vertex colour, blended source-alpha over the frame.
void UseBlendedQuads(Device& device);

}  // namespace platform
