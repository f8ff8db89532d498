#include "user/classes.h"

#include "user/icon_title.h"

namespace platform::user {

// One line per predefined class, added as the controls are built.
void RegisterPredefinedClasses() {
    RegisterEditClass();
    RegisterMdiClientClass();
    RegisterIconTitleClass();
    RegisterHelpClass();
    RegisterMenuPopupClass();
    RegisterListBoxClass();
    RegisterScrollBarClass();
    RegisterDialogClass();
    RegisterButtonClass();
    RegisterStaticClass();
}

} // namespace platform::user
