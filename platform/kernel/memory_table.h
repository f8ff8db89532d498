#pragma once

// A table of memory blocks reached through 16-bit handles; Global* and Local* each own one.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace platform::memory {

class BlockTable {
public:
    // Handles run from `first` to `last`; blocks hold at most `maxBytes`.
    BlockTable(uint16_t first, uint16_t last, size_t maxBytes);

    uint16_t Alloc(unsigned flags, size_t bytes);
    // 0 on failure; the block is unchanged then.
    uint16_t ReAlloc(uint16_t handle, size_t bytes, unsigned flags);
    void* Lock(uint16_t handle);
    // True while the block stays locked.
    bool Unlock(uint16_t handle);
    // 0 for a bad handle (and for an empty block).
    size_t Size(uint16_t handle) const;
    // 0 on success, the handle when it is bad.
    uint16_t Free(uint16_t handle);
    // Lock count in the low byte, plus the discardable flag; 0 for a bad handle.
    unsigned Flags(uint16_t handle) const;
    // The handle of the block holding `p`, 0 if none.
    uint16_t HandleOf(const void* p) const;

    static constexpr unsigned kMoveable = 0x0002;
    static constexpr unsigned kZeroInit = 0x0040;
    static constexpr unsigned kModify = 0x0080;

private:
    struct FreeBytes {
        void operator()(std::byte* p) const { std::free(p); }
    };
    // calloc'ed when zero-filled (a large block gets fresh zero pages without a fill), else
    // malloc'ed: a block about to be read into needs no fill; grows by realloc
    using Bytes = std::unique_ptr<std::byte, FreeBytes>;

    struct Block {
        Bytes data; // at least one byte; null for a free slot
        size_t size = 0;
        unsigned flags = 0;
        unsigned locks = 0;
    };

    Block* Find(uint16_t handle);
    const Block* Find(uint16_t handle) const;
    static Bytes Allocate(size_t bytes, bool zeroed = true);

    uint16_t first_;
    size_t capacity_; // handles the table may give
    size_t maxBytes_;
    // Grows as handles are first given; past its end every slot is free.
    std::vector<Block> slots_;
    size_t next_ = 0; // where the search for a free slot starts, so freed handles age
};

BlockTable& GlobalBlocks();
BlockTable& LocalBlocks();

} // namespace platform::memory
