#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <vector>

namespace {

// The handle table grows as handles are first given; running it out must still
// end in a clean failure, and a freed handle must come back once every other one is taken.
TEST(LocalMemory, RunningOutOfHandlesFailsAndFreedOnesReturn) {
    std::vector<HLOCAL> taken;
    for (;;) {
        HLOCAL h = LocalAlloc(LMEM_MOVEABLE, 1);
        if (!h)
            break;
        taken.push_back(h);
        ASSERT_LE(taken.size(), 0x4000u) << "more local handles than the table holds";
    }
    ASSERT_GT(taken.size(), 1000u);
    std::set<HLOCAL> distinct(taken.begin(), taken.end());
    EXPECT_EQ(distinct.size(), taken.size());

    HLOCAL middle = taken[taken.size() / 2];
    ASSERT_EQ(LocalFree(middle), 0);
    HLOCAL again = LocalAlloc(LMEM_MOVEABLE | LMEM_ZEROINIT, 16);
    EXPECT_EQ(again, middle);
    EXPECT_EQ(LocalSize(again), 16u);
    EXPECT_EQ(LocalAlloc(LMEM_MOVEABLE, 1), 0);

    for (HLOCAL h : taken)
        EXPECT_EQ(LocalFree(h), 0);
    // Freed blocks leave no stale size behind, and allocation works again.
    EXPECT_EQ(LocalSize(taken.front()), 0u);
    HLOCAL h = LocalAlloc(LMEM_MOVEABLE, 4);
    EXPECT_NE(h, 0);
    LocalFree(h);
}

} // namespace
