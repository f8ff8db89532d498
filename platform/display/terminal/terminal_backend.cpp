// The terminal display registers itself: offered when standard input and output are a terminal.
#include "display/backend.h"
#include "display/terminal/terminal_display.h"

#include <unistd.h>

namespace platform::display {

namespace {

const BackendRegistration registration{{
    .name = "terminal",
    .rank = 2,
    .offered = [] { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); },
    .open = [](std::string& why) -> std::unique_ptr<Display> {
        std::unique_ptr<TerminalDisplay> display = TerminalDisplay::open(&why);
        return display;
    },
}};

} // namespace

} // namespace platform::display
