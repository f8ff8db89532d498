#pragma once

namespace platform::display {

// Makes a lost connection to the X server end the program at once, as a hang-up of its
// terminal does: nothing is saved and no file is touched. Without it Xlib exits through the
// program's cleanup, which waits for the dead server for good.
void EndOnLostDisplayConnection();

} // namespace platform::display
