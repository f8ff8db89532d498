#include "user/input.h"

#include "user/composition.h"
#include "user/hooks.h"
#include "user/message_queue.h"
#include "user/modal.h"
#include "user/paint.h"
#include "user/parent_notify.h"
#include "user/timer.h"
#include "user/window.h"
#include "user/window_pos.h"

#include "display/display.h"
#include "kernel/codepage.h"

#include <algorithm>
#include <cstdlib>

using namespace platform::user;
namespace display = platform::display;

namespace {

// The last button press, kept to recognise a double click. The starting values match no real
// press, so the first one is always single.
struct ClickState {
    DWORD time = 0;
    POINT pt{-1000, -1000};
    HWND hwnd = 0;
    int button = -1;
    int hit = HTNOWHERE;
    bool wasDouble = false;
};

ClickState& Clicks() {
    static ClickState c;
    return c;
}

// Where the host's pointer was last reported, in screen pixels.
POINT& PointerAt() {
    static POINT at{0, 0};
    return at;
}

bool& AskingToEnd();
bool& SessionDeferred();
int& EndingSignal();

const ResetRegistration reset{[] {
    Clicks() = ClickState{};
    PointerAt() = POINT{0, 0};
    AskingToEnd() = false;
    SessionDeferred() = false;
    EndingSignal() = 0;
}};

constexpr DWORD kDoubleClickMs = 500;

// Double clicks are timed on the timers' clock (which tests move on).
DWORD Now() {
    return TimerClock();
}

HWND FocusOrActive() {
    HWND focus = GetFocus();
    if (focus)
        return focus;
    return GetActiveWindow();
}

// Keys go to the focus, or to the active window when nothing has it; never to a window
// that takes no input. A focus left outside the modal level goes back to that level first.
HWND KeyTarget() {
    HWND target = FocusOrActive();
    if (AcceptsInput(target))
        return target;
    if (HWND modal = ModalWindow()) {
        // Activating the modal window may already bring the focus to a window that takes input.
        // Only if it does not is the focus set on the modal window itself, so a control's focus
        // inside it is kept.
        SetActiveWindow(modal);
        if (!AcceptsInput(GetFocus()) && AcceptsInput(modal))
            SetFocus(modal);
        target = FocusOrActive();
        if (AcceptsInput(target))
            return target;
    }
    return 0;
}

void DeliverKey(const display::KeyEvent& k) {
    HWND target = KeyTarget();
    if (!target)
        return;
    // F10 and Alt itself are system keys even when the Alt modifier is not set.
    bool sys = k.mods.alt || k.vk == VK_F10 || (k.vk == VK_MENU);
    // Bit 0 is a repeat count of 1 and bit 29 tells that Alt is held, so Alt+F4 goes down with
    // 0x20000001.
    LPARAM lp = 1 | (k.mods.alt ? (1L << 29) : 0);
    PostInputMessage(target, sys ? WM_SYSKEYDOWN : WM_KEYDOWN, k.vk, lp, k.mods, POINT{});
    // A key event stands for a whole press, so the release follows at once. Bits 30 and 31 mark
    // the key as previously down and now released: Alt+F4 gives 0xE0000001.
    PostInputMessage(target, sys ? WM_SYSKEYUP : WM_KEYUP, k.vk,
                     lp | (1L << 30) | static_cast<LPARAM>(1UL << 31), k.mods, POINT{});
}

// Text typed with Alt held is a mnemonic: WM_SYSCHAR, as the Alt+letter keys give.
void DeliverText(std::string_view cp932, bool alt) {
    HWND target = KeyTarget();
    if (!target)
        return;
    display::Modifiers mods;
    mods.alt = alt;
    for (unsigned char c : cp932)
        PostInputMessage(target, alt ? WM_SYSCHAR : WM_CHAR, c, alt ? 1 | (1L << 29) : 1, mods,
                         POINT{});
}

// What an input method composes is shown by the focus; the window that showed it before
// is told too, to show it no more.
void DeliverComposition(const display::CompositionEvent& c) {
    HWND target = KeyTarget();
    HWND before = CompositionOwner();
    SetComposition(target, c.cp932, c.caret);
    if (before && before != target && Find(before))
        PostInputMessage(before, kCompositionChanged, 0, 0, display::Modifiers{}, POINT{});
    if (target)
        PostInputMessage(target, kCompositionChanged, 0, 0, display::Modifiers{}, POINT{});
}

void DeliverPaste(const std::string& cp932) {
    HWND target = KeyTarget();
    if (!target)
        return;
    // The clipboard must hold the text before WM_PASTE is handled. With no target the function has
    // already returned and the clipboard keeps its contents.
    SetClipboardText(cp932);
    PostInputMessage(target, WM_PASTE, 0, 0, display::Modifiers{}, POINT{});
}

bool BlockedByModal(HWND target) {
    return !AcceptsInput(target);
}

// Holds only Shift and Ctrl; a button press adds its own bit when it is posted.
WPARAM MouseKeys(const display::MouseEvent& m) {
    WPARAM keys = 0;
    if (m.mods.shift)
        keys |= MK_SHIFT;
    if (m.mods.ctrl)
        keys |= MK_CONTROL;
    return keys;
}

void DeliverMouse(const display::MouseEvent& m) {
    PointerAt() = m.pt;
    HWND capture = GetCapture();
    HWND target = capture ? capture : WindowFromPoint(m.pt);
    if (!Find(target))
        return;
    if (m.action == display::MouseEvent::Action::Wheel) {
        if (!BlockedByModal(target))
            PostInputMessage(target, WM_MOUSEWHEEL, static_cast<WPARAM>(m.wheel * 120),
                             MAKELPARAM(m.pt.x, m.pt.y), m.mods, m.pt);
        return;
    }
    if (!capture && BlockedByModal(target)) {
        // The window a modal level disables hears of the pointer with HTERROR; its
        // DefWindowProc beeps at a click.
        Window* w = Find(target);
        Window* top = w ? TopLevelOf(*w) : nullptr;
        UINT msg = m.action == display::MouseEvent::Action::Down
                       ? (m.button == 1 ? WM_RBUTTONDOWN : WM_LBUTTONDOWN)
                   : m.action == display::MouseEvent::Action::Up
                       ? (m.button == 1 ? WM_RBUTTONUP : WM_LBUTTONUP)
                       : WM_MOUSEMOVE;
        if (top)
            SendMessage(top->hwnd, WM_SETCURSOR, top->hwnd,
                        MAKELPARAM(static_cast<WORD>(HTERROR), msg));
        return;
    }
    int hit = capture ? HTCLIENT
                      : static_cast<int>(static_cast<short>(
                            SendMessage(target, WM_NCHITTEST, 0, MAKELPARAM(m.pt.x, m.pt.y))));
    if (!Find(target))
        return;
    bool client = hit == HTCLIENT;
    POINT local = m.pt;
    if (client)
        ScreenToClient(target, &local);
    LPARAM lp = client ? MAKELPARAM(local.x, local.y) : MAKELPARAM(m.pt.x, m.pt.y);
    WPARAM keys = MouseKeys(m);
    UINT base = 0;
    // The window under the pointer sets the pointer for every mouse message, unless a
    // window holds the capture (a drag keeps the pointer it chose).
    auto setCursor = [&](UINT msg) {
        if (!capture)
            SendMessage(target, WM_SETCURSOR, target, MAKELPARAM(hit, msg));
        return Find(target) != nullptr;
    };
    switch (m.action) {
        case display::MouseEvent::Action::Move:
            if (!setCursor(WM_MOUSEMOVE))
                return;
            PostInputMessage(target, client ? WM_MOUSEMOVE : WM_NCMOUSEMOVE,
                             client ? keys : static_cast<WPARAM>(hit), lp, m.mods, m.pt);
            return;
        case display::MouseEvent::Action::Down: {
            base = m.button == 1 ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
            if (!capture) {
                Window* w = Find(target);
                Window* top = w ? TopLevelOf(*w) : nullptr;
                SendMessage(target, WM_MOUSEACTIVATE, top ? top->hwnd : 0, MAKELPARAM(hit, base));
                if (!Find(target) || !setCursor(base))
                    return;
                NotifyParents(target, base, m.pt);
                if (!Find(target))
                    return;
            }
            auto& c = Clicks();
            DWORD now = Now();
            bool dbl = !c.wasDouble && c.hwnd == target && c.button == m.button && c.hit == hit &&
                       now - c.time <= kDoubleClickMs && std::abs(c.pt.x - m.pt.x) < 8 &&
                       std::abs(c.pt.y - m.pt.y) < 16;
            Window* w = Find(target);
            bool classDbl = client ? (w->cls->wc.style & CS_DBLCLKS) != 0 : true;
            c = ClickState{now, m.pt, target, m.button, hit, dbl};
            UINT msg = base;
            if (dbl && classDbl)
                msg = base + 2; // the DBLCLK message of that button
            if (m.button == 0 && !client)
                msg = dbl ? WM_NCLBUTTONDBLCLK : WM_NCLBUTTONDOWN;
            else if (!client)
                msg = WM_NCRBUTTONDOWN;
            PostInputMessage(target, msg,
                             client ? (keys | (m.button == 1 ? MK_RBUTTON : MK_LBUTTON))
                                    : static_cast<WPARAM>(hit),
                             lp, m.mods, m.pt);
            return;
        }
        case display::MouseEvent::Action::Up: {
            if (!setCursor(m.button == 1 ? WM_RBUTTONUP : WM_LBUTTONUP))
                return;
            UINT msg = client ? (m.button == 1 ? WM_RBUTTONUP : WM_LBUTTONUP)
                              : (m.button == 1 ? WM_NCRBUTTONUP : WM_NCLBUTTONUP);
            PostInputMessage(target, msg, client ? keys : static_cast<WPARAM>(hit), lp, m.mods,
                             m.pt);
            return;
        }
        default:
            return;
    }
}

// The place of a window of that size nearest to where it is that lies inside the screen, on
// the display's grid; where it does not fit, it stays where it is.
POINT InsideScreen(const RECT& rc, int screenW, int screenH) {
    const auto& m = display::ActiveDisplay().metrics();
    auto inside = [](LONG at, LONG size, int room, int grid) {
        if (size > room || (at >= 0 && at + size <= room))
            return at;
        return static_cast<LONG>(std::clamp<LONG>(at, 0, room - size) / grid * grid);
    };
    return POINT{inside(rc.left, rc.right - rc.left, screenW, m.gridX),
                 inside(rc.top, rc.bottom - rc.top, screenH, m.gridY)};
}

void DeliverResize(const display::ResizeEvent& r) {
    // Windows that filled the old screen fill the new one; the others, boxes above all, are
    // moved inside it where they fit, so that none is cut at its edge.
    std::vector<HWND> tops = TopLevelWindows();
    for (HWND h : tops) {
        Window* w = Find(h);
        if (!w)
            continue;
        if (w->zoomed() || (w->rect.left <= 0 && w->rect.top <= 0 && !(w->style & WS_POPUP))) {
            SetWindowGeometry(h, RECT{0, 0, r.width, r.height}, true);
            continue;
        }
        POINT at = InsideScreen(w->rect, r.width, r.height);
        if (at.x != w->rect.left || at.y != w->rect.top)
            SetWindowPos(h, 0, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    InvalidateScreenArea(RECT{0, 0, r.width, r.height});
}

// Asks every top-level window whether the session may end and tells them the outcome;
// true when all agreed.
bool AskToEndSession(const std::vector<HWND>& tops) {
    std::vector<HWND> asked;
    for (HWND h : tops) {
        if (!Find(h))
            continue;
        // Added before the question, so the window that refuses also hears the outcome. If the
        // second of three refuses, the first two get WM_ENDSESSION with FALSE and the third gets
        // nothing.
        asked.push_back(h);
        if (!SendMessage(h, WM_QUERYENDSESSION, 0, 0)) {
            for (HWND a : asked)
                SendMessage(a, WM_ENDSESSION, FALSE, 0);
            return false;
        }
    }
    for (HWND h : tops)
        SendMessage(h, WM_ENDSESSION, TRUE, 0);
    return true;
}

bool& AskingToEnd() {
    static bool asking = false;
    return asking;
}

// The host's signal that ended the program without asking (work may be lost), 0 if none.
int& EndingSignal() {
    static int signal = 0;
    return signal;
}

// A request to end that came while a menu, a move or a drag ran: asked once they closed.
bool& SessionDeferred() {
    static bool deferred = false;
    return deferred;
}

void DeliverSession(const display::SessionEvent& s) {
    if (s.kind == display::SessionEvent::Kind::EndSession && !AskingToEnd() && Tracking()) {
        SessionDeferred() = true; // a second request meanwhile is the same request
        CancelTracking();
        return;
    }
    SessionDeferred() = false;
    std::vector<HWND> tops = TopLevelWindows();
    // A request to end that comes while the last one is still being asked (its question
    // unanswered) ends the program as a hang-up does: nothing is saved.
    if (s.kind == display::SessionEvent::Kind::EndSession && !AskingToEnd()) {
        AskingToEnd() = true;
        bool agreed = AskToEndSession(tops);
        AskingToEnd() = false;
        if (!agreed)
            return;
    } else {
        EndingSignal() = s.signal;
    }
    // The program ends even if no window posts its own quit message; one that
    // does (a frame's WM_DESTROY) sets the exit code.
    PostQuitMessage(0);
    for (HWND h : tops)
        if (Find(h))
            DestroyWindow(h);
}

} // namespace

namespace platform::user {

POINT PointerPosition() {
    return PointerAt();
}

int SignalThatEnded() {
    return EndingSignal();
}

// True only when a held request was delivered. While tracking still runs the flag stays set, so a
// later call tries again.
bool DeliverDeferredInput() {
    if (!SessionDeferred() || Tracking())
        return false;
    DeliverSession(display::SessionEvent{display::SessionEvent::Kind::EndSession});
    return true;
}

void DeliverInput(const display::InputEvent& event) {
    std::visit(
        [](const auto& e) {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, display::KeyEvent>)
                DeliverKey(e);
            else if constexpr (std::is_same_v<T, display::TextEvent>)
                DeliverText(e.cp932, e.alt);
            else if constexpr (std::is_same_v<T, display::CompositionEvent>)
                DeliverComposition(e);
            else if constexpr (std::is_same_v<T, display::PasteEvent>)
                DeliverPaste(e.cp932);
            else if constexpr (std::is_same_v<T, display::MouseEvent>)
                DeliverMouse(e);
            else if constexpr (std::is_same_v<T, display::ResizeEvent>)
                DeliverResize(e);
            else if constexpr (std::is_same_v<T, display::SessionEvent>)
                DeliverSession(e);
        },
        event);
}

} // namespace platform::user

// Knows only Shift, Ctrl and Alt; other keys read as up. A held key gives -32768, the negative
// value that tests such as GetKeyState(vk) < 0 rely on.
extern "C" int WINAPI GetKeyState(int nVirtKey) {
    const display::Modifiers& m = CurrentModifiers();
    bool down = false;
    switch (nVirtKey) {
        case VK_SHIFT:
            down = m.shift;
            break;
        case VK_CONTROL:
            down = m.ctrl;
            break;
        case VK_MENU:
            down = m.alt;
            break;
        default:
            break;
    }
    return down ? static_cast<int>(static_cast<short>(0x8000)) : 0;
}
