/*
 * Walks a resource image entry by entry and lists each one's type, name, language and data, which
 * stay views into the caller's bytes.
 */
#include "kernel/resource_image.h"

namespace platform::resources {

std::optional<std::vector<ResourceEntry>> ParseResourceImage(std::span<const std::uint8_t> image) {
    std::vector<ResourceEntry> entries;
    std::size_t offset = 0;
    bool first = true;
    while (offset < image.size()) {
        // A fresh reader per entry makes r.pos() count from the entry's start, as headerSize does.
        ByteReader r(image.subspan(offset));
        std::uint32_t dataSize = r.dword();
        std::uint32_t headerSize = r.dword();
        ResourceEntry e;
        e.type = r.nameOrOrdinal();
        e.name = r.nameOrOrdinal();
        r.alignDword();
        r.skip(4 + 2); // data version, memory flags
        e.language = r.word();
        r.skip(4 + 4); // version, characteristics
        std::size_t room = image.size() - offset;
        // headerSize is checked against `room` first, so the subtraction cannot wrap.
        if (!r.ok() || headerSize < r.pos() || headerSize > room || dataSize > room - headerSize)
            return std::nullopt;
        e.data = image.subspan(offset + headerSize, dataSize);
        if (first) {
            // A 32-bit image opens with an empty entry of type 0.
            if (dataSize != 0 || !e.type.ordinal || *e.type.ordinal != 0)
                return std::nullopt;
            first = false;
        } else if (!(e.type.ordinal && *e.type.ordinal == 0)) {
            entries.push_back(e);
        }
        std::size_t next = offset + headerSize + dataSize;
        // Rounds up to four, 45 to 48. Missing padding after the last entry just ends the loop.
        next = (next + 3) & ~std::size_t{3};
        offset = next;
    }
    // An empty image never reaches the opening entry and is refused.
    if (first)
        return std::nullopt;
    return entries;
}

} // namespace platform::resources
