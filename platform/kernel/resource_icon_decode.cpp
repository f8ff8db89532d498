/*
 * Finds and decodes icon and cursor pictures in two stages. FindIconImage and FindCursorImage look
 * up a group directory, let the matching Pick function choose an image id from it, and look that
 * image up. DecodeIconImage and DecodeCursorImage then turn its bytes into pixels through the
 * shared DecodeBitmap, the cursor path first taking the hot spot off the front. Damaged or
 * unsupported data ends each stage with nullopt.
 */
#include "kernel/resource_icon_decode.h"

#include "kernel/palette.h"
#include "kernel/resource_module.h"
#include "kernel/resource_reader.h"
#include "kernel/trace.h"

#include <array>

namespace platform::resources {

namespace {

constexpr WORD kIconType = 1;
constexpr WORD kCursorType = 2;
constexpr int kMaxIconSide = 256;

// Bitmap rows are padded to whole 32-bit units: 32 pixels of 1 bit take 4 bytes, 33 take 8.
std::size_t RowBytes(std::size_t width, std::size_t bits) {
    return (width * bits + 31) / 32 * 4;
}

struct GroupEntry {
    int width = 0;
    int height = 0;
    int bits = 0;
    WORD id = 0;
};

// The entries of a group directory of that type; nullopt when it is damaged. An
// icon's entry has its sides in bytes; a cursor's in words, the height counting
// both masks.
std::optional<std::vector<GroupEntry>> ReadGroup(std::span<const std::uint8_t> group, WORD type) {
    ByteReader r(group);
    r.word(); // reserved
    WORD found = r.word();
    WORD count = r.word();
    // Refusing a count of 0 guarantees at least one entry, which lets the Pick functions fall back
    // on front() unchecked.
    if (!r.ok() || found != type || count == 0)
        return std::nullopt;
    std::vector<GroupEntry> entries;
    for (WORD i = 0; i < count; ++i) {
        GroupEntry e;
        // Both layouts take 14 bytes an entry; only the first four differ. A cursor height stored
        // as 64 becomes 32 here, so it compares with the width like an icon's.
        if (type == kIconType) {
            e.width = r.byte();
            e.height = r.byte();
            r.skip(2); // colour count, reserved
        } else {
            e.width = r.word();
            e.height = r.word() / 2;
        }
        r.word(); // planes
        e.bits = r.word();
        r.dword(); // bytes in the image
        e.id = r.word();
        if (!r.ok())
            return std::nullopt;
        entries.push_back(e);
    }
    return entries;
}

// The bitmap of an icon or cursor image. With `indices` the pixels are the
// palette indices as stored, else the nearest colours of our palette.
std::optional<IconImage> DecodeBitmap(std::span<const std::uint8_t> image, bool indices) {
    ByteReader r(image);
    std::uint32_t headerSize = r.dword();
    auto width = static_cast<std::int32_t>(r.dword());
    auto doubledHeight = static_cast<std::int32_t>(r.dword());
    r.word(); // planes
    std::size_t bits = r.word();
    std::uint32_t compression = r.dword();
    r.skip(12); // image size, resolution
    std::uint32_t colorsUsed = r.dword();
    // The upper bound on headerSize keeps the subspan below within the image. At least 40 bytes
    // are needed for the fields of the basic header; a longer header is accepted and its extra
    // bytes are passed over.
    if (!r.ok() || headerSize < 40 || headerSize > image.size())
        return std::nullopt;
    if (compression != 0) {
        trace::Fixme("LoadIcon", "a compressed image is not read");
        return std::nullopt;
    }
    if (bits != 1 && bits != 4 && bits != 8) {
        trace::Fixme("LoadIcon", "an image of %zu bits a pixel is not read", bits);
        return std::nullopt;
    }
    // The stored height counts the colour rows and the mask rows together, so it must be even: 64
    // means a picture 32 high. The side limit also keeps the row and pixel sizes computed below
    // small.
    if (width <= 0 || width > kMaxIconSide || doubledHeight <= 0 || doubledHeight % 2 != 0 ||
        doubledHeight / 2 > kMaxIconSide)
        return std::nullopt;
    const std::size_t w = static_cast<std::size_t>(width);
    const std::size_t h = static_cast<std::size_t>(doubledHeight) / 2;
    // A count of 0 stands for the full palette, 16 entries at 4 bits. A larger count than the
    // depth can index is refused before it drives the loop.
    std::size_t paletteSize = colorsUsed ? colorsUsed : (std::size_t{1} << bits);
    if (paletteSize > (std::size_t{1} << bits))
        return std::nullopt;

    ByteReader body(image.subspan(headerSize));
    std::vector<std::uint8_t> palette;
    for (std::size_t i = 0; i < paletteSize; ++i) {
        // Entries are stored blue, green, red and a fourth byte that is dropped. The declarators
        // are evaluated from left to right, so their order must match the stored one.
        int b = body.byte(), g = body.byte(), red = body.byte();
        body.byte();
        palette.push_back(platform::palette::Nearest(red, g, b));
    }
    // The colour rows come first and the mask rows follow directly. For 32 x 32 at 4 bits that is
    // 16 * 32 = 512 bytes, then 4 * 32 = 128. The ok() check must precede the pixel loop, which
    // indexes both blocks without further tests.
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
            // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 gives bitPos 12: byte
            // 1, shift 8 - 4 - 4 = 0, mask 0xF, hence the low half. Depths of 1, 4 and 8 divide a
            // byte evenly, so no pixel straddles two.
            unsigned value = (colorRow[bitPos / 8] >> (8 - bits - bitPos % 8)) & ((1u << bits) - 1);
            // A short palette can leave stored values without an entry; those become index 0 when
            // colours are matched, but are kept as they are for `indices`.
            if (indices)
                icon.pixels[y * w + x] = static_cast<std::uint8_t>(value);
            else
                icon.pixels[y * w + x] = value < palette.size() ? palette[value] : 0;
            icon.transparent[y * w + x] = (maskRow[x / 8] >> (7 - x % 8)) & 1;
        }
    }
    return icon;
}

