#pragma once

#include <windows.h>

#include <string>
#include <variant>

namespace platform::display {

struct Modifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

// A key pressed (and released) on the keyboard, as a virtual key.
struct KeyEvent {
    WORD vk = 0;
    Modifiers mods;
};

// Text typed or composed: CP932 bytes (one or two per character). With alt, one
// character typed with Alt held (a kana key: a mnemonic, as WM_SYSCHAR).
struct TextEvent {
    std::string cp932;
    bool alt = false;
};

// The text an input method is composing, not typed yet (CP932), and the input method's
// cursor in it (bytes); an empty text ends the composition.
struct CompositionEvent {
    std::string cp932;
    int caret = 0;
};

// A text the host pastes into the focused control (bracketed paste).
struct PasteEvent {
    std::string cp932;
};

struct MouseEvent {
    enum class Action { Down, Up, Move, Wheel };
    Action action = Action::Move;
    int button = 0; // 0 left, 1 right, 2 middle
    int wheel = 0;  // wheel steps, positive away from the user
    POINT pt{0, 0}; // screen pixels
    Modifiers mods;
};

// The host display changed its size (pixels of the virtual screen).
struct ResizeEvent {
    int width = 0;
    int height = 0;
};

// The host asks the program to end (SIGTERM) or lost its terminal (SIGHUP).
struct SessionEvent {
    enum class Kind { EndSession, Hangup };
    Kind kind = Kind::EndSession;
    int signal = 0; // the host's signal that asked for it, if one did
};

using InputEvent = std::variant<KeyEvent, TextEvent, CompositionEvent, PasteEvent, MouseEvent,
                                ResizeEvent, SessionEvent>;

} // namespace platform::display
