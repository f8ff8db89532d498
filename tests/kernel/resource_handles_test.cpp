// Accelerators, icons and cursors: the handles and what they stand for.

#include "display/color.h"
#include "kernel/resources.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <set>

namespace {

using platform::display::Color;
using namespace platform::resources;

constexpr HINSTANCE kModule = 1;

TEST(AcceleratorTest, TableOneMapsF1ToHelpOnHelp) {
    HACCEL h = LoadAccelerators(kModule, MAKEINTRESOURCE(1));
    ASSERT_NE(h, 0);
    EXPECT_EQ(LoadAccelerators(kModule, MAKEINTRESOURCE(1)), h); // loaded once
    const std::vector<Accel>* table = FindAccelerators(h);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->size(), 1u);
    EXPECT_EQ((*table)[0].flags, FVIRTKEY);
    EXPECT_EQ((*table)[0].key, VK_F1);
    EXPECT_EQ((*table)[0].cmd, 5001);

    EXPECT_EQ(LoadAccelerators(kModule, MAKEINTRESOURCE(2)), 0);
    EXPECT_EQ(LoadAccelerators(0, MAKEINTRESOURCE(1)), 0);
    EXPECT_EQ(FindAccelerators(0), nullptr);
    EXPECT_EQ(FindAccelerators(static_cast<HACCEL>(h + 1)), nullptr);
}

struct Pixel {
    int x, y;
    bool transparent;
    Color color; // when opaque
};

void ExpectIcon(HICON h, const std::vector<Pixel>& pixels) {
    const IconImage* icon = FindIcon(h);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->width, 32);
    EXPECT_EQ(icon->height, 32);
    ASSERT_EQ(icon->pixels.size(), 32u * 32u);
    ASSERT_EQ(icon->transparent.size(), 32u * 32u);
    for (const Pixel& p : pixels) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        std::size_t i = static_cast<std::size_t>(p.y * 32 + p.x);
        EXPECT_EQ(icon->transparent[i], p.transparent);
        if (!p.transparent) {
            EXPECT_EQ(icon->pixels[i], static_cast<std::uint8_t>(p.color));
        }
    }
}

TEST(IconTest, FrameIconIsABlueDiamondWithADiscNoteAndRedLetters) {
    HICON h = LoadIcon(kModule, MAKEINTRESOURCE(1));
    ASSERT_NE(h, 0);
    EXPECT_FALSE(SystemIconId(h));
    ExpectIcon(h, {
                      {0, 0, true, {}},                // outside the diamond
                      {31, 31, true, {}},              // the far corner: nothing is mirrored
                      {1, 15, false, Color::DarkBlue}, // the diamond's left tip
                      {6, 15, false, Color::Blue},
                      {15, 12, false, Color::White}, // the disc
                      {12, 15, false, Color::Black}, // the note's head
                      {10, 21, false, Color::Red},   // the lettering
                  });
}

TEST(IconTest, DocumentIconIsANoteOnATransparentGround) {
    HICON h = LoadIcon(kModule, MAKEINTRESOURCE(2));
    ASSERT_NE(h, 0);
    ExpectIcon(h, {
                      {0, 0, true, {}},
                      {0, 24, true, {}},
                      {10, 24, false, Color::Blue}, // head
                      {17, 10, false, Color::Red},  // stem
                      {19, 3, false, Color::Black}, // flag
                      {25, 3, true, {}},
                  });
}

TEST(IconTest, SystemIconsComeWithInstanceZeroAndKnowWhoTheyAre) {
    const WORD ids[] = {32512, 32513, 32514, 32515, 32516};
    std::set<HICON> handles;
    for (WORD id : ids) {
        SCOPED_TRACE(id);
        HICON h = LoadIcon(0, MAKEINTRESOURCE(id));
        ASSERT_NE(h, 0);
        EXPECT_EQ(LoadIcon(0, MAKEINTRESOURCE(id)), h);
        EXPECT_EQ(SystemIconId(h), std::optional<WORD>(id));
        ASSERT_NE(FindIcon(h), nullptr);
        EXPECT_EQ(FindIcon(h)->width, 32);
        handles.insert(h);
    }
    EXPECT_EQ(handles.size(), 5u);
    EXPECT_EQ(SystemIconId(LoadIcon(0, IDI_HAND)), std::optional<WORD>(32513));
    EXPECT_EQ(LoadIcon(0, MAKEINTRESOURCE(1)), 0); // not a system icon
    EXPECT_EQ(LoadIcon(kModule, IDI_QUESTION), 0); // not one of the program's
    EXPECT_EQ(LoadIcon(kModule, MAKEINTRESOURCE(3)), 0);
    EXPECT_EQ(LoadIcon(0, "APPLICATION"), 0);
    EXPECT_EQ(FindIcon(0), nullptr);
    EXPECT_FALSE(SystemIconId(0));
}

TEST(CursorTest, SystemCursorsHaveDistinctHandlesThatNameThem) {
    const WORD ids[] = {32512, 32513, 32514, 32515, 32516, 32640,
                        32641, 32642, 32643, 32644, 32645};
    std::set<HCURSOR> handles;
    for (WORD id : ids) {
        HCURSOR h = LoadCursor(0, MAKEINTRESOURCE(id));
        ASSERT_NE(h, 0) << id;
        EXPECT_EQ(SystemCursorId(h), std::optional<WORD>(id));
        handles.insert(h);
    }
    EXPECT_EQ(handles.size(), std::size(ids));
    EXPECT_EQ(SystemCursorId(LoadCursor(0, IDC_WAIT)), std::optional<WORD>(32514));
    EXPECT_EQ(LoadCursor(0, MAKEINTRESOURCE(32517)), 0);
    EXPECT_EQ(LoadCursor(kModule, IDC_ARROW), 0); // the program has no cursors
    EXPECT_FALSE(SystemCursorId(0));
    EXPECT_FALSE(SystemCursorId(static_cast<HCURSOR>(0xFFFF)));
}

} // namespace
