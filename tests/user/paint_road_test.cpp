// From an invalidation to the screen: a window that waits gets WM_NCPAINT when only its frame
// waits, else WM_PAINT, whose BeginPaint sends WM_NCPAINT and WM_ERASEBKGND; the queue, the
// wait for a locked file and UpdateWindow all take that road. Controls draw through
// BeginPaint's DC, clipped to what waits; a DC taken with GetDC makes no other window paint.

#include "test_host.h"
#include "testing/scenario.h"

#include "kernel/file_lock.h"
#include "kernel/unique_fd.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>

#include <functional>
#include <string>
#include <vector>

using platform::testing::Scenario;

namespace {

std::vector<std::string> g_log;
bool g_logging = false;
HWND g_icon = 0;

std::string Entry(const char* name, WPARAM wParam, LPARAM lParam) {
    return std::string(name) + "(" + std::to_string(wParam) + "," + std::to_string(lParam) + ")";
}

// The main window logs its painting messages; WM_ERASEBKGND's wParam is BeginPaint's DC.
bool LogPaint(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (!g_logging)
        return false;
    switch (msg) {
        case WM_NCPAINT:
            g_log.push_back(Entry("WM_NCPAINT", wParam, lParam));
            return false;
        case WM_ERASEBKGND:
            g_log.push_back(Entry("WM_ERASEBKGND", wParam != 0, lParam));
            return false;
        case WM_PAINT: {
            g_log.push_back(Entry("WM_PAINT", wParam, lParam));
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(hwnd, &ps);
            g_log.push_back(hdc == ps.hdc ? "painted" : "another DC");
            EndPaint(hwnd, &ps);
            result = 0;
            return true;
        }
        default:
            return false;
    }
}

// What waits: the frame (a new title), the client (erased or not), or both.
struct Waiting {
    const char* name;
    bool frame;
    bool client;
    bool erase;
    std::vector<std::string> expected;
};

const std::vector<Waiting> kWaiting = {
    {"frame alone", true, false, false, {"WM_NCPAINT(1,0)"}},
    {"client", false, true, false, {"WM_PAINT(0,0)", "painted"}},
    {"client to erase", false, true, true, {"WM_PAINT(0,0)", "WM_ERASEBKGND(1,0)", "painted"}},
    {"both",
     true,
     true,
     true,
     {"WM_PAINT(0,0)", "WM_NCPAINT(1,0)", "WM_ERASEBKGND(1,0)", "painted"}},
};

void MakeWait(const Waiting& w) {
    if (w.frame)
        SetWindowText(test_host::g_main, "Retitled");
    if (w.client)
        InvalidateRect(test_host::g_main, nullptr, w.erase);
}

// A file held locked by another open of it, so that a lock on it waits.
class HeldLock {
public:
    explicit HeldLock(const std::string& path)
        : path_(path), held_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        flock(held_.Get(), LOCK_EX);
    }
    // Tries to lock it too: waits, and gives up.
    bool tryLock() const {
        platform::host::UniqueFd fd(::open(path_.c_str(), O_RDWR | O_CLOEXEC));
        return platform::files::LockExclusive(fd, path_, O_RDWR) ==
               platform::files::LockResult::Locked;
    }

private:
    std::string path_;
    platform::host::UniqueFd held_;
};

struct ShortLockWait {
    ShortLockWait() { platform::files::SetLockWait(40); }
    ~ShortLockWait() { platform::files::SetLockWait(10000); }
};

void RunWith(Scenario& s, const std::function<void()>& paintNow, const Waiting& w) {
    test_host::g_spec = test_host::MainWindow{"Main", RECT{0, 0, 240, 96}};
    test_host::g_spec.handle = LogPaint;
    g_log.clear();
    s.then([&] {
        MakeWait(w);
        g_logging = true;
        paintNow();
        g_logging = false;
        EXPECT_EQ(g_log, w.expected);
        DestroyWindow(test_host::g_main);
    });
    s.run(test_host::Run);
}

} // namespace

// Each road paints what waits with the same messages, in the same order.
TEST(PaintRoad, EveryRoadSendsThePaintMessagesInOrder) {
    for (const Waiting& w : kWaiting) {
        SCOPED_TRACE(w.name);
        {
            SCOPED_TRACE("the message loop");
            Scenario s(40, 12);
            RunWith(
                s,
                [] {
                    MSG msg;
                    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
                        DispatchMessage(&msg);
                },
                w);
        }
        {
            SCOPED_TRACE("UpdateWindow");
            Scenario s(40, 12);
            RunWith(
                s, [] { UpdateWindow(test_host::g_main); }, w);
        }
        {
            SCOPED_TRACE("the wait for a locked file");
            Scenario s(40, 12);
            ShortLockWait shortWait;
            HeldLock lock(s.dir() + "/HELD.TBL");
            RunWith(
                s, [&] { EXPECT_FALSE(lock.tryLock()); }, w);
        }
    }
}

// While a lock is waited for, the busy sign shows (a terminal shows nothing else of it); the
// pointer is back when the wait is over.
TEST(PaintRoad, TheWaitForALockShowsTheBusySign) {
    Scenario s(40, 12);
    ShortLockWait shortWait;
    HeldLock lock(s.dir() + "/HELD.TBL");
    test_host::g_spec = test_host::MainWindow{"Main", RECT{0, 0, 240, 96}};
    std::vector<platform::display::CursorShape> during;
    static std::function<void()> onPaint;
    test_host::g_spec.handle = [](HWND, UINT msg, WPARAM, LPARAM, LRESULT&) {
        if (msg == WM_PAINT && onPaint)
            onPaint();
        return false;
    };
    s.then([&] {
        onPaint = nullptr;
        EXPECT_EQ(s.display().cursorShape(), platform::display::CursorShape::Arrow);
        InvalidateRect(test_host::g_main, nullptr, TRUE);
        onPaint = [&] { during.push_back(s.display().cursorShape()); };
        EXPECT_FALSE(lock.tryLock());
        onPaint = nullptr;
        EXPECT_EQ(during, std::vector{platform::display::CursorShape::Wait});
        EXPECT_EQ(s.display().cursorShape(), platform::display::CursorShape::Arrow);
        DestroyWindow(test_host::g_main);
    });
    s.run(test_host::Run);
}

