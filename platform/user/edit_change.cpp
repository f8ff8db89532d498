/*
 * Changes the edit control's text and selection while keeping one level of undo. Insertions and
 * deletions go through Splice, which swaps in the new text and saves the old, and then through
 * Changed, which places the caret, refreshes the view and notifies the parent. Setting the whole
 * text and undoing bypass Splice but end in Changed too. Positions are byte offsets into CP932
 * text, rounded to character boundaries before they are stored in the selection. Notifications run
 * the parent's code synchronously, so the window may be gone when they return.
 */
#include "user/edit_control.h"

#include <new>
#include <string>

namespace platform::user::edit {

namespace {

// ES_UPPERCASE and ES_LOWERCASE touch single-byte letters only.
void ApplyCase(DWORD style, std::string& s) {
    if (!(style & (ES_UPPERCASE | ES_LOWERCASE)))
        return;
    for (int i = 0; i < static_cast<int>(s.size());) {
        // Stepping by whole characters matters because a CP932 trail byte can have the value of an
        // ASCII letter; changing its case would produce another character.
        int n = CharBytesAt(s, i);
        char& c = s[static_cast<std::size_t>(i)];
        if (n == 1) {
            if ((style & ES_UPPERCASE) && c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
            else if ((style & ES_LOWERCASE) && c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        }
        i += n;
    }
}

int ClientWidth(const Window& w) {
    return w.client.right - w.client.left;
}

// Puts `with` in place of bytes [start, end), keeping the text before for
// undo; false when memory ran out.
bool Splice(Window& w, EditState& st, int start, int end, std::string_view with) {
    // Both strings are complete before a member changes, and the swaps don't allocate, so running
    // out of memory leaves text and undo as they were. Replacing bytes 2 to 5 of a 10-byte text
    // with 4 bytes reserves 10 - 3 + 4 = 11.
    try {
        std::string before = w.text;
        std::string next;
        next.reserve(w.text.size() - static_cast<std::size_t>(end - start) + with.size());
        next.append(w.text, 0, static_cast<std::size_t>(start));
        next.append(with);
        next.append(w.text, static_cast<std::size_t>(end));
        w.text.swap(next);
        st.undoText.swap(before);
        // This must be the selection from before the edit, so Splice has to run before Changed
        // collapses it.
        st.undoSel = st.sel;
        st.canUndo = true;
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// After a change: the caret at pos, the view updated, the parent told.
void Changed(Window& w, EditState& st, int pos, bool byUser = true) {
    // A deletion can join the bytes on either side into one character: the
    // caret never stays inside it.
    pos = FloorBoundary(w.text, pos);
    st.sel = Selection{pos, pos};
    st.modified = byUser;
    KeepCaretVisible(w, st);
    Redraw(w);
    ShowCaret(w, st);
    // The handle is copied because the EN_UPDATE handler may destroy the window and its state;
    // only if Find still knows it does EN_CHANGE follow.
    HWND hwnd = w.hwnd;
    Notify(hwnd, EN_UPDATE);
    if (Find(hwnd))
        Notify(hwnd, EN_CHANGE);
}

void Remove(Window& w, EditState& st, int start, int end) {
    // The range is empty for Backspace at the start of the text or Delete at its end; then nothing
    // changes and no notification is sent.
    if (start >= end)
        return;
    if (!Splice(w, st, start, end, {})) {
        Notify(w.hwnd, EN_ERRSPACE);
        return;
    }
    Changed(w, st, start);
}

} // namespace

void Notify(HWND hwnd, WORD code) {
    Window* w = Find(hwnd);
    if (!w || !w->parent)
        return;
    SendMessage(w->parent, WM_COMMAND, w->id, MAKELPARAM(hwnd, code));
}

bool InsertText(Window& w, EditState& st, std::string_view input) {
    std::string in(FirstLine(input));
    if (in.empty())
        return false;
    ApplyCase(w.style, in);
    // This view points into w.text, so it is valid only until Splice replaces that string.
    const std::string_view text = w.text;
    const int start = st.sel.start();
    const int end = st.sel.end();
    // The selected bytes will be replaced and don't count against the limit: 10 bytes with 4
    // selected and a limit of 8 keep 6, leaving room for 2.
    const int kept = static_cast<int>(text.size()) - (end - start);

    std::string_view take = FitBytes(in, st.limit - kept);
    const bool overLimit = take.size() < in.size();
    bool tooWide = false;
    if (!(w.style & ES_AUTOHSCROLL)) {
        int room = ClientWidth(w) - PixelWidth(text.substr(0, static_cast<std::size_t>(start))) -
                   PixelWidth(text.substr(static_cast<std::size_t>(end)));
        int width = PixelWidth(take);
        // Whole characters come off the end until the rest fits between the text before and after
        // the selection. If none fits, take ends up empty, and the selection stays unreplaced.
        while (!take.empty() && width > room) {
            int last = PrevBoundary(take, static_cast<int>(take.size()));
            width -= PixelWidth(take.substr(static_cast<std::size_t>(last)));
            take = take.substr(0, static_cast<std::size_t>(last));
            tooWide = true;
        }
    }

    HWND hwnd = w.hwnd;
    bool took = false;
    if (!take.empty()) {
        if (!Splice(w, st, start, end, take)) {
            Notify(hwnd, EN_ERRSPACE);
            return false;
        }
        Changed(w, st, start + static_cast<int>(take.size()));
        took = true;
    }
    // One beep covers both reasons, and it also sounds when part of the input was taken.
    if (overLimit || tooWide)
        MessageBeep(0);
    // Without ES_AUTOHSCROLL, text that does not fit the width is over the limit too.
    if ((overLimit || tooWide) && Find(hwnd))
        Notify(hwnd, EN_MAXTEXT);
    return took;
}

void DeleteSelection(Window& w, EditState& st) {
    Remove(w, st, st.sel.start(), st.sel.end());
}

void DeleteBack(Window& w, EditState& st) {
    // A selection is deleted as a whole; the single character beside the caret goes only when
    // nothing is selected.
    if (!st.sel.empty())
        DeleteSelection(w, st);
    else
        Remove(w, st, PrevBoundary(w.text, st.sel.caret), st.sel.caret);
}

void DeleteForward(Window& w, EditState& st) {
    if (!st.sel.empty())
        DeleteSelection(w, st);
    else
        Remove(w, st, st.sel.caret, NextBoundary(w.text, st.sel.caret));
}

bool SetText(Window& w, EditState& st, std::string_view text) {
    try {
        w.text.assign(text);
    } catch (const std::bad_alloc&) {
        Notify(w.hwnd, EN_ERRSPACE);
        return false;
    }
    st.pendingLead = -1;
    st.scroll = 0;
    // The saved text belongs to the contents just replaced, so undo is switched off until the next
    // edit.
    st.canUndo = false;
    // Text set by the program is not an edit of the user's.
    Changed(w, st, 0, false);
    return true;
}

bool Undo(Window& w, EditState& st) {
    if (!st.canUndo)
        return false;
    // The old selection is copied out because undoSel is about to receive the current one.
    // Swapping text and selection makes a second undo a redo: after typing "d" behind "abc", undo
    // shows "abc" and the next undo "abcd".
    Selection sel = st.undoSel;
    w.text.swap(st.undoText);
    st.undoSel = st.sel;
    st.pendingLead = -1;
    Changed(w, st, 0);
    if (Find(w.hwnd))
        SetSelection(w, st, FloorBoundary(w.text, sel.anchor), FloorBoundary(w.text, sel.caret));
    return true;
}

void MoveCaret(Window& w, EditState& st, int pos, bool extend) {
    pos = FloorBoundary(w.text, pos);
    SetSelection(w, st, extend ? st.sel.anchor : pos, pos);
}

void SetSelection(Window& w, EditState& st, int anchor, int caret) {
    Selection before = st.sel;
    int scroll = st.scroll;
    st.sel = Selection{FloorBoundary(w.text, anchor), FloorBoundary(w.text, caret)};
    KeepCaretVisible(w, st);
    // Moving a bare caret without scrolling needs no repaint, only ShowCaret. A repaint follows
    // when the view scrolled or when the bounds of a non-empty selection, old or new, differ.
    bool selectionShown = !before.empty() || !st.sel.empty();
    if (st.scroll != scroll ||
        (selectionShown && (before.start() != st.sel.start() || before.end() != st.sel.end())))
        Redraw(w);
    ShowCaret(w, st);
}

} // namespace platform::user::edit
