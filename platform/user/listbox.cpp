// The predefined class "listbox": a single-selection list of CP932 texts.

#include "user/classes.h"
#include "user/dirlist.h"
#include "user/listbox_control.h"
#include "user/paint.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace platform::user {

namespace {

using namespace listbox;

constexpr int kWheelStep = 120; // one notch of the wheel
constexpr int kWheelLines = 3;  // rows scrolled per notch

// An index in wParam: (WPARAM)-1 stands for "none" or "the end".
int IndexOf(WPARAM wParam) {
    // Indices up to 0xFFFE pass unchanged, which is the last index of a list holding kMaxItems
    // texts.
    return wParam == 0xFFFF ? -1 : static_cast<int>(wParam);
}

// A list holds what the 16-bit indices of its messages address (0xFFFF is LB_ERR). Past
// that an insertion fails with LB_ERRSPACE and the parent hears LBN_ERRSPACE, as it does
// whatever the list's style.
constexpr int kMaxItems = 0xFFFF;

// Called before an insertion: with 65534 items one more is let in, with 65535 it is refused. The
// parent is told by SendMessage, so its handler has finished before the caller gets LB_ERRSPACE.
bool Full(Window& w, const ListBoxState& st) {
    if (st.items.size() < kMaxItems)
        return false;
    if (w.parent)
        SendMessage(w.parent, WM_COMMAND, w.id, MAKELONG(w.hwnd, static_cast<WORD>(LBN_ERRSPACE)));
    return true;
}

// Index -1 and an index equal to the count both append. Selection and caret are indices, so they
// move along with their items: with item 2 selected, an insertion at 2 makes the selection 3.
LRESULT InsertAt(Window& w, ListBoxState& st, int index, LPARAM lParam) {
    if (index == -1)
        index = st.items.size();
    if (index < 0 || index > st.items.size())
        return LB_ERR;
    const char* text = lParam ? reinterpret_cast<const char*>(lParam) : "";
    st.items.insert(index, text);
    if (st.sel >= index)
        ++st.sel;
    // In an empty list the caret already stands at 0. The size test keeps it there for the first
    // item; otherwise it would move to 1, past the only row.
    if (st.caret >= index && st.items.size() > 1)
        ++st.caret;
    if (!w.redraw)
        return index; // the bar and the rows follow when redraw comes back on
    UpdateScrollBar(w, st);
    // Rows from the new item down change; an item below the last row that shows changes none.
    if (index <= st.top + VisibleRows(w))
        InvalidateAll(w);
    return index;
}

// Only this path heeds LBS_SORT. LB_INSERTSTRING calls InsertAt directly and puts the text where
// it is told, even in a sorted list.
LRESULT AddString(Window& w, ListBoxState& st, LPARAM lParam) {
    if (!(w.style & LBS_SORT))
        return InsertAt(w, st, st.items.size(), lParam);
    const char* text = lParam ? reinterpret_cast<const char*>(lParam) : "";
    return InsertAt(w, st, st.items.upperBound(text), lParam);
}

// Returns the number of items left. Deleting the selected item leaves nothing selected; the
// selection does not pass to a neighbour.
LRESULT DeleteString(Window& w, ListBoxState& st, int index) {
    if (!st.items.valid(index))
        return LB_ERR;
    st.items.erase(index);
    if (st.sel == index)
        st.sel = -1;
    else if (st.sel > index)
        --st.sel;
    // The size is already the new one here. With five items and the caret at 4, deleting item 1
    // moves it to 3 with its item; deleting item 4 moves it to 3 too, the new last row. In an
    // emptied list it stays at 0.
    if (st.caret > index || st.caret >= st.items.size())
        st.caret = std::max(0, st.caret - 1);
    // Fewer items can lower the greatest top, so the top is pulled back before the bar is updated.
    st.top = std::min(st.top, MaxTop(w, st));
    UpdateScrollBar(w, st);
    InvalidateAll(w);
    return st.items.size();
}

void ResetContent(Window& w, ListBoxState& st) {
    st.items.clear();
    st.sel = -1;
    st.caret = 0;
    st.top = 0;
    UpdateScrollBar(w, st);
    InvalidateAll(w);
}

// The message carries no buffer size: the caller must provide LB_GETTEXTLEN plus one bytes. The
// length returned leaves out the closing NUL.
LRESULT GetText(const ListBoxState& st, int index, LPARAM buffer) {
    if (!st.items.valid(index) || !buffer)
        return LB_ERR;
    const ItemText& text = st.items.at(index).text;
    char* out = reinterpret_cast<char*>(buffer);
    std::memcpy(out, text.c_str(), text.size());
    out[text.size()] = '\0';
    return static_cast<LRESULT>(text.size());
}

// Clearing the selection with -1 answers LB_ERR although it worked. A bad index gives the same
// answer but leaves the selection alone.
LRESULT SetCurSel(Window& w, ListBoxState& st, int index) {
    if (index == -1) {
        Select(w, st, -1);
        return LB_ERR;
    }
    if (!st.items.valid(index))
        return LB_ERR;
    Select(w, st, index);
    return index;
}

LRESULT FindString(const ListBoxState& st, int after, LPARAM prefix) {
    const char* text = prefix ? reinterpret_cast<const char*>(prefix) : "";
    const int found = st.items.findPrefix(after, text);
    return found >= 0 ? found : LB_ERR;
}

// The focus is taken first, so a click that hits no item still gives the list the focus but
// selects and reports nothing. The selection is set before the parent is notified, so its handler
// can already ask for the new one.
void Click(Window& w, ListBoxState& st, int y, bool twice) {
    if (GetFocus() != w.hwnd)
        SetFocus(w.hwnd);
    const int index = ItemAt(w, st, y);
    if (index < 0)
        return;
    Select(w, st, index);
    Notify(w, twice ? LBN_DBLCLK : LBN_SELCHANGE);
}

// Only whole notches count: a delta of 120 moves the top up 3 rows, -240 moves it down 6, and 60
// does nothing. The cast to short brings back the sign.
void Wheel(Window& w, ListBoxState& st, WPARAM wParam) {
    const int delta = static_cast<short>(wParam);
    const int steps = delta / kWheelStep;
    SetTop(w, st, st.top - steps * kWheelLines);
}

LRESULT ListBoxMessage(Window& w, ListBoxState& st, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_PAINT:
            Paint(w, st);
            return 0;
        case WM_ERASEBKGND:
            return 1; // painting fills the whole client area
        case WM_GETDLGCODE:
            // Tells the dialog code to leave arrow keys and characters to the list instead of
            // using them to move between controls.
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_SETREDRAW:
            // While redraw is off, InsertAt updates neither bar nor rows. Switching it on makes up
            // for all of that at once, which keeps filling a long list cheap.
            w.redraw = wParam != 0;
            if (w.redraw) {
                UpdateScrollBar(w, st);
                InvalidateNonClient(w);
                InvalidateAll(w);
            }
            return 0;
        case WM_SETFOCUS:
            st.focused = true;
            InvalidateItem(w, st, st.caret);
            Notify(w, LBN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            st.focused = false;
            InvalidateItem(w, st, st.caret);
            Notify(w, LBN_KILLFOCUS);
            return 0;
        case WM_SIZE:
            FitWholeRows(w);
            // A taller list shows more rows and so may have a smaller greatest top. The height is
            // fitted to whole rows first, since MaxTop is worked out from the window.
            st.top = std::min(st.top, MaxTop(w, st));
            UpdateScrollBar(w, st);
            InvalidateAll(w);
            return 0;
        case WM_ENABLE:
            InvalidateAll(w);
            return 0;
        case WM_KEYDOWN:
            // A key that KeyDown does not use goes on to DefWindowProc.
            if (KeyDown(w, st, wParam))
                return 0;
            break;
        case WM_CHAR:
            Char(w, st, wParam);
            return 0;
        case WM_LBUTTONDOWN:
            Click(w, st, static_cast<short>(HIWORD(lParam)), false);
            return 0;
        case WM_LBUTTONDBLCLK:
            Click(w, st, static_cast<short>(HIWORD(lParam)), true);
            return 0;
        case WM_MOUSEWHEEL:
            Wheel(w, st, wParam);
            return 0;
        case WM_VSCROLL:
            VScroll(w, st, wParam, static_cast<short>(LOWORD(lParam)));
            return 0;
        case LB_ADDSTRING:
            if (Full(w, st))
                return LB_ERRSPACE;
            return AddString(w, st, lParam);
        case LB_INSERTSTRING:
            // Room is checked before the index, so a full list answers LB_ERRSPACE even when the
            // index is bad.
            if (Full(w, st))
                return LB_ERRSPACE;
            return InsertAt(w, st, IndexOf(wParam), lParam);
        case LB_DELETESTRING:
            return DeleteString(w, st, IndexOf(wParam));
        case LB_RESETCONTENT:
            ResetContent(w, st);
            return 0;
        case LB_GETCOUNT:
            return st.items.size();
        case LB_GETTEXT:
            return GetText(st, IndexOf(wParam), lParam);
        case LB_GETTEXTLEN:
            if (!st.items.valid(IndexOf(wParam)))
                return LB_ERR;
            return static_cast<LRESULT>(st.items.at(IndexOf(wParam)).text.size());
        case LB_GETCURSEL:
            return st.sel >= 0 ? st.sel : LB_ERR;
        case LB_SETCURSEL:
            return SetCurSel(w, st, IndexOf(wParam));
        case LB_GETSEL:
            // The index must be checked first: -1 would otherwise equal the -1 of a list with no
            // selection and be reported as selected.
            if (!st.items.valid(IndexOf(wParam)))
                return LB_ERR;
            return IndexOf(wParam) == st.sel ? 1 : 0;
        case LB_FINDSTRING:
            return FindString(st, IndexOf(wParam), lParam);
        case LB_SELECTSTRING: {
            LRESULT found = FindString(st, IndexOf(wParam), lParam);
            // When nothing matches, the old selection stays.
            if (found != LB_ERR)
                Select(w, st, static_cast<int>(found));
            return found;
        }
        case LB_GETTOPINDEX:
            return st.top;
        case LB_SETTOPINDEX:
            if (!st.items.valid(IndexOf(wParam)))
                return LB_ERR;
            SetTop(w, st, IndexOf(wParam));
            return 0;
        case LB_GETITEMDATA:
            if (!st.items.valid(IndexOf(wParam)))
                return LB_ERR;
            return static_cast<LRESULT>(st.items.at(IndexOf(wParam)).data);
        case LB_SETITEMDATA:
            if (!st.items.valid(IndexOf(wParam)))
                return LB_ERR;
            // The value belongs to the program: it is stored with the item and handed back by
            // LB_GETITEMDATA.
            st.items.at(IndexOf(wParam)).data = static_cast<DWORD>(lParam);
            return 0;
        case LB_GETITEMRECT:
            if (!st.items.valid(IndexOf(wParam)) || !lParam)
                return LB_ERR;
            *reinterpret_cast<RECT*>(lParam) = ItemRect(w, st, IndexOf(wParam));
            return 0;
        case LB_DIR:
            return AddDirectoryListing(w.hwnd, static_cast<UINT>(wParam),
                                       lParam ? reinterpret_cast<const char*>(lParam) : "");
        default:
            break;
    }
    return DefWindowProc(w.hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK ListBoxWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hwnd);
    // A handle that no longer has a window is answered with 0, as there is no state to work on.
    if (!w)
        return 0;
    ListBoxState& st = ClassState<ListBoxState>(*w);
    if (msg == WM_CREATE) {
        FitWholeRows(*w);
        UpdateScrollBar(*w, st);
        return 0;
    }
    return ListBoxMessage(*w, st, msg, wParam, lParam);
}

} // namespace

void RegisterListBoxClass() {
    // Without CS_DBLCLKS the second press would arrive as another WM_LBUTTONDOWN, and the parent
    // would never hear LBN_DBLCLK from a click.
    RegisterSystemClass("listbox", ListBoxWndProc, CS_DBLCLKS, 0,
                        static_cast<HBRUSH>(COLOR_WINDOW + 1));
}

} // namespace platform::user
