#include "user/colour_roles.h"

#include "display/display.h"
#include "display/theme.h"

namespace platform::user {

ItemColours MenuItemColours(bool selected, bool grayed) {
    const display::Theme& t = display::ActiveDisplay().theme();
    if (selected)
        return {t.sysColor(grayed ? COLOR_BTNFACE : COLOR_HIGHLIGHTTEXT),
                t.sysColor(COLOR_HIGHLIGHT)};
    return {t.sysColor(grayed ? COLOR_GRAYTEXT : COLOR_MENUTEXT), t.sysColor(COLOR_MENU)};
}

} // namespace platform::user
