// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/device/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/device/AlphaRuns.h"
#include "platform/device/Device.h"
#include "platform/device/PixelMath.h"

namespace platform {

namespace {

constexpr int kSubBits = 8;
constexpr int64_t kSub = int64_t{1} << kSubBits;  // sub-pixel units per pixel
constexpr int64_t kHalf = kSub / 2;
// Triangles reaching further than this (in pixels) are not drawn; it keeps every edge function
// within 64-bit integers.
constexpr double kMaxCoord = 65536.0;
constexpr int kTexFracBits = pixel::kTexelFractionBits;
constexpr double kMaxTexCoord = static_cast<double>(int64_t{1} << 26);  // in 1/256 texels
constexpr int64_t kWidth = Device::kFrameWidth, kHeight = Device::kFrameHeight;

// Rounds half away from zero. Exact for the values here: a float times a power of two (or a
// texture size) has few enough bits that adding one half loses nothing.
int64_t RoundHalfAway(double d) { return static_cast<int64_t>(d < 0 ? d - 0.5 : d + 0.5); }

bool Snap(float f, int64_t& out) {
  const double d = static_cast<double>(f) * kSub;
  if (!(std::fabs(d) <= kMaxCoord * kSub)) return false;  // also NaN
  out = RoundHalfAway(d);
  return true;
}

int64_t TexelCoord(float u, int32_t size) {
  const double d = static_cast<double>(u) * size * (1 << kTexFracBits);
  if (std::isnan(d)) return 0;
  return RoundHalfAway(std::clamp(d, -kMaxTexCoord, kMaxTexCoord));
}

int32_t TexelIndex(int64_t coord, int32_t size) {
  return static_cast<int32_t>(std::clamp<int64_t>(coord >> kTexFracBits, 0, size - 1));
}

uint32_t Factor(uint32_t factor, uint32_t sourceAlpha) {
  switch (factor) {
    case blend::Zero:
      return 0;
    case blend::SrcAlpha:
      return sourceAlpha;
    case blend::InvSrcAlpha:
      return 255 - sourceAlpha;
    default:
      return 255;  // One
  }
}

uint32_t Blend(const PixelState& st, uint32_t s, uint32_t d) {
  const uint32_t fs = Factor(st.srcFactor, s >> 24), fd = Factor(st.destFactor, s >> 24);
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t v = (((s >> shift) & 0xFF) * fs + ((d >> shift) & 0xFF) * fd + 127) / 255;
    out |= std::min(v, 255u) << shift;
  }
  return out;
}

uint32_t Evaluate(PixelState::Term term, uint32_t texel, uint32_t diffuse) {
  const uint32_t a = term.aIsTexture ? texel : diffuse;
  return term.modulate ? pixel::Modulate(a, term.bIsTexture ? texel : diffuse) : a;
}

[[gnu::always_inline]] inline void Put(const PixelState& st, uint32_t texel, uint32_t diffuse, uint32_t* dst) {
  if (st.modulateOver) return pixel::ModulateOver(texel, diffuse, dst);
  const uint32_t s =
      (Evaluate(st.color, texel, diffuse) & 0x00FFFFFFu) | (Evaluate(st.alpha, texel, diffuse) & 0xFF000000u);
  *dst = st.blend ? Blend(st, s, *dst) : s;
}

bool SameVertex(const ScreenVertex& a, const ScreenVertex& b) {
  return a.x == b.x && a.y == b.y && a.u == b.u && a.v == b.v && a.color == b.color;
}

// p and q opposite corners, r and s the other two, texture coordinates following the axes.
bool FormRectangle(const ScreenVertex& p, const ScreenVertex& q, const ScreenVertex& r, const ScreenVertex& s) {
  if (p.x == q.x || p.y == q.y) return false;
  if (p.color != q.color || p.color != r.color || p.color != s.color) return false;
  auto belowP = [&](const ScreenVertex& c) { return c.x == p.x && c.y == q.y && c.u == p.u && c.v == q.v; };
  auto belowQ = [&](const ScreenVertex& c) { return c.x == q.x && c.y == p.y && c.u == q.u && c.v == p.v; };
  return (belowP(r) && belowQ(s)) || (belowP(s) && belowQ(r));
}

// One row of a rectangle in the game's state, picking the loop for the texel layout and colour.
void ModulateOverRow(uint32_t* dst, int64_t n, uint32_t color, const uint32_t* texRow, const int32_t* columns,
                     bool contiguous) {
  const uint32_t* src = texRow + columns[0];
  auto table4 = [texRow, columns](int64_t k) {
#if defined(__SSE2__)
    return _mm_set_epi32(static_cast<int>(texRow[columns[k + 3]]), static_cast<int>(texRow[columns[k + 2]]),
                         static_cast<int>(texRow[columns[k + 1]]), static_cast<int>(texRow[columns[k]]));
#else
    return k;
#endif
  };
  auto table1 = [texRow, columns](int64_t k) { return texRow[columns[k]]; };
  const bool white = color == 0xFFFFFFFFu;
  if (contiguous)
    pixel::ModulateOverContiguous(dst, n, color, src);
  else if (white)
    pixel::ModulateOverSpan<true>(dst, n, color, table4, table1);
  else
    pixel::ModulateOverSpan<false>(dst, n, color, table4, table1);
}

// A row of texels first .. first + n − 1 taken 1:1, only where the row has anything visible.
void ModulateOverSegments(uint32_t* dst, int64_t n, uint32_t color, const uint32_t* texRow, int64_t first,
                          const AlphaRuns::Segment* segment, const AlphaRuns::Segment* segmentsEnd) {
  const int64_t end = first + n;
  segment = std::upper_bound(segment, segmentsEnd, first,
                             [](int64_t x, const AlphaRuns::Segment& s) { return x < static_cast<int64_t>(s.end); });
  for (; segment != segmentsEnd && segment->begin < end; ++segment) {
    const int64_t from = std::max<int64_t>(segment->begin, first), to = std::min<int64_t>(segment->end, end);
    if (segment->opaque && color == 0xFFFFFFFFu)
      std::memcpy(dst + (from - first), texRow + from, static_cast<size_t>(to - from) * sizeof(uint32_t));
    else
      pixel::ModulateOverContiguous(dst + (from - first), to - from, color, texRow + from);
  }
}

const uint32_t kWhiteTexel = 0xFFFFFFFFu, kClearTexel = 0;

void Grow(Rect* drawn, int64_t left, int64_t top, int64_t right, int64_t bottom) {
  if (!drawn || left >= right || top >= bottom) return;
  const auto l = static_cast<int32_t>(left), t = static_cast<int32_t>(top);
  const auto r = static_cast<int32_t>(right), b = static_cast<int32_t>(bottom);
  if (drawn->left >= drawn->right || drawn->top >= drawn->bottom) {
    *drawn = {l, t, r, b};
    return;
  }
  *drawn = {std::min(drawn->left, l), std::min(drawn->top, t), std::max(drawn->right, r), std::max(drawn->bottom, b)};
}

}  // namespace

