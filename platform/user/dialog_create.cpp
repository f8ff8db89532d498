// Dialog windows: the dialog class, creation from templates, the modal loop
// and the default dialog procedure.

#include "user/classes.h"
#include "user/dialog.h"
#include "user/message_queue.h"
#include "user/modal.h"

#include "display/display.h"
#include "kernel/resources.h"

#include <algorithm>
#include <string>

namespace platform::user {

namespace {

// Asks the control instead of looking at its class name, so a control of another class that
// answers like a push button counts as one.
bool IsPushButton(HWND hwnd) {
    return (SendMessage(hwnd, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) !=
           0;
}

// The first push button that the template made the default.
int TemplateDefaultId(const resources::DialogTemplate& t) {
    // The low four bits of a button's style hold its kind. The class name is compared exactly, in
    // lower case, and 0 means no item qualifies.
    for (const auto& item : t.items)
        if (item.className == "button" && (item.style & 0x0F) == BS_DEFPUSHBUTTON)
            return item.id;
    return 0;
}

HWND CreateFromTemplate(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc) {
    const resources::DialogTemplate* t = resources::FindDialogTemplate(instance, name);
    if (!t)
        return 0;
    Window* p = Find(parent);
    HWND owner = 0;
    POINT origin{0, 0};
    // A child dialog needs a living parent and is placed relative to it. Other dialogs are owned
    // by the parent's top-level window and placed from that window's origin, or from the screen's
    // corner with DS_ABSALIGN or without a parent.
    if (t->style & WS_CHILD) {
        if (!p)
            return 0;
        owner = parent;
    } else if (p) {
        Window* top = TopLevelOf(*p);
        owner = top->hwnd;
        if (!(t->style & DS_ABSALIGN))
            origin = WindowOrigin(*top);
    }
    // Template units become pixels by doubling, in step with MapDialogRect: x = 10 under an owner
    // at 100 gives 120.
    POINT pos{origin.x + t->x * 2, origin.y + t->y * 2};
    POINT client{t->cx * 2, t->cy * 2};
    HWND hDlg =
        CreateDialogWindow(owner, t->style, t->exStyle, pos, client, t->caption, proc, instance);
    if (!hDlg)
        return 0;
    if (DialogData* d = DialogOf(hDlg))
        d->defaultId = TemplateDefaultId(*t);
    for (const auto& item : t->items) {
        // A text given as a resource number travels as a string, 5 becoming "#5".
        std::string text = item.textResourceId
                               ? std::string("#").append(std::to_string(*item.textResourceId))
                               : item.text;
        HWND c = CreateWindowEx(item.exStyle, item.className.c_str(), text.c_str(),
                                item.style | WS_CHILD, item.x * 2, item.y * 2, item.cx * 2,
                                item.cy * 2, hDlg, static_cast<HMENU>(item.id), instance, nullptr);
        // Messages sent while a control is created may destroy the dialog, so both are checked.
        // One missing control gives up the whole dialog; callers do not get a partly filled one.
        if (!c || !IsWindow(hDlg)) {
            if (IsWindow(hDlg))
                DestroyWindow(hDlg);
            return 0;
        }
    }
    return hDlg;
}

void RestoreFocus(HWND hDlg, DialogData& d) {
    HWND target = d.focus;
    // The remembered control may have been destroyed, hidden or disabled since; the first tab stop
    // then takes its place. With no candidate left the focus stays where it is.
    if (!target || !IsChild(hDlg, target) || !IsWindowVisible(target) || !IsWindowEnabled(target))
        target = GetNextDlgTabItem(hDlg, 0, FALSE);
    if (target)
        SetDialogFocus(hDlg, target);
}

LRESULT DefaultDialogHandling(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    DialogData* d = DialogOf(hDlg);
    switch (msg) {
        case WM_CLOSE:
            // Closing is turned into a click on Cancel, and the dialog procedure decides whether
            // to end the dialog. It is posted, so the procedure gets it after WM_CLOSE has
            // returned.
            PostMessage(hDlg, WM_COMMAND, IDCANCEL,
                        MAKELONG(GetDlgItem(hDlg, IDCANCEL), BN_CLICKED));
            return 0;
        case WM_ACTIVATE:
            if (!d)
                break;
            // Losing activation records the focused control and gaining it puts the focus back
            // there, so switching windows does not lose the user's place.
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                if (focus && IsChild(hDlg, focus))
                    d->focus = focus;
            } else {
                RestoreFocus(hDlg, *d);
            }
            return 0;
        case WM_SETFOCUS:
            // The dialog itself has no use for the focus, so it is handed on to a control.
            if (d)
                RestoreFocus(hDlg, *d);
            return 0;
        case WM_NEXTDLGCTL: {
            // The low word of lParam selects the meaning of wParam: nonzero makes it the control's
            // handle, zero makes it a direction, where nonzero means the previous tab stop.
            HWND target = LOWORD(lParam) ? static_cast<HWND>(wParam)
                                         : GetNextDlgTabItem(hDlg, GetFocus(), wParam != 0);
            if (target && IsChild(hDlg, target))
                SetDialogFocus(hDlg, target);
            return 0;
        }
        case WM_INITDIALOG:
            return 0;
        default:
            break;
    }
    return DefWindowProc(hDlg, msg, wParam, lParam);
}

// A dialog procedure travels as a generic procedure address.
DLGPROC ToDlgProc(FARPROC proc) {
    return reinterpret_cast<DLGPROC>(reinterpret_cast<void*>(proc));
}

} // namespace

DialogData* DialogOf(HWND hwnd) {
    return ExtensionData<DialogData>(hwnd);
}

HWND DialogOfControl(HWND control) {
    Window* w = Find(control);
    if (!w || !w->parent)
        return 0;
    return DialogOf(w->parent) ? w->parent : 0;
}

HWND CreateDialogWindow(HWND owner, DWORD style, DWORD exStyle, POINT pos, POINT client,
                        std::string_view caption, DLGPROC proc, HINSTANCE instance) {
    // Lives on the stack just for the creation call: DefDlgProc copies it during WM_NCCREATE, so
    // the procedure is in place for the messages that follow.
    DialogData init;
    init.proc = proc;
    if (style & DS_MODALFRAME)
        exStyle |= WS_EX_DLGMODALFRAME;
    std::string text(caption);
    // Created hidden, with the client size standing in for the outer size, to find out how much
    // the frame takes. Showing is left to RunModalDialog or CreateDialogParam, after
    // WM_INITDIALOG.
    HWND hDlg = CreateWindowEx(exStyle, kDialogClass, text.c_str(), style & ~WS_VISIBLE, pos.x,
                               pos.y, client.x, client.y, owner, 0, instance, &init);
    Window* w = Find(hDlg);
    if (!w)
        return 0;
    // The template gives the client area; the frame comes on top of it.
    int width = client.x + (w->rect.right - w->rect.left) - (w->client.right - w->client.left);
    // If a window created 100 high is left with a client area of 76, the frame takes 24 and the
    // outer height becomes 124.
    int height = client.y + (w->rect.bottom - w->rect.top) - (w->client.bottom - w->client.top);
    // On a cell display the dialog covers whole cells, so its frame lies
    // outside the client area and no control loses a cell to it.
    const auto& m = display::ActiveDisplay().metrics();
    // Sizes round up and positions round down to whole cells: with cells 8 wide, a width of 203
    // becomes 208 and an x of 21 becomes 16. A grid of 1 changes nothing.
    width = (width + m.gridX - 1) / m.gridX * m.gridX;
    height = (height + m.gridY - 1) / m.gridY * m.gridY;
    int x = pos.x / m.gridX * m.gridX;
    int y = pos.y / m.gridY * m.gridY;
    if (!(style & WS_CHILD)) {
        // Keeps a dialog that is not a child on the screen. The inner max pins one larger than the
        // screen to 0 and keeps the upper bound from falling below the lower, which std::clamp
        // requires.
        x = std::clamp(x, 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - width));
        y = std::clamp(y, 0, std::max(0, GetSystemMetrics(SM_CYSCREEN) - height));
    }
    MoveWindow(hDlg, x, y, width, height, FALSE);
    return IsWindow(hDlg) ? hDlg : 0;
}

