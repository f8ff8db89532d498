/*
 * Exercises global and local memory handles through their whole life: allocate, lock to get a
 * pointer, unlock, resize and free. A handle keeps its value across a resize, but the pointer is
 * fetched again with a new lock. Failure shows as 0, a null pointer or, for the free calls, the
 * handle itself. Tests free their blocks at the end, since the handles are shared by the process.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

namespace {

TEST(GlobalMemory, BlocksAbove64KBKeepTheirExactSize) {
    // An odd size shows up any rounding in GlobalSize.
    const DWORD size = 200001;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
    ASSERT_NE(h, 0);
    EXPECT_EQ(GlobalSize(h), size);
    auto* p = static_cast<unsigned char*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    p[0] = 1;
    p[65536] = 2; // beyond the first segment, reached by plain addition
    p[size - 1] = 3;
    EXPECT_EQ(GlobalHandle(p), h);
    // An address inside the block finds its handle too, but the range is half open: p + size is
    // already outside.
    EXPECT_EQ(GlobalHandle(p + 70000), h);
    EXPECT_EQ(GlobalHandle(p + size), 0);
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 1u);
    // The single lock drops to zero here, and GlobalUnlock reports that as FALSE.
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GlobalFree(h), 0);
}

TEST(GlobalMemory, ReAllocKeepsDataAndZeroesGrowth) {
    HGLOBAL h = GlobalAlloc(GHND, 10);
    ASSERT_NE(h, 0);
    auto* p = static_cast<unsigned char*>(GlobalLock(h));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(p[i], 0);
    // A nonzero fill makes leftovers visible: bytes 4 to 9 still hold 0xAB when the block shrinks
    // to 4.
    std::memset(p, 0xAB, 10);
    GlobalUnlock(h);
    // Shrink, then grow again: the bytes past the shrunk size must come back as zero.
    EXPECT_EQ(GlobalReAlloc(h, 4, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
    EXPECT_EQ(GlobalSize(h), 4u);
    EXPECT_EQ(GlobalReAlloc(h, 100000, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
    EXPECT_EQ(GlobalSize(h), 100000u);
    p = static_cast<unsigned char*>(GlobalLock(h));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(p[i], 0xAB);
    for (DWORD i = 4; i < 100000; ++i)
        ASSERT_EQ(p[i], 0) << i;
    GlobalUnlock(h);
    EXPECT_EQ(GlobalFree(h), 0);
}

TEST(GlobalMemory, EmptyBlocksAreValid) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 0);
    ASSERT_NE(h, 0);
    EXPECT_EQ(GlobalSize(h), 0u);
    // An empty block still locks to a real pointer, so null keeps meaning failure.
    EXPECT_NE(GlobalLock(h), nullptr);
    GlobalUnlock(h);
    EXPECT_EQ(GlobalReAlloc(h, 3, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
    EXPECT_EQ(GlobalSize(h), 3u);
    EXPECT_EQ(GlobalReAlloc(h, 0, GMEM_MOVEABLE), h);
    EXPECT_EQ(GlobalSize(h), 0u);
    GlobalFree(h);
}

TEST(GlobalMemory, BadHandlesAndAbsurdSizesFailQuietly) {
    // Rounding this size up or adding a header to it would wrap round to a tiny block.
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 0xFFFFFFFFu), 0);
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 0x7FFFFFFFu), 0);
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 16);
    ASSERT_NE(h, 0);
    EXPECT_EQ(GlobalReAlloc(h, 0xFFFFFFFFu, GMEM_MOVEABLE), 0);
    EXPECT_EQ(GlobalSize(h), 16u); // a failed resize leaves the block alone
    EXPECT_EQ(GlobalFree(h), 0);
    // Covers zero, a handle already freed, and two values that were not given out here.
    for (HGLOBAL bad : {HGLOBAL(0), h, HGLOBAL(1), HGLOBAL(0xFFFF)}) {
        EXPECT_EQ(GlobalLock(bad), nullptr) << bad;
        EXPECT_FALSE(GlobalUnlock(bad)) << bad;
        EXPECT_EQ(GlobalSize(bad), 0u) << bad;
        EXPECT_EQ(GlobalReAlloc(bad, 8, GMEM_MOVEABLE), 0) << bad;
        EXPECT_EQ(GlobalFlags(bad), 0u) << bad;
        // Freeing returns 0 on success and the handle on failure, so for handle 0 the two look
        // alike.
        EXPECT_EQ(GlobalFree(bad), bad) << bad;
    }
    int onStack = 0;
    EXPECT_EQ(GlobalHandle(&onStack), 0);
    EXPECT_EQ(GlobalHandle(nullptr), 0);
}

TEST(GlobalMemory, FreedHandlesAreNotHandedOutAtOnce) {
    HGLOBAL a = GlobalAlloc(GMEM_MOVEABLE, 8);
    GlobalFree(a);
    // A stale copy of a must not reach the new block, so its number can't be reused straight away.
    HGLOBAL b = GlobalAlloc(GMEM_MOVEABLE, 8);
    EXPECT_NE(a, b);
    EXPECT_EQ(GlobalSize(a), 0u);
    GlobalFree(b);
}

TEST(GlobalMemory, ModifyChangesFlagsOnly) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 32);
    // With GMEM_MODIFY the size argument is ignored, so this 0 does not empty the block as a plain
    // resize to 0 does.
    EXPECT_EQ(GlobalReAlloc(h, 0, GMEM_MODIFY | GMEM_DISCARDABLE), h);
    EXPECT_EQ(GlobalSize(h), 32u);
    EXPECT_NE(GlobalFlags(h) & GMEM_DISCARDABLE, 0u);
    GlobalFree(h);
}

TEST(LocalMemory, SharesTheMechanismButNotTheHandles) {
    HLOCAL l = LocalAlloc(LHND, 100);
    ASSERT_NE(l, 0);
    PSTR p = LocalLock(l);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[99], 0);
    EXPECT_EQ(LocalHandle(p), l);
    EXPECT_EQ(LocalSize(l), 100u);
    EXPECT_EQ(GlobalLock(l), nullptr); // a local handle is no global one
    EXPECT_EQ(GlobalHandle(p), 0);
    EXPECT_FALSE(LocalUnlock(l));
    EXPECT_EQ(LocalReAlloc(l, 200, LMEM_MOVEABLE | LMEM_ZEROINIT), l);
    EXPECT_EQ(LocalSize(l), 200u);
    EXPECT_EQ(LocalFree(l), 0);
    // The second free fails and hands the handle back.
    EXPECT_EQ(LocalFree(l), l);
    EXPECT_EQ(LocalLock(l), nullptr);
    // A local heap holds no block of 64 KB.
    EXPECT_EQ(LocalAlloc(LMEM_MOVEABLE, 70000), 0);
}

TEST(TickCount, IsMonotonic) {
    DWORD a = GetTickCount();
    DWORD b = GetCurrentTime();
    EXPECT_LE(a, b);
}

} // namespace
