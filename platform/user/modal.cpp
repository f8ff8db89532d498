/*
 * Keeps track of nested modal loops, decides which windows may take input meanwhile, and puts
 * focus and activation back. Levels and tracking modes add themselves to two shared lists when
 * constructed and leave them when destroyed, so their scopes define the nesting. AcceptsInput
 * reads the levels, while CancelTracking calls the modes back.
 */
#include "user/modal.h"

#include "user/hooks.h"
#include "user/window.h"

#include <algorithm>
#include <iterator>
#include <vector>

using namespace platform::user;

namespace {

struct ModalState {
    std::vector<HWND> levels;
    std::vector<const TrackingMode*> tracking;
};

ModalState& M() {
    static ModalState m;
    return m;
}

const ResetRegistration reset{[] { M() = ModalState{}; }};

// One disabled ancestor is enough to refuse. An unknown handle skips the loop and is refused by
// the last line.
bool EnabledChain(HWND hwnd) {
    for (Window* w = Find(hwnd); w; w = w->parent ? Find(w->parent) : nullptr)
        if (!w->enabled())
            return false;
    return Find(hwnd) != nullptr;
}

// True when `top` is `level` or owned by it, directly or through other owned windows.
bool OwnedBy(Window* top, HWND level) {
    // The limit of 64 steps ends the walk even if owners form a circle.
    for (int depth = 0; top && depth < 64; ++depth) {
        if (top->hwnd == level)
            return true;
        Window* owner = top->owner ? Find(top->owner) : nullptr;
        top = owner ? TopLevelOf(*owner) : nullptr;
    }
    return false;
}

} // namespace

namespace platform::user {

FocusSnapshot::FocusSnapshot() : active_(GetActiveWindow()), focus_(GetFocus()) {}

void FocusSnapshot::restore(HWND fallback) const {
    HWND target = active_;
    Window* a = Find(target);
    if (!a || !a->visible() || !a->enabled() || a->destroying)
        target = fallback;
    // Activation comes first, because the focus is given back only inside the window that is
    // active by then.
    if (Find(target) && GetActiveWindow() != target)
        SetActiveWindow(target);
    Window* f = Find(focus_);
    Window* top = f ? TopLevelOf(*f) : nullptr;
    if (f && top && top->hwnd == GetActiveWindow() && IsWindowVisible(focus_) &&
        EnabledChain(focus_) && GetFocus() != focus_)
        SetFocus(focus_);
}

ModalLevel::ModalLevel(HWND hwnd) : hwnd_(hwnd) {
    M().levels.push_back(hwnd);
}

ModalLevel::~ModalLevel() {
    auto& levels = M().levels;
    // Searched from the end, so a window listed twice loses its newest entry: A, B, A becomes A,
    // B.
    auto it = std::find(levels.rbegin(), levels.rend(), hwnd_);
    if (it != levels.rend())
        levels.erase(std::next(it).base());
}

TrackingMode::TrackingMode(std::function<void()> cancel) : cancel_(std::move(cancel)) {
    M().tracking.push_back(this);
}

TrackingMode::~TrackingMode() {
    // Leaves the list before the focus moves, so this mode no longer counts as running during the
    // restore.
    std::erase(M().tracking, this);
    saved_.restore(GetActiveWindow());
}

HWND ModalWindow() {
    // A level whose window is gone (its loop is ending) no longer rules.
    const auto& levels = M().levels;
    for (auto it = levels.rbegin(); it != levels.rend(); ++it)
        if (Find(*it))
            return *it;
    return 0;
}

bool AcceptsInput(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w || !EnabledChain(hwnd))
        return false;
    Window* top = TopLevelOf(*w);
    // The system-modal window is an extra condition: passing it does not excuse a window from the
    // modal level below.
    if (HWND sys = GetSysModalWindow(); sys && !OwnedBy(top, sys))
        return false;
    HWND level = ModalWindow();
    return !level || OwnedBy(top, level);
}

bool Tracking() {
    return !M().tracking.empty();
}

void CancelTracking() {
    // Works on a copy, since a callback may end other modes and change the list; each mode is
    // looked up again before it is called.
    auto modes = M().tracking;
    std::reverse(modes.begin(), modes.end());
    for (const TrackingMode* mode : modes)
        if (std::find(M().tracking.begin(), M().tracking.end(), mode) != M().tracking.end())
            mode->cancel();
    // Wake the loops: each looks at its state when its next message comes.
    PostMessage(0, WM_NULL, 0, 0);
}

} // namespace platform::user
