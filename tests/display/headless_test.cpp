/*
 * Pushes events into an in-memory display and reads back what it records: input comes out in queue
 * order, and beeps, pointer, caret and drawn text through accessors. The active display is shared
 * state, so its test resets it with null before and after.
 */
#include "display/headless_display.h"

#include <gtest/gtest.h>

using namespace platform::display;

TEST(HeadlessDisplay, DeliversQueuedInputInOrder) {
    HeadlessDisplay d;
    EXPECT_EQ(d.cells().cols(), 80);
    EXPECT_EQ(d.cells().rows(), 25);
    EXPECT_FALSE(d.waitInput(0)); // nothing queued

    d.push(KeyEvent{VK_RETURN, {}});
    d.push(TextEvent{"a"});
    // At 8 by 16 pixels a cell, 40 columns and 10 rows give the 320 by 160 surface checked below.
    d.push(ResizeEvent{40 * 8, 10 * 16});
    auto first = d.waitInput(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(std::get<KeyEvent>(*first).vk, VK_RETURN);
    EXPECT_EQ(std::get<TextEvent>(*d.waitInput(100)).cp932, "a");
    EXPECT_EQ(d.cells().cols(), 80); // resized only when the event is delivered
    EXPECT_TRUE(std::holds_alternative<ResizeEvent>(*d.waitInput(0)));
    EXPECT_EQ(d.surface().width(), 320);
    EXPECT_EQ(d.surface().height(), 160);
    EXPECT_FALSE(d.waitInput(0));
}

TEST(HeadlessDisplay, RemembersBeepsCursorAndCaret) {
    HeadlessDisplay d(20, 4);
    d.beep();
    d.beep();
    EXPECT_EQ(d.beeps(), 2);
    PointerImage hourglass;
    d.setPointer(CursorShape::Wait, &hourglass);
    EXPECT_EQ(d.cursorShape(), CursorShape::Wait);
    EXPECT_EQ(d.pointer(), &hourglass);
    d.setCaret(true, POINT{16, 32});
    EXPECT_TRUE(d.caretVisible());
    EXPECT_EQ(d.caretPos().x, 16);
    EXPECT_EQ(d.caretPos().y, 32);

    Region all(RECT{0, 0, d.surface().width(), d.surface().height()});
    // Pixel (8, 16) is column 1 of row 1, hence the empty first line and one leading space in the
    // text read back.
    d.surface().text(all, 8, 16, "hello", Color::Black, Color::White, true);
    EXPECT_EQ(d.screenText(), "\n hello\n\n\n");
    EXPECT_TRUE(d.cells().anyDirty());
    d.present();
    EXPECT_FALSE(d.cells().anyDirty());
}

TEST(ActiveDisplay, IsHeadlessUntilOneIsSet) {
    SetActiveDisplay(nullptr);
    Display& first = ActiveDisplay();
    EXPECT_NE(dynamic_cast<HeadlessDisplay*>(&first), nullptr);
    EXPECT_EQ(&ActiveDisplay(), &first);

    auto own = std::make_unique<HeadlessDisplay>(10, 2);
    Display* raw = own.get();
    // The move gives up ownership, so the raw pointer was taken first to compare identity.
    SetActiveDisplay(std::move(own));
    EXPECT_EQ(&ActiveDisplay(), raw);
    EXPECT_EQ(ActiveDisplay().surface().width(), 80);
    SetActiveDisplay(nullptr);
}
