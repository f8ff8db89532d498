#pragma once

// The predefined window classes. Each control registers itself here.

namespace platform::user {

void RegisterPredefinedClasses();
void RegisterDialogClass();
void RegisterButtonClass();
void RegisterStaticClass();
void RegisterEditClass();
void RegisterMdiClientClass();
void RegisterHelpClass();
void RegisterMenuPopupClass();
void RegisterListBoxClass();

} // namespace platform::user
