// Accelerators, icons and cursors: the handles and what they stand for.

#include "display/color.h"
#include "kernel/resources.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

namespace {

using platform::display::Color;
using namespace platform::resources;

// Loads accelerators, icons and cursors by number through the Windows calls, then turns the
// handles back into decoded data with FindAccelerators, FindIcon and FindCursor and compares that
// with known values. Instance 0 selects the system's set and kModule the program's own, and an id
// of one set gives 0 when asked of the other. Repeated loads are checked to return the same
// handle, and different system pictures to have different handles. Pictures are checked by their
// size and by sampled pixels, not as a whole.
constexpr HINSTANCE kModule = 1;

TEST(Accelerator, TableOneMapsF1ToHelpOnHelp) {
    HACCEL h = LoadAccelerators(kModule, MAKEINTRESOURCE(1));
    ASSERT_NE(h, 0);
    EXPECT_EQ(LoadAccelerators(kModule, MAKEINTRESOURCE(1)), h); // loaded once
    const std::vector<Accel>* table = FindAccelerators(h);
    ASSERT_NE(table, nullptr);
    // Fatal, since the lines below read entry 0.
    ASSERT_EQ(table->size(), 1u);
    // The comparison is exact, so the entry has no Shift, Control or Alt, and the end-of-table
    // mark of the resource must not be left in the flags.
    EXPECT_EQ((*table)[0].flags, FVIRTKEY);
    EXPECT_EQ((*table)[0].key, VK_F1);
    EXPECT_EQ((*table)[0].cmd, 5001);

    EXPECT_EQ(LoadAccelerators(kModule, MAKEINTRESOURCE(2)), 0);
    EXPECT_EQ(LoadAccelerators(0, MAKEINTRESOURCE(1)), 0);
    EXPECT_EQ(FindAccelerators(0), nullptr);
    // A handle that was not given out finds no table, even when it lies right next to a valid one.
    EXPECT_EQ(FindAccelerators(static_cast<HACCEL>(h + 1)), nullptr);
}

// For a transparent pixel the colour is not compared, which is why the cases can give {} there.
struct Pixel {
    int x, y;
    bool transparent;
    Color color; // when opaque
};

// Checks only the listed pixels of a 32 x 32 icon. The size checks on both vectors are fatal
// because the loop indexes into them.
void ExpectIcon(HICON h, const std::vector<Pixel>& pixels) {
    const IconImage* icon = FindIcon(h);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->width, 32);
    EXPECT_EQ(icon->height, 32);
    ASSERT_EQ(icon->pixels.size(), 32u * 32u);
    ASSERT_EQ(icon->transparent.size(), 32u * 32u);
    for (const Pixel& p : pixels) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        // Pixels are stored row by row from the top, so (15, 12) is element 12 * 32 + 15 = 399.
        std::size_t i = static_cast<std::size_t>(p.y * 32 + p.x);
        EXPECT_EQ(icon->transparent[i], p.transparent);
        if (!p.transparent) {
            EXPECT_EQ(icon->pixels[i], static_cast<std::uint8_t>(p.color));
        }
    }
}

