// Keyboard navigation in dialogs: tab stops, groups, Enter and Esc, mnemonics.

#include "user/dialog.h"

#include "display/label.h"

#include <cctype>
#include <vector>

using namespace platform::user;

namespace {

// The dialog's controls in creation order (the bottom of the z-order first).
std::vector<HWND> DialogOrder(HWND hDlg) {
    Window* w = Find(hDlg);
    if (!w)
        return {};
    // The handles are copied, so a handler that runs inside a caller's SendMessage can change
    // children without breaking that caller's loop. A copied handle may go stale meanwhile, and
    // the helpers below look it up again with Find.
    return std::vector<HWND>(w->children.rbegin(), w->children.rend());
}

DWORD StyleOf(HWND hwnd) {
    Window* w = Find(hwnd);
    return w ? w->style : 0;
}

bool Usable(HWND hwnd) {
    // A control counts by its own WS_VISIBLE: in WM_INITDIALOG the dialog is still hidden.
    return (StyleOf(hwnd) & WS_VISIBLE) && IsWindowEnabled(hwnd);
}

int IndexOf(const std::vector<HWND>& order, HWND hwnd) {
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] == hwnd)
            return static_cast<int>(i);
    return -1;
}

// The dialog's own child that holds hwnd (hwnd itself, or a control's part).
HWND ControlOf(HWND hDlg, HWND hwnd) {
    Window* w = Find(hwnd);
    while (w && w->parent && w->parent != hDlg)
        w = Find(w->parent);
    // The climb stops just below hDlg. For the dialog itself, or a window outside it, the climb
    // runs out and the result is 0, which callers read as "no current control".
    return w && w->parent == hDlg ? w->hwnd : 0;
}

LRESULT DlgCode(HWND hwnd) {
    return hwnd ? SendMessage(hwnd, WM_GETDLGCODE, 0, 0) : 0;
}

bool IsClass(HWND hwnd, const char* name) {
    Window* w = Find(hwnd);
    return w && w->cls && lstrcmpi(w->cls->name.c_str(), name) == 0;
}

// The control a key press of `letter` is meant for, searching on from the
// current control; 0 when no label carries it.
HWND FindMnemonic(HWND hDlg, HWND current, int key) {
    std::vector<HWND> order = DialogOrder(hDlg);
    int n = static_cast<int>(order.size());
    int start = IndexOf(order, current);
    for (int k = 1; k <= n; ++k) {
        // With n = 4 and start = 2 this visits 3, 0, 1, 2, so the current control is tried last
        // and repeated presses cycle through controls sharing a letter. With no current control,
        // start is -1 and the walk is 0, 1, 2, 3.
        HWND c = order[static_cast<size_t>(((start + k) % n + n) % n)];
        if (!Usable(c))
            continue;
        LRESULT code = DlgCode(c);
        // Only labels and buttons are matched by their text; an ampersand typed into an edit
        // control must not become a mnemonic.
        if (!(code & (DLGC_STATIC | DLGC_BUTTON)))
            continue;
        if (IsClass(c, "static")) {
            DWORD kind = StyleOf(c) & 0x0F;
            if ((StyleOf(c) & SS_NOPREFIX) || kind > SS_RIGHT)
                continue;
        }
        Window* w = Find(c);
        if (w && platform::display::IsMnemonicKey(platform::display::ParseLabel(w->text), key))
            return c;
    }
    return 0;
}

// The next tab stop after a label, in creation order.
HWND ControlAfterLabel(HWND hDlg, HWND label) {
    std::vector<HWND> order = DialogOrder(hDlg);
    int i = IndexOf(order, label);
    // There is no wraparound: a label with no usable tab stop after it yields 0. An unknown label
    // has i = -1, so the search begins at the first control.
    for (size_t k = static_cast<size_t>(i + 1); k < order.size(); ++k)
        if ((StyleOf(order[k]) & WS_TABSTOP) && Usable(order[k]))
            return order[k];
    return 0;
}

void Notify(HWND hDlg, HWND button, int fallbackId) {
    int id = button ? GetDlgCtrlID(button) : fallbackId;
    SendMessage(hDlg, WM_COMMAND, static_cast<WPARAM>(id), MAKELONG(button, BN_CLICKED));
}

// A typed byte as a mnemonic; the first half of a double-byte character waits (and is
// taken) for the second.
bool HandleMnemonic(HWND hDlg, HWND current, unsigned char ch) {
    DialogData* d = DialogOf(hDlg);
    // feed's result has three cases: 0 means the byte was kept to await its second half, a
    // negative value means there is no key to match, and otherwise it is the key to look up.
    int key = d ? d->keys.feed(ch) : -1;
    if (key == 0)
        return true;
    if (key < 0)
        return false;
    HWND target = FindMnemonic(hDlg, current, key);
    if (!target)
        return false;
    LRESULT code = DlgCode(target);
    // A label can't take the focus, so it passes to the control behind it. The key counts as
    // handled even if no such control exists.
    if (code & DLGC_STATIC) {
        if (HWND next = ControlAfterLabel(hDlg, target))
            SetDialogFocus(hDlg, next);
        return true;
    }
    // The focus moves before the click. Focus handlers may destroy the target, hence the IsWindow
    // test before the click is sent.
    SetDialogFocus(hDlg, target);
    if (IsWindow(target))
        SendMessage(target, kButtonClick, 0, 0);
    return true;
}

