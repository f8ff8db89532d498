/*
 * Runs a program's entry point against an in-memory display and feeds it from a queue of steps.
 * start resets the window system, installs the display, makes a temporary directory and sets the
 * idle hook; run then calls the entry. At each idle turn the hook takes the next step, which
 * queues events through push or reads back windows, files and the screen. The window system, the
 * current DOS directory and the active display belong to the whole process, so one scenario must
 * be destroyed before the next is made.
 */
#include "testing/scenario.h"

#include "display/input_decoder.h"
#include "kernel/codepage.h"
#include "kernel/dos_names.h"
#include "user/hooks.h"
#include "user/timer.h"
#include "user/window.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace platform::testing {
namespace {

// Idle turns without a step to run before the scenario counts as stalled.
constexpr int kStallTurns = 3;

// "/tmp/dvAb12Cd" becomes "C:\tmp\dvAb12Cd".
std::string DosNameOfHostDir(const std::string& host) {
    std::string dos = "C:";
    for (char c : host)
        dos += c == '/' ? '\\' : c;
    return dos;
}

void Walk(HWND hwnd, const std::function<bool(HWND)>& visit) {
    for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (visit(c))
            return;
        Walk(c, visit);
    }
}

} // namespace

Scenario::Scenario(int cols, int rows) {
    auto d = std::make_unique<display::HeadlessDisplay>(cols, rows);
    // Taken before the move: the active display is handed the object, and the scenario only
    // borrows it until the destructor puts another in its place.
    headless_ = d.get();
    start(std::move(d));
}

Scenario::Scenario(PixelScreen screen) {
    auto d = std::make_unique<display::PixelDisplay>(screen.width, screen.height);
    pixel_ = d.get();
    start(std::move(d));
}

void Scenario::start(std::unique_ptr<display::Display> d) {
    user::ResetWindowSystem();
    user::StopTimerClock(); // time passes only by passTime
    display_ = d.get();
    display::SetActiveDisplay(std::move(d));

    // mkdtemp writes the chosen name over the X's, so this must be a writable array.
    char tmpl[] = "/tmp/dvXXXXXX";
    if (!mkdtemp(tmpl))
        throw std::runtime_error("cannot make a temporary directory");
    hostDir_ = tmpl;
    dosDir_ = DosNameOfHostDir(hostDir_);
    savedDosDir_ = dos::CurrentDosDirectory();
    dos::SetCurrentDosDirectory(dosDir_);
    user::SetIdleHook([this] { idle(); });
}