TEST(Icon, FrameIconIsABlueDiamondWithADiscNoteAndRedLetters) {
    HICON h = LoadIcon(kModule, MAKEINTRESOURCE(1));
    ASSERT_NE(h, 0);
    // An icon of the program has no system id, which is how the two kinds of handle are told
    // apart.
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

TEST(Icon, DocumentIconIsANoteOnATransparentGround) {
    HICON h = LoadIcon(kModule, MAKEINTRESOURCE(2));
    ASSERT_NE(h, 0);
    // The last two samples share row 3: the flag is opaque at x = 19 and the ground is clear again
    // by x = 25.
    ExpectIcon(h, {
                      {0, 0, true, {}},
                      {0, 24, true, {}},
                      {10, 24, false, Color::Blue}, // head
                      {17, 10, false, Color::Red},  // stem
                      {19, 3, false, Color::Black}, // flag
                      {25, 3, true, {}},
                  });
}

// The system's icons of Windows 3.0's kind: a window, the stop sign, and symbols in round
// signs with a black edge.
TEST(Icon, SystemIconsComeWithInstanceZeroAndShowTheirSigns) {
    struct Case {
        WORD id;
        std::vector<Pixel> pixels;
    };
    // Some samples walk inward along one line to pin the edges. For the stop sign, column 15 goes
    // from black at row 0 to white at row 1 and red at row 6, and the pair (5, 12) and (4, 12)
    // fixes the left end of the S to the exact column.
    const Case cases[] = {
        {32512, // IDI_APPLICATION: a window with its caption
         {{0, 0, true, {}},
          {2, 4, false, Color::Black},
          {15, 6, false, Color::DarkBlue},
          {15, 20, false, Color::White}}},
        {32513, // IDI_HAND: a red octagon, white inside its black edge, "STOP" in white
         {{0, 0, true, {}},
          {15, 0, false, Color::Black},
          {15, 1, false, Color::White},
          {1, 15, false, Color::White},
          {15, 6, false, Color::Red},
          {5, 12, false, Color::White}, // the S's top
          {4, 12, false, Color::Red},
          {4, 5, false, Color::Black}, // a cut corner's edge
          {3, 3, true, {}}}},
        {32514, // IDI_QUESTION
         {{0, 0, true, {}},
          {1, 15, false, Color::Black},
          {3, 15, false, Color::White},
          {15, 16, false, Color::DarkBlue}}},
        {32515, // IDI_EXCLAMATION
         {{0, 0, true, {}},
          {1, 15, false, Color::Black},
          {3, 15, false, Color::Yellow},
          {15, 10, false, Color::Black}}},
        {32516, // IDI_ASTERISK
         {{0, 0, true, {}},
          {1, 15, false, Color::Black},
          {3, 15, false, Color::DarkBlue},
          {15, 16, false, Color::White}}},
    };
    // Collects one handle for each icon; a set drops duplicates, so the count after the loop shows
    // whether two icons shared one.
    std::set<HICON> handles;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        HICON h = LoadIcon(0, MAKEINTRESOURCE(c.id));
        ASSERT_NE(h, 0);
        EXPECT_EQ(LoadIcon(0, MAKEINTRESOURCE(c.id)), h);
        EXPECT_EQ(SystemIconId(h), std::optional<WORD>(c.id));
        ExpectIcon(h, c.pixels);
        handles.insert(h);
    }
    EXPECT_EQ(handles.size(), 5u);
    // The IDI_ constant is itself a number in pointer form, so it must lead to the same icon as
    // the plain id.
    EXPECT_EQ(SystemIconId(LoadIcon(0, IDI_HAND)), std::optional<WORD>(32513));
    EXPECT_EQ(LoadIcon(0, MAKEINTRESOURCE(1)), 0); // not a system icon
    // A miss in the program's resources does not fall back to the system's icon of that number.
    EXPECT_EQ(LoadIcon(kModule, IDI_QUESTION), 0); // not one of the program's
    EXPECT_EQ(LoadIcon(kModule, MAKEINTRESOURCE(3)), 0);
    EXPECT_EQ(LoadIcon(0, "APPLICATION"), 0);
    EXPECT_EQ(FindIcon(0), nullptr);
    EXPECT_FALSE(SystemIconId(0));
}

using PointerPixel = CursorImage::Pixel;

// Every pixel of a cursor that is not transparent.
std::vector<PointerPixel> Shown(const CursorImage& c) {
    // Keeps the values but not their positions, since the callers only count them.
    std::vector<PointerPixel> shown;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            if (c.at(x, y) != PointerPixel::Transparent)
                shown.push_back(c.at(x, y));
    return shown;
}

