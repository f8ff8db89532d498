#pragma once

// Keyboard and mouse input of the edit control.

#include "user/edit_control.h"

namespace platform::user::edit {

// False for a key the control leaves to DefWindowProc.
bool KeyDown(Window& w, EditState& st, WPARAM vk);
void Char(Window& w, EditState& st, WPARAM ch);
void ButtonDown(Window& w, int x, bool shift);
void MouseMove(Window& w, EditState& st, int x);
void ButtonUp(EditState& st);

} // namespace platform::user::edit
