#pragma once

// Keyboard and mouse input of the edit control.

#include "user/edit_control.h"

namespace platform::user::edit {

// False for a key the control leaves to DefWindowProc.
bool KeyDown(Window& w, EditState& st, WPARAM vk);
void Char(Window& w, EditState& st, WPARAM ch);
void ButtonDown(Window& w, int x, bool shift);
// A double click selects the word (or the run of blanks) under the pointer.
void DoubleClick(Window& w, EditState& st, int x);
void MouseMove(Window& w, EditState& st, int x);
void ButtonUp(EditState& st);

} // namespace platform::user::edit
