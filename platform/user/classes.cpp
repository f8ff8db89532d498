#include "user/classes.h"

namespace platform::user {

// One line per predefined class, added as the controls are built.
void RegisterPredefinedClasses() {
    RegisterEditClass();
    RegisterMdiClientClass();
    RegisterHelpClass();
    RegisterMenuPopupClass();
    RegisterListBoxClass();
    RegisterDialogClass();
    RegisterButtonClass();
    RegisterStaticClass();
}

} // namespace platform::user