PixelState PixelState::From(const uint32_t* rs, const uint32_t* ts, bool hasTexture) {
  auto stage = [&](TextureStageState s) { return ts[static_cast<size_t>(s)]; };
  auto render = [&](RenderState s) { return rs[static_cast<size_t>(s)]; };
  auto term = [&](uint32_t op, uint32_t arg1, uint32_t arg2) {
    const bool t1 = arg1 == texarg::Texture, t2 = arg2 == texarg::Texture;
    if (!hasTexture) return Term{false, false, false};  // no texture: the vertex colour
    switch (op) {
      case texop::Modulate:
        return t1 ? Term{t1, t2, true} : Term{t2, t1, true};
      case texop::SelectArg1:
        return Term{t1, false, false};
      case texop::SelectArg2:
        return Term{t2, false, false};
      default:
        return Term{false, false, false};  // a disabled stage passes the diffuse colour
    }
  };
  PixelState st;
  st.color =
      term(stage(TextureStageState::ColorOp), stage(TextureStageState::ColorArg1), stage(TextureStageState::ColorArg2));
  st.alpha =
      term(stage(TextureStageState::AlphaOp), stage(TextureStageState::AlphaArg1), stage(TextureStageState::AlphaArg2));
  st.blend = render(RenderState::AlphaBlendEnable) != 0;
  auto known = [](uint32_t f) {
    return f == blend::Zero || f == blend::One || f == blend::SrcAlpha || f == blend::InvSrcAlpha;
  };
  const uint32_t src = render(RenderState::SrcBlend), dest = render(RenderState::DestBlend);
  st.srcFactor = known(src) ? src : blend::One;
  st.destFactor = known(dest) ? dest : blend::Zero;
  auto texTimesDiffuse = [](Term t) { return t.aIsTexture && !t.bIsTexture && t.modulate; };
  st.modulateOver = hasTexture && texTimesDiffuse(st.color) && texTimesDiffuse(st.alpha) && st.blend &&
                    st.srcFactor == blend::SrcAlpha && st.destFactor == blend::InvSrcAlpha;
  return st;
}

