// Real screens of the program on the pixel display: known elements checked
// pixel by pixel where the graphical look puts them.
#include "display/pixel_surface.h"
#include "app_test_support.h"
#include "testing/scenario.h"

#include "document.h"
#include "dorvu.h"
#include "filedlg.h"
#include "resource.h"

#include "kernel/resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

int PASCAL WinMain(HINSTANCE, HINSTANCE, LPSTR, int);

namespace {

using app_test::Song;

using platform::display::Color;
using platform::display::PixelSurface;
using platform::testing::PixelScreen;
using platform::testing::Scenario;

const platform::display::Modifiers kAlt{false, false, true};

Color At(const Scenario& s, int x, int y) {
    return s.pixelDisplay().pixels().at(x, y);
}

RECT ScreenRectOf(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    return r;
}

// How many pixels of an icon's picture at `at` the screen does not show as the picture
// has them: its opaque pixels, and where it is transparent `behind` if one is given.
// `shown` reads the screen; `opaque` gets the number of opaque pixels.
template <class Shown>
int IconMismatches(Shown shown, const platform::resources::IconImage& picture, POINT at,
                   std::optional<Color> behind = std::nullopt, int* opaque = nullptr) {
    int wrong = 0, solid = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            auto i = static_cast<size_t>(y * picture.width + x);
            std::optional<Color> want = behind;
            if (!picture.transparent[i]) {
                want = static_cast<Color>(picture.pixels[i] & 0x0F);
                ++solid;
            }
            if (want)
                wrong += shown(at.x + x, at.y + y) != *want;
        }
    if (opaque)
        *opaque = solid;
    return wrong;
}

// The client area in screen pixels.
RECT ClientOnScreen(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    POINT o{0, 0};
    ClientToScreen(hwnd, &o);
    return RECT{o.x, o.y, o.x + r.right, o.y + r.bottom};
}

// A pixel in the caption bar, right of the system-menu box, left of the title.
Color CaptionColor(const Scenario& s, HWND hwnd) {
    RECT client = ClientOnScreen(hwnd);
    int y = client.top - 4;
    if (GetMenu(hwnd))
        y -= GetSystemMetrics(SM_CYMENU);
    return At(s, client.left + GetSystemMetrics(SM_CXSIZE) + 3, y);
}

// The plain border of a control: one black line on every side, the window colour
// inside it, and a single line at the right even where a scroll bar runs.
void ExpectPlainBorder(const Scenario& s, HWND hwnd) {
    RECT r = ScreenRectOf(hwnd);
    int mx = (r.left + r.right) / 2, my = (r.top + r.bottom) / 2;
    for (POINT p : {POINT{mx, r.top}, POINT{r.left, my}, POINT{mx, r.bottom - 1},
                    POINT{r.right - 1, my}, POINT{r.left, r.top}, POINT{r.right - 1, r.bottom - 1},
                    POINT{r.right - 1, r.top}, POINT{r.left, r.bottom - 1}})
        EXPECT_EQ(At(s, p.x, p.y), Color::Black) << p.x << "," << p.y;
    EXPECT_EQ(At(s, r.left + 1, r.top + 1), Color::White);
    EXPECT_EQ(At(s, r.left + 1, r.bottom - 2), Color::White);
    int low = std::max<int>(r.top + 1, r.bottom - GetSystemMetrics(SM_CYVSCROLL) - 3);
    EXPECT_NE(At(s, r.right - 2, low), Color::Black);
}

// How many pixels of the screen from (x, y) to `right` differ from the text
// drawn alone in black on white there (the row after the text must be blank).
int Mismatches(const Scenario& s, int x, int y, int right, const std::string& cp932) {
    int w = right - x;
    if (w <= 0)
        return -1;
    PixelSurface alone(w, 16);
    RECT all{0, 0, w, 16};
    platform::display::Region clip(all);
    alone.fill(clip, all, Color::White);
    alone.text(clip, 0, 0, cp932, Color::Black, Color::White, true);
    int wrong = 0;
    for (int py = 0; py < 16; ++py)
        for (int px = 0; px < w; ++px)
            wrong += At(s, x + px, y + py) != alone.at(px, py);
    return wrong;
}

