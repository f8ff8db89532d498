// The predefined class "edit": a single-line CP932 edit control.

#include "user/edit_input.h"

#include "user/classes.h"
#include "user/composition.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace platform::user {

namespace {

using namespace edit;

// In bytes, like EditState::limit; EM_LIMITTEXT with 0 sets it.
constexpr int kNoLimit = 65535;

// `size` counts the terminator, so at most size - 1 bytes of text are copied, and FitBytes keeps
// double-byte characters whole. With size 4 and two double-byte characters there is room for 3
// bytes: only the first character is copied and 2 is returned.
LRESULT CopyText(const Window& w, WPARAM size, LPARAM buffer) {
    if (!buffer || size == 0)
        return 0;
    std::string_view part = FitBytes(w.text, static_cast<int>(size) - 1);
    char* out = reinterpret_cast<char*>(buffer);
    std::memcpy(out, part.data(), part.size());
    out[part.size()] = '\0';
    return static_cast<LRESULT>(part.size());
}

// EM_SETSEL: start and end as bytes; an end past the text (or -1) is its end.
void SelectRange(Window& w, EditState& st, LPARAM range) {
    const int size = static_cast<int>(w.text.size());
    int start = std::min<int>(LOWORD(range), size);
    int end = std::min<int>(HIWORD(range), size);
    // A position inside a double-byte character takes the whole character.
    if (start == end) {
        // An empty range stays empty: both ends drop to the start of the character instead of
        // spreading around it.
        start = end = FloorBoundary(w.text, start);
    } else if (start < end) {
        // With a double-byte character at bytes 1 and 2, the range 0 to 2 becomes 0 to 3, and 2 to
        // 3 becomes 1 to 3.
        start = FloorBoundary(w.text, start);
        end = CeilBoundary(w.text, end);
    } else {
        // A backward range widens the other way round: 2 to 0 becomes 3 to 0 for the same text.
        start = CeilBoundary(w.text, start);
        end = FloorBoundary(w.text, end);
    }
    // The order is kept: start becomes the anchor and end the caret, so a backward range leaves
    // the caret on the left.
    SetSelection(w, st, start, end);
}

// A case that returns has dealt with the message; one that breaks out of the switch hands it to
// DefWindowProc.
LRESULT EditMessage(Window& w, EditState& st, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_PAINT:
            Paint(w, st);
            return 0;
        case kCompositionChanged:
            // A redraw is enough, because Paint puts text and composition together afresh and then
            // places the caret.
            Redraw(w);
            return 0;
        case WM_ERASEBKGND:
            return 1; // painting fills the whole client area
        case WM_SETTEXT:
            return SetText(w, st, lParam ? reinterpret_cast<const char*>(lParam) : "");
        case WM_GETTEXT:
            return CopyText(w, wParam, lParam);
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(w.text.size());
        case WM_GETDLGCODE:
            return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        case WM_SETFOCUS:
            // Must be set before ShowCaret, which does nothing for a control without the focus.
            st.focused = true;
            // Paint leaves the selection out while the control is unfocused, unless it has
            // ES_NOHIDESEL, so it has to be drawn now.
            if (!st.sel.empty())
                Redraw(w);
            ShowCaret(w, st);
            Notify(w.hwnd, EN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            HideCaret(w);
            st.focused = false;
            // A lead byte typed before the focus left must not join a byte typed after it comes
            // back.
            st.pendingLead = -1;
            // The selection hides, and so does a composition it shows.
            if (!st.sel.empty() || !CompositionOf(w.hwnd).text.empty())
                Redraw(w);
            Notify(w.hwnd, EN_KILLFOCUS);
            return 0;
        case WM_SIZE:
            // The scroll position is settled first, as both the painting and the caret's x are
            // measured from it.
            KeepCaretVisible(w, st);
            Redraw(w);
            ShowCaret(w, st);
            return 0;
        case WM_MOVE:
            ShowCaret(w, st);
            return 0;
        case WM_ENABLE:
            Redraw(w);
            return 0;
        case WM_DESTROY:
            HideCaret(w);
            st.focused = false;
            return 0;
        case WM_KEYDOWN:
            if (KeyDown(w, st, wParam)) {
                // A key the control acted on breaks up a half-typed double-byte character; a key
                // left to DefWindowProc keeps the lead byte waiting.
                st.pendingLead = -1;
                return 0;
            }
            break;
        case WM_CHAR:
            Char(w, st, wParam);
            return 0;
        case WM_LBUTTONDOWN:
            ButtonDown(w, static_cast<short>(LOWORD(lParam)), (wParam & MK_SHIFT) != 0);
            return 0;
        case WM_LBUTTONDBLCLK:
            DoubleClick(w, st, static_cast<short>(LOWORD(lParam)));
            return 0;
        case WM_MOUSEMOVE:
            // The cast keeps the sign of a pointer left of the client area: 0xFFFB is -5, not
            // 65531. PositionAt treats a negative x specially.
            MouseMove(w, st, static_cast<short>(LOWORD(lParam)));
            return 0;
        case WM_LBUTTONUP:
            ButtonUp(st);
            return 0;
        case WM_CUT:
            Cut(w, st);
            return 0;
        case WM_COPY:
            Copy(w, st);
            return 0;
        case WM_PASTE:
            Paste(w, st);
            return 0;
        case WM_CLEAR:
            DeleteSelection(w, st);
            return 0;
        case EM_GETSEL:
            // The lower end is in the low word whichever way the selection was made: anchor 5 and
            // caret 2 give 2 and 5.
            return MAKELONG(st.sel.start(), st.sel.end());
        case EM_SETSEL:
            SelectRange(w, st, lParam);
            return TRUE;
        case EM_REPLACESEL:
            if (lParam)
                InsertText(w, st, reinterpret_cast<const char*>(lParam));
            return 0;
        case EM_LIMITTEXT:
            // Only the number changes here; text already longer is not cut.
            st.limit = wParam ? static_cast<int>(wParam) : kNoLimit;
            return 0;
        case EM_GETMODIFY:
            return st.modified;
        case EM_SETMODIFY:
            st.modified = wParam != 0;
            return 0;
        case EM_GETLINECOUNT:
            return 1;
        case EM_LINELENGTH:
            return static_cast<LRESULT>(w.text.size());
        case EM_CANUNDO:
            return st.canUndo;
        case EM_UNDO:
        case WM_UNDO:
            return Undo(w, st);
        case EM_EMPTYUNDOBUFFER:
            // Clearing the flag is enough to block Undo; the saved text itself stays in place.
            st.canUndo = false;
            return 0;
        case WM_SYSCHAR:
            if (wParam == VK_BACK) { // Alt+Backspace
                // The key beeps when there is nothing to undo, whereas EM_UNDO and WM_UNDO report
                // that through their result.
                if (!Undo(w, st))
                    MessageBeep(0);
                return 0;
            }
            break;
        default:
            break;
    }
    return DefWindowProc(w.hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK EditWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    return EditMessage(*w, ClassState<EditState>(*w), msg, wParam, lParam);
}

} // namespace

// CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive at all; without it the second press would be
// another WM_LBUTTONDOWN and no word would be selected.
void RegisterEditClass() {
    RegisterSystemClass("edit", EditWndProc, CS_DBLCLKS, 0, static_cast<HBRUSH>(COLOR_WINDOW + 1),
                        IDC_IBEAM);
}

} // namespace platform::user
