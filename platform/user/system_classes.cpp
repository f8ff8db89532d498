/*
 * Connects the kernel side, then registers the predefined classes; a nested call returns at once.
 */
#include "user/hooks.h"

#include "user/classes.h"

namespace platform::user {

void EnsureSystemClasses() {
    static bool registering = false;
    if (registering)
        return;
    registering = true;
    ConnectKernel();
    RegisterPredefinedClasses();
    registering = false;
}

} // namespace platform::user
