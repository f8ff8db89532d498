#pragma once

// The predefined window classes. Each control registers itself here.

#include <windows.h>

namespace platform::user {

struct Window;

// A group box only frames the controls in it: it hides none of them, nor the dialog behind.
bool IsGroupBox(const Window& w);

void RegisterPredefinedClasses();
void RegisterDialogClass();
void RegisterButtonClass();
void RegisterStaticClass();
void RegisterEditClass();
void RegisterMdiClientClass();
void RegisterHelpClass();
void RegisterMenuPopupClass();
void RegisterListBoxClass();
void RegisterScrollBarClass();

// Makes a static control a directory line: a path that does not fit shows
// as "..." and its end; its text stays whole.
void ShowPathEnd(HWND staticControl);

} // namespace platform::user
