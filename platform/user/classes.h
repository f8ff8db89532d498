#pragma once

// The predefined window classes. Each control registers itself here.

namespace platform::user {

void RegisterPredefinedClasses();
void RegisterEditClass();

} // namespace platform::user
