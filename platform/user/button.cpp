// The button control: push buttons, the default push button, check boxes,
// radio buttons and group boxes.

#include "user/colour_roles.h"
#include "user/classes.h"
#include "user/dialog.h"
#include "user/paint.h"

#include "display/display.h"
#include "display/label.h"
#include "display/theme.h"

namespace platform::user {

namespace {

// The per-window state behind the messages below. For check boxes and radio buttons check is 0 or
// 1, and the three-state kinds also use 2; BM_SETCHECK keeps it in that range.
struct ButtonData : WindowData {
    int check = 0;
    bool pushed = false; // drawn pressed (BM_SETSTATE, a mouse or Space press)
    bool focused = false;
    bool tracking = false; // the mouse went down on it and is captured
};

ButtonData& StateOf(Window& w) {
    return ClassState<ButtonData>(w);
}

// The low four bits of the style hold one kind number, not separate flags, so kinds are compared
// whole. BM_SETSTYLE can change them at run time, which is why the kind is read from the style
// each time.
int Kind(const Window& w) {
    return static_cast<int>(w.style & 0x0F);
}

bool IsPush(int kind) {
    return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON || kind == BS_USERBUTTON ||
           kind == BS_OWNERDRAW;
}
bool IsRadio(int kind) {
    return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
}
bool IsCheck(int kind) {
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE ||
           kind == BS_AUTO3STATE;
}

void Repaint(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Unchecks the other automatic radio buttons of the group.
void UncheckGroup(HWND hwnd) {
    HWND parent = GetParent(hwnd);
    if (!parent)
        return;
    // The group is walked as a ring: the loop ends when the walk comes back to hwnd, or at once
    // when there is no next item.
    for (HWND c = GetNextDlgGroupItem(parent, hwnd, FALSE); c && c != hwnd;
         c = GetNextDlgGroupItem(parent, c, FALSE)) {
        Window* other = Find(c);
        // The class is compared first because the same style bits mean something else in another
        // class, and so may the number of BM_SETCHECK.
        if (other && other->cls == Find(hwnd)->cls && Kind(*other) == BS_AUTORADIOBUTTON)
            SendMessage(c, BM_SETCHECK, 0, 0);
    }
}

// What a click does: automatic buttons change their own state, then the
// parent hears BN_CLICKED.
void Click(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w || !w->enabled())
        return;
    int kind = Kind(*w);
    if (kind == BS_GROUPBOX)
        return;
    ButtonData& st = StateOf(*w);
    if (kind == BS_AUTOCHECKBOX) {
        // The new state goes through a message rather than straight into st, so the window's
        // procedure limits the value and repaints. Kinds that are not automatic skip all three
        // branches and only notify the parent.
        SendMessage(hwnd, BM_SETCHECK, st.check ? 0 : 1, 0);
    } else if (kind == BS_AUTO3STATE) {
        // Steps through 0, 1, 2 and back to 0: from 2, (2 + 1) % 3 gives 0.
        SendMessage(hwnd, BM_SETCHECK, (st.check + 1) % 3, 0);
    } else if (kind == BS_AUTORADIOBUTTON) {
        SendMessage(hwnd, BM_SETCHECK, 1, 0);
        UncheckGroup(hwnd);
    }
    // Looked up again because the messages sent above can run other code that destroys the button.
    w = Find(hwnd);
    if (w && w->parent)
        SendMessage(w->parent, WM_COMMAND, w->id, MAKELONG(hwnd, BN_CLICKED));
}

// Repaints only on a real change, so dragging the mouse about inside a pressed button does not
// invalidate it at every move.
void SetPushed(HWND hwnd, ButtonData& st, bool pushed) {
    if (st.pushed != pushed) {
        st.pushed = pushed;
        Repaint(hwnd);
    }
}

void Paint(HWND hwnd, Window& w) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    ButtonData& st = StateOf(w);
    using display::ButtonLook;
    display::Label label = display::ParseLabel(w.text);
    ButtonLook look;
    look.rect = w.client;
    int kind = Kind(w);
    // A kind that matches no branch, such as BS_PUSHBUTTON, keeps the look's default kind.
    if (kind == BS_GROUPBOX)
        look.kind = ButtonLook::Kind::GroupBox;
    else if (kind == BS_DEFPUSHBUTTON)
        look.kind = ButtonLook::Kind::DefaultPush;
    else if (IsRadio(kind))
        look.kind = ButtonLook::Kind::RadioButton;
    else if (IsCheck(kind))
        look.kind = ButtonLook::Kind::CheckBox;
    look.text = label.text;
    look.mnemonicByte = label.mnemonicByte;
    look.check = st.check;
    look.pushed = st.pushed;
    look.focused = st.focused;
    // A button in a disabled parent is drawn disabled too, though its own style still says
    // enabled. Click and the mouse messages test only the button itself.
    look.enabled = w.enabled() && (!w.parent || IsWindowEnabled(w.parent));
    look.roles = ControlRoles(look.enabled);
    display::ActiveDisplay().theme().drawButton(PaintCanvas(hdc), look);
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    ButtonData& st = StateOf(*w);
    int kind = Kind(*w);
    switch (msg) {
        case WM_PAINT:
            Paint(hwnd, *w);
            return 0;
        case WM_ERASEBKGND:
            return 1; // the paint covers the whole button
        case WM_GETDLGCODE:
            if (kind == BS_GROUPBOX)
                return DLGC_STATIC;
            // Tested before IsPush, which is also true for BS_DEFPUSHBUTTON and would report the
            // default button as an ordinary one.
            if (kind == BS_DEFPUSHBUTTON)
                return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
            if (IsPush(kind))
                return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
            if (IsRadio(kind))
                return DLGC_BUTTON | DLGC_RADIOBUTTON;
            return DLGC_BUTTON;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (kind == BS_GROUPBOX || !w->enabled())
                return 0;
            SetFocus(hwnd);
            // SetFocus sends messages to both windows concerned, and a handler may destroy this
            // button; st would then no longer be valid.
            if (!IsWindow(hwnd))
                return 0;
            SetCapture(hwnd);
            st.tracking = true;
            SetPushed(hwnd, st, true);
            return 0;
        case WM_MOUSEMOVE:
            if (st.tracking) {
                // With the mouse captured the point can lie left of or above the button, so the
                // words are read as signed: 0xFFFB is -5, not 65531. Leaving the button lifts it
                // and coming back presses it again.
                POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
                SetPushed(hwnd, st, PtInRect(&w->client, pt) != FALSE);
            }
            return 0;
        case WM_LBUTTONUP: {
            if (!st.tracking)
                return 0;
            // Cleared before ReleaseCapture, so that anything run by the release finds the press
            // already over.
            st.tracking = false;
            ReleaseCapture();
            POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            bool inside = PtInRect(&w->client, pt) != FALSE;
            SetPushed(hwnd, st, false);
            // Click comes last because the parent may destroy the button while handling
            // BN_CLICKED; nothing here touches st or w afterwards. A release outside the button
            // cancels the press.
            if (inside)
                Click(hwnd);
            return 0;
        }
        case WM_KEYDOWN:
            if (wParam == VK_SPACE && kind != BS_GROUPBOX && w->enabled())
                SetPushed(hwnd, st, true);
            return 0;
        case WM_KEYUP:
            // A Space release counts only if the button is still pressed, so losing the focus in
            // between cancels it. While the mouse holds the button, the mouse release decides
            // instead.
            if (wParam == VK_SPACE && st.pushed && !st.tracking) {
                SetPushed(hwnd, st, false);
                Click(hwnd);
            }
            return 0;
        case WM_CHAR:
            return 0;
        case kButtonClick:
            Click(hwnd);
            return 0;
        case WM_SETFOCUS:
            st.focused = true;
            Repaint(hwnd);
            if (HWND dlg = DialogOfControl(hwnd))
                DialogFocusMoved(dlg, hwnd);
            return 0;
        case WM_KILLFOCUS:
            st.focused = false;
            // Losing the focus drops a press in progress without a click: tracking ends and the
            // button is lifted, so a later mouse or Space release does nothing.
            if (st.tracking) {
                st.tracking = false;
                ReleaseCapture();
            }
            SetPushed(hwnd, st, false);
            Repaint(hwnd);
            if (HWND dlg = DialogOfControl(hwnd))
                DialogFocusMoved(dlg, static_cast<HWND>(wParam));
            return 0;
        case WM_ENABLE:
            Repaint(hwnd);
            return 0;
        case WM_SETTEXT: {
            // The default procedure stores the text but invalidates only the frame, so the button
            // repaints its client area itself, after the new text is in place.
            LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
            Repaint(hwnd);
            return r;
        }
        case BM_GETCHECK:
            return st.check;
        case BM_SETCHECK: {
            // A radio button takes any nonzero value as 1. A two-state check box turns 2 into 1, a
            // three-state one keeps 2, and anything still outside 0 to 2, such as 5, becomes 1.
            int check = IsRadio(kind) ? (wParam ? 1 : 0) : static_cast<int>(wParam);
            if (IsCheck(kind) && kind != BS_3STATE && kind != BS_AUTO3STATE && check > 1)
                check = 1;
            if (check < 0 || check > 2)
                check = 1;
            if ((IsRadio(kind) || IsCheck(kind)) && st.check != check) {
                st.check = check;
                Repaint(hwnd);
            }
            return 0;
        }
        case BM_GETSTATE:
            // The check state fills the low two bits, with pushed and focused above it: a checked
            // button with the focus answers 1 | 8 = 9.
            return st.check | (st.pushed ? 4 : 0) | (st.focused ? 8 : 0);
        case BM_SETSTATE:
            SetPushed(hwnd, st, wParam != 0);
            return 0;
        case BM_SETSTYLE:
            // Replaces only the kind and keeps the other style bits. The check state stays as it
            // was.
            w->style = (w->style & ~0x0FL) | (static_cast<DWORD>(wParam) & 0x0F);
            if (lParam)
                Repaint(hwnd);
            return 0;
        default:
            return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

void RegisterButtonClass() {
    RegisterSystemClass("button", ButtonProc, CS_HREDRAW | CS_VREDRAW, 0,
                        static_cast<HBRUSH>(COLOR_WINDOW + 1), IDC_ARROW);
}

} // namespace platform::user

// The class is tested before the kind, since the low style bits of another class could equal
// BS_GROUPBOX by chance. The name is compared without regard to case.
bool platform::user::IsGroupBox(const Window& w) {
    return w.cls && w.cls->system && lstrcmpi(w.cls->name.c_str(), "button") == 0 &&
           Kind(w) == BS_GROUPBOX;
}
