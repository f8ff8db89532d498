// Message boxes: a dialog built from the style, sized to its text and
// centred on the screen.

#include "user/dialog.h"
#include "user/hooks.h"

#include "kernel/codepage.h"
#include "display/cp932_text.h"
#include "display/display.h"
#include "display/label.h"

#include <algorithm>
#include <string>
#include <vector>

namespace platform::user {

namespace {

// Sizes are in pixels, built from a cell of 8 by 16, so that positions can be rounded to whole
// cells and rows.
constexpr int kCell = 8;
constexpr int kRow = 16;
constexpr int kMarginX = 2 * kCell;
constexpr int kMarginY = kRow;
constexpr int kButtonGap = 2 * kCell;
constexpr int kMinButtonCells = 10;

struct BoxButton {
    int id;
    const char* utf8; // the label, "&" marks its key
};

// The buttons of each MB_TYPEMASK value; the first one with IDCANCEL or the
// absence of it decides what Esc does.
std::vector<BoxButton> ButtonsFor(UINT type) {
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return {{IDOK, "OK"}, {IDCANCEL, "キャンセル"}};
        case MB_ABORTRETRYIGNORE:
            // The literal is split because A is a hex digit and would otherwise be read as part of
            // the escape before it.
            return {{IDABORT, "中止(\x1E"
                              "A\x1Fﾁ)"},
                    {IDRETRY, "再試行(\x1ER\x1Fｻ)"},
                    {IDIGNORE, "無視(\x1EI\x1Fﾑ)"}};
        case MB_YESNOCANCEL:
            return {{IDYES, "はい(\x1EY\x1Fﾊ)"},
                    {IDNO, "いいえ(\x1EN\x1Fｲ)"},
                    {IDCANCEL, "キャンセル"}};
        case MB_YESNO:
            return {{IDYES, "はい(\x1EY\x1Fﾊ)"}, {IDNO, "いいえ(\x1EN\x1Fｲ)"}};
        case MB_RETRYCANCEL:
            return {{IDRETRY, "再試行(\x1ER\x1Fｻ)"}, {IDCANCEL, "キャンセル"}};
        // A type value outside the list still gets a button, so the box can be closed.
        default:
            return {{IDOK, "OK"}};
    }
}

LPCSTR IconFor(UINT type) {
    switch (type & MB_ICONMASK) {
        case MB_ICONHAND:
            return IDI_HAND;
        case MB_ICONQUESTION:
            return IDI_QUESTION;
        case MB_ICONEXCLAMATION:
            return IDI_EXCLAMATION;
        case MB_ICONASTERISK:
            return IDI_ASTERISK;
        default:
            return nullptr;
    }
}

std::string Cp932(const char* utf8) {
    return codepage::Utf8ToCp932(utf8).value_or(std::string());
}

// What an open message box shows; boxes nest, so they form a stack.
struct OpenBox {
    // Stays 0 until the dialog exists; BoxOf finds the box by it.
    HWND hwnd = 0;
    std::string text;
    HICON icon = 0;
    // Both positions are in the dialog's client area, worked out once before the window is made
    // and reused at each paint.
    POINT iconAt{};
    RECT textRect{};
    bool hasCancel = false;
    // The ids of the buttons shown; a command with another id does not end the box.
    std::vector<int> ids;
};

// The pointers refer to locals of RunMessageBox, which adds its box once the window exists and
// must remove it before returning.
std::vector<OpenBox*>& OpenBoxes() {
    static std::vector<OpenBox*> boxes;
    return boxes;
}

const ResetRegistration reset{[] { OpenBoxes().clear(); }};

// Gives null while the dialog is still being created, as its box is not listed yet; MessageBoxProc
// then leaves the message unhandled.
OpenBox* BoxOf(HWND hwnd) {
    for (OpenBox* b : OpenBoxes())
        if (b->hwnd == hwnd)
            return b;
    return nullptr;
}

// Lines wrap at blanks and around double-byte characters; a run of
// single-byte characters wider than the line (a long path) is broken on a
// whole character, with room left for closing punctuation that sticks to it.
std::string BreakLongRuns(const std::string& text, int limit) {
    // The two cells held back are the room for punctuation. A limit of 64 pixels gives 64 / 8 - 2
    // = 6 cells, and at least one cell is kept however small the limit.
    const int maxCells = std::max(1, limit / kCell - 2);
    std::string out;
    int run = 0;
    for (const display::TextChar& c : display::SplitCp932(text)) {
        char b = text[static_cast<std::size_t>(c.offset)];
        bool breaks = c.bytes == 2 || b == ' ' || b == '\r' || b == '\n';
        // A character the line may break at ends the run and is copied as it is. With 6 cells
        // allowed, eight letters in a row get a newline before the seventh, and the count starts
        // again with that letter.
        if (breaks) {
            run = 0;
        } else if (run + c.cells > maxCells) {
            out += '\n';
            run = 0;
        }
        if (!breaks)
            run += c.cells;
        out.append(text, static_cast<std::size_t>(c.offset), static_cast<std::size_t>(c.bytes));
    }
    return out;
}

// The text's extent when wrapped at `limit` pixels.
RECT MeasureText(const std::string& text, int limit) {
    RECT r{0, 0, limit, 0};
    if (HDC dc = GetDC(0)) {
        DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r,
                 DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        ReleaseDC(0, dc);
    }
    r.right = std::min<LONG>(std::max<LONG>(r.right, 0), limit);
    r.bottom = std::max<LONG>(r.bottom, kRow);
    return r;
}

BOOL CALLBACK MessageBoxProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM) {
    OpenBox* box = BoxOf(hDlg);
    if (!box)
        return FALSE;
    switch (msg) {
        case WM_INITDIALOG:
            // FALSE tells the dialog code not to set the focus by itself; RunMessageBox picks the
            // default button after InitDialog.
            return FALSE;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(hDlg, &ps);
            if (box->icon)
                DrawIcon(hdc, box->iconAt.x, box->iconAt.y, box->icon);
            // A copy, because DrawText takes a rectangle it may change. The wrapping flags match
            // those in MeasureText and must change together with them, or the text may no longer
            // fit the measured area.
            RECT r = box->textRect;
            SetBkMode(hdc, TRANSPARENT);
            DrawText(hdc, box->text.c_str(), static_cast<int>(box->text.size()), &r,
                     DT_WORDBREAK | DT_NOPREFIX);
            EndPaint(hDlg, &ps);
            return TRUE;
        }
        case WM_COMMAND: {
            int id = static_cast<int>(wParam);
            if (std::find(box->ids.begin(), box->ids.end(), id) != box->ids.end())
                EndDialog(hDlg, id);
            return TRUE; // Esc without a Cancel button does nothing
        }
        default:
            return FALSE;
    }
}

