// The platform's help window: its own topic on using help, and a note for every other topic.
#include "user/classes.h"
#include "user/hooks.h"
#include "user/window.h"

#include "kernel/codepage.h"
#include "kernel/module.h"

#include <algorithm>
#include <array>
#include <string>

using namespace platform::user;

namespace {

// The class is named for the program, as its help file is.
const std::string& ClassName() {
    // Built once, so the pointer from c_str() stays valid, and RegisterHelpClass and WinHelp are
    // sure to use the same class name.
    static const std::string name = std::string(platform::module::Title()) + "Help";
    return name;
}

constexpr std::array<const char*, 6> kHowToUse = {
    "ヘルプの使い方",
    "",
    "↑↓ キーまたはマウスのホイールで文章をスクロールします。",
    "PgUp と PgDn で 1 画面ずつ移動します。",
    "Esc キーまたは Alt+F4 でヘルプを閉じます。",
    "",
};
constexpr std::array<const char*, 2> kNoTopic = {
    "このトピックはありません。",
    "ヘルプの使い方は F1 で表示できます。",
};

// Kept in the window's own data, so it goes with the window. WinHelp sets both fields again on
// each request that shows help.
struct HelpData : WindowData {
    bool howTo = true;
    int top = 0; // first line shown
};

// Returned by reference because WinHelp, WM_DESTROY and the test reset all write the same handle;
// 0 means no help window is open.
HWND& HelpWindow() {
    static HWND hwnd = 0;
    return hwnd;
}

const ResetRegistration reset{[] { HelpWindow() = 0; }};

// The texts are UTF-8 here, but the window functions take CP932. A text that cannot be converted
// comes out empty instead of failing.
std::string Cp932(const char* utf8) {
    return platform::codepage::Utf8ToCp932(utf8).value_or(std::string());
}

HelpData* Data(HWND hwnd) {
    return ClassData<HelpData>(hwnd);
}

int LineCount(const HelpData& d) {
    return d.howTo ? static_cast<int>(kHowToUse.size()) : static_cast<int>(kNoTopic.size());
}

void Scroll(HWND hwnd, int lines) {
    HelpData* d = Data(hwnd);
    if (!d)
        return;
    int top = std::clamp(d->top + lines, 0, std::max(0, LineCount(*d) - 1));
    if (top != d->top) {
        d->top = top;
        InvalidateRect(hwnd, nullptr, TRUE);
    }
}

void Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    if (HelpData* d = Data(hwnd)) {
        int n = LineCount(*d);
        // Lines are 16 pixels apart, and line d->top is drawn at y 0. The loop runs to the end of
        // the text, and the DC clips what lies below the window.
        for (int i = d->top, y = 0; i < n; ++i, y += 16) {
            std::string line = Cp932(d->howTo ? kHowToUse[static_cast<size_t>(i)]
                                              : kNoTopic[static_cast<size_t>(i)]);
            TextOut(hdc, 8, y, line.c_str(), static_cast<int>(line.size()));
        }
    }
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK HelpProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE:
            // The data must exist before CreateWindow returns: WinHelp fills it in straight
            // afterwards.
            if (Window* w = Find(hwnd))
                w->data = std::make_unique<HelpData>();
            return 0;
        case WM_PAINT:
            Paint(hwnd);
            return 0;
        case WM_KEYDOWN:
            switch (wParam) {
                case VK_ESCAPE:
                    DestroyWindow(hwnd);
                    return 0;
                case VK_UP:
                    Scroll(hwnd, -1);
                    return 0;
                case VK_DOWN:
                    Scroll(hwnd, 1);
                    return 0;
                case VK_PRIOR:
                    Scroll(hwnd, -10);
                    return 0;
                case VK_NEXT:
                    Scroll(hwnd, 10);
                    return 0;
                default:
                    return 0;
            }
        case WM_MOUSEWHEEL:
            // The wheel delta is the signed low word, 120 a notch, positive when turned up. 120
            // gives -1, one line towards the start; less than a full notch gives 0.
            Scroll(hwnd, -static_cast<short>(wParam) / 120);
            return 0;
        case WM_DESTROY:
            if (HelpWindow() == hwnd)
                HelpWindow() = 0;
            return 0;
        default:
            return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

namespace platform::user {

void RegisterHelpClass() {
    RegisterSystemClass(ClassName().c_str(), HelpProc, 0, 0, static_cast<HBRUSH>(COLOR_WINDOW + 1));
}

} // namespace platform::user

extern "C" BOOL WINAPI WinHelp(HWND hWndMain, LPCSTR, UINT uCommand, DWORD) {
    HWND& help = HelpWindow();
    if (uCommand == HELP_QUIT) {
        if (help && Find(help))
            DestroyWindow(help);
        help = 0;
        return TRUE;
    }
    // Find catches a handle whose window has gone, so that a new window is made instead of showing
    // a dead one.
    if (!help || !Find(help)) {
        EnsureSystemClasses();
        std::string caption = Cp932("ヘルプ");
        help = CreateWindow(ClassName().c_str(), caption.c_str(), WS_OVERLAPPEDWINDOW | WS_VSCROLL,
                            64, 32, 480, 224, hWndMain, 0, 0, nullptr);
        if (!help)
            return FALSE;
    }
    if (HelpData* d = Data(help)) {
        // Only HELP_HELPONHELP picks the long text. The top goes back to 0 because the note has
        // two lines: a top of 5 left from the long text would show nothing.
        d->howTo = uCommand == HELP_HELPONHELP;
        d->top = 0;
    }
    InvalidateRect(help, nullptr, TRUE);
    ShowWindow(help, SW_SHOWNORMAL);
    // Keys are posted to the focus, so without this Esc and the arrows would still go to the
    // program's window.
    SetFocus(help);
    return TRUE;
}