void InitDialog(HWND hDlg, LPARAM param) {
    HWND first = GetNextDlgTabItem(hDlg, 0, FALSE);
    LRESULT setFocus = SendMessage(hDlg, WM_INITDIALOG, first, param);
    // Looked up after the message, since the procedure may have destroyed the dialog or already
    // called EndDialog.
    DialogData* d = DialogOf(hDlg);
    if (!d || d->ended)
        return;
    if (setFocus) {
        // The procedure may have hidden or disabled controls.
        first = GetNextDlgTabItem(hDlg, 0, FALSE);
        if (first) {
            // A hidden dialog cannot take the focus yet, so the control is just prepared and
            // remembered; RestoreFocus gives it the focus when the dialog is activated.
            if (IsWindowVisible(hDlg))
                SetDialogFocus(hDlg, first);
            else if (SendMessage(first, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
                SendMessage(first, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
            d->focus = first;
        }
    } else {
        // A zero answer means the procedure placed the focus itself, so that choice is recorded
        // for later activations.
        HWND focus = GetFocus();
        if (focus && IsChild(hDlg, focus))
            d->focus = focus;
    }
}

int RunModalDialog(HWND hDlg, HWND owner, const FocusSnapshot& found) {
    DialogData* d = DialogOf(hDlg);
    if (!d) {
        if (IsWindow(hDlg))
            DestroyWindow(hDlg);
        return -1;
    }
    // Tells EndDialog to leave the window to this function instead of hiding it.
    d->modal = true;
    HWND top = 0;
    if (Window* o = Find(owner))
        top = TopLevelOf(*o)->hwnd;
    // What the loop found is what it leaves: focus, activation, the owner's enabled state.
    bool disabled = top && IsWindowEnabled(top);
    // Remembers whether this call did the disabling: an owner already disabled, say by an outer
    // dialog, must stay so afterwards.
    if (disabled)
        EnableWindow(top, FALSE);
    {
        const ModalLevel level(hDlg);
        // The procedure may have ended the dialog during WM_INITDIALOG, in which case it is not
        // shown here.
        if (!d->ended) {
            ShowWindow(hDlg, SW_SHOW);
            SetActiveWindow(hDlg);
            UpdateWindow(hDlg);
        }
        RunModalLoop(
            [hDlg] {
                // Looked up anew at each test, because destroying the dialog in the loop also
                // frees its state.
                DialogData* cur = DialogOf(hDlg);
                return !cur || cur->ended;
            },
            [hDlg](MSG& msg) { return IsDialogMessage(hDlg, &msg) != FALSE; });
    }
    int result = -1;
    // The result lives in the dialog's state, so it is read before DestroyWindow; -1 remains if
    // the dialog was destroyed from within.
    if (DialogData* cur = DialogOf(hDlg))
        result = cur->result;
    // The owner is enabled before the dialog goes, so that it can take over the activation; a
    // disabled window could not.
    if (disabled && IsWindow(top))
        EnableWindow(top, TRUE);
    if (IsWindow(hDlg))
        DestroyWindow(hDlg);
    found.restore(top);
    return result;
}

void SetDialogFocus(HWND hDlg, HWND control) {
    if (!control || !IsChild(hDlg, control))
        return;
    // A range from 0 to 0xFFFF selects the whole text, so typing replaces it.
    if (SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        SendMessage(control, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
    SetFocus(control);
}

void DialogFocusMoved(HWND hDlg, HWND focus) {
    DialogData* d = DialogOf(hDlg);
    if (!d || !focus || !IsChild(hDlg, focus))
        return;
    HWND target = IsPushButton(focus) ? focus : 0;
    // With OK as the default, focus on Cancel moves the mark to Cancel, and focus on an edit field
    // brings it back to OK.
    if (!target && d->defaultId)
        target = GetDlgItem(hDlg, d->defaultId);
    Window* w = Find(hDlg);
    if (!w)
        return;
    // A copy, because the messages sent below may change the list while it is walked.
    std::vector<HWND> children = w->children;
    for (HWND c : children) {
        LRESULT code = SendMessage(c, WM_GETDLGCODE, 0, 0);
        if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
            continue;
        bool want = c == target;
        // Sent just on a real change, which spares the other buttons a needless redraw.
        if (want != ((code & DLGC_DEFPUSHBUTTON) != 0))
            SendMessage(c, BM_SETSTYLE, want ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    }
}

void RegisterDialogClass() {
    RegisterSystemClass(kDialogClass, DefDlgProc, 0, DLGWINDOWEXTRA,
                        static_cast<HBRUSH>(COLOR_WINDOW + 1), IDC_ARROW);
}

} // namespace platform::user

using namespace platform::user;

extern "C" {

LRESULT WINAPI DefDlgProc(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam) {
    if (Msg == WM_NCCREATE) {
        Window* w = Find(hDlg);
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        if (w && !w->extension) {
            // Attaches the dialog state at the first chance, copying what CreateDialogWindow
            // passed. Without a creation parameter the window gets an empty state, and its
            // messages go straight to the default handling.
            const auto* init = cs ? static_cast<const DialogData*>(cs->lpCreateParams) : nullptr;
            w->extension =
                init ? std::make_unique<DialogData>(*init) : std::make_unique<DialogData>();
        }
    }
    DialogData* d = DialogOf(hDlg);
    if (d && d->proc) {
        BOOL handled = d->proc(hDlg, Msg, wParam, lParam);
        // The procedure's own answer must reach InitDialog, which reads it to decide who sets the
        // focus.
        if (Msg == WM_INITDIALOG)
            return handled;
        // For WM_CTLCOLOR the answer is a brush handle and has to pass through unchanged; other
        // messages just report that they were handled.
        if (handled)
            return Msg == WM_CTLCOLOR ? handled : TRUE;
        if (!IsWindow(hDlg))
            return 0;
    }
    return DefaultDialogHandling(hDlg, Msg, wParam, lParam);
}

int WINAPI DialogBoxParam(HINSTANCE hInstance, LPCSTR lpTemplate, HWND hWndParent,
                          FARPROC lpDialogFunc, LPARAM dwInitParam) {
    // Taken before the dialog is created, so that it holds the focus and activation to return to.
    const FocusSnapshot found;
    HWND hDlg = CreateFromTemplate(hInstance, lpTemplate, hWndParent, ToDlgProc(lpDialogFunc));
    if (!hDlg)
        return -1;
    // Set before InitDialog because the procedure may call EndDialog during WM_INITDIALOG, which
    // would otherwise treat the dialog as modeless.
    if (DialogData* d = DialogOf(hDlg))
        d->modal = true;
    InitDialog(hDlg, dwInitParam);
    return RunModalDialog(hDlg, hWndParent, found);
}

int WINAPI DialogBox(HINSTANCE hInstance, LPCSTR lpTemplate, HWND hWndParent,
                     FARPROC lpDialogFunc) {
    return DialogBoxParam(hInstance, lpTemplate, hWndParent, lpDialogFunc, 0);
}

HWND WINAPI CreateDialogParam(HINSTANCE hInstance, LPCSTR lpTemplate, HWND hWndParent,
                              FARPROC lpDialogFunc, LPARAM dwInitParam) {
    const auto* t = platform::resources::FindDialogTemplate(hInstance, lpTemplate);
    HWND hDlg = CreateFromTemplate(hInstance, lpTemplate, hWndParent, ToDlgProc(lpDialogFunc));
    if (!hDlg)
        return 0;
    InitDialog(hDlg, dwInitParam);
    // CreateDialogWindow removed WS_VISIBLE, so the template's wish is looked up again here and
    // honoured once the dialog is initialised.
    if (IsWindow(hDlg) && t && (t->style & WS_VISIBLE)) {
        DialogData* d = DialogOf(hDlg);
        if (d && !d->ended)
            ShowWindow(hDlg, SW_SHOW);
    }
    return IsWindow(hDlg) ? hDlg : 0;
}

HWND WINAPI CreateDialog(HINSTANCE hInstance, LPCSTR lpTemplate, HWND hWndParent,
                         FARPROC lpDialogFunc) {
    return CreateDialogParam(hInstance, lpTemplate, hWndParent, lpDialogFunc, 0);
}

void WINAPI EndDialog(HWND hDlg, int nResult) {
    DialogData* d = DialogOf(hDlg);
    if (!d)
        return;
    // Just marks the end: the modal loop sees the flag, and RunModalDialog then destroys the
    // window and returns the result. A modeless dialog is hidden, and destroying it remains the
    // program's task.
    d->ended = true;
    d->result = nResult;
    if (!d->modal)
        ShowWindow(hDlg, SW_HIDE);
}

} // extern "C"