namespace {

int g_iconPaints = 0;

LRESULT CALLBACK IconProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCPAINT || msg == WM_PAINT)
        ++g_iconPaints;
    if (msg == WM_NCPAINT || msg == WM_PAINT)
        g_log.push_back(msg == WM_NCPAINT ? "icon WM_NCPAINT" : "icon WM_PAINT");
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

bool LogMainPaint(HWND, UINT msg, WPARAM, LPARAM, LRESULT&) {
    if (msg == WM_PAINT)
        g_log.push_back("main WM_PAINT");
    return false;
}

void DrainMessages() {
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
}

} // namespace

// An icon over the main window's client area is painted again after the part of the main
// window under it, and only then: drawing through GetDC or GetWindowDC paints nobody else.
TEST(PaintRoad, AWindowUnderAnIconPaintsItAgainButGetDcDoesNot) {
    Scenario s(40, 12);
    test_host::g_spec = test_host::MainWindow{"Main", RECT{0, 0, 320, 192}};
    test_host::g_spec.handle = LogMainPaint;
    s.then([&] {
         test_host::RegisterTestClass(0, "iconic", IconProc, LoadIcon(0, IDI_APPLICATION));
         g_icon = CreateWindow("iconic", "Icon", WS_CHILD | WS_VISIBLE | WS_MINIMIZE, 16, 32, 32,
                               32, test_host::g_main, 0, 0, nullptr);
         ASSERT_TRUE(g_icon);
     }).then([&] {
        DrainMessages();
        g_log.clear();
        HDC hdc = GetDC(test_host::g_main);
        RECT all{0, 0, 320, 192};
        FillRect(hdc, &all, COLOR_WINDOW + 1);
        ReleaseDC(test_host::g_main, hdc);
        hdc = GetWindowDC(test_host::g_main);
        ReleaseDC(test_host::g_main, hdc);
        DrainMessages();
        EXPECT_TRUE(g_log.empty()) << g_log.front();

        // Where the icon lies in the main window's client area (minimised windows line up
        // at its bottom).
        RECT underIcon;
        GetWindowRect(g_icon, &underIcon);
        POINT corner{underIcon.left, underIcon.top};
        ScreenToClient(test_host::g_main, &corner);
        OffsetRect(&underIcon, corner.x - underIcon.left, corner.y - underIcon.top);
        InvalidateRect(test_host::g_main, &underIcon, TRUE);
        DrainMessages();
        EXPECT_EQ(g_log, (std::vector<std::string>{"main WM_PAINT", "icon WM_NCPAINT"}));

        g_log.clear();
        RECT besideIcon{200, 0, 280, 48};
        InvalidateRect(test_host::g_main, &besideIcon, TRUE);
        DrainMessages();
        EXPECT_EQ(g_log, std::vector<std::string>{"main WM_PAINT"});
        DestroyWindow(test_host::g_main);
    });
    s.run(test_host::Run);
}

namespace {

struct Control {
    const char* cls;
    DWORD style;
    const char* text;
};

} // namespace

// A control draws its looks through BeginPaint's DC: when half of it waits, only that half
// is drawn again, and what was drawn over the other half stays.
TEST(PaintRoad, AControlRedrawsOnlyWhatWaits) {
    const std::vector<Control> controls = {
        {"static", SS_LEFT, "ABCDEFGHIJKLMNOP"},
        {"button", BS_CHECKBOX, "ABCDEFGHIJKLMNOP"},
        {"edit", ES_LEFT, "ABCDEFGHIJKLMNOP"},
        {"listbox", 0, nullptr},
    };
    for (const Control& c : controls) {
        SCOPED_TRACE(c.cls);
        Scenario s(40, 12);
        test_host::g_spec = test_host::MainWindow{"Main", RECT{0, 0, 320, 192}};
        HWND control = 0;
        s.then([&] {
             control = CreateWindow(c.cls, c.text, WS_CHILD | WS_VISIBLE | c.style, 0, 16, 240, 48,
                                    test_host::g_main, 0, 0, nullptr);
             ASSERT_TRUE(control);
             if (!c.text)
                 SendMessage(control, LB_ADDSTRING, 0,
                             reinterpret_cast<LPARAM>("ABCDEFGHIJKLMNOP"));
         })
            .then([&] {
                EXPECT_NE(s.screen().find("ABCDEFGHIJKLMNOP"), std::string::npos) << s.screen();
                HDC hdc = GetDC(control);
                RECT all{0, 0, 240, 48};
                FillRect(hdc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
                ReleaseDC(control, hdc);
                RECT left{0, 0, 120, 48};
                InvalidateRect(control, &left, FALSE);
            })
            .then([&] {
                const std::string screen = s.screen();
                EXPECT_NE(screen.find("ABCD"), std::string::npos) << screen;
                EXPECT_EQ(screen.find("MNOP"), std::string::npos) << screen;
                DestroyWindow(test_host::g_main);
            });
        s.run(test_host::Run);
    }
}
