// How controls show: list boxes with whole rows and a scroll bar only when needed, edit
// fields with a visible shape in the terminal.

#include "test_host.h"
#include "testing/scenario.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using platform::testing::PixelScreen;
using platform::testing::Scenario;

TEST(ListBoxLook, WholeRowsAndAScrollBarOnlyWhenNeeded) {
    for (bool pixels : {false, true}) {
        SCOPED_TRACE(pixels ? "pixels" : "cells");
        std::unique_ptr<Scenario> s = pixels ? std::make_unique<Scenario>(PixelScreen{640, 480})
                                             : std::make_unique<Scenario>(80, 25);
        test_host::g_spec = test_host::MainWindow{"Main", RECT{0, 0, 640, 400}};
        HWND list = 0;
        auto clientWidth = [&] {
            RECT c;
            GetClientRect(list, &c);
            return static_cast<int>(c.right);
        };
        int fullWidth = 0;
        s->then([&] {
             list = CreateWindow("listbox", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL, 16,
                                 16, 160, 90, test_host::g_main, 0, 0, nullptr);
             RECT c;
             GetClientRect(list, &c);
             EXPECT_EQ(c.bottom % 16, 0) << c.bottom;
             EXPECT_GT(c.bottom, 64);
             RECT w;
             GetWindowRect(list, &w);
             EXPECT_LE(w.bottom - w.top, 90);
             fullWidth = clientWidth();
             for (int i = 0; i < 3; ++i)
                 SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("few"));
             EXPECT_EQ(clientWidth(), fullWidth) << "no bar while everything fits";
             for (int i = 0; i < 20; ++i)
                 SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("many"));
             EXPECT_EQ(clientWidth(), fullWidth - GetSystemMetrics(SM_CXVSCROLL));
             SendMessage(list, LB_RESETCONTENT, 0, 0);
             SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("one"));
             EXPECT_EQ(clientWidth(), fullWidth);
         }).then([&] { DestroyWindow(test_host::g_main); });
        s->run(test_host::Run);
    }
}

// In cells a field has no border: its line has its own background, unlike the window's,
// and is underlined, which shows on a monochrome terminal too.
TEST(EditLook, AFieldIsVisibleInCells) {
    Scenario s(40, 12);
    test_host::g_spec = test_host::MainWindow{"Main", RECT{0, 0, 320, 160}};
    s.then([&] {
         HWND edit = CreateWindow("edit", "abc", WS_CHILD | WS_VISIBLE, 16, 32, 80, 16,
                                  test_host::g_main, 0, 0, nullptr);
         (void)edit;
     }).then([&] {
        const auto& cells = s.display().cells();
        // The field: client (16, 32) is screen column 3, row 3; columns 3 .. 12.
        for (int col : {3, 6, 12}) {
            EXPECT_TRUE(cells.at(col, 3).underline) << col;
            EXPECT_NE(cells.at(col, 3).bg, cells.at(1, 3).bg) << col;
        }
        EXPECT_FALSE(cells.at(13, 3).underline);
        DestroyWindow(test_host::g_main);
    });
    s.run(test_host::Run);
}

// The line's underline is drawn in one colour, whatever the cells held before the field was
// painted again (a fill keeps the foreground of what was there).
TEST(EditLook, TheUnderlineIsOneColourWhateverTheCellsHeld) {
    Scenario s(40, 12);
    test_host::g_spec = test_host::MainWindow{"Main", RECT{0, 0, 320, 160}};
    HWND edit = 0;
    s.then([&] {
         edit = CreateWindow("edit", "abc", WS_CHILD | WS_VISIBLE, 16, 32, 80, 16,
                             test_host::g_main, 0, 0, nullptr);
     })
        .then([&] {
            HDC dc = GetDC(edit);
            SetTextColor(dc, RGB(255, 0, 0));
            SetBkColor(dc, RGB(0, 255, 0));
            TextOut(dc, 0, 0, "XXXXXXXXXX", 10);
            ReleaseDC(edit, dc);
            InvalidateRect(edit, nullptr, TRUE);
        })
        .then([&] {
            const auto& cells = s.display().cells();
            for (int col = 3; col <= 12; ++col) {
                EXPECT_TRUE(cells.at(col, 3).underline) << col;
                EXPECT_EQ(cells.at(col, 3).fg, cells.at(3, 3).fg) << col;
            }
            DestroyWindow(test_host::g_main);
        });
    s.run(test_host::Run);
}
