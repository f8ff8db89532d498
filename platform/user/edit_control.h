#pragma once

// The single-line edit control: its state and the routines its parts share.

#include "user/edit_line.h"
#include "user/window.h"

#include <string>
#include <string_view>

namespace platform::user::edit {

struct EditState : WindowData {
    Selection sel;
    int limit = kDefaultLimit; // bytes
    int scroll = 0;            // first visible byte (a boundary)
    int pendingLead = -1;      // a typed lead byte waiting for its trail
    bool modified = false;
    bool focused = false;
    bool dragging = false;
    // The text before the last edit by the user, for one level of undo.
    bool canUndo = false;
    std::string undoText;
    Selection undoSel;
};

// The control's state, or nullptr for a window that is not a live edit control.
EditState* StateOf(Window& w);

// Sends WM_COMMAND with a notification code to the parent.
void Notify(HWND hwnd, WORD code);

// Text changes. Each one notifies EN_UPDATE and EN_CHANGE when the text changed.
// Input goes in place of the selection, cut to the first line and to what the
// limit and (without ES_AUTOHSCROLL) the visible width allow; returns false
// when nothing could be taken (after a beep).
bool InsertText(Window& w, EditState& st, std::string_view input);
// Removes the selection, or the character before / after the caret.
void DeleteSelection(Window& w, EditState& st);
void DeleteBack(Window& w, EditState& st);
void DeleteForward(Window& w, EditState& st);
// Replaces the whole text (WM_SETTEXT); false when memory ran out.
bool SetText(Window& w, EditState& st, std::string_view text);
// Puts back the text before the last edit (and undoing again puts it back);
// false when there is nothing to undo.
bool Undo(Window& w, EditState& st);

// Caret and selection moves; extend keeps the anchor.
void MoveCaret(Window& w, EditState& st, int pos, bool extend);
void SetSelection(Window& w, EditState& st, int anchor, int caret);

// View: scrolling, caret position on the display, painting and hit testing.
int TextTop(const Window& w);
void KeepCaretVisible(Window& w, EditState& st);
void ShowCaret(const Window& w, const EditState& st);
void HideCaret(const Window& w);
void Paint(Window& w, const EditState& st);
int PositionAt(const Window& w, const EditState& st, int x);
void Redraw(Window& w);

// Clipboard.
void Copy(Window& w, const EditState& st);
void Cut(Window& w, EditState& st);
void Paste(Window& w, EditState& st);

} // namespace platform::user::edit
