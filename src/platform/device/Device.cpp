// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/device/Device.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

#include "platform/device/Rasterizer.h"
#include "platform/device/TileMask.h"

namespace platform {

namespace {

uint32_t NextPowerOfTwo(uint32_t v) {
  uint32_t p = 1;
  while (p < v) p <<= 1;
  return p;
}

bool Acceptable(uint32_t width, uint32_t height, PixelFormat format) {
  return format == PixelFormat::A8R8G8B8 && width <= Device::kMaxSurfaceSide && height <= Device::kMaxSurfaceSide;
}

size_t Index(RenderState s) { return static_cast<size_t>(s); }
size_t Index(TextureStageState s) { return static_cast<size_t>(s); }

size_t VertexCount(PrimitiveType type, uint32_t primitiveCount) {
  return type == PrimitiveType::TriangleFan ? size_t{primitiveCount} + 2 : size_t{primitiveCount} * 3;
}

// The pixels a triangle may touch, with a pixel to spare for snapping; the whole frame for a
// corner that is not a number.
Rect TriangleBounds(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c) {
  const double xs[] = {a.x, b.x, c.x}, ys[] = {a.y, b.y, c.y};
  auto [x0, x1] = std::minmax_element(std::begin(xs), std::end(xs));
  auto [y0, y1] = std::minmax_element(std::begin(ys), std::end(ys));
  if (!std::isfinite(*x0 + *x1 + *y0 + *y1))
    return {0, 0, static_cast<int32_t>(Device::kFrameWidth), static_cast<int32_t>(Device::kFrameHeight)};
  auto edge = [](double v, double limit) { return static_cast<int32_t>(std::clamp(v, -2.0, limit + 2.0)); };
  const double w = Device::kFrameWidth, h = Device::kFrameHeight;
  return {edge(std::floor(*x0) - 1, w), edge(std::floor(*y0) - 1, h), edge(std::ceil(*x1) + 1, w),
          edge(std::ceil(*y1) + 1, h)};
}

// Marks every tile a draw may write, pairing its triangles into rectangles as Rasterize does:
// a rectangle's own pixels, a triangle's bounds with a pixel to spare.
void AddReach(const Device::DrawCall& call, const ScreenVertex* v, TileMask& mask) {
  Rect pixels;
  if (call.type == PrimitiveType::TriangleFan) {
    if (call.primitiveCount == 2 && Rasterizer::RectanglePixels(v[0], v[1], v[2], v[0], v[2], v[3], pixels)) {
      mask.Add(pixels);
      return;
    }
    for (uint32_t i = 1; i <= call.primitiveCount; ++i) mask.Add(TriangleBounds(v[0], v[i], v[i + 1]));
    return;
  }
  for (uint32_t i = 0; i < call.primitiveCount; ++i) {
    const ScreenVertex* t = v + static_cast<size_t>(i) * 3;
    if (i + 1 < call.primitiveCount && Rasterizer::RectanglePixels(t[0], t[1], t[2], t[3], t[4], t[5], pixels)) {
      mask.Add(pixels);
      ++i;
      continue;
    }
    mask.Add(TriangleBounds(t[0], t[1], t[2]));
  }
}

// Whether the rectangles together cover the whole frame: band by band between their edges.
bool CoverFrame(const std::vector<Rect>& rects) {
  const int32_t w = Device::kFrameWidth, h = Device::kFrameHeight;
  std::vector<int32_t> edges{0, h};
  for (const Rect& r : rects) {
    edges.push_back(std::clamp(r.top, 0, h));
    edges.push_back(std::clamp(r.bottom, 0, h));
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  std::vector<std::pair<int32_t, int32_t>> spans;
  for (size_t i = 0; i + 1 < edges.size(); ++i) {
    spans.clear();
    for (const Rect& r : rects)
      if (r.top <= edges[i] && r.bottom >= edges[i + 1]) spans.emplace_back(r.left, r.right);
    std::sort(spans.begin(), spans.end());
    int32_t reach = 0;
    for (const auto& [left, right] : spans) {
      if (left > reach) break;
      reach = std::max(reach, right);
    }
    if (reach < w) return false;
  }
  return true;
}

}  // namespace

// The draws of a scene over its background, each with what it drew: the rectangles of its
// primitives' pixels and how many of them the span path drew.
struct Device::Overlay {
  Work work;
  std::vector<size_t> firstVertex;
  std::vector<Rect> marks;
  std::vector<uint32_t> marksEnd;  // each draw's marks end here, the next draw's begin
  std::vector<uint32_t> spanQuads;

