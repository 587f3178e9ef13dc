#include "platform/device/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

namespace {

constexpr int kSubBits = 8;
constexpr int64_t kSub = int64_t{1} << kSubBits;  // sub-pixel units per pixel
constexpr int64_t kHalf = kSub / 2;
// Triangles reaching further than this (in pixels) are not drawn; it keeps every edge function
// within 64-bit integers.
constexpr double kMaxCoord = 65536.0;
constexpr int kTexFracBits = 8;
constexpr double kMaxTexCoord = static_cast<double>(int64_t{1} << 26);  // in 1/256 texels
constexpr int64_t kWidth = Device::kFrameWidth, kHeight = Device::kFrameHeight;

using Int128 = __int128;

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
  const int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }
int64_t FloorDiv(Int128 a, int64_t b) {
  const Int128 q = a / b;
  return static_cast<int64_t>((a % b != 0 && a < 0) ? q - 1 : q);
}

bool Snap(float f, int64_t& out) {
  const double d = static_cast<double>(f) * kSub;
  if (!(std::fabs(d) <= kMaxCoord * kSub)) return false;  // also NaN
  out = std::llround(d);
  return true;
}

int64_t TexelCoord(float u, int32_t size) {
  const double d = static_cast<double>(u) * size * (1 << kTexFracBits);
  if (std::isnan(d)) return 0;
  return std::llround(std::clamp(d, -kMaxTexCoord, kMaxTexCoord));
}

int32_t TexelIndex(int64_t coord, int32_t size) {
  return static_cast<int32_t>(std::clamp<int64_t>(coord >> kTexFracBits, 0, size - 1));
}

// Follows num / den exactly along equal steps of num, as quotient and remainder.
class ExactStepper {
 public:
  ExactStepper() = default;
  ExactStepper(Int128 num, int64_t step, int64_t den) : den_(den) {
    q_ = FloorDiv(num, den);
    r_ = static_cast<int64_t>(num - static_cast<Int128>(q_) * den);
    dq_ = FloorDiv(step, den);
    dr_ = step - dq_ * den;
  }
  int64_t Value() const { return q_; }
  void Next() {
    q_ += dq_;
    r_ += dr_;
    if (r_ >= den_) {
      r_ -= den_;
      ++q_;
    }
  }

 private:
  int64_t q_ = 0, r_ = 0, dq_ = 0, dr_ = 0, den_ = 1;
};

uint32_t Mul8(uint32_t a, uint32_t b) { return (a * b + 127) / 255; }  // a × b / 255, rounded

uint32_t Modulate(uint32_t x, uint32_t y) {
  return Mul8(x >> 24, y >> 24) << 24 | Mul8((x >> 16) & 0xFF, (y >> 16) & 0xFF) << 16 |
         Mul8((x >> 8) & 0xFF, (y >> 8) & 0xFF) << 8 | Mul8(x & 0xFF, y & 0xFF);
}

// s × a + d × (255 − a), divided by 255 and rounded, two channels per 32-bit lane pair. The
// (t + (t >> 8)) >> 8 form equals the rounded division for every sum up to 255 × 255.
uint32_t Over(uint32_t s, uint32_t d) {
  const uint32_t a = s >> 24, ia = 255 - a;
  uint32_t rb = (s & 0xFF00FFu) * a + (d & 0xFF00FFu) * ia + 0x800080u;
  rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
  uint32_t ag = ((s >> 8) & 0xFF00FFu) * a + ((d >> 8) & 0xFF00FFu) * ia + 0x800080u;
  ag = (ag + ((ag >> 8) & 0xFF00FFu)) & 0xFF00FF00u;
  return rb | ag;
}

