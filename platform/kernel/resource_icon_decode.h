#pragma once

// Icon resources: a group directory names the images; each image is a
// device-independent bitmap (header, palette, colour rows, mask rows).

#include "kernel/resources.h"

#include <cstdint>
#include <optional>
#include <span>

namespace platform::resources {

// The image id that a group directory picks: 32 x 32 with the most colours up
// to 256, else the first image; nullopt for a damaged directory.
std::optional<WORD> PickGroupIcon(std::span<const std::uint8_t> group);

// The picture of one icon image; nullopt when it is damaged or of a kind we do
// not read (only uncompressed 1, 4 and 8 bits per pixel).
std::optional<IconImage> DecodeIconImage(std::span<const std::uint8_t> image);

} // namespace platform::resources