  void Clear() {
    work.Restart(false, 0);
    firstVertex.clear();
    marks.clear();
    marksEnd.clear();
    spanQuads.clear();
  }
  void Begin(const DrawCall& call, const ScreenVertex* v) {
    firstVertex.push_back(work.vertices.size());
    work.draws.push_back(call);
    work.vertices.insert(work.vertices.end(), v, v + VertexCount(call.type, call.primitiveCount));
  }
  void End(uint32_t spans) {
    marksEnd.push_back(static_cast<uint32_t>(marks.size()));
    spanQuads.push_back(spans);
  }
  size_t Size() const { return work.draws.size(); }
  uint32_t MarksBegin(size_t i) const { return i == 0 ? 0 : marksEnd[i - 1]; }
  void AddMarksTo(size_t i, TileMask& mask) const {
    for (uint32_t m = MarksBegin(i); m < marksEnd[i]; ++m) mask.Add(marks[m]);
  }
  bool MarksTouch(size_t i, const TileMask& mask) const {
    for (uint32_t m = MarksBegin(i); m < marksEnd[i]; ++m)
      if (mask.Touches(marks[m])) return true;
    return false;
  }
  // Whether draw i is `call` with the vertices at v.
  bool Same(size_t i, const DrawCall& call, const ScreenVertex* v) const {
    const DrawCall& mine = work.draws[i];
    const size_t count = VertexCount(call.type, call.primitiveCount);
    return mine.texture == call.texture && mine.primitiveCount == call.primitiveCount && mine.type == call.type &&
           std::memcmp(work.vertices.data() + firstVertex[i], v, count * sizeof(ScreenVertex)) == 0 && mine == call;
  }
};

// A scene's background as last composed, and what the scene drawn after it left over it.
struct Device::Background {
  bool valid = false;
  Work work;                     // the clear and the background's draws
  uint32_t rectangles = 0;       // how many rectangles those draws hold
  std::vector<uint32_t> pixels;  // the frame with only those drawn
  Overlay overlay;               // the rest of the last scene
  uint64_t frameVersion = 0;     // the frame's version when that scene was done