struct Rasterizer::Vertex {
  int64_t x, y;  // sub-pixel units
  int64_t s, t;  // 1/256 texels
  uint32_t color;
};

Rasterizer::Rasterizer(Surface& target, const Surface* texture, const PixelState& state)
    : target_(target), texture_(nullptr), texels_(&kWhiteTexel), texWidth_(1), texHeight_(1), state_(state) {
  if (!texture) return;
  if (texture->Width() == 0 || texture->Height() == 0) {
    texels_ = &kClearTexel;
    return;
  }
  texture_ = texture;
  texels_ = texture->Pixels().data();
  texWidth_ = static_cast<int32_t>(texture->Width());
  texHeight_ = static_cast<int32_t>(texture->Height());
}

bool Rasterizer::Prepare(const ScreenVertex& in, Vertex& out) const {
  if (!Snap(in.x, out.x) || !Snap(in.y, out.y)) return false;
  out.s = TexelCoord(in.u, texWidth_);
  out.t = TexelCoord(in.v, texHeight_);
  out.color = in.color;
  return true;
}

namespace {

// The edge from a to b: its function is positive inside a triangle of positive area.
struct Edge {
  int64_t ax, ay, dx, dy;
  int64_t bias;  // pixels exactly on the edge count only on top and left edges
  Edge(int64_t x0, int64_t y0, int64_t x1, int64_t y1) : ax(x0), ay(y0), dx(x1 - x0), dy(y1 - y0) {
    const bool topLeft = dy < 0 || (dy == 0 && dx > 0);
    bias = topLeft ? 0 : 1;
  }
  int64_t At(int64_t x, int64_t y) const { return dx * (y - ay) - dy * (x - ax); }
  int64_t StepX() const { return -dy * kSub; }
};

}  // namespace

