#pragma once

// The predefined window classes. Each control registers itself here.

namespace platform::user {

void RegisterPredefinedClasses();
void RegisterEditClass();
void RegisterMdiClientClass();
void RegisterHelpClass();
void RegisterListBoxClass();
void RegisterMenuPopupClass();

} // namespace platform::user
