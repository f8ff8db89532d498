#include "kernel/resource_icon_decode.h"

#include "kernel/resource_reader.h"

#include "display/color.h"

#include <array>

namespace platform::resources {

namespace {

constexpr WORD kIconType = 1;
constexpr int kMaxIconSide = 256;

std::uint8_t NearestVga(int r, int g, int b) {
    return static_cast<std::uint8_t>(display::NearestPaletteColor(r, g, b));
}

std::size_t RowBytes(std::size_t width, std::size_t bits) {
    return (width * bits + 31) / 32 * 4;
}

} // namespace

std::optional<WORD> PickGroupIcon(std::span<const std::uint8_t> group) {
    ByteReader r(group);
    r.word(); // reserved
    WORD type = r.word();
    WORD count = r.word();
    if (!r.ok() || type != kIconType || count == 0)
        return std::nullopt;
    std::optional<WORD> first, best;
    int bestBits = -1;
    for (WORD i = 0; i < count; ++i) {
        int width = r.byte();
        int height = r.byte();
        r.skip(2); // colour count, reserved
        r.word();  // planes
        int bits = r.word();
        r.dword(); // bytes in the image
        WORD id = r.word();
        if (!r.ok())
            return std::nullopt;
        if (!first)
            first = id;
        if (width == 32 && height == 32 && bits <= 8 && bits > bestBits) {
            best = id;
            bestBits = bits;
        }
    }
    return best ? best : first;
}

std::optional<IconImage> DecodeIconImage(std::span<const std::uint8_t> image) {
    ByteReader r(image);
    std::uint32_t headerSize = r.dword();
    auto width = static_cast<std::int32_t>(r.dword());
    auto doubledHeight = static_cast<std::int32_t>(r.dword());
    r.word(); // planes
    std::size_t bits = r.word();
    std::uint32_t compression = r.dword();
    r.skip(12); // image size, resolution
    std::uint32_t colorsUsed = r.dword();
    if (!r.ok() || headerSize < 40 || headerSize > image.size() || compression != 0)
        return std::nullopt;
    if (bits != 1 && bits != 4 && bits != 8)
        return std::nullopt;
    if (width <= 0 || width > kMaxIconSide || doubledHeight <= 0 || doubledHeight % 2 != 0 ||
        doubledHeight / 2 > kMaxIconSide)
        return std::nullopt;
    const std::size_t w = static_cast<std::size_t>(width);
    const std::size_t h = static_cast<std::size_t>(doubledHeight) / 2;
    std::size_t paletteSize = colorsUsed ? colorsUsed : (std::size_t{1} << bits);
    if (paletteSize > (std::size_t{1} << bits))
        return std::nullopt;

    ByteReader body(image.subspan(headerSize));
    std::vector<std::uint8_t> palette;
    for (std::size_t i = 0; i < paletteSize; ++i) {
        int b = body.byte(), g = body.byte(), red = body.byte();
        body.byte();
        palette.push_back(NearestVga(red, g, b));
    }
    auto colorRows = body.bytes(RowBytes(w, bits) * h);
    auto maskRows = body.bytes(RowBytes(w, 1) * h);
    if (!body.ok())
        return std::nullopt;

    IconImage icon;
    icon.width = width;
    icon.height = static_cast<int>(h);
    icon.pixels.resize(w * h);
    icon.transparent.resize(w * h);
    for (std::size_t y = 0; y < h; ++y) {
        // Rows are stored bottom row first.
        const std::uint8_t* colorRow = colorRows.data() + (h - 1 - y) * RowBytes(w, bits);
        const std::uint8_t* maskRow = maskRows.data() + (h - 1 - y) * RowBytes(w, 1);
        for (std::size_t x = 0; x < w; ++x) {
            std::size_t bitPos = x * bits;
            unsigned value = (colorRow[bitPos / 8] >> (8 - bits - bitPos % 8)) & ((1u << bits) - 1);
            icon.pixels[y * w + x] = value < palette.size() ? palette[value] : 0;
            icon.transparent[y * w + x] = (maskRow[x / 8] >> (7 - x % 8)) & 1;
        }
    }
    return icon;
}

} // namespace platform::resources