void Rasterizer::DrawTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, Rect* drawn) {
  Vertex v[3];
  if (!Prepare(a, v[0]) || !Prepare(b, v[1]) || !Prepare(c, v[2])) return;
  int64_t area = (v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[1].y - v[0].y) * (v[2].x - v[0].x);
  if (area == 0) return;
  if (area < 0) {
    std::swap(v[1], v[2]);
    area = -area;
  }
  // Edge i lies opposite vertex i, so its function is vertex i's weight times the area.
  const Edge e[3] = {
      {v[1].x, v[1].y, v[2].x, v[2].y}, {v[2].x, v[2].y, v[0].x, v[0].y}, {v[0].x, v[0].y, v[1].x, v[1].y}};
  const int64_t xMin = std::min({v[0].x, v[1].x, v[2].x}), xMax = std::max({v[0].x, v[1].x, v[2].x});
  const int64_t yMin = std::min({v[0].y, v[1].y, v[2].y}), yMax = std::max({v[0].y, v[1].y, v[2].y});
  const int64_t px0 = std::max<int64_t>(0, CeilDiv(xMin - kHalf, kSub));
  const int64_t px1 = std::min<int64_t>(kWidth - 1, FloorDiv(xMax - kHalf, kSub));
  const int64_t py0 = std::max<int64_t>(0, CeilDiv(yMin - kHalf, kSub));
  const int64_t py1 = std::min<int64_t>(kHeight - 1, FloorDiv(yMax - kHalf, kSub));
  if (px0 > px1 || py0 > py1) return;

  // Values per vertex: texel coordinates, then the colour channels in 1/256 steps.
  const bool gouraud = v[0].color != v[1].color || v[1].color != v[2].color;
  const int count = gouraud ? 6 : 2;
  int64_t value[3][6];
  for (int i = 0; i < 3; ++i) {
    value[i][0] = v[i].s;
    value[i][1] = v[i].t;
    for (int ch = 0; ch < 4; ++ch) value[i][2 + ch] = static_cast<int64_t>((v[i].color >> (8 * ch)) & 0xFF) << 8;
  }
  // Each slanted edge bounds the row's pixels (counted from px0) from below or above; the bound
  // is followed exactly from row to row. A horizontal edge lets a row in or keeps it out whole.
  const int64_t cx0 = px0 * kSub + kHalf;
  ExactPlane bound[3];
  int64_t flat[3] = {};
  for (int i = 0; i < 3; ++i) {
    const int64_t at = e[i].At(cx0, py0 * kSub + kHalf), step = e[i].StepX(), down = e[i].dx * kSub;
    if (step > 0)
      bound[i] = ExactPlane(e[i].bias - at + step - 1, step, 0, -down);
    else if (step < 0)
      bound[i] = ExactPlane(at - e[i].bias, -step, 0, down);
    else
      flat[i] = at - e[i].bias;
  }
  ExactPlane row[6];   // at the first pixel of the last row drawn
  ExactPlane four[2];  // u and v stepping four pixels at a time
  int64_t lastLo = 0, lastY = -1;
  int64_t firstY = -1, minLo = px1 - px0, maxHi = -1;
  for (int64_t py = py0; py <= py1; ++py) {
    int64_t lo = 0, hi = px1 - px0;
    for (int i = 0; i < 3; ++i) {
      const int64_t step = e[i].StepX();
      if (step > 0)
        lo = std::max(lo, bound[i].Value());
      else if (step < 0)
        hi = std::min(hi, bound[i].Value());
      else if (flat[i] < 0)
        hi = -1;
      bound[i].NextY();
      flat[i] += e[i].dx * kSub;
    }
    if (lo > hi) continue;
    if (lastY < 0) {
      const int64_t cx = cx0 + lo * kSub, cy = py * kSub + kHalf;
      for (int k = 0; k < count; ++k) {
        Int128 num = 0;
        int64_t stepX = 0, stepY = 0;
        for (int i = 0; i < 3; ++i) {
          num += static_cast<Int128>(e[i].At(cx, cy)) * value[i][k];
          stepX += e[i].StepX() * value[i][k];
          stepY += e[i].dx * kSub * value[i][k];
        }
        row[k] = ExactPlane(num, area, stepX, stepY);
      }
      four[0] = row[0].Strided(4);
      four[1] = row[1].Strided(4);
    } else {
      const int64_t columns = lo - lastLo;
      for (int k = 0; k < count; ++k) {
        if (py - lastY == 1 && columns >= -8 && columns <= 8) {  // the usual case: no division
          row[k].NextY();
          for (int64_t c = 0; c < columns; ++c) row[k].NextX();
          for (int64_t c = 0; c > columns; --c) row[k].PrevX();
        } else {
          row[k].Move(columns, py - lastY);
        }
      }
    }
    if (firstY < 0) firstY = py;
    minLo = std::min(minLo, lo);
    maxHi = std::max(maxHi, hi);
    lastLo = lo;
    lastY = py;
    ShadeSpan(target_.Row(static_cast<uint32_t>(py)) + px0 + lo, hi - lo + 1, row, four, gouraud, v[0].color);
  }
  if (firstY >= 0) Grow(drawn, px0 + minLo, firstY, px0 + maxHi + 1, lastY + 1);
}

// One span of a triangle: `planes` hold u, v and, with gouraud, the four colour channels at its
// first pixel.
void Rasterizer::ShadeSpan(uint32_t* dst, int64_t n, const ExactPlane* plane, const ExactPlane* four, bool gouraud,
                           uint32_t color) const {
  auto texelAt = [this](const ExactPlane& u, const ExactPlane& v) {
    return texels_[static_cast<size_t>(TexelIndex(v.Value(), texHeight_)) * texWidth_ +
                   static_cast<size_t>(TexelIndex(u.Value(), texWidth_))];
  };
  if (state_.modulateOver && !gouraud) {
    // Gather the texels first, so that shading and blending run as one vector loop.
    uint32_t texels[kWidth];
    pixel::GatherTexels(texels, n, plane[0], plane[1], four[0], four[1], texels_, texWidth_, texHeight_);
    pixel::ModulateOverContiguous(dst, n, color, texels);
    return;
  }
  ExactPlane u = plane[0], v = plane[1];
  if (!gouraud) {
    for (int64_t k = 0; k < n; ++k, u.NextX(), v.NextX()) Put(state_, texelAt(u, v), color, dst + k);
    return;
  }
  ExactPlane channel[4] = {plane[2], plane[3], plane[4], plane[5]};
  for (int64_t k = 0; k < n; ++k, u.NextX(), v.NextX()) {
    uint32_t diffuse = 0;
    for (int ch = 0; ch < 4; ++ch) {
      diffuse |= static_cast<uint32_t>(std::clamp<int64_t>((channel[ch].Value() + 128) >> 8, 0, 255)) << (8 * ch);
      channel[ch].NextX();
    }
    Put(state_, texelAt(u, v), diffuse, dst + k);
  }
}

