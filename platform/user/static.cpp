// The static control: left, centred or right aligned text with its mnemonic,
// icons, and the plain rectangles and frames.

#include "user/colour_roles.h"
#include "user/classes.h"
#include "user/paint.h"

#include "display/cp932_text.h"
#include "display/display.h"
#include "display/label.h"
#include "display/theme.h"

#include <string>
#include <vector>

namespace platform::user {

namespace {

struct StaticData : WindowData {
    HICON icon = 0;
    bool pathEnd = false; // a directory line: its end shows when it does not fit
};

StaticData& StateOf(Window& w) {
    return ClassState<StaticData>(w);
}

// The low four bits hold one kind, to be compared as a number; SS_NOPREFIX lies above them and is
// tested on w.style itself.
int Kind(const Window& w) {
    return static_cast<int>(w.style & 0x0F);
}

// An icon static names its icon in its text: "#12" or a resource name.
void LoadIconFromText(HWND hwnd, Window& w) {
    StaticData& st = StateOf(w);
    st.icon = 0;
    if (w.text.empty())
        return;
    // The old icon was cleared first, so a name that cannot be loaded leaves no icon, and the
    // window keeps its size.
    st.icon = LoadIcon(w.instance, w.text.c_str());
    if (!st.icon)
        return;
    // The control takes the system's icon size, whatever size it was created with; position and
    // z-order stay.
    SetWindowPos(hwnd, 0, 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The text as a directory line of `width` pixels shows it: whole when it
// fits, else "..." and as much of its end as fits, in whole characters; the
// last cell stays free, so that the line never runs into what follows it.
std::string PathEnd(const std::string& text, int width) {
    constexpr int kCellWidth = 8;
    const int cells = width / kCellWidth - 1;
    if (display::TextCells(text) <= cells)
        return text;
    std::vector<display::TextChar> chars = display::SplitCp932(text);
    std::size_t first = chars.size();
    for (int used = 0; first > 0 && used + chars[first - 1].cells <= cells - 3; --first)
        used += chars[first - 1].cells;
    std::size_t from =
        first < chars.size() ? static_cast<std::size_t>(chars[first].offset) : text.size();
    return "..." + text.substr(from);
}

void Paint(HWND hwnd, Window& w) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    int kind = Kind(w);
    display::Theme& theme = display::ActiveDisplay().theme();
    display::Canvas canvas = PaintCanvas(hdc);
    switch (kind) {
        case SS_ICON:
            if (HICON icon = StateOf(w).icon)
                DrawIcon(hdc, 0, 0, icon);
            break;
        case SS_BLACKRECT:
        case SS_BLACKFRAME:
            canvas.fill(w.client, theme.sysColor(COLOR_WINDOWFRAME));
            break;
        case SS_GRAYRECT:
        case SS_GRAYFRAME:
            canvas.fill(w.client, theme.sysColor(COLOR_BTNSHADOW));
            break;
        case SS_WHITERECT:
        case SS_WHITEFRAME:
            canvas.fill(w.client, theme.sysColor(COLOR_WINDOW));
            break;
        default: {
            display::LabelLook look;
            display::Label label;
            if (StateOf(w).pathEnd) {
                label.text = PathEnd(w.text, w.client.right - w.client.left);
            } else if (w.style & SS_NOPREFIX) {
                label.text = w.text;
            } else {
                label = display::ParseLabel(w.text);
            }
            look.rect = w.client;
            look.text = label.text;
            look.mnemonicByte = label.mnemonicByte;
            look.align = (kind == SS_CENTER || kind == SS_RIGHT) ? kind : SS_LEFT;
            look.enabled = w.enabled();
            look.roles = ControlRoles(look.enabled);
            theme.drawLabel(canvas, look);
            break;
        }
    }
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    switch (msg) {
        case WM_CREATE:
            if (Kind(*w) == SS_ICON)
                LoadIconFromText(hwnd, *w);
            return 0;
        case WM_PAINT:
            Paint(hwnd, *w);
            return 0;
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        // Paint picks the colour roles from the enabled state, so a change of state needs a
        // repaint.
        case WM_ENABLE:
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_SETTEXT: {
            // The default handling stores the new text, which LoadIconFromText then reads; the
            // window is looked up again in case it went away during the call.
            LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
            if (Window* again = Find(hwnd); again && Kind(*again) == SS_ICON)
                LoadIconFromText(hwnd, *again);
            InvalidateRect(hwnd, nullptr, TRUE);
            return r;
        }
        default:
            return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

void ShowPathEnd(HWND hwnd) {
    Window* w = Find(hwnd);
    // StateOf takes the window's state to be StaticData, so windows of other classes are turned
    // away, as is a static whose procedure has been replaced.
    if (!w || w->proc != StaticProc)
        return;
    StateOf(*w).pathEnd = true;
    InvalidateRect(hwnd, nullptr, TRUE);
}

void RegisterStaticClass() {
    // A class brush may be a system colour index plus one, which keeps index 0 distinct from no
    // brush.
    RegisterSystemClass("static", StaticProc, 0, 0, static_cast<HBRUSH>(COLOR_WINDOW + 1),
                        IDC_ARROW);
}

} // namespace platform::user