uint32_t Factor(uint32_t factor, uint32_t sourceAlpha) {
  switch (factor) {
    case blend::Zero: return 0;
    case blend::SrcAlpha: return sourceAlpha;
    case blend::InvSrcAlpha: return 255 - sourceAlpha;
    default: return 255;  // One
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
  return term.modulate ? Modulate(a, term.bIsTexture ? texel : diffuse) : a;
}

// Texel × diffuse, then source alpha over the destination; a transparent result leaves the
// destination as it is and an opaque one replaces it, exactly as the blend would.
void PutModulateOver(uint32_t texel, uint32_t diffuse, uint32_t* dst) {
  if (diffuse != 0xFFFFFFFFu) {
    if ((texel >> 24) == 0) return;
    texel = Modulate(texel, diffuse);
  }
  const uint32_t a = texel >> 24;
  if (a == 0) return;
  *dst = a == 255 ? texel : Over(texel, *dst);
}

void Put(const PixelState& st, uint32_t texel, uint32_t diffuse, uint32_t* dst) {
  if (st.modulateOver) return PutModulateOver(texel, diffuse, dst);
  const uint32_t s = (Evaluate(st.color, texel, diffuse) & 0x00FFFFFFu) | (Evaluate(st.alpha, texel, diffuse) & 0xFF000000u);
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

const uint32_t kWhiteTexel = 0xFFFFFFFFu, kClearTexel = 0;

}  // namespace

PixelState PixelState::From(const uint32_t* rs, const uint32_t* ts, bool hasTexture) {
  auto stage = [&](TextureStageState s) { return ts[static_cast<size_t>(s)]; };
  auto render = [&](RenderState s) { return rs[static_cast<size_t>(s)]; };
  auto term = [&](uint32_t op, uint32_t arg1, uint32_t arg2) {
    const bool t1 = arg1 == texarg::Texture, t2 = arg2 == texarg::Texture;
    if (!hasTexture) return Term{false, false, false};  // no texture: the vertex colour
    switch (op) {
      case texop::Modulate: return t1 ? Term{t1, t2, true} : Term{t2, t1, true};
      case texop::SelectArg1: return Term{t1, false, false};
      case texop::SelectArg2: return Term{t2, false, false};
      default: return Term{false, false, false};  // a disabled stage passes the diffuse colour
    }
  };
  PixelState st;
  st.color = term(stage(TextureStageState::ColorOp), stage(TextureStageState::ColorArg1),
                  stage(TextureStageState::ColorArg2));
  st.alpha = term(stage(TextureStageState::AlphaOp), stage(TextureStageState::AlphaArg1),
                  stage(TextureStageState::AlphaArg2));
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
    : target_(target), texels_(&kWhiteTexel), texWidth_(1), texHeight_(1), state_(state) {
  if (!texture) return;
  if (texture->Width() == 0 || texture->Height() == 0) {
    texels_ = &kClearTexel;
    return;
  }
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

void Rasterizer::DrawTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c) {
  Vertex v[3];
  if (!Prepare(a, v[0]) || !Prepare(b, v[1]) || !Prepare(c, v[2])) return;
  int64_t area = (v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[1].y - v[0].y) * (v[2].x - v[0].x);
  if (area == 0) return;
  if (area < 0) {
    std::swap(v[1], v[2]);
    area = -area;
  }
  // Edge i lies opposite vertex i, so its function is vertex i's weight times the area.
  const Edge e[3] = {{v[1].x, v[1].y, v[2].x, v[2].y}, {v[2].x, v[2].y, v[0].x, v[0].y},
                     {v[0].x, v[0].y, v[1].x, v[1].y}};
  const int64_t xMin = std::min({v[0].x, v[1].x, v[2].x}), xMax = std::max({v[0].x, v[1].x, v[2].x});
  const int64_t yMin = std::min({v[0].y, v[1].y, v[2].y}), yMax = std::max({v[0].y, v[1].y, v[2].y});
  const int64_t px0 = std::max<int64_t>(0, CeilDiv(xMin - kHalf, kSub));
  const int64_t px1 = std::min<int64_t>(kWidth - 1, FloorDiv(xMax - kHalf, kSub));
  const int64_t py0 = std::max<int64_t>(0, CeilDiv(yMin - kHalf, kSub));
  const int64_t py1 = std::min<int64_t>(kHeight - 1, FloorDiv(yMax - kHalf, kSub));
  if (px0 > px1 || py0 > py1) return;

  const bool gouraud = v[0].color != v[1].color || v[1].color != v[2].color;
  int64_t stepS = 0, stepT = 0, stepC[4] = {};
  for (int i = 0; i < 3; ++i) {
    stepS += e[i].StepX() * v[i].s;
    stepT += e[i].StepX() * v[i].t;
    for (int ch = 0; ch < 4; ++ch) stepC[ch] += e[i].StepX() * static_cast<int64_t>(((v[i].color >> (8 * ch)) & 0xFF) << 8);
  }
  const int64_t cx0 = px0 * kSub + kHalf;
  for (int64_t py = py0; py <= py1; ++py) {
    const int64_t cy = py * kSub + kHalf;
    int64_t lo = 0, hi = px1 - px0;
    for (const Edge& edge : e) {
      const int64_t at = edge.At(cx0, cy), step = edge.StepX();
      if (step > 0) lo = std::max(lo, CeilDiv(edge.bias - at, step));
      else if (step < 0) hi = std::min(hi, FloorDiv(at - edge.bias, -step));
      else if (at < edge.bias) hi = -1;
    }
    if (lo > hi) continue;
    const int64_t cx = cx0 + lo * kSub;
    Int128 numS = 0, numT = 0, numC[4] = {};
    for (int i = 0; i < 3; ++i) {
      const Int128 w = e[i].At(cx, cy);
      numS += w * v[i].s;
      numT += w * v[i].t;
      for (int ch = 0; ch < 4; ++ch) numC[ch] += w * static_cast<int64_t>(((v[i].color >> (8 * ch)) & 0xFF) << 8);
    }
    ExactStepper s(numS, stepS, area), t(numT, stepT, area), channel[4];
    if (gouraud)
      for (int ch = 0; ch < 4; ++ch) channel[ch] = ExactStepper(numC[ch], stepC[ch], area);
    uint32_t* dst = target_.Row(static_cast<uint32_t>(py)) + px0 + lo;
    for (int64_t k = lo; k <= hi; ++k, ++dst) {
      const uint32_t texel =
          texels_[static_cast<size_t>(TexelIndex(t.Value(), texHeight_)) * texWidth_ + TexelIndex(s.Value(), texWidth_)];
      uint32_t diffuse = v[0].color;
      if (gouraud) {
        diffuse = 0;
        for (int ch = 0; ch < 4; ++ch) {
          diffuse |= static_cast<uint32_t>(std::clamp<int64_t>((channel[ch].Value() + 128) >> 8, 0, 255)) << (8 * ch);
          channel[ch].Next();
        }
      }
      Put(state_, texel, diffuse, dst);
      s.Next();
      t.Next();
    }
  }
}

bool Rasterizer::DrawRectangle(const ScreenVertex& a0, const ScreenVertex& a1, const ScreenVertex& a2,
                               const ScreenVertex& b0, const ScreenVertex& b1, const ScreenVertex& b2) {
  const ScreenVertex* a[3] = {&a0, &a1, &a2};
  const ScreenVertex* b[3] = {&b0, &b1, &b2};
  // The two triangles must share a diagonal: two vertices of one are two vertices of the other.
  for (int i = 0; i < 3; ++i)
    for (int j = i + 1; j < 3; ++j)
      for (int k = 0; k < 3; ++k)
        for (int l = 0; l < 3; ++l) {
          if (k == l || !SameVertex(*a[i], *b[k]) || !SameVertex(*a[j], *b[l])) continue;
          if (!FormRectangle(*a[i], *a[j], *a[3 - i - j], *b[3 - k - l])) continue;
          FillRectangle(*a[i], *a[j]);
          return true;
        }
  return false;
}

void Rasterizer::FillRectangle(const ScreenVertex& corner, const ScreenVertex& opposite) {
  Vertex p, q;
  if (!Prepare(corner, p) || !Prepare(opposite, q)) return;  // the triangles would be skipped too
  if (p.x > q.x) {
    std::swap(p.x, q.x);
    std::swap(p.s, q.s);
  }
  if (p.y > q.y) {
    std::swap(p.y, q.y);
    std::swap(p.t, q.t);
  }
  if (p.x == q.x || p.y == q.y) return;
  // Pixel centres c with p.x <= c < q.x (and likewise for rows): the top-left rule on a rectangle.
  const int64_t px0 = std::max<int64_t>(0, CeilDiv(p.x - kHalf, kSub));
  const int64_t px1 = std::min<int64_t>(kWidth, CeilDiv(q.x - kHalf, kSub));
  const int64_t py0 = std::max<int64_t>(0, CeilDiv(p.y - kHalf, kSub));
  const int64_t py1 = std::min<int64_t>(kHeight, CeilDiv(q.y - kHalf, kSub));
  if (px0 >= px1 || py0 >= py1) return;

  // The texel coordinate at centre c is p.s + (q.s − p.s)(c − p.x) / (q.x − p.x): the same exact
  // value the triangles' barycentric interpolation gives.
  int32_t columns[kWidth];
  const int64_t n = px1 - px0;
  {
    const int64_t c = px0 * kSub + kHalf, den = q.x - p.x;
    ExactStepper s(static_cast<Int128>(p.s) * den + static_cast<Int128>(q.s - p.s) * (c - p.x), (q.s - p.s) * kSub, den);
    for (int64_t k = 0; k < n; ++k, s.Next()) columns[k] = TexelIndex(s.Value(), texWidth_);
  }
  const int64_t c = py0 * kSub + kHalf, den = q.y - p.y;
  ExactStepper t(static_cast<Int128>(p.t) * den + static_cast<Int128>(q.t - p.t) * (c - p.y), (q.t - p.t) * kSub, den);
  const uint32_t color = corner.color;
  for (int64_t py = py0; py < py1; ++py, t.Next()) {
    const uint32_t* texRow = texels_ + static_cast<size_t>(TexelIndex(t.Value(), texHeight_)) * texWidth_;
    uint32_t* dst = target_.Row(static_cast<uint32_t>(py)) + px0;
    if (state_.modulateOver && color == 0xFFFFFFFFu) {
      for (int64_t k = 0; k < n; ++k) {
        const uint32_t texel = texRow[columns[k]], alpha = texel >> 24;
        if (alpha == 0) continue;
        dst[k] = alpha == 255 ? texel : Over(texel, dst[k]);
      }
    } else {
      for (int64_t k = 0; k < n; ++k) Put(state_, texRow[columns[k]], color, dst + k);
    }
  }
}

}  // namespace platform
