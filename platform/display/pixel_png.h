#pragma once

#include "display/pixel_surface.h"

#include <string>

namespace platform::display {

// Writes the surface as a PNG file (8-bit RGB, uncompressed deflate blocks).
// False when the file cannot be written; a half-written file is removed.
bool WritePng(const PixelSurface& surface, const std::string& path);

} // namespace platform::display