int RunMessageBox(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
    // Made before the dialog window exists and handed to RunModalDialog below, so keep it ahead of
    // the window's creation.
    const FocusSnapshot found;
    OpenBox box;
    box.text = lpText ? lpText : "";
    // Only a null caption gets the default title; an empty one stays empty. Null text is shown as
    // empty text.
    std::string caption = lpCaption ? std::string(lpCaption) : Cp932("エラー");
    std::vector<BoxButton> buttons = ButtonsFor(uType);

    int screenW = GetSystemMetrics(SM_CXSCREEN);
    int screenH = GetSystemMetrics(SM_CYSCREEN);
    LPCSTR iconName = IconFor(uType);
    box.icon = iconName ? LoadIcon(0, iconName) : 0;
    int iconW = box.icon ? GetSystemMetrics(SM_CXICON) : 0;
    int iconH = box.icon ? GetSystemMetrics(SM_CYICON) : 0;

    int textX = kMarginX + (box.icon ? iconW + kMarginX : 0);
    // The box takes about two thirds of the screen, in whole cells. For 640 pixels that is 424;
    // with a 32-pixel icon the text starts at 64, which leaves 424 - 64 - 16 = 344. The floor of
    // eight cells keeps the limit positive on a narrow screen.
    int limit = std::max(kCell * 8, (screenW * 2 / 3 / kCell) * kCell - textX - kMarginX);
    // Long runs are broken before measuring, and the broken text is what gets painted, so both see
    // the same lines.
    box.text = BreakLongRuns(box.text, limit);
    RECT ext = MeasureText(box.text, limit);
    int textW = ext.right - ext.left;
    int textH = ext.bottom - ext.top;

    std::vector<std::string> labels;
    // All buttons share the width of the widest: the label's cells plus four, but no less than ten
    // cells. A ten-cell label gives 14 * 8 = 112 pixels.
    int buttonW = kMinButtonCells * kCell;
    for (const BoxButton& b : buttons) {
        labels.push_back(Cp932(b.utf8));
        int cells = display::TextCells(display::ParseLabel(labels.back()).text) + 4;
        buttonW = std::max(buttonW, cells * kCell);
        box.ids.push_back(b.id);
        box.hasCancel = box.hasCancel || b.id == IDCANCEL;
    }
    int count = static_cast<int>(buttons.size());
    int rowW = count * buttonW + (count - 1) * kButtonGap;
    int bodyH = std::max(textH, iconH);
    int clientW = std::max(textX + textW + kMarginX, rowW + 2 * kMarginX);
    // A push button is one text row on a cell display, 14 dialog units otherwise.
    int buttonH = display::ActiveDisplay().metrics().gridY >= kRow ? kRow : 28;
    int clientH = kMarginY + bodyH + kRow + buttonH + kMarginY;
    box.iconAt = POINT{kMarginX, kMarginY};
    // Text shorter than the icon is centred beside it, rounded down to a whole row. One row beside
    // a 32-pixel icon has 8 pixels to spare, which rounds to 0, so it stays level with the icon's
    // top.
    int textTop = kMarginY + (bodyH - textH) / 2 / kRow * kRow;
    box.textRect = RECT{textX, textTop, textX + textW, textTop + textH};

    HWND owner = 0;
    // A child window is replaced by its top-level window as owner. A handle that is not found
    // leaves the box without an owner and with instance 0.
    if (Window* o = Find(hWnd))
        owner = TopLevelOf(*o)->hwnd;
    HINSTANCE instance = owner ? static_cast<HINSTANCE>(GetWindowWord(owner, GWW_HINSTANCE)) : 0;
    // Created at the origin by client size, and not yet visible; the outer size needed for
    // centring is read back from the finished window.
    HWND hDlg =
        CreateDialogWindow(owner, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0,
                           POINT{0, 0}, POINT{clientW, clientH}, caption, MessageBoxProc, instance);
    if (!hDlg)
        return 0;
    box.hwnd = hDlg;
    // From here on MessageBoxProc can find the box, so its text, icon and rectangles must be
    // filled in by now.
    OpenBoxes().push_back(&box);

    RECT wr;
    GetWindowRect(hDlg, &wr);
    int w = wr.right - wr.left;
    int h = wr.bottom - wr.top;
    // Rounded down to the cell grid: a box 300 wide on a 640 screen goes to 168, not 170. A box
    // larger than the screen starts at 0, so its top-left corner stays visible.
    MoveWindow(hDlg, std::max(0, (screenW - w) / 2 / kCell * kCell),
               std::max(0, (screenH - h) / 2 / kRow * kRow), w, h, FALSE);

    // MB_DEFBUTTON2 gives index 1. An index past the last button, such as the third of two, falls
    // back to the first.
    int defIndex = static_cast<int>((uType & MB_DEFMASK) >> 8);
    if (defIndex >= count)
        defIndex = 0;
    int x = (clientW - rowW) / 2 / kCell * kCell;
    int y = kMarginY + bodyH + kRow;
    HWND defButton = 0;
    for (int i = 0; i < count; ++i) {
        // Only the first button starts a group, so the arrow keys treat the whole row as one
        // group.
        DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? WS_GROUP : 0) |
                      (i == defIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        HWND b = CreateWindow(
            "button", labels[static_cast<size_t>(i)].c_str(), style, x, y, buttonW, buttonH, hDlg,
            static_cast<HMENU>(buttons[static_cast<size_t>(i)].id), instance, nullptr);
        if (i == defIndex)
            defButton = b;
        x += buttonW + kButtonGap;
    }
    if (DialogData* d = DialogOf(hDlg))
        d->defaultId = buttons[static_cast<size_t>(defIndex)].id;
    InitDialog(hDlg, 0);
    // Set after InitDialog so that the default button has the last word on the focus field. The
    // data is looked up again because the dialog procedure has run in between.
    if (DialogData* d = DialogOf(hDlg))
        d->focus = defButton;

    HWND oldSysModal = 0;
    bool sysModal = (uType & MB_SYSTEMMODAL) != 0;
    // The former system modal window is put back after the loop, so a system modal box opened from
    // another one returns that state to it.
    if (sysModal)
        oldSysModal = SetSysModalWindow(hDlg);
    int result = RunModalDialog(hDlg, owner, found);
    if (sysModal)
        SetSysModalWindow(oldSysModal);
    // The entry points to a local, so it must go before this function returns.
    std::erase(OpenBoxes(), &box);
    // A negative result from the modal loop is reported as 0, the same value as a box that could
    // not be created.
    return result < 0 ? 0 : result;
}

} // namespace

} // namespace platform::user

extern "C" int WINAPI MessageBox(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
    return platform::user::RunMessageBox(hWnd, lpText, lpCaption, uType);
}
