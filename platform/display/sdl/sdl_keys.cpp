/*
 * Turns SDL's keyboard, text, input method and mouse events into the program's own input events,
 * appended to the queue that SdlDisplay::waitInput empties. A keystroke can reach SDL as a key
 * press, as text or as both, so the work is split: function keys and Ctrl or Alt commands come
 * from the press, plain characters from the text that follows. SdlKeyState carries what one event
 * must tell a later one: whether Alt was pressed alone, whether the next text is to be skipped,
 * and whether a composition is open. Events must therefore be passed in the order SDL delivers
 * them, with the same state.
 */
#include "display/sdl/sdl_keys.h"

#include "display/sdl/sdl_library.h"
#include "kernel/codepage.h"

#include <cctype>
#include <string>

namespace platform::display {

namespace {

// The code of VK_OEM_MINUS. CharacterKey and Text share it, so minus is the same key with Ctrl or
// Alt as when typed plainly.
constexpr WORD kVkMinus = 0xBD;

// The modifiers held at the moment of the call, left and right keys alike; SDL's mouse events
// carry none of their own.
Modifiers CurrentMods() {
    SDL_Keymod m = Sdl().GetModState();
    Modifiers mods;
    mods.shift = (m & KMOD_SHIFT) != 0;
    mods.ctrl = (m & KMOD_CTRL) != 0;
    mods.alt = (m & KMOD_ALT) != 0;
    return mods;
}

// Keys that never come as text.
WORD FunctionKey(SDL_Keycode sym) {
    switch (sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return VK_RETURN;
        case SDLK_TAB:
            return VK_TAB;
        case SDLK_ESCAPE:
            return VK_ESCAPE;
        case SDLK_BACKSPACE:
            return VK_BACK;
        case SDLK_DELETE:
            return VK_DELETE;
        case SDLK_INSERT:
            return VK_INSERT;
        case SDLK_HOME:
            return VK_HOME;
        case SDLK_END:
            return VK_END;
        case SDLK_PAGEUP:
            return VK_PRIOR;
        case SDLK_PAGEDOWN:
            return VK_NEXT;
        case SDLK_LEFT:
            return VK_LEFT;
        case SDLK_RIGHT:
            return VK_RIGHT;
        case SDLK_UP:
            return VK_UP;
        case SDLK_DOWN:
            return VK_DOWN;
        default:
            break;
    }
    // Both sets of codes run without a gap from F1 to F12, so the offset carries over: SDLK_F5 is
    // 4 past SDLK_F1 and gives VK_F5.
    if (sym >= SDLK_F1 && sym <= SDLK_F12)
        return static_cast<WORD>(VK_F1 + (sym - SDLK_F1));
    // Zero means no function key; the caller then tries CharacterKey.
    return 0;
}

// Keys that type a character, as the virtual key of the terminal's decoding.
WORD CharacterKey(SDL_Keycode sym) {
    // SDL names letter keys by their lower case whatever Shift does, while virtual keys use the
    // capitals: SDLK_c becomes 'C'.
    if (sym >= SDLK_a && sym <= SDLK_z)
        return static_cast<WORD>('A' + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9)
        return static_cast<WORD>('0' + (sym - SDLK_0));
    if (sym == SDLK_SPACE)
        return VK_SPACE;
    if (sym == SDLK_MINUS)
        return kVkMinus;
    return 0;
}

// Typed text: letters, digits, space and minus as keys (as the terminal
// gives them), everything else as CP932 text; what CP932 lacks is dropped.
void Text(const char* utf8, std::deque<InputEvent>& out) {
    std::string s(utf8);
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        // The lead byte tells the length of the UTF-8 character: 0xE3, which begins a kana, gives
        // 3. At the end of the string substr cuts a short sequence off rather than reading past
        // it.
        std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        std::string one = s.substr(i, n);
        i += n;
        Modifiers mods;
        if (one.size() == 1 && std::isalpha(b)) {
            // Shift is taken from the letter's case, not the keyboard, so an 'A' typed with Caps
            // Lock also reports shift.
            mods.shift = std::isupper(b) != 0;
            out.push_back(KeyEvent{static_cast<WORD>(std::toupper(b)), mods});
        } else if (one.size() == 1 && std::isdigit(b)) {
            // A digit's virtual key equals its ASCII code.
            out.push_back(KeyEvent{b, mods});
        } else if (one == " ") {
            out.push_back(KeyEvent{VK_SPACE, mods});
        } else if (one == "-") {
            out.push_back(KeyEvent{kVkMinus, mods});
        } else if (b >= 0x20 && b != 0x7F) {
            auto cp932 = codepage::Utf8ToCp932(one);
            if (!cp932 || cp932->empty())
                continue;
            // Joins text to a TextEvent still last in the queue, even one from an earlier call.
            // Any other event in between starts a new one, which keeps keys and text in typing
            // order.
            if (!out.empty())
                if (auto* last = std::get_if<TextEvent>(&out.back())) {
                    last->cp932 += *cp932;
                    continue;
                }
            out.push_back(TextEvent{*cp932});
        }
    }
}

// The composition as CP932, what CP932 lacks left out; start is the input method's cursor
// in characters.
CompositionEvent Composed(const char* utf8, int start) {
    CompositionEvent c;
    std::string s(utf8);
    int chars = 0;
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        // Turns the cursor from characters into a byte offset, taken before the character is
        // added: with two kana of two CP932 bytes each, start 1 gives caret 2.
        if (chars++ == start)
            c.caret = static_cast<int>(c.cp932.size());
        if (auto cp932 = codepage::Utf8ToCp932(s.substr(i, n)); cp932 && b >= 0x20)
            c.cp932 += *cp932;
        i += n;
    }
    // A cursor at or past the end, or in an empty composition, goes behind the last byte.
    if (start >= chars)
        c.caret = static_cast<int>(c.cp932.size());
    return c;
}

