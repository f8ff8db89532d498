#pragma once

// A small program for the window tests: one overlapped main window that ends
// the program when it is destroyed. Set the window's title and place before
// Scenario::run(test_host::Run).

#include <windows.h>

namespace test_host {

struct MainWindow {
    const char* title = "Main";
    RECT rect{0, 0, 640, 400};
    DWORD style = WS_OVERLAPPEDWINDOW;
    // The main window's own procedure: called first, DefWindowProc when it returns false.
    bool (*handle)(HWND, UINT, WPARAM, LPARAM, LRESULT&) = nullptr;
};

inline MainWindow g_spec;
inline HWND g_main = 0;

// Registers a test program's window class (window-coloured background, the icon it shows
// when minimised); false if it cannot.
inline bool RegisterTestClass(HINSTANCE hInstance, const char* name, WNDPROC proc, HICON icon = 0) {
    WNDCLASS wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = hInstance;
    wc.hIcon = icon;
    wc.hbrBackground = COLOR_WINDOW + 1;
    wc.lpszClassName = name;
    return RegisterClass(&wc) != 0;
}

// What the message loop offers each message before it dispatches it, as a program's own
// loop would: the MDI system accelerators of a client, an accelerator table of a window.
struct Translators {
    HWND mdiClient = 0;
    HWND accelWindow = 0;
    HACCEL accel = 0;
};

// A window's client area in screen pixels.
inline RECT ClientOnScreen(HWND hwnd) {
    RECT c;
    GetClientRect(hwnd, &c);
    POINT o{0, 0};
    ClientToScreen(hwnd, &o);
    return RECT{o.x, o.y, o.x + c.right, o.y + c.bottom};
}

// Runs the program's message loop until WM_QUIT; the quit code.
inline int MessageLoop(const Translators& t = {}) {
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        if (t.mdiClient && TranslateMDISysAccel(t.mdiClient, &msg))
            continue;
        if (t.accel && TranslateAccelerator(t.accelWindow, t.accel, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return static_cast<int>(msg.wParam);
}

inline LRESULT CALLBACK QuitOnDestroy(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (g_spec.handle && g_spec.handle(hwnd, msg, wParam, lParam, result))
        return result;
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

inline int PASCAL Run(HINSTANCE hInstance, HINSTANCE, LPSTR, int) {
    WNDCLASS wc{};
    wc.lpfnWndProc = QuitOnDestroy;
    wc.hInstance = hInstance;
    wc.lpszClassName = "testhost";
    RegisterClass(&wc);
    const RECT& r = g_spec.rect;
    g_main = CreateWindow("testhost", g_spec.title, g_spec.style, r.left, r.top, r.right - r.left,
                          r.bottom - r.top, 0, 0, hInstance, nullptr);
    ShowWindow(g_main, SW_SHOW);
    MessageLoop();
    return 0;
}

} // namespace test_host
