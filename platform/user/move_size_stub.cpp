// Placeholder until moving and sizing by mouse and keyboard lands.
#include "user/move_size.h"

namespace platform::user {

void RunMoveSize(HWND, WPARAM, POINT) {}

} // namespace platform::user
