// LoadMenu builds menu 1 through the USER menu functions.
#include <windows.h>
#include <gtest/gtest.h>
#include <string>
namespace {
// Loads menu 1 with LoadMenu and walks the result through the ordinary menu calls, first the three
// popups, then the items of each by position. Label reads a text back as CP932 bytes, at most 63
// of them with the closing zero.
std::string Label(HMENU m, int pos) {
    char buffer[64] = "";
    GetMenuString(m, pos, buffer, sizeof buffer, MF_BYPOSITION);
    return buffer;
}
TEST(LoadMenu, FrameMenuHasThreePopupsWithTheirCommands) {
    HMENU menu = LoadMenu(1, MAKEINTRESOURCE(1));
    ASSERT_NE(menu, 0);
    ASSERT_EQ(GetMenuItemCount(menu), 3);
    EXPECT_EQ(Label(menu, 0), "\x83\x74\x83\x40\x83\x43\x83\x8b(\x1e"
                              "F\x1f\xcc)"); // ファイル(F ﾌ)
    struct Popup {
        int pos;
        std::vector<UINT> ids;
    };
    // A 0 stands for a separator: the first popup has one at position 6, between commands 1011 and
    // 1006.
    const Popup popups[] = {
        {0, {1001, 1010, 1002, 1003, 1004, 1011, 0, 1006}},
        {1, {4002, 4001, 4004, 4003}},
        {2, {5004, 5005, 5006, 5007, 5001, 0, 5002}},
    };
    for (const Popup& p : popups) {
        HMENU sub = GetSubMenu(menu, p.pos);
        ASSERT_NE(sub, 0);
        // Fatal, so the loop does not ask for positions the popup lacks.
        ASSERT_EQ(GetMenuItemCount(sub), (int)p.ids.size());
        for (std::size_t i = 0; i < p.ids.size(); ++i) {
            if (p.ids[i] == 0) {
                EXPECT_TRUE(GetMenuState(sub, i, MF_BYPOSITION) & MF_SEPARATOR);
            } else {
                EXPECT_EQ(GetMenuItemID(sub, i), p.ids[i]);
                EXPECT_FALSE(GetMenuState(sub, i, MF_BYPOSITION) & (MF_GRAYED | MF_SEPARATOR));
            }
        }
    }
    HMENU file = GetSubMenu(menu, 0);
    EXPECT_EQ(Label(file, 0), "\x90\x56\x8b\x4b(\x1eN\x1f\xbc)"); // 新規(N ｼ)
    EXPECT_EQ(Label(file, 1).substr(Label(file, 1).size() - 9), "(\x1e"
                                                                "E\x1f\xba)...");
    // Another number or instance 0 gives no menu.
    EXPECT_EQ(LoadMenu(1, MAKEINTRESOURCE(2)), 0);
    EXPECT_EQ(LoadMenu(0, MAKEINTRESOURCE(1)), 0);
}
} // namespace