// Where in the rectangle the text shows exactly, as its top-left corner;
// {-1, -1} when nowhere.
POINT FindText(const Scenario& s, const RECT& in, const std::string& cp932) {
    for (int y = in.top; y + 16 <= in.bottom; ++y)
        for (int x = in.left; x < in.left + 8; ++x)
            if (Mismatches(s, x, y, in.right - 2, cp932) == 0)
                return POINT{x, y};
    return POINT{-1, -1};
}

HWND ChildOfClass(HWND parent, const char* cls) {
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        char name[32];
        GetClassName(c, name, sizeof name);
        if (lstrcmpi(name, cls) == 0)
            return c;
    }
    return 0;
}

void Quit(Scenario& s) {
    s.key(VK_F4, kAlt);
}

} // namespace

TEST(PixelScreens, TheFrameHasAnActiveCaptionOverTheWorkspace) {
    Scenario s(PixelScreen{640, 480});
    s.then([&] {
        ASSERT_TRUE(g_hwndFrame);
        EXPECT_EQ(CaptionColor(s, g_hwndFrame), Color::DarkBlue);
        // the workspace: the application workspace colour everywhere it shows
        RECT ws = ClientOnScreen(g_hwndClient);
        for (POINT p : {POINT{ws.left + 2, ws.top + 2}, POINT{(ws.left + ws.right) / 2, 200},
                        POINT{ws.left + 40, ws.bottom - 40}})
            EXPECT_EQ(At(s, p.x, p.y), Color::White) << p.x << "," << p.y;
        // nothing of the desktop shows through
        EXPECT_NE(At(s, ws.left + 2, ws.top + 2), Color::DarkCyan);
        Quit(s);
    });
    s.run(WinMain);
}

// At odd sizes of the host window the desktop reaches its last row and column.
TEST(PixelScreens, TheDesktopFillsAHostWindowOfAnOddSize) {
    for (POINT size : {POINT{1001, 701}, POINT{643, 487}}) {
        SCOPED_TRACE(size.x);
        Scenario s(PixelScreen{640, 480});
        s.then([&] { s.resize(size.x, size.y); })
            .then([&] {
                RECT desk = ScreenRectOf(GetDesktopWindow());
                EXPECT_EQ(desk.right, size.x);
                EXPECT_EQ(desk.bottom, size.y);
                MoveWindow(g_hwndFrame, 0, 0, 320, 200, TRUE);
            })
            .then([&] {
                Color desktop = At(s, 330, 210);
                EXPECT_NE(desktop, Color::Black);
                for (POINT p : {POINT{size.x - 1, size.y - 1}, POINT{size.x - 1, 210},
                                POINT{330, size.y - 1}})
                    EXPECT_EQ(At(s, p.x, p.y), desktop) << p.x << "," << p.y;
                Quit(s);
            });
        s.run(WinMain);
    }
}

// Sizing the frame by its corner down to nothing stops at its least size: the caption
// and its three boxes (system, minimise, maximise) still show whole.
TEST(PixelScreens, TheFrameSizedToItsLeastKeepsItsCaptionBoxes) {
    Scenario s(PixelScreen{640, 480});
    s.then([&] {
         ShowWindow(g_hwndFrame, SW_RESTORE);
         MoveWindow(g_hwndFrame, 100, 100, 400, 300, TRUE);
     })
        .then([&] {
            s.dragScreen(POINT{498, 398}, POINT{0, 0}); // from the bottom right corner
        })
        .then([&] {
            RECT r = ScreenRectOf(g_hwndFrame);
            EXPECT_EQ(r.left, 100);
            EXPECT_EQ(r.top, 100);
            EXPECT_LT(r.right - r.left, 200);
            int frame = GetSystemMetrics(SM_CXFRAME), box = GetSystemMetrics(SM_CXSIZE);
            int caption = r.top + GetSystemMetrics(SM_CYFRAME);
            int boxes = r.right - frame - 2 * box;
            ASSERT_GE(boxes, r.left + frame + box); // right of the system box
            // each box shows its black mark within its own square
            for (int left : {r.left + frame, boxes, boxes + box}) {
                SCOPED_TRACE(left - r.left);
                int ink = 0;
                for (int y = caption + 2; y < caption + GetSystemMetrics(SM_CYCAPTION) - 2; ++y)
                    for (int x = left + 2; x < left + box - 2; ++x)
                        ink += At(s, x, y) == Color::Black;
                EXPECT_GT(ink, 4);
            }
            EXPECT_GE(r.bottom - r.top, GetSystemMetrics(SM_CYCAPTION) + 2 * frame);
            Quit(s);
        });
    s.run(WinMain);
}