// Window pixels to screen pixels, rounded down: at scale 3, x 300 to 302 all give 100. scale must
// not be zero.
POINT Point(int x, int y, int scale) {
    return POINT{x / scale, y / scale};
}

} // namespace

void TranslateSdlEvent(const SDL_Event& ev, int scale, SdlKeyState& state,
                       std::deque<InputEvent>& out) {
    switch (ev.type) {
        case SDL_KEYDOWN: {
            SDL_Keycode sym = ev.key.keysym.sym;
            if (sym == SDLK_LALT || sym == SDLK_RALT) {
                // The first press arms it and a repeat disarms it, so Alt held long enough to
                // repeat sends no VK_MENU on release.
                state.altAlone = !ev.key.repeat;
                return;
            }
            state.altAlone = false;
            // A command key may bring no text at all; without this reset its leftover flag would
            // swallow the next character typed.
            state.skipText = false;
            // Enter, Esc, Backspace and the arrows work the composition.
            if (state.composing)
                return;
            Modifiers mods = CurrentMods();
            if (WORD vk = FunctionKey(sym)) {
                out.push_back(KeyEvent{vk, mods});
                return;
            }
            // With Ctrl or Alt a character key is a command, not text.
            if (WORD vk = CharacterKey(sym); vk && (mods.ctrl || mods.alt)) {
                out.push_back(KeyEvent{vk, mods});
                // SDL may still send the character of this press as text, which would enter the
                // same key a second time.
                state.skipText = true;
            }
            // A plain character is left to SDL_TEXTINPUT, which knows the layout and Shift.
            return;
        }
        case SDL_KEYUP:
            if ((ev.key.keysym.sym == SDLK_LALT || ev.key.keysym.sym == SDLK_RALT) &&
                state.altAlone) {
                state.altAlone = false;
                out.push_back(KeyEvent{VK_MENU, {}});
            }
            return;
        case SDL_TEXTINPUT:
            if (state.composing) {
                // The composition is typed: it goes before its text comes.
                state.composing = false;
                out.push_back(CompositionEvent{});
            }
            if (state.skipText) {
                state.skipText = false;
                return;
            }
            Text(ev.text.text, out);
            return;
        case SDL_TEXTEDITING: {
            CompositionEvent c = Composed(ev.edit.text, ev.edit.start);
            // An empty composition is passed on only when one was open, to tell the program that
            // it ended.
            if (c.cp932.empty() && !state.composing)
                return;
            state.composing = !c.cp932.empty();
            out.push_back(std::move(c));
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // A click while Alt is down makes it a combination, so releasing Alt sends no VK_MENU.
            state.altAlone = false;
            MouseEvent m;
            m.action =
                ev.type == SDL_MOUSEBUTTONDOWN ? MouseEvent::Action::Down : MouseEvent::Action::Up;
            if (ev.button.button == SDL_BUTTON_LEFT)
                m.button = 0;
            else if (ev.button.button == SDL_BUTTON_RIGHT)
                m.button = 1;
            else if (ev.button.button == SDL_BUTTON_MIDDLE)
                m.button = 2;
            else
                return;
            m.pt = Point(ev.button.x, ev.button.y, scale);
            m.mods = CurrentMods();
            out.push_back(m);
            return;
        }
        case SDL_MOUSEMOTION: {
            MouseEvent m;
            m.action = MouseEvent::Action::Move;
            // A move reports 1 while the right button is held and 0 otherwise, also when no button
            // is down.
            m.button = (ev.motion.state & SDL_BUTTON_RMASK) ? 1 : 0;
            m.pt = Point(ev.motion.x, ev.motion.y, scale);
            m.mods = CurrentMods();
            out.push_back(m);
            return;
        }
        case SDL_MOUSEWHEEL: {
            // Purely sideways scrolling has no vertical step and is dropped.
            if (ev.wheel.y == 0)
                return;
            MouseEvent m;
            m.action = MouseEvent::Action::Wheel;
            // With a flipped (natural) wheel SDL reports the opposite sign; negating it gives both
            // settings one direction.
            m.wheel = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y : ev.wheel.y;
            int x = 0, y = 0;
            // The position is asked for separately, as the event is read here only for its steps.
            Sdl().GetMouseState(&x, &y);
            m.pt = Point(x, y, scale);
            m.mods = CurrentMods();
            out.push_back(m);
            return;
        }
        default:
            return;
    }
}

} // namespace platform::display