void PressDefault(HWND hDlg, HWND current, LRESULT code) {
    HWND button = 0;
    // A focused push button wins over the dialog's default one, so Enter presses the button the
    // user is on. From other controls the first one reporting DLGC_DEFPUSHBUTTON is used, and with
    // none the dialog gets IDOK with a null button handle.
    if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
        button = current;
    } else {
        for (HWND c : DialogOrder(hDlg))
            if (DlgCode(c) & DLGC_DEFPUSHBUTTON) {
                button = c;
                break;
            }
    }
    // A disabled or hidden button only beeps; falling back to IDOK here would let Enter get round
    // the disabled state.
    if (button && !Usable(button)) {
        MessageBeep(0);
        return;
    }
    Notify(hDlg, button, IDOK);
}

bool HandleKey(HWND hDlg, HWND current, LRESULT code, WPARAM vk) {
    if (code & DLGC_WANTALLKEYS)
        return false;
    switch (vk) {
        case VK_TAB: {
            if (code & DLGC_WANTTAB)
                return false;
            HWND next = GetNextDlgTabItem(hDlg, current, GetKeyState(VK_SHIFT) < 0);
            if (next)
                SetDialogFocus(hDlg, next);
            return true;
        }
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
            // Returning false leaves the arrow to the focused control, as for an edit control that
            // moves its caret with it.
            if ((code & DLGC_WANTARROWS) || !current)
                return false;
            HWND next = GetNextDlgGroupItem(hDlg, current, vk == VK_LEFT || vk == VK_UP);
            // The group search returns the current control when no other is usable, and that must
            // not click it again. A radio button is clicked after gaining the focus, so arrows
            // move the choice along with it.
            if (next && next != current) {
                SetDialogFocus(hDlg, next);
                if (IsWindow(next) && (DlgCode(next) & DLGC_RADIOBUTTON))
                    SendMessage(next, kButtonClick, 0, 0);
            }
            return true;
        }
        case VK_RETURN:
            PressDefault(hDlg, current, code);
            return true;
        case VK_ESCAPE:
            // IDCANCEL is sent even if the dialog has no control with that id; the handle is then
            // 0.
            Notify(hDlg, GetDlgItem(hDlg, IDCANCEL), IDCANCEL);
            return true;
        default:
            return false;
    }
}

} // namespace

extern "C" {

HWND WINAPI GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
    std::vector<HWND> order = DialogOrder(hDlg);
    int n = static_cast<int>(order.size());
    int start = IndexOf(order, ControlOf(hDlg, hCtl));
    for (int k = 0; k < n; ++k) {
        // Adding n before the last remainder keeps the index non-negative. Going back from 1 with
        // n = 5 gives 0, then -1, which becomes 4. Without a start the walk begins at the first
        // control, or at the last when going backwards.
        int i = start < 0 ? (bPrevious ? n - 1 - k : k)
                          : ((start + (bPrevious ? -(k + 1) : k + 1)) % n + n) % n;
        HWND c = order[static_cast<size_t>(i)];
        if ((StyleOf(c) & WS_TABSTOP) && Usable(c))
            return c;
    }
    return start < 0 ? 0 : order[static_cast<size_t>(start)];
}

HWND WINAPI GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
    std::vector<HWND> order = DialogOrder(hDlg);
    int i = IndexOf(order, ControlOf(hDlg, hCtl));
    if (i < 0)
        return 0;
    // A group runs from a WS_GROUP control up to the one before the next WS_GROUP. With the style
    // on 0, 2 and 5 and i = 3, first is 2, end is 5 and size is 3.
    int first = i;
    while (first > 0 && !(StyleOf(order[static_cast<size_t>(first)]) & WS_GROUP))
        --first;
    int end = i + 1;
    while (end < static_cast<int>(order.size()) &&
           !(StyleOf(order[static_cast<size_t>(end)]) & WS_GROUP))
        ++end;
    int size = end - first;
    for (int k = 1; k < size; ++k) {
        int step = bPrevious ? -k : k;
        // The offset wraps inside the group. In a group of 2 to 4, forward from 4 gives 2 + 3 % 3
        // = 2, and back from 2 gives 2 + 2 = 4.
        int j = first + ((i - first + step) % size + size) % size;
        if (Usable(order[static_cast<size_t>(j)]))
            return order[static_cast<size_t>(j)];
    }
    return order[static_cast<size_t>(i)];
}

BOOL WINAPI IsDialogMessage(HWND hDlg, LPMSG lpMsg) {
    if (!lpMsg || !IsWindow(hDlg))
        return FALSE;
    if (lpMsg->hwnd != hDlg && !IsChild(hDlg, lpMsg->hwnd))
        return FALSE;
    HWND current = ControlOf(hDlg, lpMsg->hwnd);
    switch (lpMsg->message) {
        case WM_KEYDOWN:
            // The dialog code is asked of the window that got the key, which may be a part inside
            // a control, while navigation starts from the dialog's own child.
            if (HandleKey(hDlg, current, DlgCode(lpMsg->hwnd), lpMsg->wParam))
                return TRUE;
            break;
        case WM_CHAR:
            // A plain letter is a mnemonic only where the control doesn't want characters. With
            // Alt it arrives as WM_SYSCHAR and is tried from an edit control too.
            if (!(DlgCode(lpMsg->hwnd) & DLGC_WANTCHARS) &&
                HandleMnemonic(hDlg, current, static_cast<unsigned char>(lpMsg->wParam)))
                return TRUE;
            break;
        case WM_SYSCHAR:
            if (HandleMnemonic(hDlg, current, static_cast<unsigned char>(lpMsg->wParam)))
                return TRUE;
            break;
        default:
            break;
    }
    // Messages not used for navigation are translated and dispatched here, so after TRUE the
    // caller must not dispatch the message again.
    TranslateMessage(lpMsg);
    DispatchMessage(lpMsg);
    return TRUE;
}

} // extern "C"
