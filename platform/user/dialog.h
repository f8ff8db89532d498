#pragma once

// The dialog manager's inner interface: dialog windows, their modal loop and
// the controls' part in keyboard navigation.

#include "user/mnemonic_key.h"
#include "user/modal.h"
#include "user/window.h"

#include <string_view>

namespace platform::user {

// The class of every dialog window.
inline constexpr char kDialogClass[] = "#32770";

// State of a dialog window, kept in Window::extension.
struct DialogData : WindowData {
    DLGPROC proc = nullptr;
    bool ended = false;
    int result = 0;
    HWND focus = 0;    // the control that had the focus when the dialog lost activation
    int defaultId = 0; // the template's default push button (0: none)
    bool modal = false;
    MnemonicKeys keys; // typed mnemonics, a double-byte kana in two halves
};

// The dialog state of a window; nullptr when it is not a dialog.
DialogData* DialogOf(HWND hwnd);

// Makes an empty dialog window (hidden, no items yet) with a client area of
// the given size at a screen position. WM_INITDIALOG is not sent yet.
HWND CreateDialogWindow(HWND owner, DWORD style, DWORD exStyle, POINT pos, POINT clientSize,
                        std::string_view caption, DLGPROC proc, HINSTANCE instance);
// Sends WM_INITDIALOG and puts the focus where it belongs.
void InitDialog(HWND hDlg, LPARAM param);
// Runs a dialog modally: the owner is disabled while it runs; destroys the
// dialog and returns its EndDialog result (-1 when it could not run).
int RunModalDialog(HWND hDlg, HWND owner, const FocusSnapshot& found);

// Moves the focus to a control as keyboard navigation does (an edit gets its
// whole text selected).
void SetDialogFocus(HWND hDlg, HWND control);
// The focus moved to `focus` (possibly 0 or outside the dialog): the default
// mark goes to a focused push button, otherwise back to the dialog's default.
void DialogFocusMoved(HWND hDlg, HWND focus);
// The dialog that holds a control (its parent when that is a dialog), or 0.
HWND DialogOfControl(HWND control);

// Sent to a button to act as if it was clicked (keyboard navigation, mnemonics).
inline constexpr UINT kButtonClick = WM_USER + 0x7F00;

} // namespace platform::user
