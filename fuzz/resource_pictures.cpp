// Icon and cursor resources on arbitrary bytes: the group directories and the
// images decode to a whole picture or to nothing.

#include "kernel/resource_icon_decode.h"

#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace platform::resources;
    std::span<const std::uint8_t> bytes(data, size);
    // The results of both group lookups are dropped: the calls only have to get through the bytes.
    PickGroupIcon(bytes);
    PickGroupCursor(bytes);
    if (auto icon = DecodeIconImage(bytes)) {
        // Each side is widened before the multiplication, so the product is not formed in a
        // narrower type. A 32 by 32 icon needs 1024 entries in both arrays.
        auto pixels = static_cast<std::size_t>(icon->width) * static_cast<std::size_t>(icon->height);
        FUZZ_CHECK(icon->pixels.size() == pixels && icon->transparent.size() == pixels);
        for (std::uint8_t p : icon->pixels)
            FUZZ_CHECK(p < 16);
    }
    if (auto cursor = DecodeCursorImage(bytes)) {
        auto pixels =
            static_cast<std::size_t>(cursor->width) * static_cast<std::size_t>(cursor->height);
        FUZZ_CHECK(cursor->andMask.size() == pixels && cursor->xorMask.size() == pixels);
        // This also rejects an empty cursor, since no hotX is both at least 0 and below a width of
        // 0.
        FUZZ_CHECK(cursor->hotX >= 0 && cursor->hotX < cursor->width);
        FUZZ_CHECK(cursor->hotY >= 0 && cursor->hotY < cursor->height);
    }
    return 0;
}