bool Rasterizer::FindRectangle(const ScreenVertex& a0, const ScreenVertex& a1, const ScreenVertex& a2,
                               const ScreenVertex& b0, const ScreenVertex& b1, const ScreenVertex& b2,
                               const ScreenVertex*& corner, const ScreenVertex*& opposite) {
  // A fan's two triangles share their first vertex and the first's last: try that diagonal first.
  if (&a0 == &b0 && &a2 == &b1) {
    if (!FormRectangle(a0, a2, a1, b2)) return false;
    corner = &a0;
    opposite = &a2;
    return true;
  }
  const ScreenVertex* a[3] = {&a0, &a1, &a2};
  const ScreenVertex* b[3] = {&b0, &b1, &b2};
  // The two triangles must share a diagonal: two vertices of one are two vertices of the other.
  for (int i = 0; i < 3; ++i)
    for (int j = i + 1; j < 3; ++j)
      for (int k = 0; k < 3; ++k)
        for (int l = 0; l < 3; ++l) {
          if (k == l || !SameVertex(*a[i], *b[k]) || !SameVertex(*a[j], *b[l])) continue;
          if (!FormRectangle(*a[i], *a[j], *a[3 - i - j], *b[3 - k - l])) continue;
          corner = a[i];
          opposite = a[j];
          return true;
        }
  return false;
}

bool Rasterizer::DrawRectangle(const ScreenVertex& a0, const ScreenVertex& a1, const ScreenVertex& a2,
                               const ScreenVertex& b0, const ScreenVertex& b1, const ScreenVertex& b2,
                               Rect* drawn) {
  const ScreenVertex *corner = nullptr, *opposite = nullptr;
  if (!FindRectangle(a0, a1, a2, b0, b1, b2, corner, opposite)) return false;
  FillRectangle(*corner, *opposite, drawn);
  return true;
}

struct Rasterizer::RectanglePlan {
  int64_t px0 = 0, px1 = 0, py0 = 0, py1 = 0;  // the pixels drawn, right and bottom exclusive
  int32_t columns[kWidth];                    // the texel column of each pixel column
  ExactPlane t;                                // the texel row, stepping a pixel row at a time
  bool contiguous = true;                      // texels 1:1 along the row
};

namespace {

// Pixel centres c with p <= c < q: the top-left rule on a rectangle's side, in sub-pixel units.
int64_t FirstCentre(int64_t p) { return CeilDiv(p - kHalf, kSub); }

}  // namespace

bool Rasterizer::RectanglePixels(const ScreenVertex& a0, const ScreenVertex& a1, const ScreenVertex& a2,
                                 const ScreenVertex& b0, const ScreenVertex& b1, const ScreenVertex& b2, Rect& pixels) {
  const ScreenVertex *corner = nullptr, *opposite = nullptr;
  if (!FindRectangle(a0, a1, a2, b0, b1, b2, corner, opposite)) return false;
  pixels = {};
  int64_t px, py, qx, qy;
  if (!Snap(corner->x, px) || !Snap(corner->y, py) || !Snap(opposite->x, qx) || !Snap(opposite->y, qy)) return true;
  if (px > qx) std::swap(px, qx);
  if (py > qy) std::swap(py, qy);
  const int64_t x0 = std::max<int64_t>(0, FirstCentre(px)), x1 = std::min<int64_t>(kWidth, FirstCentre(qx));
  const int64_t y0 = std::max<int64_t>(0, FirstCentre(py)), y1 = std::min<int64_t>(kHeight, FirstCentre(qy));
  if (x0 < x1 && y0 < y1)
    pixels = {static_cast<int32_t>(x0), static_cast<int32_t>(y0), static_cast<int32_t>(x1), static_cast<int32_t>(y1)};
  return true;
}