Scenario::~Scenario() {
    // The hook captures this, so it goes before anything else is torn down.
    user::SetIdleHook(nullptr);
    user::ResetWindowSystem();
    dos::SetCurrentDosDirectory(savedDosDir_);
    std::error_code ec;
    // A step may have taken the owner's rights from the directory, and remove_all could not empty
    // it without them. Both calls report into ec instead of throwing out of the destructor.
    std::filesystem::permissions(hostDir_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(hostDir_, ec);
    display::SetActiveDisplay(std::make_unique<display::HeadlessDisplay>());
}

void Scenario::writeFile(std::string_view name, std::string_view bytes) const {
    std::ofstream out(hostDir_ + "/" + std::string(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Scenario::readFile(std::string_view name) const {
    // A file that cannot be opened reads as an empty string, just like an empty file.
    std::ifstream in(hostDir_ + "/" + std::string(name), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

Scenario& Scenario::then(std::function<void()> step) {
    steps_.push_back(std::move(step));
    return *this;
}

int Scenario::run(EntryPoint entry, std::string_view cmdLine) {
    // The entry gets a writable, zero-terminated copy that lives until it returns. next_ is not
    // reset, so a second run goes on with the steps still queued.
    std::string line(cmdLine);
    idleWithoutStep_ = 0;
    return entry(1, 0, line.data(), SW_SHOWNORMAL);
}

void Scenario::idle() {
    if (next_ < steps_.size()) {
        idleWithoutStep_ = 0;
        // The step is moved out and next_ advanced before the call. A step that opens a modal loop
        // goes idle again inside step(), and that inner turn must take the following step, not
        // this one. The local copy also stays valid when the step calls then() and steps_
        // reallocates.
        auto step = std::move(steps_[next_++]);
        step();
        return;
    }
    // With kStallTurns at 3, two turns in a row without a step pass and the third throws.
    if (++idleWithoutStep_ >= kStallTurns) {
        idleWithoutStep_ = 0;
        throw std::runtime_error("the program waits for input but the scenario has no step "
                                 "left; screen:\n" +
                                 screen());
    }
}

display::HeadlessDisplay& Scenario::display() const {
    if (!headless_)
        throw std::logic_error("the scenario runs on the pixel display");
    return *headless_;
}

display::PixelDisplay& Scenario::pixelDisplay() const {
    if (!pixel_)
        throw std::logic_error("the scenario runs on the headless display");
    return *pixel_;
}

void Scenario::push(display::InputEvent event) {
    if (pixel_)
        pixel_->push(std::move(event));
    else
        headless_->push(std::move(event));
}

void Scenario::key(WORD vk, display::Modifiers mods) {
    push(display::KeyEvent{vk, mods});
}

void Scenario::alt(char letter) {
    // A letter's virtual key is the code of its capital: 'f' (102) becomes 'F' (70).
    char up = (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 32) : letter;
    key(static_cast<WORD>(static_cast<unsigned char>(up)), display::Modifiers{false, false, true});
}

void Scenario::ctrl(WORD vk) {
    key(vk, display::Modifiers{false, true, false});
}

void Scenario::type(std::string_view cp932) {
    push(display::TextEvent{std::string(cp932)});
}

void Scenario::terminalBytes(std::string_view bytes) {
    // Each call has its own decoder, so an escape sequence must be whole within one call.
    display::InputDecoder decoder;
    decoder.feed(bytes);
    decoder.escapeTimeout();
    for (display::InputEvent& e : decoder.take())
        push(std::move(e));
}

void Scenario::compose(std::string_view cp932, int caret) {
    push(display::CompositionEvent{std::string(cp932), caret});
}

void Scenario::paste(std::string_view cp932) {
    push(display::PasteEvent{std::string(cp932)});
}

POINT Scenario::pointIn(HWND hwnd, int x, int y) const {
    RECT r;
    GetClientRect(hwnd, &r);
    // Each axis is centred on its own: in a client area 200 wide, (-1, 5) gives (100, 5) before
    // the move to screen coordinates. Points left of or above the client area need clickScreen.
    POINT p{x < 0 ? (r.right - r.left) / 2 : x, y < 0 ? (r.bottom - r.top) / 2 : y};
    ClientToScreen(hwnd, &p);
    return p;
}

void Scenario::mouse(display::MouseEvent::Action action, POINT pt, int button) {
    display::MouseEvent m;
    m.action = action;
    m.pt = pt;
    m.button = button;
    push(m);
}

void Scenario::click(HWND hwnd, int x, int y) {
    clickScreen(pointIn(hwnd, x, y));
}

void Scenario::clickScreen(POINT pt) {
    mouse(display::MouseEvent::Action::Down, pt);
    mouse(display::MouseEvent::Action::Up, pt);
}

void Scenario::dragScreen(POINT from, POINT to) {
    mouse(display::MouseEvent::Action::Down, from);
    mouse(display::MouseEvent::Action::Move, to);
    mouse(display::MouseEvent::Action::Up, to);
}

void Scenario::pressScreen(POINT pt) {
    mouse(display::MouseEvent::Action::Down, pt);
}

void Scenario::moveScreen(POINT pt) {
    mouse(display::MouseEvent::Action::Move, pt);
}

void Scenario::releaseScreen(POINT pt) {
    mouse(display::MouseEvent::Action::Up, pt);
}

void Scenario::passTime(DWORD ms) {
    user::AdvanceTimerClock(ms);
}

void Scenario::doubleClick(HWND hwnd, int x, int y) {
    // No event says "double": two plain clicks are queued at one point, worked out once so that
    // both land on the same spot.
    POINT pt = pointIn(hwnd, x, y);
    clickScreen(pt);
    clickScreen(pt);
}

void Scenario::wheel(HWND hwnd, int steps) {
    display::MouseEvent m;
    m.action = display::MouseEvent::Action::Wheel;
    m.pt = pointIn(hwnd, -1, -1);
    m.wheel = steps;
    push(m);
}

void Scenario::endSession() {
    push(display::SessionEvent{display::SessionEvent::Kind::EndSession});
}

void Scenario::resize(int width, int height) {
    push(display::ResizeEvent{width, height});
}

std::string Scenario::screen() const {
    return display_->screenText();
}

std::string Scenario::text(HWND hwnd) const {
    int n = GetWindowTextLength(hwnd);
    // One byte more than the length, for the terminator; the resize then keeps only what was
    // copied.
    std::string s(static_cast<size_t>(n) + 1, '\0');
    int got = GetWindowText(hwnd, s.data(), n + 1);
    s.resize(static_cast<size_t>(got));
    return s;
}

HWND Scenario::find(std::string_view className, std::string_view title) const {
    HWND found = 0;
    Walk(GetDesktopWindow(), [&](HWND h) {
        char cls[64];
        GetClassName(h, cls, sizeof cls);
        // Class names match without regard to case, and an empty title accepts any window text.
        if (lstrcmpi(cls, std::string(className).c_str()) != 0)
            return false;
        if (!title.empty() && text(h) != title)
            return false;
        found = h;
        return true;
    });
    return found;
}

std::vector<std::string> Scenario::listItems(HWND listbox) const {
    std::vector<std::string> items;
    LRESULT n = SendMessage(listbox, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        LRESULT len = SendMessage(listbox, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
        // An error length (negative) counts as 0, which still leaves a byte for the terminator. A
        // negative count above skips the loop, so a window that is no list box gives an empty
        // list.
        std::string s(static_cast<size_t>(len < 0 ? 0 : len) + 1, '\0');
        SendMessage(listbox, LB_GETTEXT, static_cast<WPARAM>(i),
                    reinterpret_cast<LPARAM>(s.data()));
        s.resize(static_cast<size_t>(len < 0 ? 0 : len));
        items.push_back(s);
    }
    return items;
}

int Scenario::beeps() const {
    return pixel_ ? pixel_->beeps() : headless_->beeps();
}

} // namespace platform::testing
