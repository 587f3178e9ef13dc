// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "platform/device/Matrix.h"

namespace {

using namespace platform;

struct Point {
  float x, y;
};

// A row vector (x, y, 0, 1) times m.
Point Apply(const Matrix& m, Point p) {
  return {p.x * m.m[0][0] + p.y * m.m[1][0] + m.m[3][0], p.x * m.m[0][1] + p.y * m.m[1][1] + m.m[3][1]};
}

TEST(Matrix, BuildersUseRowVectorLayout) {
  Matrix m;
  MatrixTranslation(&m, 3, 4, 5);
  EXPECT_EQ(m.m[3][0], 3.0f);
  EXPECT_EQ(m.m[3][1], 4.0f);
  EXPECT_EQ(m.m[3][2], 5.0f);
  EXPECT_EQ(m.m[0][3], 0.0f);
  EXPECT_EQ(m.m[3][3], 1.0f);
  MatrixScaling(&m, 2, 3, 4);
  EXPECT_EQ(m.m[0][0], 2.0f);
  EXPECT_EQ(m.m[1][1], 3.0f);
  EXPECT_EQ(m.m[2][2], 4.0f);
  MatrixRotationZ(&m, 0.5f);
  EXPECT_FLOAT_EQ(m.m[0][0], std::cos(0.5f));
  EXPECT_FLOAT_EQ(m.m[0][1], std::sin(0.5f));
  EXPECT_FLOAT_EQ(m.m[1][0], -std::sin(0.5f));
  EXPECT_FLOAT_EQ(m.m[1][1], std::cos(0.5f));
  EXPECT_EQ(m.m[2][2], 1.0f);
}

// The sprite transform T(−c) × S × Rz × T(c), applied in that order to a row vector.
Matrix SpriteMatrix(float cx, float cy, float angle, float sx, float sy) {
  Matrix m, step;
  MatrixTranslation(&m, -cx, -cy, 0);
  MatrixMultiply(&m, &m, MatrixScaling(&step, sx, sy, 1));  // out may alias an input
  MatrixMultiply(&m, &m, MatrixRotationZ(&step, angle));
  MatrixMultiply(&m, &m, MatrixTranslation(&step, cx, cy, 0));
  return m;
}

TEST(Matrix, SpriteCornersTurnClockwiseOnScreen) {
  struct Case {
    float angle, sx, sy;
    Point in, out;
  } cases[] = {
      {0, 1, 1, {100.5f, 100.5f}, {100.5f, 100.5f}},
      {1.5707964f, 1, 1, {100.5f, 100.5f}, {131.5f, 100.5f}},  // top-left goes to the top right
      {1.5707964f, 1, 1, {132.5f, 100.5f}, {131.5f, 132.5f}},
      {0, 2, 1, {100.5f, 100.5f}, {85.0f, 100.5f}},
      {0, 2, 1, {132.5f, 132.5f}, {149.0f, 132.5f}},
      {3.1415927f, 1, 1, {100.5f, 100.5f}, {131.5f, 131.5f}},
  };
  for (const Case& c : cases) {
    const Point p = Apply(SpriteMatrix(116, 116, c.angle, c.sx, c.sy), c.in);
    EXPECT_NEAR(p.x, c.out.x, 1e-4f) << c.angle << " " << c.sx;
    EXPECT_NEAR(p.y, c.out.y, 1e-4f) << c.angle << " " << c.sx;
  }
}

TEST(Matrix, MultiplyIsLeftThenRight) {
  Matrix t, r, tr, rt;
  MatrixTranslation(&t, 10, 0, 0);
  MatrixRotationZ(&r, 1.5707964f);
  MatrixMultiply(&tr, &t, &r);  // translate, then rotate
  MatrixMultiply(&rt, &r, &t);  // rotate, then translate
  const Point a = Apply(tr, {1, 0}), b = Apply(rt, {1, 0});
  EXPECT_NEAR(a.x, 0, 1e-5f);
  EXPECT_NEAR(a.y, 11, 1e-5f);
  EXPECT_NEAR(b.x, 10, 1e-5f);
  EXPECT_NEAR(b.y, 1, 1e-5f);
  MatrixMultiply(&r, &t, &r);  // aliasing the right operand
  EXPECT_NEAR(Apply(r, {1, 0}).y, 11, 1e-5f);
}

}  // namespace
