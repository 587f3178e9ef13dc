// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Picture files for fixtures and benchmarks: written through SDL_image, folders made as needed,
// or made as file bytes in memory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace test {

using PixelFn = std::function<uint32_t(uint32_t x, uint32_t y)>;  // ARGB of pixel x, y

enum class ImageFormat { Png, Bmp };

// Writes a width by height picture of `pixel`; throws std::runtime_error when it cannot.
void WriteImage(const std::filesystem::path& path, uint32_t width, uint32_t height, const PixelFn& pixel,
                ImageFormat format = ImageFormat::Png);
void WritePng(const std::filesystem::path& path, uint32_t width, uint32_t height, const PixelFn& pixel);
// A PNG of one ARGB colour.
void WriteSolidPng(const std::filesystem::path& path, uint32_t width, uint32_t height, uint32_t argb);
// The bytes of a PNG file of `pixel`, made by the codecs of the test's context; throws
// std::runtime_error when they cannot.
std::string PngBytes(uint32_t width, uint32_t height, const PixelFn& pixel);
std::string SolidPngBytes(uint32_t width, uint32_t height, uint32_t argb);

}  // namespace test
