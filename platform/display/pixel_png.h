#pragma once

#include "display/pixel_surface.h"

#include <cstdint>
#include <span>
#include <string>

namespace platform::display {

// Writes width x height pixels (0xAARRGGBB, rows top first) as a compressed PNG file through
// libpng: 8-bit RGB, or RGBA with alpha. False when the pixels do not match the size or the file
// cannot be written; the file is replaced whole or not at all.
bool WritePng(int width, int height, std::span<const std::uint32_t> pixels, bool alpha,
              const std::string& path);

// The surface as an RGB PNG file.
bool WritePng(const PixelSurface& surface, const std::string& path);

} // namespace platform::display