using GroupPick = std::optional<WORD> (*)(std::span<const std::uint8_t>);

std::optional<std::span<const std::uint8_t>>
FindGroupImage(HINSTANCE hInstance, WORD groupType, WORD imageType, GroupPick pick, LPCSTR name) {
    auto group = FindResourceOf(hInstance, groupType, name);
    if (!group)
        return std::nullopt;
    auto id = pick(*group);
    if (!id)
        return std::nullopt;
    return FindResourceOf(hInstance, imageType, *id);
}

} // namespace

std::optional<std::span<const std::uint8_t>> FindIconImage(HINSTANCE hInstance, LPCSTR name) {
    return FindGroupImage(hInstance, RT_GROUP_ICON, RT_ICON, PickGroupIcon, name);
}

std::optional<std::span<const std::uint8_t>> FindCursorImage(HINSTANCE hInstance, LPCSTR name) {
    return FindGroupImage(hInstance, RT_GROUP_CURSOR, RT_CURSOR, PickGroupCursor, name);
}

std::optional<WORD> PickGroupIcon(std::span<const std::uint8_t> group) {
    auto entries = ReadGroup(group, kIconType);
    if (!entries)
        return std::nullopt;
    const GroupEntry* best = nullptr;
    // The strict comparison keeps the first of several entries with equal depth. With 4, 8 and 24
    // bits on offer at 32 x 32, the 8-bit one wins, as deeper images are passed over.
    for (const GroupEntry& e : *entries)
        if (e.width == 32 && e.height == 32 && e.bits <= 8 && (!best || e.bits > best->bits))
            best = &e;
    return best ? best->id : entries->front().id;
}

std::optional<WORD> PickGroupCursor(std::span<const std::uint8_t> group) {
    auto entries = ReadGroup(group, kCursorType);
    if (!entries)
        return std::nullopt;
    for (const GroupEntry& e : *entries)
        if (e.width == 32 && e.height == 32 && e.bits == 1)
            return e.id;
    return entries->front().id;
}

std::optional<IconImage> DecodeIconImage(std::span<const std::uint8_t> image) {
    return DecodeBitmap(image, false);
}

std::optional<CursorImage> DecodeCursorImage(std::span<const std::uint8_t> image) {
    ByteReader r(image);
    int hotX = r.word();
    int hotY = r.word();
    if (!r.ok())
        return std::nullopt;
    // The hot spot takes two words, so the bitmap starts at the reader's position after them. Raw
    // indices are requested because the XOR mask needs the stored bits, not matched colours.
    auto bitmap = DecodeBitmap(image.subspan(r.pos()), true);
    // The hot spot counts from 0 and must lie on a pixel: a width of 32 admits 0 to 31.
    if (!bitmap || hotX >= bitmap->width || hotY >= bitmap->height)
        return std::nullopt;
    CursorImage cursor;
    cursor.width = bitmap->width;
    cursor.height = bitmap->height;
    cursor.hotX = hotX;
    cursor.hotY = hotY;
    cursor.andMask = std::move(bitmap->transparent);
    cursor.xorMask.reserve(bitmap->pixels.size());
    // The colour rows are the XOR mask: a monochrome picture has no index above 1.
    for (std::uint8_t index : bitmap->pixels) {
        // The test is on pixel values, not on the bit depth, and a single larger index rejects the
        // whole cursor.
        if (index > 1)
            return std::nullopt;
        cursor.xorMask.push_back(index == 1);
    }
    return cursor;
}

} // namespace platform::resources
