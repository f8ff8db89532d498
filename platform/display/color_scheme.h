#pragma once

#include "display/color.h"

namespace platform::display {

// The Windows 3.0 default colour scheme on the sixteen colours, by COLOR_*
// index; black for an index outside it.
Color DefaultSchemeColor(int index);

} // namespace platform::display
