// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// 4 by 4 matrices for row vectors (v' = v × M), as the desktop's 3D helper library has them.
#pragma once

namespace platform {

struct Matrix {
  float m[4][4];
};
Matrix* MatrixTranslation(Matrix* out, float x, float y, float z);
Matrix* MatrixScaling(Matrix* out, float sx, float sy, float sz);
Matrix* MatrixRotationZ(Matrix* out, float angle);
Matrix* MatrixMultiply(Matrix* out, const Matrix* a, const Matrix* b);

}  // namespace platform