// The system cursors: 32 x 32 monochrome pictures with their hot spots.
TEST(Cursor, SystemCursorsArePicturesWithTheirHotSpots) {
    const auto B = PointerPixel::Black, W = PointerPixel::White, I = PointerPixel::Inverted,
               T = PointerPixel::Transparent;
    // The hot spot's own pixel is listed apart from the others, because it is looked up at the
    // coordinates the picture itself must report.
    struct Case {
        WORD id;
        POINT hot;
        PointerPixel atHot;
        std::vector<std::pair<POINT, PointerPixel>> more;
    };
    // The transparent samples keep mirrored shapes apart: (7, 7) is white in SIZENWSE and clear in
    // SIZENESW, while (23, 7) is the reverse. SIZEWE and SIZENS are told apart in the same way by
    // (15, 10) and (10, 15).
    const Case cases[] = {
        {32512, {0, 0}, B, {{{1, 1}, B}, {{1, 2}, W}, {{5, 10}, W}, {{20, 20}, T}}},      // ARROW
        {32513, {15, 15}, I, {{{12, 6}, I}, {{15, 6}, T}, {{14, 15}, T}}},                // IBEAM
        {32514, {15, 15}, B, {{{15, 3}, B}, {{10, 6}, W}, {{15, 24}, B}, {{8, 5}, B}}},   // WAIT
        {32515, {15, 15}, I, {{{4, 15}, I}, {{15, 26}, I}, {{14, 14}, T}}},               // CROSS
        {32516, {15, 1}, B, {{{15, 2}, W}, {{14, 20}, W}}},                               // UPARROW
        {32640, {15, 15}, W, {{{15, 2}, B}, {{2, 15}, B}, {{28, 15}, B}, {{15, 28}, B}}}, // SIZE
        {32641, {15, 15}, W, {{{8, 9}, B}}},                                              // ICON
        {32642, {15, 15}, W, {{{7, 7}, W}, {{23, 23}, W}, {{23, 7}, T}}},   // SIZENWSE
        {32643, {15, 15}, W, {{{23, 7}, W}, {{7, 23}, W}, {{7, 7}, T}}},    // SIZENESW
        {32644, {15, 15}, W, {{{5, 15}, W}, {{25, 15}, W}, {{15, 10}, T}}}, // SIZEWE
        {32645, {15, 15}, W, {{{15, 5}, W}, {{15, 25}, W}, {{10, 15}, T}}}, // SIZENS
    };
    std::set<HCURSOR> handles;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        HCURSOR h = LoadCursor(0, MAKEINTRESOURCE(c.id));
        ASSERT_NE(h, 0);
        EXPECT_EQ(LoadCursor(0, MAKEINTRESOURCE(c.id)), h); // loaded once
        EXPECT_EQ(SystemCursorId(h), std::optional<WORD>(c.id));
        handles.insert(h);
        const CursorImage* picture = FindCursor(h);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->width, 32);
        EXPECT_EQ(picture->height, 32);
        // The masks are unpacked to one element for each pixel instead of one bit, hence 1024
        // entries in each.
        EXPECT_EQ(picture->andMask.size(), 32u * 32u);
        EXPECT_EQ(picture->xorMask.size(), 32u * 32u);
        EXPECT_EQ(picture->hotX, c.hot.x);
        EXPECT_EQ(picture->hotY, c.hot.y);
        EXPECT_EQ(picture->at(c.hot.x, c.hot.y), c.atHot);
        for (const auto& [pt, want] : c.more)
            EXPECT_EQ(picture->at(pt.x, pt.y), want) << pt.x << "," << pt.y;
    }
    EXPECT_EQ(handles.size(), std::size(cases));

    // The I-beam and the cross show on any ground: they only invert the screen.
    for (LPCSTR id : {IDC_IBEAM, IDC_CROSS}) {
        std::vector<PointerPixel> shown = Shown(*FindCursor(LoadCursor(0, id)));
        // Without this an empty picture would pass the next check, as 0 inverted pixels out of 0.
        EXPECT_GT(shown.size(), 20u);
        EXPECT_EQ(std::count(shown.begin(), shown.end(), I), static_cast<long>(shown.size()));
    }
    // The others are white with a black outline.
    std::vector<PointerPixel> arrow = Shown(*FindCursor(LoadCursor(0, IDC_ARROW)));
    EXPECT_EQ(std::count(arrow.begin(), arrow.end(), I), 0);
    // More white than a thin line would give, so the inside of the arrow has to be filled.
    EXPECT_GT(std::count(arrow.begin(), arrow.end(), W), 40);

    // The number right after UPARROW, in the gap before SIZE at 32640.
    EXPECT_EQ(LoadCursor(0, MAKEINTRESOURCE(32517)), 0);
    EXPECT_EQ(LoadCursor(kModule, IDC_ARROW), 0); // the program has no cursors
    EXPECT_EQ(LoadCursor(0, "ARROW"), 0);
    EXPECT_EQ(FindCursor(0), nullptr);
    EXPECT_FALSE(SystemCursorId(0));
    // A handle value that no load returned has no system id.
    EXPECT_FALSE(SystemCursorId(static_cast<HCURSOR>(0xFFFF)));
}

} // namespace