TEST(PixelScreens, ADocumentShowsItsSongNameInAPlainBorderedField) {
    Scenario s(PixelScreen{640, 480});
    s.writeFile("HARU.SNG", Song("春の小川"));
    s.then([&] {
        ASSERT_TRUE(g_hwndActiveDoc);
        EXPECT_EQ(s.text(g_hwndActiveDoc), "HARU.SNG");
        EXPECT_EQ(CaptionColor(s, g_hwndActiveDoc), Color::DarkBlue);
        HWND edit = ChildOfClass(g_hwndActiveDoc, "edit");
        ASSERT_TRUE(edit);
        ExpectPlainBorder(s, edit);
        // the song name from the field's left edge, nothing after it
        POINT at = FindText(s, ClientOnScreen(edit), "春の小川");
        EXPECT_GE(at.x, 0);
        Quit(s);
    });
    s.run(WinMain, "haru.sng");
}

TEST(PixelScreens, TheChooserOutlinesItsDefaultButtonAndDrawsItsListItems) {
    Scenario s(PixelScreen{640, 480});
    s.writeFile("FURUSATO.SNG", Song("故郷"));
    s.writeFile("HARU.SNG", Song("春の小川"));
    s.writeFile("ODE.SNG", Song("Ode to Joy"));
    s.then([&] {
         s.alt('f');
         s.type("o");
     })
        .then([&] {
            HWND dlg = s.find("#32770", "ファイルのオープン");
            ASSERT_TRUE(dlg);
            // the dialog has the active caption now, the frame's is inactive
            EXPECT_EQ(CaptionColor(s, dlg), Color::DarkBlue);
            EXPECT_EQ(CaptionColor(s, g_hwndFrame), Color::White);

            // push buttons: a black outline with cut corners, twice as thick
            // for the default one
            struct Case {
                int id;
                bool isDefault;
            };
            for (Case c : {Case{IDOK, true}, Case{IDCANCEL, false}}) {
                SCOPED_TRACE(c.id);
                RECT r = ScreenRectOf(GetDlgItem(dlg, c.id));
                int my = (r.top + r.bottom) / 2, mx = (r.left + r.right) / 2;
                EXPECT_EQ(At(s, r.left, r.top), Color::White); // the cut corner
                EXPECT_EQ(At(s, r.left, my), Color::Black);
                EXPECT_EQ(At(s, mx, r.bottom - 1), Color::Black);
                Color second = c.isDefault ? Color::Black : Color::White;
                EXPECT_EQ(At(s, r.left + 1, my), second);
                EXPECT_EQ(At(s, mx, r.top + 1), second);
                EXPECT_EQ(At(s, r.right - 2, my), c.isDefault ? Color::Black : Color::DarkGray);
            }

            ExpectPlainBorder(s, GetDlgItem(dlg, IDC_FILENAME));

            // the song list: each name in its row, a blank row after the last
            HWND songs = GetDlgItem(dlg, IDC_SONGS);
            ExpectPlainBorder(s, songs);
            std::vector<std::string> items = s.listItems(songs);
            ASSERT_EQ(items, (std::vector<std::string>{"故郷", "春の小川", "Ode to Joy"}));
            RECT c = ClientOnScreen(songs);
            LRESULT sel = SendMessage(songs, LB_GETCURSEL, 0, 0);
            for (int i = 0; i < static_cast<int>(items.size()); ++i) {
                if (i == sel)
                    continue;
                SCOPED_TRACE(i);
                EXPECT_EQ(Mismatches(s, c.left + 2, c.top + 16 * i, c.right - 2, items[i]), 0);
            }
            EXPECT_EQ(Mismatches(s, c.left + 2, c.top + 16 * 3, c.right - 2, ""), 0);
            s.key(VK_ESCAPE);
        })
        .then([&] { Quit(s); });
    s.run(WinMain);
}

