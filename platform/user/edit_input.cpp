/*
 * Turns the edit control's keys, characters and mouse events into caret moves, selections and
 * edits. Byte positions come from the boundary and word helpers or from PositionAt, and go to
 * MoveCaret or SetSelection. EditState carries what must outlast one message: pendingLead joins
 * two Char calls into one double-byte character, and dragging links ButtonDown to MouseMove and
 * ButtonUp.
 */
#include "user/edit_input.h"

#include "kernel/codepage.h"

namespace platform::user::edit {

namespace {

// GetKeyState sets the high bit of a short for a held key, which makes the result negative.
bool Down(int vk) {
    return GetKeyState(vk) < 0;
}

constexpr WPARAM kCtrlC = 0x03;
constexpr WPARAM kCtrlV = 0x16;
constexpr WPARAM kCtrlX = 0x18;
constexpr WPARAM kCtrlZ = 0x1A;

} // namespace

bool KeyDown(Window& w, EditState& st, WPARAM vk) {
    const bool shift = Down(VK_SHIFT);
    const bool ctrl = Down(VK_CONTROL);
    const int size = static_cast<int>(w.text.size());
    switch (vk) {
        case VK_LEFT:
            // A plain arrow with a selection only collapses it: with bytes 2 to 5 selected, Left
            // puts the caret on 2 and Right on 5.
            if (ctrl)
                MoveCaret(w, st, PrevWordStart(w.text, st.sel.caret), shift);
            else if (!shift && !st.sel.empty())
                MoveCaret(w, st, st.sel.start(), false);
            else
                MoveCaret(w, st, PrevBoundary(w.text, st.sel.caret), shift);
            break;
        case VK_RIGHT:
            if (ctrl)
                MoveCaret(w, st, NextWordStart(w.text, st.sel.caret), shift);
            else if (!shift && !st.sel.empty())
                MoveCaret(w, st, st.sel.end(), false);
            else
                MoveCaret(w, st, NextBoundary(w.text, st.sel.caret), shift);
            break;
        case VK_HOME:
            MoveCaret(w, st, 0, shift);
            break;
        case VK_END:
            MoveCaret(w, st, size, shift);
            break;
        case VK_DELETE:
            // Shift is tested first, so Ctrl+Shift+Delete cuts. Ctrl+Delete does nothing but still
            // counts as handled.
            if (shift)
                Cut(w, st);
            else if (!ctrl)
                DeleteForward(w, st);
            break;
        case VK_INSERT:
            if (ctrl)
                Copy(w, st);
            else if (shift)
                Paste(w, st);
            break;
        default:
            return false;
    }
    return true;
}

void Char(Window& w, EditState& st, WPARAM ch) {
    const auto byte = static_cast<unsigned char>(ch & 0xFF);
    if (st.pendingLead >= 0) {
        char pair[2] = {static_cast<char>(st.pendingLead), static_cast<char>(byte)};
        // Cleared before the test, so a lead byte is used once whether or not the pair is valid.
        st.pendingLead = -1;
        // 0x82 then 0xA0 gives 2 and goes in as one piece; 0x82 then 0x0D gives 1, and 0x0D goes
        // on to the switch.
        if (CharBytesAt(std::string_view(pair, 2), 0) == 2) {
            InsertText(w, st, std::string_view(pair, 2));
            return;
        }
        // Not a trail byte: the lead is dropped and this byte stands alone.
    }
    switch (ch) {
        case VK_BACK:
            DeleteBack(w, st);
            return;
        case kCtrlC:
            Copy(w, st);
            return;
        case kCtrlV:
            Paste(w, st);
            return;
        case kCtrlX:
            Cut(w, st);
            return;
        case kCtrlZ:
            if (!Undo(w, st))
                MessageBeep(0);
            return;
        default:
            break;
    }
    if (byte < 0x20 || byte == 0x7F)
        return; // Enter, Tab, Esc and other control bytes are not text
    // Held back until the next call, so the text never holds half a character while the trail is
    // on its way.
    if (codepage::IsLeadByte(byte)) {
        st.pendingLead = byte;
        return;
    }
    char one = static_cast<char>(byte);
    InsertText(w, st, std::string_view(&one, 1));
}

void ButtonDown(Window& w, int x, bool shift) {
    HWND hwnd = w.hwnd;
    if (GetFocus() != hwnd)
        SetFocus(hwnd);
    // SetFocus runs window procedures, which may destroy this window, so w is not used after it
    // and the state is looked up afresh.
    Window* again = Find(hwnd);
    EditState* st = again ? StateOf(*again) : nullptr;
    if (!st)
        return;
    MoveCaret(*again, *st, PositionAt(*again, *st, x), shift);
    SetCapture(hwnd);
    st->dragging = true;
}

void DoubleClick(Window& w, EditState& st, int x) {
    const Span word = WordAt(w.text, PositionAt(w, st, x));
    SetSelection(w, st, word.start, word.end);
}

void MouseMove(Window& w, EditState& st, int x) {
    if (st.dragging)
        MoveCaret(w, st, PositionAt(w, st, x), true);
}

void ButtonUp(EditState& st) {
    // Capture is released only when a drag began here, which leaves a capture taken for another
    // purpose alone.
    if (!st.dragging)
        return;
    st.dragging = false;
    ReleaseCapture();
}

} // namespace platform::user::edit
