// The graphics device: a software rasterizer drawing into a 640 by 480 ARGB frame.
// It offers what a fixed-function 3D device of the desktop offers a 2D game: image surfaces in
// system memory, textures (optionally rounded up to powers of two), rectangle copies, a small
// set of render states, and pre-transformed, textured, colour-modulated quads.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

using Status = int32_t;
inline constexpr Status kOk = 0;
inline constexpr Status kFail = static_cast<Status>(0x80004005u);

enum class PixelFormat : uint32_t { Unknown = 0, A8R8G8B8 = 21 };

struct Rect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
};

struct AlphaRuns;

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
};

// A texture with one level; "managed": it survives device resets without help.
class Texture {
 public:
  Texture(uint32_t width, uint32_t height, PixelFormat format) : level0_(width, height, format) {}
  Surface::Description GetLevelDesc(uint32_t level) const;
  Surface* GetSurfaceLevel(uint32_t level);
  const Surface& Level0() const { return level0_; }

 private:
  Surface level0_;
};

// What a decoded image file says about itself.
struct ImageInfo {
  uint32_t width = 0, height = 0;
};

enum class RenderState : uint32_t {
  CullMode,
  AlphaBlendEnable,
  SrcBlend,
  DestBlend,
  DitherEnable,
  SpecularEnable,
  ZEnable,
  Count
};
enum class TextureStageState : uint32_t {
  ColorOp,
  ColorArg1,
  ColorArg2,
  AlphaOp,
  AlphaArg1,
  AlphaArg2,
  MinFilter,
  MagFilter,
  Count
};

namespace cull { inline constexpr uint32_t None = 1, Clockwise = 2, CounterClockwise = 3; }
namespace blend { inline constexpr uint32_t Zero = 1, One = 2, SrcAlpha = 5, InvSrcAlpha = 6; }
namespace texfilter { inline constexpr uint32_t None = 0, Point = 1, Linear = 2; }
namespace texop { inline constexpr uint32_t Disable = 1, SelectArg1 = 2, SelectArg2 = 3, Modulate = 4; }
namespace texarg { inline constexpr uint32_t Diffuse = 0, Current = 1, Texture = 2; }

// Vertex format bits of the one format the device draws: screen position with rhw, a diffuse
// colour, one texture coordinate pair.
inline constexpr uint32_t kFvfXyzRhw = 0x004, kFvfDiffuse = 0x040, kFvfTex1 = 0x100;
inline constexpr uint32_t kScreenVertexFormat = kFvfXyzRhw | kFvfDiffuse | kFvfTex1;

// The 28-byte record the device reads for kScreenVertexFormat.
struct ScreenVertex {
  float x, y, z, rhw;
  uint32_t color;  // ARGB
  float u, v;
};
static_assert(sizeof(ScreenVertex) == 28);

enum class PrimitiveType : uint32_t { TriangleList = 4, TriangleFan = 6 };

struct DeviceCaps {
  bool pow2Textures = false;  // texture sizes are rounded up to powers of two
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
class Device {
 public:
  static constexpr uint32_t kFrameWidth = 640, kFrameHeight = 480;
  // Larger surfaces and textures are refused (null), as a real device refuses them.
  static constexpr uint32_t kMaxSurfaceSide = 16384;

  explicit Device(DeviceCaps caps = {});

  const DeviceCaps& Caps() const { return caps_; }

  // Null for a format other than A8R8G8B8 or a side above kMaxSurfaceSide.
  std::unique_ptr<Surface> CreateImageSurface(uint32_t width, uint32_t height, PixelFormat format);
  // Creates a transparent black texture of at least width by height: a side of 0 counts as 1,
  // and sides are rounded up to powers of two when the caps ask for it. Null as above.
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

 private:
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

  void Flush();
  void Execute(const Work& work);
  void Fill(uint32_t color);
  void Rasterize(const DrawCall& call, const ScreenVertex* v);

  DeviceCaps caps_;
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
};

// The drawing every 2D caller wants: textured quads in the screen-vertex format, the texture's
// colour and alpha times the vertex colour, blended source-alpha over the frame.
void UseBlendedQuads(Device& device);

// Decodes an image file into `dest` (converted to ARGB, unscaled, clipped to dest's size) and
// reports the file's own size in `info`. Decoded files are cached by path and modification time.
// Pixels of dest beyond the file's size become transparent black. Returns kFail (dest untouched,
// info 0 by 0) when the file is missing or does not decode; the caller reports it.
Status LoadSurfaceFromFile(Surface& dest, const std::string& path, ImageInfo* info);
// How many times an image file was actually decoded, for tests and benchmarks of the cache.
uint64_t ImageDecodeCount();

// 4 by 4 matrices for row vectors (v' = v × M), as the desktop's 3D helper library has them.
struct Matrix {
  float m[4][4];
};
Matrix* MatrixTranslation(Matrix* out, float x, float y, float z);
Matrix* MatrixScaling(Matrix* out, float sx, float sy, float sz);
Matrix* MatrixRotationZ(Matrix* out, float angle);
Matrix* MatrixMultiply(Matrix* out, const Matrix* a, const Matrix* b);

}  // namespace platform