// A list longer than its box: its scroll bar lies over the border, so the box's
// right edge and the bar's bottom are one line each.
TEST(PixelScreens, AScrollingListHasASingleLineBorder) {
    Scenario s(PixelScreen{640, 480});
    for (char c = 'A'; c <= 'P'; ++c)
        s.writeFile(std::string(1, c) + "SONG.SNG", Song(std::string(1, c)));
    s.then([&] {
         s.alt('f');
         s.type("o");
     })
        .then([&] {
            HWND dlg = s.find("#32770", "ファイルのオープン");
            ASSERT_TRUE(dlg);
            HWND songs = GetDlgItem(dlg, IDC_SONGS);
            ASSERT_GT(SendMessage(songs, LB_GETCOUNT, 0, 0), 12);
            ExpectPlainBorder(s, songs);
            RECT r = ScreenRectOf(songs);
            RECT c = ClientOnScreen(songs);
            ASSERT_LT(c.right, r.right - 1); // the bar is there
            int mid = (c.right + r.right) / 2;
            EXPECT_EQ(At(s, mid, r.bottom - 1), Color::Black);
            EXPECT_NE(At(s, mid, r.bottom - 2), Color::Black);
            EXPECT_EQ(At(s, mid, r.top), Color::Black);
            s.key(VK_ESCAPE);
        })
        .then([&] { Quit(s); });
    s.run(WinMain);
}

