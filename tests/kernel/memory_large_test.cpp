/*
 * Checks that one global block can hold and grow to tens of megabytes, and that sizes past a
 * gigabyte are refused without harm to an existing block.
 */
#include <gtest/gtest.h>

#include <windows.h>

namespace {

// A song of some tens of megabytes lives in one global block.
TEST(GlobalMemoryLarge, ABlockOfTensOfMegabytesIsZeroAndGrowsKeepingItsData) {
    const DWORD size = 64ul << 20;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    ASSERT_NE(h, 0);
    auto* p = static_cast<unsigned char*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    // Samples the start, middle and last byte instead of scanning all 64 MB.
    for (DWORD at : {DWORD(0), DWORD(1) << 20, size / 2, size - 1})
        ASSERT_EQ(p[at], 0) << at;
    p[0] = 1;
    p[size - 1] = 2;
    GlobalUnlock(h);
    // The odd 3 bytes give 100663299, so a size rounded to any even unit would show.
    const DWORD grown = size + (32ul << 20) + 3;
    ASSERT_EQ(GlobalReAlloc(h, grown, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
    EXPECT_EQ(GlobalSize(h), grown);
    p = static_cast<unsigned char*>(GlobalLock(h));
    EXPECT_EQ(p[0], 1);
    EXPECT_EQ(p[size - 1], 2);
    for (DWORD at : {size, size + 4096, grown - 1})
        EXPECT_EQ(p[at], 0) << at;
    GlobalUnlock(h);
    EXPECT_EQ(GlobalFree(h), 0);
}

TEST(GlobalMemoryLarge, SizesBeyondAGigabyteAreRefused) {
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 0x40000001u), 0);
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 8);
    ASSERT_NE(h, 0);
    // The refused resize must leave both the handle and its 8 bytes in place.
    EXPECT_EQ(GlobalReAlloc(h, 0x80000000u, GMEM_MOVEABLE), 0);
    EXPECT_EQ(GlobalSize(h), 8u);
    GlobalFree(h);
}

} // namespace
