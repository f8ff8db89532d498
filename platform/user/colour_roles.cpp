/*
 * Turns the state of a menu item or control into colours of the active display's theme. The theme
 * is asked on each call and nothing is stored, so a new display takes effect at the next paint.
 */
#include "user/colour_roles.h"

#include "display/display.h"

namespace platform::user {

ItemColours MenuItemColours(bool selected, bool grayed) {
    const display::Theme& t = display::ActiveDisplay().theme();
    if (selected)
        return {t.sysColor(grayed ? COLOR_BTNFACE : COLOR_HIGHLIGHTTEXT),
                t.sysColor(COLOR_HIGHLIGHT)};
    return {t.sysColor(grayed ? COLOR_GRAYTEXT : COLOR_MENUTEXT), t.sysColor(COLOR_MENU)};
}

display::Roles ControlRoles(bool enabled) {
    const display::Theme& t = display::ActiveDisplay().theme();
    display::Roles r;
    // Disabling changes only the two text roles; the others stay the same.
    r.text = t.sysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    r.buttonText = t.sysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    r.window = t.sysColor(COLOR_WINDOW);
    r.highlightText = t.sysColor(COLOR_HIGHLIGHTTEXT);
    r.highlight = t.sysColor(COLOR_HIGHLIGHT);
    r.face = t.sysColor(COLOR_BTNFACE);
    r.shadow = t.sysColor(COLOR_BTNSHADOW);
    r.frame = t.sysColor(COLOR_WINDOWFRAME);
    return r;
}

} // namespace platform::user