bool Rasterizer::PlanRectangle(const ScreenVertex& corner, const ScreenVertex& opposite, RectanglePlan& plan) const {
  Vertex p, q;
  if (!Prepare(corner, p) || !Prepare(opposite, q)) return false;  // the triangles would be skipped too
  if (p.x > q.x) {
    std::swap(p.x, q.x);
    std::swap(p.s, q.s);
  }
  if (p.y > q.y) {
    std::swap(p.y, q.y);
    std::swap(p.t, q.t);
  }
  if (p.x == q.x || p.y == q.y) return false;
  plan.px0 = std::max<int64_t>(0, FirstCentre(p.x));
  plan.px1 = std::min<int64_t>(kWidth, FirstCentre(q.x));
  plan.py0 = std::max<int64_t>(0, FirstCentre(p.y));
  plan.py1 = std::min<int64_t>(kHeight, FirstCentre(q.y));
  if (plan.px0 >= plan.px1 || plan.py0 >= plan.py1) return false;

  // The texel coordinate at centre c is p.s + (q.s − p.s)(c − p.x) / (q.x − p.x): the same exact
  // value the triangles' barycentric interpolation gives.
  const int64_t n = plan.px1 - plan.px0;
  {
    const int64_t c = plan.px0 * kSub + kHalf, den = q.x - p.x;
    ExactPlane s(static_cast<Int128>(p.s) * den + static_cast<Int128>(q.s - p.s) * (c - p.x), den, (q.s - p.s) * kSub,
                 0);
    for (int64_t k = 0; k < n; ++k, s.NextX()) plan.columns[k] = TexelIndex(s.Value(), texWidth_);
  }
  const int64_t c = plan.py0 * kSub + kHalf, den = q.y - p.y;
  plan.t = ExactPlane(static_cast<Int128>(p.t) * den + static_cast<Int128>(q.t - p.t) * (c - p.y), den,
                      (q.t - p.t) * kSub, 0);
  plan.contiguous = true;
  for (int64_t k = 1; k < n && plan.contiguous; ++k) plan.contiguous = plan.columns[k] == plan.columns[0] + k;
  return true;
}

bool Rasterizer::ReplacesRectangle(const ScreenVertex& corner, const ScreenVertex& opposite, Rect& covered) const {
  if (!state_.modulateOver || !texture_ || corner.color != 0xFFFFFFFFu) return false;
  RectanglePlan plan;
  if (!PlanRectangle(corner, opposite, plan) || !plan.contiguous) return false;
  const AlphaRuns& runs = texture_->Runs();
  const int64_t first = plan.columns[0], end = first + (plan.px1 - plan.px0);
  for (int64_t py = plan.py0; py < plan.py1; ++py, plan.t.NextX()) {
    const auto ty = static_cast<size_t>(TexelIndex(plan.t.Value(), texHeight_));
    bool opaque = false;
    for (uint32_t i = runs.rowStart[ty]; i < runs.rowStart[ty + 1] && !opaque; ++i) {
      const AlphaRuns::Segment& segment = runs.segments[i];
      opaque = segment.opaque && segment.begin <= first && segment.end >= end;
    }
    if (!opaque) return false;
  }
  covered = {static_cast<int32_t>(plan.px0), static_cast<int32_t>(plan.py0), static_cast<int32_t>(plan.px1),
             static_cast<int32_t>(plan.py1)};
  return true;
}

void Rasterizer::FillRectangle(const ScreenVertex& corner, const ScreenVertex& opposite, Rect* drawn) {
  RectanglePlan plan;
  if (!PlanRectangle(corner, opposite, plan)) return;
  Grow(drawn, plan.px0, plan.py0, plan.px1, plan.py1);
  const int64_t px0 = plan.px0, n = plan.px1 - plan.px0;
  const int32_t* columns = plan.columns;
  const uint32_t color = corner.color;
  // Segments pay off on wide quads; a narrow one (a glyph) is one vector step per row anyway.
  const AlphaRuns* runs =
      state_.modulateOver && plan.contiguous && texture_ && n >= 32 ? &texture_->Runs() : nullptr;
  for (int64_t py = plan.py0; py < plan.py1; ++py, plan.t.NextX()) {
    const int32_t ty = TexelIndex(plan.t.Value(), texHeight_);
    const uint32_t* texRow = texels_ + static_cast<size_t>(ty) * texWidth_;
    uint32_t* dst = target_.Row(static_cast<uint32_t>(py)) + px0;
    if (runs)
      ModulateOverSegments(dst, n, color, texRow, columns[0],
                           runs->segments.data() + runs->rowStart[static_cast<size_t>(ty)],
                           runs->segments.data() + runs->rowStart[static_cast<size_t>(ty) + 1]);
    else if (state_.modulateOver)
      ModulateOverRow(dst, n, color, texRow, columns, plan.contiguous);
    else
      for (int64_t k = 0; k < n; ++k) Put(state_, texRow[columns[k]], color, dst + k);
  }
}

}  // namespace platform
