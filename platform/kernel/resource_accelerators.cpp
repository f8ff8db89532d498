// Accelerator tables: eight bytes per entry (flags, key, command, padding);
// the last entry has flag 0x80.

#include "kernel/resource_handles.h"
#include "kernel/resource_module.h"
#include "kernel/resources.h"

#include <optional>
#include <vector>

namespace platform::resources {

namespace {

constexpr BYTE kLastEntry = 0x80;

// Handles run from 0x4001 to 0x5000, just above the cursor table's last handle of 0x4000, so
// raising a capacity means moving a base.
HandleTable<std::vector<Accel>>& Tables() {
    static HandleTable<std::vector<Accel>> tables(0x4000, 0x1000);
    return tables;
}

// The loop ends at a failed read or at the flagged entry, so a table that parses holds at least
// one entry.
std::optional<std::vector<Accel>> ParseAccelerators(std::span<const std::uint8_t> data) {
    ByteReader r(data);
    std::vector<Accel> entries;
    while (true) {
        WORD flags = r.word();
        WORD key = r.word();
        WORD cmd = r.word();
        r.word();
        if (!r.ok())
            return std::nullopt;
        // Bit 0x80 only marks the end of the table and is dropped: stored flags 0x81 become 0x01.
        entries.push_back(Accel{static_cast<BYTE>(flags & 0x7F), key, cmd});
        if (flags & kLastEntry)
            return entries;
    }
}

} // namespace

const std::vector<Accel>* FindAccelerators(HACCEL hAccel) {
    return Tables().get(hAccel);
}

} // namespace platform::resources

extern "C" HACCEL WINAPI LoadAccelerators(HINSTANCE hInstance, LPCSTR lpTableName) {
    using namespace platform::resources;
    if (hInstance == 0)
        return 0;
    NameOrOrdinal name = ResourceNameFromApi(lpTableName);
    if (name.empty())
        return 0;
    // The generation is part of the key, so the same name in another module image gets its own
    // handle.
    unsigned gen = ModuleGeneration();
    std::u16string key = ResourceKey(name);
    if (WORD h = Tables().find(gen, key))
        return h;
    auto data = FindModuleResource(RT_ACCELERATOR, lpTableName);
    if (!data)
        return 0;
    auto table = ParseAccelerators(*data);
    if (!table)
        return 0;
    // Gives 0 when the table is full. Earlier failures are not cached, so a later call parses
    // again.
    return Tables().add(gen, key, std::move(*table));
}
