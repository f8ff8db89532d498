#pragma once

#include <windows.h>

namespace platform::user {

// Moves or sizes a window by mouse (from `screen`) or keyboard until the user
// lets go (SC_MOVE / SC_SIZE, with the hit-test offset of the border).
void RunMoveSize(HWND hwnd, WPARAM command, POINT screen);

} // namespace platform::user
