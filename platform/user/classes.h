#pragma once

// The predefined window classes. Each control registers itself here.

namespace platform::user {

void RegisterPredefinedClasses();

} // namespace platform::user
