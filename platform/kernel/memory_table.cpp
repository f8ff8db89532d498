/*
 * Hands out 16-bit handles for heap blocks, a handle being the table's first number plus a slot
 * index. A slot with null data is free: Find rejects it and Alloc may fill it again. Lock gives
 * out the address and counts, and ReAlloc consults that count before it moves a block. The global
 * and local tables use separate handle ranges, so neither finds the other's handles.
 */
#include "kernel/memory_table.h"

#include <cstring>

namespace platform::memory {

BlockTable::BlockTable(uint16_t first, uint16_t last, size_t maxBytes)
    : first_(first), capacity_(static_cast<size_t>(last - first) + 1), maxBytes_(maxBytes) {}

BlockTable::Bytes BlockTable::Allocate(size_t bytes, bool zeroed) {
    // malloc(0) may return null, which would look like a lack of memory and mark the slot free.
    const size_t n = bytes == 0 ? 1 : bytes;
    return Bytes(static_cast<std::byte*>(zeroed ? std::calloc(n, 1) : std::malloc(n)));
}

BlockTable::Block* BlockTable::Find(uint16_t handle) {
    if (handle < first_ || static_cast<size_t>(handle - first_) >= slots_.size())
        return nullptr;
    Block& block = slots_[handle - first_];
    return block.data ? &block : nullptr;
}

const BlockTable::Block* BlockTable::Find(uint16_t handle) const {
    return const_cast<BlockTable*>(this)->Find(handle);
}

uint16_t BlockTable::Alloc(unsigned flags, size_t bytes) {
    if (bytes > maxBytes_)
        return 0;
    // The search starts after the slot filled last, so a handle just freed is not given out again
    // at once.
    for (size_t tried = 0; tried < capacity_; ++tried) {
        size_t index = (next_ + tried) % capacity_;
        if (index < slots_.size() && slots_[index].data)
            continue;
        auto data = Allocate(bytes, (flags & kZeroInit) != 0);
        if (!data)
            return 0;
        Block block{std::move(data), bytes, flags, 0};
        if (index == slots_.size())
            slots_.push_back(std::move(block));
        else
            slots_[index] = std::move(block);
        // Wraps round: after the global table's last slot, 28671, the search goes on at 0.
        next_ = (index + 1) % capacity_;
        return static_cast<uint16_t>(first_ + index);
    }
    return 0;
}

uint16_t BlockTable::ReAlloc(uint16_t handle, size_t bytes, unsigned flags) {
    Block* block = Find(handle);
    if (!block)
        return 0;
    if (flags & kModify) {
        // Changes only the flag bits in the mask; the size argument is ignored.
        block->flags = (block->flags & ~0x0F02u) | (flags & 0x0F02u);
        return handle;
    }
    if (bytes > maxBytes_)
        return 0;
    if (bytes <= block->size) {
        // The address stays, so pointers from Lock remain valid.
        block->size = bytes; // shrinks in place
        return handle;
    }
    // A locked block moves only when the caller allows it.
    if (block->locks > 0 && !(flags & kMoveable) && !(block->flags & kMoveable))
        return 0;
    // Growth far beyond the old size takes a fresh zeroed block (untouched pages stay
    // unfaulted until read into); a smaller growth reallocates and zeroes the new tail.
    if (bytes - block->size > block->size) {
        // Taken when a block more than doubles: 100 to 250 bytes comes here, 100 to 180 goes to
        // realloc. On failure the old block is untouched.
        auto data = Allocate(bytes);
        if (!data)
            return 0;
        std::memcpy(data.get(), block->data.get(), block->size);
        block->data = std::move(data);
    } else {
        auto* grown = static_cast<std::byte*>(std::realloc(block->data.get(), bytes));
        if (!grown)
            return 0;
        // realloc has already taken over the old memory, so the old pointer must be dropped
        // without being freed.
        static_cast<void>(block->data.release());
        block->data.reset(grown);
        std::memset(grown + block->size, 0, bytes - block->size);
    }
    block->size = bytes;
    return handle;
}

void* BlockTable::Lock(uint16_t handle) {
    Block* block = Find(handle);
    if (!block)
        return nullptr;
    // The count stops at 255 because Flags reports it in the low byte.
    if (block->locks < 0xFF)
        ++block->locks;
    return block->data.get();
}

bool BlockTable::Unlock(uint16_t handle) {
    Block* block = Find(handle);
    if (!block)
        return false;
    if (block->locks > 0)
        --block->locks;
    return block->locks > 0;
}

size_t BlockTable::Size(uint16_t handle) const {
    const Block* block = Find(handle);
    return block ? block->size : 0;
}

uint16_t BlockTable::Free(uint16_t handle) {
    Block* block = Find(handle);
    if (!block)
        return handle;
    *block = Block{};
    return 0;
}

unsigned BlockTable::Flags(uint16_t handle) const {
    const Block* block = Find(handle);
    if (!block)
        return 0;
    // A block with flag 0x0100 and two locks gives 0x0102.
    return (block->flags & 0x0F00u) | block->locks;
}

uint16_t BlockTable::HandleOf(const void* p) const {
    if (!p)
        return 0;
    const auto* byte = static_cast<const std::byte*>(p);
    for (size_t i = 0; i < slots_.size(); ++i) {
        const Block* block = &slots_[i];
        if (!block->data)
            continue;
        const std::byte* start = block->data.get();
        // The start is compared separately because a block of size 0 has an empty range but still
        // owns its address.
        if (byte == start || (byte > start && byte < start + block->size))
            return static_cast<uint16_t>(first_ + i);
    }
    return 0;
}

BlockTable& GlobalBlocks() {
    // Global handles run 0x1000-0x7FFF; blocks up to 1 GB, so a song of some hundred
    // megabytes loads, and a length read from a broken file cannot ask for the whole address space.
    static BlockTable table(0x1000, 0x7FFF, 0x40000000);
    return table;
}

BlockTable& LocalBlocks() {
    // A local heap is one 64 KB segment.
    static BlockTable table(0x8000, 0xBFFF, 0xFFE0);
    return table;
}

} // namespace platform::memory
