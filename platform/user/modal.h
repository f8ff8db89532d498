#pragma once

// Modal levels and tracking modes: who may take input while a modal loop runs, and what
// each loop puts back when it ends.

#include <windows.h>

#include <functional>

namespace platform::user {

// The focus and the active window of one moment, put back on request (if still there).
class FocusSnapshot {
public:
    FocusSnapshot();
    // Activates the saved window (or `fallback` when it is gone or cannot take input)
    // and gives the focus back to the saved focus when it lies in the active window.
    void restore(HWND fallback) const;

private:
    HWND active_;
    HWND focus_;
};

// A modal dialog or message box: while it lives, input goes only to it and to the windows
// it owns. Levels nest; the innermost rules.
class ModalLevel {
public:
    explicit ModalLevel(HWND hwnd);
    ~ModalLevel();
    ModalLevel(const ModalLevel&) = delete;
    ModalLevel& operator=(const ModalLevel&) = delete;

private:
    HWND hwnd_;
};

// A loop that takes all input for itself (a menu, a move or size, a thumb drag) and can be
// told to give up. It puts back the focus and activation it found.
class TrackingMode {
public:
    explicit TrackingMode(std::function<void()> cancel);
    ~TrackingMode();
    TrackingMode(const TrackingMode&) = delete;
    TrackingMode& operator=(const TrackingMode&) = delete;
    void cancel() const { cancel_(); }

private:
    std::function<void()> cancel_;
    FocusSnapshot saved_;
};

// The window of the innermost modal level, 0 outside every modal loop.
HWND ModalWindow();
// True when input may reach the window: it and its ancestors are enabled and it belongs to
// the innermost modal level (and the system-modal window, if any).
bool AcceptsInput(HWND hwnd);
// True while a tracking mode runs.
bool Tracking();
// Ends every tracking mode, innermost first; their loops return at their next message.
void CancelTracking();

} // namespace platform::user