TEST(PixelScreens, IconsAreDrawnPixelForPixel) {
    Scenario s(PixelScreen{640, 480});
    s.then([&] {
         s.alt('h');
         s.type("a");
     })
        .then([&] {
            HWND about = s.find("#32770", "Dorvuについて");
            ASSERT_TRUE(about);
            HWND icon = 0;
            for (HWND c = GetWindow(about, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
                if ((GetWindowLong(c, GWL_STYLE) & 0x0F) == SS_ICON)
                    icon = c;
            ASSERT_TRUE(icon);
            const auto* picture =
                platform::resources::FindIcon(LoadIcon(g_hInstance, MAKEINTRESOURCE(IDI_DORVU)));
            ASSERT_TRUE(picture);
            RECT r = ClientOnScreen(icon);
            int opaque = 0;
            EXPECT_EQ(IconMismatches([&](int x, int y) { return At(s, x, y); }, *picture,
                                     POINT{r.left, r.top}, std::nullopt, &opaque),
                      0);
            EXPECT_GT(opaque, 100);
            s.key(VK_RETURN);
        })
        .then([&] { Quit(s); });
    s.run(WinMain);
}

// Every text of the About box shows whole, the copyright line too: nothing (the
// icon least of all) is drawn over it.
TEST(PixelScreens, TheAboutBoxTextsAreNotOverlapped) {
    Scenario s(PixelScreen{640, 480});
    s.then([&] {
         s.alt('h');
         s.type("a");
     })
        .then([&] {
            HWND about = s.find("#32770", "Dorvuについて");
            ASSERT_TRUE(about);
            int found = 0;
            for (HWND c = GetWindow(about, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
                char cls[16];
                GetClassName(c, cls, sizeof cls);
                if (lstrcmpi(cls, "static") != 0 ||
                    (GetWindowLong(c, GWL_STYLE) & 0x0F) != SS_CENTER)
                    continue;
                std::string text = s.text(c);
                SCOPED_TRACE(text);
                RECT r = ClientOnScreen(c);
                int w = static_cast<int>(text.size()) * 8;
                ASSERT_LE(w, r.right - r.left);
                int x = r.left + (r.right - r.left - w) / 2;
                EXPECT_EQ(Mismatches(s, x, r.top, x + w, text), 0);
                ++found;
            }
            EXPECT_EQ(found, 4);
            s.key(VK_RETURN);
        })
        .then([&] { Quit(s); });
    s.run(WinMain);
}

TEST(PixelScreens, TheStopIconOfAMessageIsARedSign) {
    Scenario s(PixelScreen{640, 480});
    s.then([&] {
         // a name that cannot be opened
         HWND box = GetActiveWindow();
         ASSERT_NE(box, g_hwndFrame);
         RECT r = ScreenRectOf(box);
         RECT red{r.right, r.bottom, r.left, r.top};
         for (int y = r.top; y < r.bottom; ++y)
             for (int x = r.left; x < r.right; ++x)
                 if (At(s, x, y) == Color::Red) {
                     red.left = std::min<LONG>(red.left, x);
                     red.top = std::min<LONG>(red.top, y);
                     red.right = std::max<LONG>(red.right, x + 1);
                     red.bottom = std::max<LONG>(red.bottom, y + 1);
                 }
         ASSERT_LT(red.left, red.right);
         EXPECT_GE(red.right - red.left, 26);
         EXPECT_LE(red.right - red.left, 32);
         EXPECT_GE(red.bottom - red.top, 26);
         EXPECT_LE(red.bottom - red.top, 32);
         // an octagon, not a block: the corners are not red; white lettering across the middle
         EXPECT_NE(At(s, red.left, red.top), Color::Red);
         EXPECT_NE(At(s, red.right - 1, red.bottom - 1), Color::Red);
         EXPECT_EQ(At(s, (red.left + red.right) / 2, (red.top + red.bottom) / 2), Color::White);
         EXPECT_EQ(At(s, (red.left + red.right) / 2, red.top + 3), Color::Red);
         s.key(VK_RETURN);
     }).then([&] { Quit(s); });
    s.run(WinMain, "missing.sng");
}

// A document's icon is drawn over what lies behind it: where the icon is transparent, the
// window under it shows (here the frame of another document), not a box of its own.
TEST(PixelScreens, AnIconShowsWhatLiesBehindItWhereItIsTransparent) {
    Scenario s(PixelScreen{640, 480});
    s.writeFile("SONG1.SNG", Song("ONE"));
    s.writeFile("SONG2.SNG", Song("TWO"));
    HWND first = 0;
    RECT icon{};
    s.then([&] {
         first = g_hwndActiveDoc;
         SendMessage(first, WM_SYSCOMMAND, SC_MINIMIZE, 0);
     })
        .then([&] {
            char name[] = "SONG2.SNG";
            HWND second = OpenSongDocument(name);
            ASSERT_TRUE(second);
            icon = ScreenRectOf(first);
            POINT at{icon.left + 8, icon.top - 100};
            ScreenToClient(g_hwndClient, &at);
            MoveWindow(second, at.x, at.y, 200, 200, TRUE);
            SendMessage(g_hwndClient, WM_MDIACTIVATE, first, 0); // the icon above it
        })
        .then([&] {
            const auto* picture =
                platform::resources::FindIcon(LoadIcon(g_hInstance, MAKEINTRESOURCE(IDI_SONG)));
            ASSERT_TRUE(picture);
            int seen = 0, box = 0;
            for (int y = 0; y < picture->height; ++y)
                for (int x = 8; x < 12; ++x) { // the other document's frame runs here
                    auto i = static_cast<size_t>(y * picture->width + x);
                    if (!picture->transparent[i])
                        continue;
                    ++seen;
                    box += At(s, icon.left + x, icon.top + y) == Color::White;
                }
            EXPECT_GT(seen, 0);
            EXPECT_EQ(box, 0);
            Quit(s);
        });
    s.run(WinMain, "SONG1.SNG");
}

namespace {

Color SysColor(int index) {
    COLORREF c = GetSysColor(index);
    return platform::display::NearestPaletteColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

} // namespace

// Minimised, the frame is its icon drawn over the desktop, its title under it (highlighted
// while it is active); restored, the title goes.
TEST(PixelScreens, TheMinimisedFrameIsItsIconOverTheDesktopWithItsTitleUnder) {
    Scenario s(PixelScreen{640, 480});
    s.then([&] { SendMessage(g_hwndFrame, WM_SYSCOMMAND, SC_MINIMIZE, 0); })
        .then([&] {
            ASSERT_TRUE(IsIconic(g_hwndFrame));
            RECT icon = ScreenRectOf(g_hwndFrame);
            const auto* picture =
                platform::resources::FindIcon(LoadIcon(g_hInstance, MAKEINTRESOURCE(IDI_DORVU)));
            ASSERT_TRUE(picture);
            const Color desktop = SysColor(COLOR_BACKGROUND);
            EXPECT_EQ(IconMismatches([&](int x, int y) { return At(s, x, y); }, *picture,
                                     POINT{icon.left, icon.top}, desktop),
                      0);

            HWND title = s.find("IconTitle");
            ASSERT_TRUE(title);
            RECT t = ScreenRectOf(title);
            EXPECT_EQ(t.top, icon.bottom);
            EXPECT_LE(t.left, icon.left);
            EXPECT_GE(t.right, icon.right);
            // The whole title in caption colours, centred in its box at its top.
            char text[64];
            GetWindowText(g_hwndFrame, text, sizeof text);
            int w = static_cast<int>(lstrlen(text)) * 8;
            ASSERT_LE(w, t.right - t.left);
            const Color back = SysColor(COLOR_ACTIVECAPTION), ink = SysColor(COLOR_CAPTIONTEXT);
            PixelSurface alone(w, 16);
            RECT all{0, 0, w, 16};
            platform::display::Region clip(all);
            alone.fill(clip, all, back);
            alone.text(clip, 0, 0, text, ink, back, true);
            int x0 = t.left + (t.right - t.left - w) / 2;
            int y0 = t.top;
            int off = 0;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < w; ++x)
                    off += At(s, x0 + x, y0 + y) != alone.at(x, y);
            EXPECT_EQ(off, 0);
            EXPECT_EQ(At(s, t.left, t.top), back);
            s.doubleClick(title);
        })
        .then([&] {
            EXPECT_FALSE(IsIconic(g_hwndFrame));
            EXPECT_FALSE(s.find("IconTitle"));
            Quit(s);
        });
    s.run(WinMain);
}

// A document's icon is dragged as itself, above everything, and lands on release with its
// title under it.
TEST(PixelScreens, ADraggedIconIsCarriedAsItselfAndItsTitleFollows) {
    Scenario s(PixelScreen{640, 480});
    s.writeFile("SONG1.SNG", Song("ONE"));
    HWND doc = 0;
    RECT from{};
    const POINT by{120, -160};
    s.then([&] {
         doc = g_hwndActiveDoc;
         SendMessage(doc, WM_SYSCOMMAND, SC_MINIMIZE, 0);
     })
        .then([&] {
            from = ScreenRectOf(doc);
            s.pressScreen(POINT{from.left + 16, from.top + 16});
            s.moveScreen(POINT{from.left + 16 + by.x, from.top + 16 + by.y});
        })
        .then([&] {
            const auto& d = s.pixelDisplay();
            EXPECT_FALSE(d.trackingOutline().has_value());
            auto dragged = d.draggedPicture();
            ASSERT_TRUE(dragged.has_value());
            EXPECT_EQ(dragged->at.x, from.left + by.x);
            EXPECT_EQ(dragged->at.y, from.top + by.y);
            const auto* picture =
                platform::resources::FindIcon(LoadIcon(g_hInstance, MAKEINTRESOURCE(IDI_SONG)));
            ASSERT_TRUE(picture);
            int opaque = 0;
            EXPECT_EQ(IconMismatches([&](int x, int y) { return d.shownAt(x, y); }, *picture,
                                     dragged->at, std::nullopt, &opaque),
                      0);
            EXPECT_GT(opaque, 100);
            EXPECT_EQ(ScreenRectOf(doc).left, from.left); // still where it was
            s.releaseScreen(POINT{from.left + 16 + by.x, from.top + 16 + by.y});
        })
        .then([&] {
            EXPECT_FALSE(s.pixelDisplay().draggedPicture().has_value());
            RECT to = ScreenRectOf(doc);
            EXPECT_EQ(to.left, from.left + by.x);
            EXPECT_EQ(to.top, from.top + by.y);
            HWND title = s.find("IconTitle");
            ASSERT_TRUE(title);
            EXPECT_EQ(ScreenRectOf(title).top, to.bottom);
            Quit(s);
        });
    s.run(WinMain, "SONG1.SNG");
}