  // Whether the scene begins with the clear and the first `draws` draws kept here.
  bool Starts(const Work& scene, size_t draws, size_t vertices) const {
    return valid && work.clears == scene.clears && work.clearColor == scene.clearColor &&
           work.draws.size() == draws && work.vertices.size() == vertices && scene.draws.size() >= draws &&
           scene.vertices.size() >= vertices && std::equal(work.draws.begin(), work.draws.end(), scene.draws.begin()) &&
           (vertices == 0 || std::memcmp(work.vertices.data(), scene.vertices.data(), vertices * sizeof(ScreenVertex)) == 0);
  }
  void Keep(const Work& scene, size_t draws, size_t vertices, uint32_t rectangleCount,
            const std::vector<uint32_t>& frame) {
    rectangles = rectangleCount;
    work.Restart(scene.clears, scene.clearColor);
    work.draws.assign(scene.draws.begin(), scene.draws.begin() + static_cast<std::ptrdiff_t>(draws));
    work.vertices.assign(scene.vertices.begin(), scene.vertices.begin() + static_cast<std::ptrdiff_t>(vertices));
    pixels = frame;
    valid = true;
  }
};

Device::~Device() = default;

Device::Device(DeviceCaps caps)
    : caps_(caps),
      frame_(kFrameWidth, kFrameHeight),
      background_(std::make_unique<Background>()),
      spareOverlay_(std::make_unique<Overlay>()) {
  // The fixed-function defaults a freshly created device starts with.
  renderStates_[Index(RenderState::CullMode)] = cull::CounterClockwise;
  renderStates_[Index(RenderState::SrcBlend)] = blend::One;
  renderStates_[Index(RenderState::DestBlend)] = blend::Zero;
  stageStates_[Index(TextureStageState::ColorOp)] = texop::Modulate;
  stageStates_[Index(TextureStageState::ColorArg1)] = texarg::Texture;
  stageStates_[Index(TextureStageState::ColorArg2)] = texarg::Current;
  stageStates_[Index(TextureStageState::AlphaOp)] = texop::SelectArg1;
  stageStates_[Index(TextureStageState::AlphaArg1)] = texarg::Texture;
  stageStates_[Index(TextureStageState::AlphaArg2)] = texarg::Current;
  stageStates_[Index(TextureStageState::MinFilter)] = texfilter::Point;
  stageStates_[Index(TextureStageState::MagFilter)] = texfilter::Point;
}

bool Device::Fits(uint64_t bytes) const {
  return bytes <= caps_.textureMemoryBytes - std::min(caps_.textureMemoryBytes, textureBytes_->load());
}

std::unique_ptr<Surface> Device::CreateImageSurface(uint32_t width, uint32_t height, PixelFormat format) {
  if (!Acceptable(width, height, format)) return nullptr;
  const uint64_t bytes = uint64_t{width} * height * sizeof(uint32_t);
  if (!Fits(bytes)) return nullptr;
  try {
    auto surface = std::make_unique<Surface>(width, height, format);
    surface->share_.Take(textureBytes_, bytes);
    return surface;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

std::unique_ptr<Texture> Device::CreateTexture(uint32_t width, uint32_t height, PixelFormat format) {
  width = std::max(width, 1u);
  height = std::max(height, 1u);
  if (caps_.pow2Textures) {
    width = NextPowerOfTwo(width);
    height = NextPowerOfTwo(height);
  }
  if (!Acceptable(width, height, format)) return nullptr;
  const uint64_t bytes = uint64_t{width} * height * sizeof(uint32_t);
  if (!Fits(bytes)) return nullptr;
  try {
    auto texture = std::make_unique<Texture>(width, height, format);
    texture->level0_.share_.Take(textureBytes_, bytes);
    return texture;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

Status Device::CopyRects(const Surface& source, const Rect* rect, Surface& dest, int32_t destX, int32_t destY) {
  if (&source == &frame_ || &dest == &frame_) Flush();
  if (source.GetDesc().format != dest.GetDesc().format) return kFail;
  int64_t left = 0, top = 0, right = source.Width(), bottom = source.Height();
  if (rect) {
    if (rect->right < rect->left || rect->bottom < rect->top) return kFail;
    left = std::max<int64_t>(rect->left, 0);
    top = std::max<int64_t>(rect->top, 0);
    right = std::min<int64_t>(rect->right, source.Width());
    bottom = std::min<int64_t>(rect->bottom, source.Height());
  }
  // Where the rectangle lands, clipped to dest, then mapped back onto the source.
  int64_t dx0 = destX + (left - (rect ? rect->left : 0));
  int64_t dy0 = destY + (top - (rect ? rect->top : 0));
  int64_t dx1 = dx0 + (right - left), dy1 = dy0 + (bottom - top);
  const int64_t cx0 = std::max<int64_t>(dx0, 0), cy0 = std::max<int64_t>(dy0, 0);
  const int64_t cx1 = std::min<int64_t>(dx1, dest.Width()), cy1 = std::min<int64_t>(dy1, dest.Height());
  if (cx0 >= cx1 || cy0 >= cy1) return kOk;
  left += cx0 - dx0;
  top += cy0 - dy0;
  const size_t bytes = static_cast<size_t>(cx1 - cx0) * sizeof(uint32_t);
  const int64_t rows = cy1 - cy0;
  // A copy within one surface may overlap: walk rows away from the overlap, memmove within a row.
  const bool upward = &source == &dest && cy0 > top;
  for (int64_t i = 0; i < rows; ++i) {
    const int64_t r = upward ? rows - 1 - i : i;
    const uint32_t* from = source.Row(static_cast<uint32_t>(top + r)) + left;
    uint32_t* to = dest.Row(static_cast<uint32_t>(cy0 + r)) + cx0;
    std::memmove(to, from, bytes);
  }
  return kOk;
}

void Device::SetRenderState(RenderState state, uint32_t value) {
  if (Index(state) < Index(RenderState::Count)) renderStates_[Index(state)] = value;
}

uint32_t Device::GetRenderState(RenderState state) const {
  return Index(state) < Index(RenderState::Count) ? renderStates_[Index(state)] : 0;
}

void Device::SetTextureStageState(uint32_t stage, TextureStageState state, uint32_t value) {
  if (stage == 0 && Index(state) < Index(TextureStageState::Count)) stageStates_[Index(state)] = value;
}

uint32_t Device::GetTextureStageState(uint32_t stage, TextureStageState state) const {
  return stage == 0 && Index(state) < Index(TextureStageState::Count) ? stageStates_[Index(state)] : 0;
}

void Device::SetVertexFormat(uint32_t fvf) { vertexFormat_ = fvf; }

void Device::SetTexture(uint32_t stage, const Texture* texture) {
  if (stage == 0) texture_ = texture;
}

Status Device::DrawPrimitiveUp(PrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride) {
  if (stride != sizeof(ScreenVertex) || vertexFormat_ != kScreenVertexFormat) return kFail;
  if (type != PrimitiveType::TriangleList && type != PrimitiveType::TriangleFan) return kFail;
  if (primitiveCount == 0) return kOk;
  if (!vertices) return kFail;
  ++drawCalls_;
  const DrawCall call{renderStates_, stageStates_, texture_, texture_ ? texture_->Level0().Version() : 0, type,
                      primitiveCount};
  const auto* v = static_cast<const ScreenVertex*>(vertices);
  if (inScene_ && deferred_) {
    waiting_.draws.push_back(call);
    waiting_.vertices.insert(waiting_.vertices.end(), v, v + VertexCount(type, primitiveCount));
  } else {
    Flush();
    Rasterize(call, v, nullptr);
  }
  return kOk;
}

void Device::Rasterize(const DrawCall& call, const ScreenVertex* v, std::vector<Rect>* marks) {
  const PixelState state = PixelState::From(call.renderStates.data(), call.stageStates.data(), call.texture != nullptr);
  Rasterizer rasterizer(frame_, call.texture ? &call.texture->Level0() : nullptr, state);
  const uint32_t primitiveCount = call.primitiveCount;
  // Each primitive's own pixels are marked, so that pictures far apart leave the frame between them unmarked.
  Rect drawn;
  Rect* const into = marks ? &drawn : nullptr;
  auto mark = [&] {
    if (!marks || drawn.left >= drawn.right) return;
    marks->push_back(drawn);
    drawn = {};
  };
  if (call.type == PrimitiveType::TriangleFan) {
    if (primitiveCount == 2 && rasterizer.DrawRectangle(v[0], v[1], v[2], v[0], v[2], v[3], into)) {
      ++spanQuads_;
      mark();
      return;
    }
    for (uint32_t i = 1; i <= primitiveCount; ++i) {
      rasterizer.DrawTriangle(v[0], v[i], v[i + 1], into);
      mark();
    }
    return;
  }
  for (uint32_t i = 0; i < primitiveCount; ++i) {
    const ScreenVertex* t = v + static_cast<size_t>(i) * 3;
    if (i + 1 < primitiveCount && rasterizer.DrawRectangle(t[0], t[1], t[2], t[3], t[4], t[5], into)) {
      ++spanQuads_;
      ++i;
      mark();
      continue;
    }
    rasterizer.DrawTriangle(t[0], t[1], t[2], into);
    mark();
  }
}

Status Device::Clear(uint32_t color) {
  if (inScene_ && !deferred_) {
    Fill(color);
  } else {
    waiting_.Restart(true, color);  // what was noted before would be painted over anyway
    deferred_ = true;
  }
  drawCalls_ = 0;
  spanQuads_ = 0;
  return kOk;
}

Status Device::BeginScene() {
  if (inScene_) return kFail;
  inScene_ = true;
  if (!deferred_) waiting_.Restart(false, 0);
  deferred_ = true;
  return kOk;
}

Status Device::EndScene() {
  if (!inScene_) return kFail;
  inScene_ = false;
  if (!deferred_) return kOk;
  deferred_ = false;
  if (frame_.Version() == shownVersion_ && waiting_.clears && waiting_.SameAs(shown_)) {
    spanQuads_ += shownSpanQuads_;
    return kOk;
  }
  const uint32_t spanQuadsBefore = spanQuads_;
  Execute(waiting_);
  shownSpanQuads_ = spanQuads_ - spanQuadsBefore;
  std::swap(waiting_, shown_);
  shownVersion_ = frame_.Version();
  return kOk;
}

void Device::Flush() {
  if (!deferred_) return;
  deferred_ = false;
  Execute(waiting_);
}

void Device::Execute(const Work& work) {
  Background& background = *background_;
  if (!work.clears) {
    // Drawn over whatever the frame held: no background is known.
    background.valid = false;
    ExecuteDraws(work, 0, work.draws.size(), 0);
    return;
  }
  const uint64_t before = frame_.Version();
  size_t draws = background.work.draws.size(), vertices = background.work.vertices.size();
  uint32_t rectangles = background.rectangles;
  bool covers = false;
  // Any leading run of such rectangles serves as the background: a scene that starts with the
  // one kept needs no second look at its pixels.
  const bool kept = before == background.frameVersion && background.Starts(work, draws, vertices);
  if (!kept) draws = FindBackground(work, vertices, rectangles, covers);
  Overlay& next = *spareOverlay_;
  next.Clear();
  if (kept) {
    spanQuads_ += rectangles;
    const TileMask changed = RedrawOverlay(work, draws, vertices, background.overlay, next);
    std::swap(background.overlay, next);
    background.frameVersion = frame_.Version();
    frame_.NoteChanges(before, changed.Rects());
    return;
  }
  if (!covers) Fill(work.clearColor);
  ExecuteDraws(work, 0, draws, 0);
  background.Keep(work, draws, vertices, rectangles, std::as_const(frame_).Pixels());
  const ScreenVertex* v = work.vertices.data() + vertices;
  for (size_t i = draws; i < work.draws.size(); ++i) {
    const DrawCall& call = work.draws[i];
    DrawOverlayDraw(call, v, next);
    v += VertexCount(call.type, call.primitiveCount);
  }
  std::swap(background.overlay, next);
  background.frameVersion = frame_.Version();
}

// The scene's draws after its background (from draw `first`, vertex `firstVertex`) over the
// frame that holds the same background with `last` drawn over it. A draw that `last` made too,
// in the same order among the draws that touch its tiles, left the pixels it would make where
// they are: only the tiles that some other draw touches, in this scene or the last, are put back
// and drawn again. Gives those tiles; `next` receives this scene's draws.
TileMask Device::RedrawOverlay(const Work& work, size_t first, size_t firstVertex, const Overlay& last, Overlay& next) {
  const size_t count = work.draws.size() - first;
  // Each draw of this scene paired with the same draw of the last, in order; -1 for none.
  std::vector<int64_t> pair(count, -1);
  std::vector<bool> lastPaired(last.Size(), false);
  std::vector<size_t> vertexAt(count);
  size_t search = 0, at = firstVertex;
  for (size_t j = 0; j < count; ++j) {
    const DrawCall& call = work.draws[first + j];
    vertexAt[j] = at;
    for (size_t i = search; i < last.Size(); ++i) {
      if (!last.Same(i, call, work.vertices.data() + at)) continue;
      pair[j] = static_cast<int64_t>(i);
      lastPaired[i] = true;
      search = i + 1;
      break;
    }
    at += VertexCount(call.type, call.primitiveCount);
  }
  // What must be drawn again: where the last scene's unpaired draws were and where this scene's
  // may go, and then every paired draw that touches those tiles, until none is left that does.
  TileMask redraw;
  for (size_t i = 0; i < last.Size(); ++i)
    if (!lastPaired[i]) last.AddMarksTo(i, redraw);
  for (size_t j = 0; j < count; ++j)
    if (pair[j] < 0) AddReach(work.draws[first + j], work.vertices.data() + vertexAt[j], redraw);
  for (bool grew = true; grew;) {
    grew = false;
    for (size_t j = 0; j < count; ++j) {
      if (pair[j] < 0 || !last.MarksTouch(static_cast<size_t>(pair[j]), redraw)) continue;
      last.AddMarksTo(static_cast<size_t>(pair[j]), redraw);
      pair[j] = -1;
      grew = true;
    }
  }
  for (const Rect& r : redraw.Rects()) {
    for (int32_t y = r.top; y < r.bottom; ++y)
      std::memcpy(frame_.Row(static_cast<uint32_t>(y)) + r.left,
                  background_->pixels.data() + static_cast<size_t>(y) * kFrameWidth + r.left,
                  static_cast<size_t>(r.right - r.left) * sizeof(uint32_t));
  }
  for (size_t j = 0; j < count; ++j) {
    const DrawCall& call = work.draws[first + j];
    const ScreenVertex* v = work.vertices.data() + vertexAt[j];
    if (pair[j] < 0) {
      DrawOverlayDraw(call, v, next);
      continue;
    }
    const auto i = static_cast<size_t>(pair[j]);
    next.Begin(call, v);
    next.marks.insert(next.marks.end(), last.marks.begin() + last.MarksBegin(i), last.marks.begin() + last.marksEnd[i]);
    spanQuads_ += last.spanQuads[i];
    next.End(last.spanQuads[i]);
  }
  return redraw;
}

// Draws one draw of the overlay and files it, with the pixels it drew, in `overlay`.
void Device::DrawOverlayDraw(const DrawCall& call, const ScreenVertex* v, Overlay& overlay) {
  overlay.Begin(call, v);
  const uint32_t spansBefore = spanQuads_;
  Rasterize(call, v, &overlay.marks);
  overlay.End(spanQuads_ - spansBefore);
}

void Device::ExecuteDraws(const Work& work, size_t begin, size_t end, size_t firstVertex) {
  const ScreenVertex* v = work.vertices.data() + firstVertex;
  for (size_t i = begin; i < end; ++i) {
    const DrawCall& call = work.draws[i];
    Rasterize(call, v, nullptr);
    v += VertexCount(call.type, call.primitiveCount);
  }
}

size_t Device::FindBackground(const Work& work, size_t& vertices, uint32_t& rectangles, bool& covers) {
  std::vector<Rect> covered;
  size_t draws = 0;
  vertices = 0;
  rectangles = 0;
  for (const DrawCall& call : work.draws) {
    const ScreenVertex* v = work.vertices.data() + vertices;
    if (!ReplacesPixels(call, v, covered)) break;
    ++draws;
    vertices += VertexCount(call.type, call.primitiveCount);
    rectangles += call.primitiveCount / 2;
  }
  covers = CoverFrame(covered);
  return draws;
}

// Whether every primitive of the draw pairs up into a rectangle that replaces its pixels with
// opaque texels, paired as Rasterize pairs them; adds those rectangles to `covered`.
bool Device::ReplacesPixels(const DrawCall& call, const ScreenVertex* v, std::vector<Rect>& covered) {
  const PixelState state = PixelState::From(call.renderStates.data(), call.stageStates.data(), call.texture != nullptr);
  Rasterizer rasterizer(frame_, call.texture ? &call.texture->Level0() : nullptr, state);
  auto replaces = [&](const ScreenVertex& a0, const ScreenVertex& a1, const ScreenVertex& a2, const ScreenVertex& b0,
                      const ScreenVertex& b1, const ScreenVertex& b2) {
    const ScreenVertex *corner = nullptr, *opposite = nullptr;
    Rect r;
    if (!Rasterizer::FindRectangle(a0, a1, a2, b0, b1, b2, corner, opposite) ||
        !rasterizer.ReplacesRectangle(*corner, *opposite, r))
      return false;
    covered.push_back(r);
    return true;
  };
  if (call.type == PrimitiveType::TriangleFan) return call.primitiveCount == 2 && replaces(v[0], v[1], v[2], v[0], v[2], v[3]);
  if (call.primitiveCount % 2 != 0) return false;
  for (uint32_t i = 0; i < call.primitiveCount; i += 2) {
    const ScreenVertex* t = v + static_cast<size_t>(i) * 3;
    if (!replaces(t[0], t[1], t[2], t[3], t[4], t[5])) return false;
  }
  return true;
}

void Device::Fill(uint32_t color) {
  std::vector<uint32_t>& pixels = frame_.Pixels();
  if (color == 0)
    std::memset(pixels.data(), 0, pixels.size() * sizeof(uint32_t));
  else
    std::fill(pixels.begin(), pixels.end(), color);
}

void Device::Work::Restart(bool withClear, uint32_t color) {
  clears = withClear;
  clearColor = color;
  draws.clear();
  vertices.clear();
}

bool Device::Work::SameAs(const Work& other) const {
  return clears == other.clears && clearColor == other.clearColor && draws == other.draws &&
         vertices.size() == other.vertices.size() &&
         (vertices.empty() || std::memcmp(vertices.data(), other.vertices.data(), vertices.size() * sizeof(ScreenVertex)) == 0);
}

void UseBlendedQuads(Device& device) {
  device.SetRenderState(RenderState::AlphaBlendEnable, 1);
  device.SetRenderState(RenderState::SrcBlend, blend::SrcAlpha);
  device.SetRenderState(RenderState::DestBlend, blend::InvSrcAlpha);
  device.SetTextureStageState(0, TextureStageState::ColorOp, texop::Modulate);
  device.SetTextureStageState(0, TextureStageState::ColorArg1, texarg::Texture);
  device.SetTextureStageState(0, TextureStageState::ColorArg2, texarg::Diffuse);
  device.SetTextureStageState(0, TextureStageState::AlphaOp, texop::Modulate);
  device.SetTextureStageState(0, TextureStageState::AlphaArg1, texarg::Texture);
  device.SetTextureStageState(0, TextureStageState::AlphaArg2, texarg::Diffuse);
  device.SetVertexFormat(kScreenVertexFormat);
}

}  // namespace platform
